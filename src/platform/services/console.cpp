/*
 * Keeps the latest log lines in a bounded ring and hands out copies of those that pass the filter.
 * Lines come in through add, called directly or by the log sink, and one mutex guards the lines,
 * the filter text and the level switches.
 */
#include "platform/services/console.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view part) {
	if (part.empty()) {
		return true;
	}
	const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
	return std::search(text.begin(), text.end(), part.begin(), part.end(),
					   [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace

// At least one line is kept, so the modulo in add never divides by zero.
DebugConsole::DebugConsole(std::size_t maxLines) : m_maxLines(std::max<std::size_t>(1, maxLines)) {}

DebugConsole::~DebugConsole() {
	// The sink's lambda holds `this`, so it has to be removed before the members are destroyed.
	detachFromLog();
}

void DebugConsole::attachToLog() {
	if (m_sink >= 0) {
		return;
	}
	m_sink = addLogSink([this](LogLevel level, std::string_view text) { add(level, text); });
}

void DebugConsole::detachFromLog() {
	if (m_sink >= 0) {
		removeLogSink(m_sink);
		m_sink = -1;
	}
}

void DebugConsole::add(LogLevel level, std::string_view text) {
	std::lock_guard lock(m_mutex);
	ConsoleLine line{level, std::string(text)};
	if (m_lines.size() < m_maxLines) {
		m_lines.push_back(std::move(line));
		return;
	}
	// The ring is full and m_first is its oldest slot. With three slots holding A, B, C, a new D
	// replaces A and m_first becomes 1, so reading starts at B.
	m_lines[m_first] = std::move(line);
	m_first = (m_first + 1) % m_maxLines;
}

void DebugConsole::clear() {
	std::lock_guard lock(m_mutex);
	m_lines.clear();
	m_first = 0;
}

std::size_t DebugConsole::lineCount() const {
	std::lock_guard lock(m_mutex);
	return m_lines.size();
}

void DebugConsole::setFilter(std::string text) {
	std::lock_guard lock(m_mutex);
	m_filter = std::move(text);
}

std::string DebugConsole::filter() const {
	std::lock_guard lock(m_mutex);
	return m_filter;
}

void DebugConsole::setLevelShown(LogLevel level, bool shown) {
	std::lock_guard lock(m_mutex);
	m_levels[static_cast<int>(level)] = shown;
}

bool DebugConsole::levelShown(LogLevel level) const {
	std::lock_guard lock(m_mutex);
	return m_levels[static_cast<int>(level)];
}

// Takes no lock itself: the caller must already hold m_mutex, which cannot be locked twice by one
// thread.
bool DebugConsole::passes(const ConsoleLine& line) const {
	return m_levels[static_cast<int>(line.level)] && containsIgnoringCase(line.text, m_filter);
}

std::vector<ConsoleLine> DebugConsole::visibleLines() const {
	std::lock_guard lock(m_mutex);
	std::vector<ConsoleLine> out;
	for (std::size_t i = 0; i < m_lines.size(); ++i) {
		const ConsoleLine& line = m_lines[(m_first + i) % m_lines.size()];
		if (passes(line)) {
			out.push_back(line);
		}
	}
	return out;
}

} // namespace platform
