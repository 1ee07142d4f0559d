#pragma once

#include "platform/base/log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Records every log line while it lives, so that tests can assert on expected errors.
class LogRecorder {
public:
	LogRecorder();
	~LogRecorder();
	LogRecorder(const LogRecorder&) = delete;
	LogRecorder& operator=(const LogRecorder&) = delete;

	struct Line {
		platform::LogLevel level;
		std::string text;
	};
	const std::vector<Line>& lines() const { return m_lines; }
	/// Whether any line contains `fragment`.
	bool contains(std::string_view fragment) const;
	std::size_t count(std::string_view fragment) const;
	void clear() { m_lines.clear(); }

private:
	int m_sink;
	std::vector<Line> m_lines;
};

} // namespace testing_support
