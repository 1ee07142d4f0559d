#pragma once

// services/: the outside services (analytics, remote configuration, adverts, browser and store, installed
// packages) behind small interfaces with local stand-ins (service_slot.h), and the debug console.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class World;

/// Parameters of one analytics event: name to text value.
using AnalyticsParameters = std::map<std::string, std::string>;

/// One event as the analytics service receives it.
struct AnalyticsEvent {
	std::chrono::system_clock::time_point time;
	std::string name;
	AnalyticsParameters parameters;
};

/// Where sent analytics events end up. Main thread only.
class AnalyticsSink {
public:
	virtual ~AnalyticsSink() = default;
	/// Takes one event; must not throw and must not disturb play when it cannot store it.
	virtual void record(const AnalyticsEvent& event) = 0;
};

/// The local analytics service: one JSON object per line ({"time", "name", "parameters"}) appended to a file.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
	/// A relative `file` is taken inside the data folder, resolved at every write.
	explicit JsonLinesAnalyticsSink(std::filesystem::path file);
	/// Appends the event; a failed write is logged the first time only and the event is dropped.
	void record(const AnalyticsEvent& event) override;
	/// The file the next event goes to.
	std::filesystem::path resolvedPath() const;

private:
	std::filesystem::path m_file;
	bool m_failureLogged = false;
};

/// The file the game's analytics service writes inside the data folder.
constexpr const char* kAnalyticsFileName = "analytics.jsonl";

/// Sends an event to the analytics service: the installed sink, by default "analytics.jsonl" in the data folder.
void sendAnalyticsEvent(std::string name, AnalyticsParameters parameters = {});
/// Replaces the service's sink (nullptr restores the default file); returns the one that was installed.
std::shared_ptr<AnalyticsSink> setAnalyticsSink(std::shared_ptr<AnalyticsSink> sink);

/// The event's time as UTC text with milliseconds, e.g. "2024-05-01T12:00:00.123Z".
std::string analyticsTimeText(std::chrono::system_clock::time_point time);

/// Asks for the device's advertising identifier; `answer` runs on a later frame through the world's
/// main-thread queue. The desktop build has none and answers "".
void requestAdvertisingId(World& world, std::function<void(std::string)> answer);

} // namespace platform
