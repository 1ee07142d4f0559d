#pragma once

#include "platform/services/remote_config.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace testing_support {

/// A scripted remote-configuration client: it answers what the test set, on a later frame through the
/// world's main-thread queue, and writes every call into `calls` in order.
class FakeRemoteConfig final : public platform::RemoteConfig {
public:
	explicit FakeRemoteConfig(platform::World& world);

	/// Installs a fresh fake in `world` and returns it (owned by the world).
	static FakeRemoteConfig& installIn(platform::World& world);

	// Script.
	platform::DependencyStatus dependency = platform::DependencyStatus::Available;
	platform::FetchTaskStatus fetchTask = platform::FetchTaskStatus::RanToCompletion;
	platform::FetchInfo fetchInfo{platform::LastFetchStatus::Success};
	/// What the server holds; none: the fetch brings no values (a failed fetch).
	std::optional<std::map<std::string, std::string>> serverValues = std::map<std::string, std::string>{};

	// Record: "checkAndFixDependencies", "setDefaults", "fetch <seconds>", "activateFetched", "getString <key>".
	mutable std::vector<std::string> calls;
	std::map<std::string, std::string> defaults;

	void checkAndFixDependencies(std::function<void(platform::DependencyStatus)> done) override;
	void setDefaults(std::map<std::string, std::string> values) override;
	void fetch(std::chrono::seconds cacheExpiration, std::function<void(platform::FetchTaskStatus)> done) override;
	platform::FetchInfo info() const override { return m_info; }
	bool activateFetched() override;
	std::string getString(std::string_view key) const override;

private:
	platform::World& m_world;
	platform::RemoteConfigValues m_values;
	platform::FetchInfo m_info;
};

} // namespace testing_support
