#pragma once

#include "platform/scene/object.h"
#include "platform/services/analytics.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

/// The one seam between game events and analytics. It accepts every event and forwards none: only the
/// advert steps ("Ads") and the more-games feed ("MorgameAPI") reach the analytics service, sent by their
/// own code through platform::sendAnalyticsEvent. One instance, kept across scene loads.
class AnalyticsManager : public platform::Component {
public:
	/// The facade, set when its object wakes; nullptr before.
	static AnalyticsManager* instance() { return s_instance.get(); }

	/// Accepts the event and does nothing with it.
	void LogEvent(std::string_view eventName, const std::map<std::string, std::string>& eventParameters);
	void LogEvent(std::string_view eventName);

	void awake() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The device's advertising identifier; empty until the platform answers.
	static inline std::string uniqueUserId;
	static constexpr std::string_view START = "SessionStart";

	/// A seam for tests: shown every event the facade accepts (the game installs none). Returns the previous one.
	static std::shared_ptr<platform::AnalyticsSink>
	setFacadeObserver(std::shared_ptr<platform::AnalyticsSink> observer);

private:
	static inline platform::Ref<AnalyticsManager> s_instance;
	static inline std::shared_ptr<platform::AnalyticsSink> s_observer;
};
