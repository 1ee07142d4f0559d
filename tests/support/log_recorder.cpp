/*
 * Registers a log sink for as long as the recorder lives and copies each line, because the text
 * arrives only as a view.
 */
#include "support/log_recorder.h"

#include <algorithm>

namespace testing_support {

LogRecorder::LogRecorder()
	: m_sink(platform::addLogSink([this](platform::LogLevel level, std::string_view text) {
		  m_lines.push_back({level, std::string(text)});
	  })) {}

LogRecorder::~LogRecorder() {
	// The sink holds a pointer to this object, so it must not outlive it.
	platform::removeLogSink(m_sink);
}

bool LogRecorder::contains(std::string_view fragment) const {
	return count(fragment) > 0;
}

std::size_t LogRecorder::count(std::string_view fragment) const {
	return static_cast<std::size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& line) {
		return line.text.find(fragment) != std::string::npos;
	}));
}

} // namespace testing_support
