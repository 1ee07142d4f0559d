/*
 * Collects analytics events from two places, the facade and the analytics service, and answers
 * questions about them for tests. The constructor puts a sink into each place and keeps what was
 * there; the destructor puts that back, so recorders whose lives overlap must end in reverse
 * order. Both sinks append to one shared list, which keeps the order of events across the
 * channels. The queries and assertions filter that list by channel and name.
 */
#include "support/analytics_recorder.h"

#include "platform/scene/world.h"
#include "services/analytics_manager.h"

#include <algorithm>
#include <sstream>

namespace testing_support {

namespace {

// Makes the text for failure messages, such as {"level": "3", "mode": "easy"}. Quotes inside a
// value are not escaped, so it is for reading, not parsing.
std::string describe(const platform::AnalyticsParameters& parameters) {
	std::ostringstream out;
	out << "{";
	bool first = true;
	for (const auto& [key, value] : parameters) {
		out << (first ? "" : ", ") << '"' << key << "\": \"" << value << '"';
		first = false;
	}
	out << "}";
	return out.str();
}

} // namespace

// Tags each event with the channel it came through. The sink shares ownership of the list, so the
// list stays valid as long as someone still holds the sink.
struct AnalyticsRecorder::Sink final : platform::AnalyticsSink {
	Sink(Channel c, std::shared_ptr<std::vector<Event>> e) : channel(c), events(std::move(e)) {}
	void record(const platform::AnalyticsEvent& event) override {
		events->push_back({channel, event.name, event.parameters});
	}
	Channel channel;
	std::shared_ptr<std::vector<Event>> events;
};

std::string channelName(AnalyticsRecorder::Channel channel) {
	return channel == AnalyticsRecorder::Channel::Facade ? "the facade" : "the analytics service";
}

// The list has to exist before the sinks, since each takes its own pointer to it.
AnalyticsRecorder::AnalyticsRecorder() : m_events(std::make_shared<std::vector<Event>>()) {
	m_facade = std::make_shared<Sink>(Channel::Facade, m_events);
	m_service = std::make_shared<Sink>(Channel::Service, m_events);
	m_previousFacade = AnalyticsManager::setFacadeObserver(m_facade);
	m_previousService = platform::setAnalyticsSink(m_service);
}

AnalyticsRecorder::~AnalyticsRecorder() {
	AnalyticsManager::setFacadeObserver(std::move(m_previousFacade));
	platform::setAnalyticsSink(std::move(m_previousService));
}

// Asks for an existing instance first, so repeated calls do not add a second manager.
void AnalyticsRecorder::ensureFacade(platform::World& world) {
	if (AnalyticsManager::instance() == nullptr) {
		world.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
	}
}

// A reference to the live list: it grows as events arrive, and references to its elements may not
// survive that growth. The overload with a name returns copies, which stay as they were.
const std::vector<AnalyticsRecorder::Event>& AnalyticsRecorder::events() const {
	return *m_events;
}

std::vector<AnalyticsRecorder::Event> AnalyticsRecorder::events(Channel channel, std::string_view name) const {
	std::vector<Event> found;
	std::copy_if(m_events->begin(), m_events->end(), std::back_inserter(found),
				 [&](const Event& e) { return e.channel == channel && e.name == name; });
	return found;
}

std::size_t AnalyticsRecorder::count(Channel channel, std::string_view name) const {
	return events(channel, name).size();
}

// Empties the list in place, so the sinks keep writing to the same one.
void AnalyticsRecorder::clear() {
	m_events->clear();
}

::testing::AssertionResult AnalyticsRecorder::loggedOnce(std::string_view name,
														 const platform::AnalyticsParameters& parameters,
														 Channel channel) const {
	const std::vector<Event> found = events(channel, name);
	// The count is checked first, which also ensures there is a front element to compare below.
	if (found.size() != 1) {
		return ::testing::AssertionFailure() << '"' << name << "\" reached " << channelName(channel) << " "
											 << found.size() << " times, expected once";
	}
	// The whole maps are compared, so an extra parameter fails just as a missing or different one
	// does.
	if (found.front().parameters != parameters) {
		return ::testing::AssertionFailure()
			   << '"' << name << "\" has parameters " << describe(found.front().parameters) << ", expected "
			   << describe(parameters);
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult AnalyticsRecorder::notLogged(std::string_view name, Channel channel) const {
	const std::size_t n = count(channel, name);
	if (n == 0) {
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << '"' << name << "\" reached " << channelName(channel) << " " << n
										 << " times, expected never";
}

} // namespace testing_support
