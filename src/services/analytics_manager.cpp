/*
 * Stamps a logged event with the current time and passes it to the observer, if one is set, while
 * the first component to wake stays on as the shared instance.
 */
#include "services/analytics_manager.h"

#include "platform/scene/world.h"

#include <chrono>

void AnalyticsManager::LogEvent(std::string_view eventName, const std::map<std::string, std::string>& eventParameters) {
	if (s_observer) {
		s_observer->record({std::chrono::system_clock::now(), std::string(eventName), eventParameters});
	}
}

void AnalyticsManager::LogEvent(std::string_view eventName) {
	LogEvent(eventName, {});
}

void AnalyticsManager::awake() {
	// A later copy removes its own object and returns before it can replace the instance or
	// request the identifier again.
	if (AnalyticsManager* first = s_instance.get(); first != nullptr && first != this) {
		platform::destroy(gameObject());
		return;
	}
	s_instance = this;
	world().keepAcrossScenes(gameObject());
	// The callback writes a static and captures nothing, so a late answer does not depend on this
	// object.
	platform::requestAdvertisingId(world(), [](std::string id) { uniqueUserId = std::move(id); });
}

std::shared_ptr<platform::AnalyticsSink>
AnalyticsManager::setFacadeObserver(std::shared_ptr<platform::AnalyticsSink> observer) {
	std::shared_ptr<platform::AnalyticsSink> previous = std::move(s_observer);
	s_observer = std::move(observer);
	return previous;
}
