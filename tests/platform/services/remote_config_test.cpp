// The remote-configuration stand-in: a file in the data folder, read at every fetch, answered on a later frame.
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Plays the server by writing remote_config.json into the data folder. A test writes the file,
// calls fetchAndActivate and then reads the values through the client.
class LocalRemoteConfigTest : public testing_support::HeadlessWorldTest {
protected:
	LocalRemoteConfigTest() : client(world().mainThread(), "remote_config.json") {
		// Each test starts with defaults for two keys, so a value missing from the file can be
		// told from an unknown key.
		client.setDefaults({{"key", "default"}, {"other", "other default"}});
	}
	void writeServer(std::string_view text) { ASSERT_TRUE(writeFileAtomic(dataDir() / "remote_config.json", text)); }

	/// Fetches and activates as the hub does; returns the task's status.
	FetchTaskStatus fetchAndActivate() {
		std::optional<FetchTaskStatus> status;
		// The callback writes to a local variable, so the answer has to arrive during the step
		// below, before this function returns.
		client.fetch(std::chrono::seconds(0), [&](FetchTaskStatus s) { status = s; });
		EXPECT_FALSE(status.has_value()) << "answered inside the call";
		step();
		EXPECT_TRUE(status.has_value()) << "no answer on the next frame";
		// Activation happens only after a successful fetch, so a failed one leaves the earlier
		// values in use.
		if (client.info().lastFetchStatus == LastFetchStatus::Success) {
			client.activateFetched();
		}
		// Canceled stands for "no answer came", which has already been reported as a failure
		// above.
		return status.value_or(FetchTaskStatus::Canceled);
	}

	LocalRemoteConfig client;
};

TEST_F(LocalRemoteConfigTest, EveryFetchReadsTheFileAgain) {
	writeServer(R"({"key": "first"})");
	EXPECT_EQ(fetchAndActivate(), FetchTaskStatus::RanToCompletion);
	EXPECT_EQ(client.getString("key"), "first");
	// The file has no value for this key, so its default still shows through after activation.
	EXPECT_EQ(client.getString("other"), "other default");
	writeServer(R"({"key": {"IsTest": true}})");
	fetchAndActivate();
	// A value that is not a string comes back as compact JSON text, here without the space after
	// the colon.
	EXPECT_EQ(client.getString("key"), R"({"IsTest":true})") << "a record may be written out in place";
}

TEST_F(LocalRemoteConfigTest, AMissingFileIsAServerWithoutValues) {
	EXPECT_EQ(fetchAndActivate(), FetchTaskStatus::RanToCompletion);
	EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Success);
	EXPECT_EQ(client.getString("key"), "default");
	// A key with neither a fetched value nor a default reads as empty text.
	EXPECT_EQ(client.getString("unknown"), "");
}

TEST_F(LocalRemoteConfigTest, AMalformedFileFailsTheFetchAndKeepsWhatWasActive) {
	writeServer(R"({"key": "first"})");
	fetchAndActivate();
	// In turn: JSON that breaks off, a top level that is an array, and a null value.
	for (const char* broken : {"{\"key\": ", "[\"key\"]", "{\"key\": null}"}) {
		SCOPED_TRACE(broken);
		writeServer(broken);
		// Without this, a message from the previous pass could satisfy the log check below.
		log().clear();
		EXPECT_EQ(fetchAndActivate(), FetchTaskStatus::Faulted);
		EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Failure);
		EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error);
		EXPECT_TRUE(log().contains("remote_config.json"));
		EXPECT_EQ(client.getString("key"), "first");
	}
}

TEST_F(LocalRemoteConfigTest, AnswersAreDroppedOnceTheClientIsGone) {
	auto doomed = std::make_unique<LocalRemoteConfig>(world().mainThread(), "remote_config.json");
	bool answered = false;
	doomed->checkAndFixDependencies([&](DependencyStatus) { answered = true; });
	doomed->fetch(std::chrono::seconds(0), [&](FetchTaskStatus) { answered = true; });
	// Both answers are still waiting for the next frame when the client is destroyed, so the step
	// would run them if they were not dropped.
	doomed.reset();
	step();
	EXPECT_FALSE(answered);
}

TEST(RemoteConfigFileTest, ParsesOneObjectOfValuesAndRefusesAnythingElse) {
	const auto read = parseRemoteConfigFile(R"({"a": "text", "b": 3, "c": [true]})");
	ASSERT_TRUE(read.values.has_value());
	EXPECT_EQ(read.values->at("a"), "text");
	EXPECT_EQ(read.values->at("b"), "3");
	EXPECT_EQ(read.values->at("c"), "[true]");
	// Empty text is refused here, although a missing file counts as a server without values.
	for (const char* text : {"", "null", "\"text\"", "{\"a\":", "{\"a\": null}"}) {
		SCOPED_TRACE(text);
		const auto refused = parseRemoteConfigFile(text);
		EXPECT_FALSE(refused.values.has_value());
		EXPECT_FALSE(refused.error.empty());
	}
}

} // namespace
