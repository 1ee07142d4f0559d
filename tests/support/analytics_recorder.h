#pragma once

#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class World;
}

namespace testing_support {

/// Records analytics while it lives: events sent to the analytics service (in place of the file) and
/// events handed to the AnalyticsManager facade (which the game drops). Restores what was installed before.
class AnalyticsRecorder {
public:
	AnalyticsRecorder();
	~AnalyticsRecorder();
	AnalyticsRecorder(const AnalyticsRecorder&) = delete;
	AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

	enum class Channel { Facade, Service };
	struct Event {
		Channel channel;
		std::string name;
		platform::AnalyticsParameters parameters;
	};

	/// Puts an AnalyticsManager into `world` when it has none, so that game code finds the facade.
	static void ensureFacade(platform::World& world);

	/// Everything recorded, in order.
	const std::vector<Event>& events() const;
	/// The recorded events of one channel with this name, in order.
	std::vector<Event> events(Channel channel, std::string_view name) const;
	std::size_t count(Channel channel, std::string_view name) const;
	void clear();

	/// Success when exactly one event of that name reached the channel and its parameters are exactly these.
	::testing::AssertionResult loggedOnce(std::string_view name, const platform::AnalyticsParameters& parameters,
										  Channel channel = Channel::Facade) const;
	/// Success when no event of that name reached the channel.
	::testing::AssertionResult notLogged(std::string_view name, Channel channel = Channel::Facade) const;

private:
	struct Sink;
	std::shared_ptr<Sink> m_facade;
	std::shared_ptr<Sink> m_service;
	std::shared_ptr<std::vector<Event>> m_events;
	std::shared_ptr<platform::AnalyticsSink> m_previousFacade;
	std::shared_ptr<platform::AnalyticsSink> m_previousService;
};

std::string channelName(AnalyticsRecorder::Channel channel);

} // namespace testing_support
