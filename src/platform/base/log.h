#pragma once

// base/: the plain value types (math, colour) and the diagnostics (log, assert) every kind uses.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

/// Writes one plain line to stderr, the log file (when set) and every sink; does nothing while logging is off.
void logLine(LogLevel level, std::string_view message);
inline void logInfo(std::string_view message) {
	logLine(LogLevel::Info, message);
}
inline void logWarning(std::string_view message) {
	logLine(LogLevel::Warning, message);
}
inline void logError(std::string_view message) {
	logLine(LogLevel::Error, message);
}

/// The one switch for all logging (the remote settings turn it on or off).
void setLoggingEnabled(bool enabled);
bool loggingEnabled();

/// Lines also go to this file, appended; an empty path stops file logging. A file that cannot be
/// opened is reported once on stderr.
void setLogFile(const std::filesystem::path& path);

/// Echo to stderr (on by default; tests may turn it off).
void setLogToStderr(bool enabled);

/// Extra receivers of every line, such as the debug console or a test recorder. Returns an id for removal.
using LogSink = std::function<void(LogLevel, std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);

std::string_view logLevelName(LogLevel level);

} // namespace platform
