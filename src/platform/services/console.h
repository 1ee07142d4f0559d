#pragma once

#include "platform/base/log.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One line the console holds.
struct ConsoleLine {
	LogLevel level = LogLevel::Info;
	std::string text;
};

/// The debug console: the latest log lines with a text filter and level switches, shown as a Dear ImGui
/// window over the game. The lines and the filter work without any window (headless runs and tests).
/// Lines may arrive from any thread.
class DebugConsole {
public:
	/// Lines kept before the oldest are dropped (a memory bound, not a setting).
	static constexpr std::size_t kDefaultMaxLines = 2000;

	explicit DebugConsole(std::size_t maxLines = kDefaultMaxLines);
	~DebugConsole();
	DebugConsole(const DebugConsole&) = delete;
	DebugConsole& operator=(const DebugConsole&) = delete;

	// Lines.
	/// Receives every log line from now on (until detach or destruction).
	void attachToLog();
	void detachFromLog();
	void add(LogLevel level, std::string_view text);
	void clear();
	std::size_t lineCount() const;

	// Filter.
	/// Shows only lines containing `text`, ignoring ASCII case; empty shows all.
	void setFilter(std::string text);
	std::string filter() const;
	void setLevelShown(LogLevel level, bool shown);
	bool levelShown(LogLevel level) const;
	/// The lines that pass the filter, oldest first.
	std::vector<ConsoleLine> visibleLines() const;

	// Window.
	bool isOpen() const { return m_open; }
	void setOpen(bool open) { m_open = open; }
	void toggle() { m_open = !m_open; }
	/// Builds the window while open; call between the Dear ImGui frame's start and its rendering.
	void drawWindow();

private:
	bool passes(const ConsoleLine& line) const;

	mutable std::mutex m_mutex;
	std::vector<ConsoleLine> m_lines; // a ring once full
	std::size_t m_first = 0;
	std::size_t m_maxLines;
	std::string m_filter;
	bool m_levels[3] = {true, true, true};
	int m_sink = -1;
	bool m_open = false;
	bool m_scrollToEnd = true;
	char m_filterBuffer[256] = {};
};

} // namespace platform
