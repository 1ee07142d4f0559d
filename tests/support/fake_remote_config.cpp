/*
 * Stands in for the remote configuration and notes each call, so tests can check their order. The
 * dependency check and the fetch answer later through the world's main-thread queue, while the
 * other calls act at once. Fetched values go into m_values and are put in use by activateFetched.
 */
#include "support/fake_remote_config.h"

#include "platform/scene/world.h"
#include "platform/services/service_slot.h"

#include <memory>

namespace testing_support {

FakeRemoteConfig::FakeRemoteConfig(platform::World& world) : m_world(world) {}

FakeRemoteConfig& FakeRemoteConfig::installIn(platform::World& world) {
	auto fake = std::make_unique<FakeRemoteConfig>(world);
	FakeRemoteConfig& ref = *fake;
	platform::installService<platform::RemoteConfig>(world, std::move(fake));
	return ref;
}

void FakeRemoteConfig::checkAndFixDependencies(std::function<void(platform::DependencyStatus)> done) {
	calls.push_back("checkAndFixDependencies");
	// The status is copied now, so changing `dependency` after the call has no effect on this
	// answer.
	m_world.mainThread().post([status = dependency, done = std::move(done)] { done(status); });
}

void FakeRemoteConfig::setDefaults(std::map<std::string, std::string> values) {
	calls.push_back("setDefaults");
	// Keeps a copy for the test to inspect before the map is moved on.
	defaults = values;
	m_values.setDefaults(std::move(values));
}

void FakeRemoteConfig::fetch(std::chrono::seconds cacheExpiration,
							 std::function<void(platform::FetchTaskStatus)> done) {
	calls.push_back("fetch " + std::to_string(cacheExpiration.count()));
	// Unlike the dependency check, this reads the test's fields when the queue runs, so they may
	// still be changed after the call. The fake must live until then. Values are stored before
	// `done`, which may activate them at once.
	m_world.mainThread().post([this, done = std::move(done)] {
		m_info = fetchInfo;
		if (serverValues) {
			m_values.setFetched(*serverValues);
		}
		done(fetchTask);
	});
}

bool FakeRemoteConfig::activateFetched() {
	calls.push_back("activateFetched");
	return m_values.activate();
}

std::string FakeRemoteConfig::getString(std::string_view key) const {
	calls.push_back("getString " + std::string(key));
	return m_values.getString(key);
}

} // namespace testing_support
