/*
 * Checks a console that collects log lines, either handed to it by add or received from the log
 * while it is attached. Reading goes through visibleLines, which applies the text filter and the
 * level switches, while lineCount counts what is stored. The last test draws the window in a bare
 * ImGui context and needs no graphics device. The fixture only silences the log's stderr output
 * for the length of each test.
 */
#include "platform/base/log.h"
#include "platform/services/console.h"

#include <imgui/imgui.h>

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

std::vector<std::string> texts(const std::vector<ConsoleLine>& lines) {
	std::vector<std::string> out;
	for (const auto& line : lines) {
		out.push_back(line.text);
	}
	return out;
}

class ConsoleTest : public testing::Test {
protected:
	ConsoleTest() { setLogToStderr(false); }
	~ConsoleTest() override { setLogToStderr(true); }
};

TEST_F(ConsoleTest, ItKeepsTheLogLinesWhileAttachedAndClearsOnRequest) {
	DebugConsole console;
	logInfo("before attaching");
	console.attachToLog();
	logInfo("Loaded scene Menu");
	logWarning("no sprite named \"x\"");
	console.detachFromLog();
	logError("after detaching");
	const auto lines = console.visibleLines();
	// Four lines were logged, but only the two between attaching and detaching are kept.
	ASSERT_EQ(texts(lines), (std::vector<std::string>{"Loaded scene Menu", "no sprite named \"x\""}));
	EXPECT_EQ(lines[1].level, LogLevel::Warning);
	console.clear();
	EXPECT_EQ(console.lineCount(), 0u);
}

TEST_F(ConsoleTest, TheFilterMatchesTextIgnoringCaseAndTheLevelSwitches) {
	DebugConsole console;
	console.add(LogLevel::Info, "Gold credited: 30");
	console.add(LogLevel::Warning, "gold text missing");
	console.add(LogLevel::Error, "cannot open font");
	console.setFilter("GOLD");
	EXPECT_EQ(texts(console.visibleLines()), (std::vector<std::string>{"Gold credited: 30", "gold text missing"}));
	// A line must pass both the filter and its level switch: three lines become two with the
	// filter, then one with Info off.
	console.setLevelShown(LogLevel::Info, false);
	EXPECT_EQ(texts(console.visibleLines()), (std::vector<std::string>{"gold text missing"}));
	console.setFilter("");
	// Clearing the filter leaves Info hidden, so the warning and the error remain.
	EXPECT_EQ(console.visibleLines().size(), 2u);
}

TEST_F(ConsoleTest, OnlyTheNewestLinesAreKeptInTheirOrder) {
	DebugConsole console(3);
	for (int i = 0; i < 5; ++i) {
		console.add(LogLevel::Info, "line " + std::to_string(i));
	}
	EXPECT_EQ(texts(console.visibleLines()), (std::vector<std::string>{"line 2", "line 3", "line 4"}));
}

TEST_F(ConsoleTest, LinesFromOtherThreadsAllArrive) {
	DebugConsole console;
	console.attachToLog();
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; ++t) {
		threads.emplace_back([] {
			for (int i = 0; i < 50; ++i) {
				logInfo("worker line");
			}
		});
	}
	for (auto& thread : threads) {
		thread.join();
	}
	// Detaching before the joins would lose lines still being logged; afterwards 4 threads of 50
	// lines give exactly 200.
	console.detachFromLog();
	EXPECT_EQ(console.lineCount(), 200u);
}

TEST_F(ConsoleTest, TheWindowBuildsInADearImGuiFrameWithoutABackend) {
	DebugConsole console;
	console.add(LogLevel::Error, "shown in the window");
	ImGui::CreateContext();
	ImGuiIO& io = ImGui::GetIO();
	// A null name keeps ImGui from reading or writing its settings file.
	io.IniFilename = nullptr;
	io.DisplaySize = ImVec2(540, 960);
	io.DeltaTime = 1.0f / 60.0f;
	unsigned char* pixels = nullptr;
	int w = 0;
	int h = 0;
	// This call builds the font atlas, which a rendering backend would otherwise see to before the
	// first NewFrame.
	io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
	console.setOpen(true);
	// ImGui can keep a new window hidden for its first frame while it measures the contents, so
	// the vertices are counted after the second.
	for (int frame = 0; frame < 2; ++frame) {
		ImGui::NewFrame();
		console.drawWindow();
		ImGui::Render();
	}
	// The draw data belongs to the context and must be read before that is destroyed.
	EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
	ImGui::DestroyContext();
	EXPECT_TRUE(console.isOpen());
}

} // namespace
