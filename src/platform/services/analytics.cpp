/*
 * Sends named analytics events to one process-wide sink and formats their timestamps.
 * sendAnalyticsEvent stamps an event with the current system time and passes it to the sink in the
 * shared slot, creating the file-writing default when the slot is empty. setAnalyticsSink swaps
 * that slot without a lock, so both calls belong on the same thread.
 */
#include "platform/services/analytics.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <fstream>

namespace platform {

namespace {

std::shared_ptr<AnalyticsSink>& installedSink() {
	static std::shared_ptr<AnalyticsSink> sink;
	return sink;
}

AnalyticsSink& currentSink() {
	std::shared_ptr<AnalyticsSink>& sink = installedSink();
	// An empty slot means "use the default", so after setAnalyticsSink(nullptr) the next event
	// builds a new file sink, which may log a write failure once again.
	if (!sink) {
		sink = std::make_shared<JsonLinesAnalyticsSink>(kAnalyticsFileName);
	}
	return *sink;
}

} // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : m_file(std::move(file)) {}

std::filesystem::path JsonLinesAnalyticsSink::resolvedPath() const {
	return m_file.is_relative() ? dataFolder() / m_file : m_file;
}

void JsonLinesAnalyticsSink::record(const AnalyticsEvent& event) {
	const nlohmann::json line = {
		{"time", analyticsTimeText(event.time)}, {"name", event.name}, {"parameters", event.parameters}};
	// Replace rather than throw on text that is not UTF-8: an odd name must not stop the game.
	const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
	const std::filesystem::path path = resolvedPath();
	std::ofstream out(path, std::ios::binary | std::ios::app);
	if (out) {
		out.write(text.data(), static_cast<std::streamsize>(text.size()));
		out.flush();
	}
	// A failed open also leaves the stream not good, so this one test covers opening, writing and
	// flushing.
	if (out.good()) {
		return;
	}
	if (!m_failureLogged) {
		m_failureLogged = true;
		logError("analytics: cannot write " + path.string() + "; events are dropped");
	}
}

void sendAnalyticsEvent(std::string name, AnalyticsParameters parameters) {
	currentSink().record({std::chrono::system_clock::now(), std::move(name), std::move(parameters)});
}

std::shared_ptr<AnalyticsSink> setAnalyticsSink(std::shared_ptr<AnalyticsSink> sink) {
	// Moving out empties the slot; the result is null when no sink was set and no event has been
	// sent yet.
	std::shared_ptr<AnalyticsSink> previous = std::move(installedSink());
	installedSink() = std::move(sink);
	return previous;
}

std::string analyticsTimeText(std::chrono::system_clock::time_point time) {
	const auto sinceEpoch = time.time_since_epoch();
	// Rounding down keeps the milliseconds within 0 to 999 even before 1970: -0.25 s splits into
	// -1 s and 750 ms.
	const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
	const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
	const std::time_t whole = static_cast<std::time_t>(seconds.count());
	std::tm utc{};
	gmtime_r(&whole, &utc);
	char buffer[40];
	const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
	char fraction[8];
	std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
	return std::string(buffer, length) + fraction;
}

void requestAdvertisingId(World& world, std::function<void(std::string)> answer) {
	world.mainThread().post([answer = std::move(answer)] { answer(std::string()); });
}

} // namespace platform
