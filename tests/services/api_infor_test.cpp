// The remote record: its text form, what is refused, and the carriage-return rule.
#include "services/api_infor.h"
#include "support/log_recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(ApiInforTest, TheRecordTravelsWithItsKeysInFieldOrderAndReadsBackTheSame) {
	ApiInfor record;
	record.IsTest = true;
	record.versionCode = 7;
	record.StoreLink = "12345";
	// The empty entry survives the round trip. The record keeps lists as given, and blanks are
	// dropped only when an advert request is built.
	record.TestDevices = {"device-a", ""};
	record.MaxAdContentRating = MaxAdContentRating::T;
	const std::string text = record.ToJson();
	// Position 0 means the text begins with exactly these keys in this order.
	EXPECT_EQ(text.find("{\"IsTest\":true,\"IsEnableDebug\":false,\"versionCode\":7,"), 0u);
	EXPECT_LT(text.find("\"RewardId\""), text.find("\"offsetBanner\""));
	// The rating travels as a number, so T is written as 3.
	EXPECT_NE(text.find("\"TestDevices\":[\"device-a\",\"\"],\"KeyWords\":[],\"MaxAdContentRating\":3}"),
			  std::string::npos);
	const auto back = ApiInfor::FromJson(text);
	ASSERT_TRUE(back.record.has_value()) << back.error;
	// Comparing the written texts covers every field the record writes.
	EXPECT_EQ(back.record->ToJson(), text);
}

TEST(ApiInforTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
	// One known key and one unknown key. The values checked below come from the record's own
	// defaults.
	const auto read = ApiInfor::FromJson(R"({"IsUseReward":true,"SecondNetworkAppId":"x"})");
	ASSERT_TRUE(read.record.has_value());
	EXPECT_TRUE(read.record->IsUseReward);
	EXPECT_EQ(read.record->InterstitialInterval, 60);
	EXPECT_EQ(read.record->TimeLoading, 2);
	EXPECT_EQ(read.record->offsetBanner, 6);
}

TEST(ApiInforTest, TextsOfTheWrongShapeAreRefusedWithTheReason) {
	// "[1,2]" is valid JSON but has the wrong outer shape, so it gets a different reason from the
	// empty text. 4294967296 is 2 to the power of 32, a whole number too large for a 32-bit field,
	// and is refused instead of wrapping to 0.
	const std::pair<const char*, const char*> cases[] = {
		{"", "not valid JSON"},
		{"[1,2]", "not a JSON object"},
		{R"({"IsTest":"yes"})", "IsTest must be true or false"},
		{R"({"NumTryLoad":1.5})", "NumTryLoad must be a whole number"},
		{R"({"NumTryLoad":4294967296})", "NumTryLoad must be a whole number"},
		{R"({"KeyWords":["a",2]})", "KeyWords must be a list of texts"},
		{R"({"BundleId":null})", "BundleId must be a text"},
	};
	for (const auto& [text, error] : cases) {
		SCOPED_TRACE(text);
		const auto read = ApiInfor::FromJson(text);
		EXPECT_FALSE(read.record.has_value());
		EXPECT_EQ(read.error, error);
	}
}

TEST(ApiInforTest, ARatingOutsideTheEnumerationReadsAsNoneWithAWarning) {
	// Created before the read so that it catches the warning. Unlike a wrong type, an unknown
	// rating number doesn't refuse the record.
	testing_support::LogRecorder lines;
	const auto read = ApiInfor::FromJson(R"({"MaxAdContentRating":9})");
	ASSERT_TRUE(read.record.has_value());
	EXPECT_EQ(read.record->MaxAdContentRating, MaxAdContentRating::None);
	EXPECT_TRUE(lines.contains("MaxAdContentRating 9 is not a rating"));
}

TEST(ApiInforTest, CorrectStringRemovesEveryCarriageReturn) {
	EXPECT_EQ(APIExtention::CorrectString(""), "");
	// Carriage returns go whether they stand before a newline, inside the text or at its end. The
	// newline itself stays.
	EXPECT_EQ(APIExtention::CorrectString("{\r\n\"a\":\r1}\r"), "{\n\"a\":1}");
}

} // namespace
