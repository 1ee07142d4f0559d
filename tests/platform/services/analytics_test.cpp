/*
 * Checks that each analytics event becomes one JSON line in a file and that trouble with writing
 * never reaches the caller. The fixture points the data folder at a temporary folder and records
 * the log. Its tests choose a sink with setAnalyticsSink, send events, and then read the file back
 * or count the logged errors. The fixture's destructor puts back the default sink and the log
 * output, since both would otherwise carry over into later tests. The time format is checked apart
 * from the sinks.
 */
#include "platform/services/analytics.h"
#include "platform/storage/files.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace platform;

namespace {

// An unreadable file gives an empty list, so callers assert the size before they index. A line
// that is not JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
	std::vector<nlohmann::json> lines;
	const auto text = readTextFile(file);
	if (!text) {
		return lines;
	}
	std::istringstream in(*text);
	for (std::string line; std::getline(in, line);) {
		lines.push_back(nlohmann::json::parse(line));
	}
	return lines;
}

class AnalyticsSinkTest : public testing::Test {
protected:
	AnalyticsSinkTest() {
		setLogToStderr(false);
		setDataFolder(dir.path());
	}
	~AnalyticsSinkTest() override {
		setAnalyticsSink(nullptr);
		setLogToStderr(true);
	}
	testing_support::TempDir dir;
	testing_support::LogRecorder log;
};

TEST_F(AnalyticsSinkTest, TheDefaultServiceAppendsOneJsonObjectPerEventToTheDataFolder) {
	setAnalyticsSink(nullptr);
	const std::filesystem::path file = dir.path() / kAnalyticsFileName;
	// The seeded line ends in a newline so that the first appended event starts a line of its own.
	ASSERT_TRUE(writeFileAtomic(file, std::string_view("{\"name\":\"earlier\"}\n")));

	sendAnalyticsEvent("Ads", {{"reward", "loaded"}});
	sendAnalyticsEvent("MorgameAPI", {{"Show", "Some Game"}});
	sendAnalyticsEvent("Empty");

	const auto lines = readLines(file);
	// One seeded line and three events make four.
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lines[0]["name"], "earlier") << "appends, never rewrites";
	EXPECT_EQ(lines[1]["name"], "Ads");
	EXPECT_EQ(lines[1]["parameters"], nlohmann::json({{"reward", "loaded"}}));
	EXPECT_EQ(lines[2]["parameters"]["Show"], "Some Game");
	EXPECT_TRUE(lines[3]["parameters"].is_object());
	EXPECT_TRUE(lines[3]["parameters"].empty());
	// The time is that of the call, so only its length of 24 characters can be compared.
	EXPECT_EQ(lines[1]["time"].get<std::string>().size(), std::string("2024-05-01T12:00:00.123Z").size());
}

TEST_F(AnalyticsSinkTest, AFailingWriteIsLoggedOnceAndNeverThrows) {
	// A folder where the file should be cannot be opened for appending.
	std::filesystem::create_directories(dir.path() / "blocked.jsonl");
	auto sink = std::make_shared<JsonLinesAnalyticsSink>("blocked.jsonl");
	setAnalyticsSink(sink);
	EXPECT_NO_THROW(sendAnalyticsEvent("Ads", {{"banner", "request"}}));
	EXPECT_NO_THROW(sendAnalyticsEvent("Ads", {{"banner", "loaded"}}));
	EXPECT_EQ(log.count("analytics: cannot write"), 1u);
}

TEST_F(AnalyticsSinkTest, TextThatIsNotUtf8IsWrittenWithoutStoppingTheGame) {
	setAnalyticsSink(nullptr);
	// The byte 0xFF occurs nowhere in valid UTF-8, and dump() throws on it under its default error
	// handling.
	EXPECT_NO_THROW(sendAnalyticsEvent("MorgameAPI", {{"Show", std::string("bad \xff name")}}));
	const auto lines = readLines(dir.path() / kAnalyticsFileName);
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0]["name"], "MorgameAPI");
}

TEST(AnalyticsTimeText, IsUtcWithMilliseconds) {
	using namespace std::chrono;
	EXPECT_EQ(analyticsTimeText(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
	// 1714564800123 ms is 1714564800 whole seconds, noon on that day, and a remainder of 123 ms.
	EXPECT_EQ(analyticsTimeText(system_clock::time_point{milliseconds(1714564800123)}), "2024-05-01T12:00:00.123Z");
}

} // namespace
