/*
 * Sends each log line to stderr, an optional file and the registered sinks. One shared state holds
 * the switches, the file and the sinks, and its mutex guards every access to them.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
	std::mutex mutex;
	bool enabled = true;
	bool toStderr = true;
	std::ofstream file;
	std::vector<std::pair<int, LogSink>> sinks;
	int nextSinkId = 1;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
	static LogState s;
	return s;
}

} // namespace

std::string_view logLevelName(LogLevel level) {
	switch (level) {
		case LogLevel::Info:
			return "info";
		case LogLevel::Warning:
			return "warning";
		case LogLevel::Error:
			return "error";
	}
	return "info";
}

void logLine(LogLevel level, std::string_view message) {
	auto& s = state();
	std::vector<LogSink> sinks;
	{
		std::scoped_lock lock(s.mutex);
		if (!s.enabled) {
			return;
		}
		if (s.toStderr) {
			std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
						 logLevelName(level).data(), static_cast<int>(message.size()), message.data());
		}
		if (s.file.is_open()) {
			s.file << '[' << logLevelName(level) << "] " << message << '\n';
			// Flushed per line so that what was logged reaches the file even if the process aborts
			// right after.
			s.file.flush();
		}
		for (const auto& [id, sink] : s.sinks) {
			// Since copies are called later, a sink removed by another thread meanwhile may still
			// get this line.
			sinks.push_back(sink);
		}
	}
	// Sinks run outside the lock so that they may log or remove themselves.
	for (const auto& sink : sinks) {
		sink(level, message);
	}
}

void setLoggingEnabled(bool enabled) {
	std::scoped_lock lock(state().mutex);
	state().enabled = enabled;
}

bool loggingEnabled() {
	std::scoped_lock lock(state().mutex);
	return state().enabled;
}

void setLogFile(const std::filesystem::path& path) {
	auto& s = state();
	std::scoped_lock lock(s.mutex);
	s.file.close();
	if (path.empty()) {
		return;
	}
	// A failure to create the folders is not reported here; it shows when the file cannot be
	// opened.
	std::error_code ec;
	std::filesystem::create_directories(path.parent_path(), ec);
	s.file.open(path, std::ios::app);
	if (!s.file.is_open()) {
		// Goes straight to stderr because logLine would lock the mutex already held here.
		std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
	}
}

void setLogToStderr(bool enabled) {
	std::scoped_lock lock(state().mutex);
	state().toStderr = enabled;
}

int addLogSink(LogSink sink) {
	auto& s = state();
	std::scoped_lock lock(s.mutex);
	// Ids count up and are not reused, so removing an old id cannot hit a newer sink.
	const int id = s.nextSinkId++;
	s.sinks.emplace_back(id, std::move(sink));
	return id;
}

void removeLogSink(int id) {
	auto& s = state();
	std::scoped_lock lock(s.mutex);
	std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace platform
