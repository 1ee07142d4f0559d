/*
 * Serves string settings by key from a JSON file that plays the server. A fetch reads and parses
 * the file at once but only posts the outcome to the main-thread queue; when that task runs, the
 * values become pending, and activateFetched() must be called before getString() sees them. Queued
 * tasks hold a weak pointer to the client's alive flag, so they do nothing once the client is
 * destroyed.
 */
#include "platform/services/remote_config.h"

#include "platform/base/log.h"
#include "platform/scene/dispatch.h"
#include "platform/scene/world.h"
#include "platform/services/local_services.h"
#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

#include <array>

namespace platform {

std::string_view dependencyStatusName(DependencyStatus status) {
	static constexpr std::array<std::string_view, 8> kNames = {"Available",
															   "UnavailableDisabled",
															   "UnavailableInvalid",
															   "UnavailableMissing",
															   "UnavailablePermission",
															   "UnavailableUpdating",
															   "UnavailableUpdaterequired",
															   "UnavailableOther"};
	// The names must stay in the enumerators' order, so that 5 gives "UnavailableUpdating"; at()
	// throws for a value past the table.
	return kNames.at(static_cast<std::size_t>(status));
}

bool RemoteConfigValues::activate() {
	if (!m_fetched) {
		return false;
	}
	// The fetched set replaces the active one whole: with a and b active and b and c fetched, a
	// falls back to its default.
	m_active.clear();
	for (auto& [key, value] : *m_fetched) {
		m_active.emplace(key, std::move(value));
	}
	// Cleared so that a second call without a new fetch returns false.
	m_fetched.reset();
	return true;
}

std::string RemoteConfigValues::getString(std::string_view key) const {
	if (const auto it = m_active.find(key); it != m_active.end()) {
		return it->second;
	}
	if (const auto it = m_defaults.find(key); it != m_defaults.end()) {
		return it->second;
	}
	return {};
}

RemoteConfigFileResult parseRemoteConfigFile(std::string_view text) {
	// With exceptions switched off, malformed text comes back as a discarded value.
	const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
	if (parsed.is_discarded()) {
		return {std::nullopt, "not valid JSON"};
	}
	if (!parsed.is_object()) {
		return {std::nullopt, "must be one JSON object of key to value"};
	}
	std::map<std::string, std::string> values;
	for (const auto& [key, value] : parsed.items()) {
		if (value.is_null()) {
			// One null refuses the whole file, not just its key.
			return {std::nullopt, "key '" + key + "' has no value"};
		}
		// Texts that are not UTF-8 are replaced rather than thrown on: the file is outside input.
		values[key] = value.is_string() ? value.get<std::string>()
										: value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
	}
	return {std::move(values), {}};
}

LocalRemoteConfig::LocalRemoteConfig(MainThreadQueue& queue, std::filesystem::path file)
	: m_queue(queue), m_file(std::move(file)) {}

std::filesystem::path LocalRemoteConfig::resolvedPath() const {
	// Resolved at each call, so a later setDataFolder() takes effect at the next fetch.
	return m_file.is_relative() ? dataFolder() / m_file : m_file;
}

void LocalRemoteConfig::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
	m_queue.post([alive = std::weak_ptr<bool>(m_alive), done = std::move(done)] {
		if (!alive.expired() && done) {
			done(DependencyStatus::Available);
		}
	});
}

void LocalRemoteConfig::setDefaults(std::map<std::string, std::string> defaults) {
	m_values.setDefaults(std::move(defaults));
}

void LocalRemoteConfig::fetch(std::chrono::seconds, std::function<void(FetchTaskStatus)> done) {
	// The file is the server, so every fetch reads it again whatever the cache age.
	const std::filesystem::path path = resolvedPath();
	FetchTaskStatus status = FetchTaskStatus::RanToCompletion;
	// Works on a copy, so info() keeps telling of the previous fetch until the queued task runs.
	FetchInfo info = m_info;
	std::optional<std::map<std::string, std::string>> values;
	if (!std::filesystem::exists(path)) {
		logInfo("remote config: no " + path.string() + "; the defaults serve");
		// An empty map still counts as success, and activating it clears the earlier active
		// values; nullopt stands for failure.
		values.emplace();
	} else if (const auto text = readTextFile(path); !text) {
		logError("remote config: cannot read " + path.string());
	} else if (auto parsed = parseRemoteConfigFile(*text); !parsed.values) {
		logError("remote config: " + path.string() + " " + parsed.error + "; the defaults serve");
	} else {
		values = std::move(parsed.values);
	}
	if (values) {
		info.lastFetchStatus = LastFetchStatus::Success;
		info.fetchTime = std::chrono::system_clock::now();
	} else {
		// fetchTime is left alone, so it still tells of the last success.
		status = FetchTaskStatus::Faulted;
		info.lastFetchStatus = LastFetchStatus::Failure;
		info.lastFetchFailureReason = FetchFailureReason::Error;
	}
	m_queue.post([this, alive = std::weak_ptr<bool>(m_alive), status, info, values = std::move(values),
				  done = std::move(done)]() mutable {
		if (alive.expired()) {
			return;
		}
		m_info = info;
		// A failed fetch leaves an earlier pending set in place.
		if (values) {
			m_values.setFetched(std::move(*values));
		}
		// Called last, so that the callback already sees the new info() and can activate the
		// values.
		if (done) {
			done(status);
		}
	});
}

bool LocalRemoteConfig::activateFetched() {
	return m_values.activate();
}

std::string LocalRemoteConfig::getString(std::string_view key) const {
	return m_values.getString(key);
}

std::filesystem::path localRemoteConfigFile() {
	return localServiceSettings().remoteConfigFile;
}

std::unique_ptr<RemoteConfig> makeLocalClient(World& world, std::type_identity<RemoteConfig>) {
	return std::make_unique<LocalRemoteConfig>(world.mainThread(), localRemoteConfigFile());
}

} // namespace platform
