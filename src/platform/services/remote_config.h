#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class MainThreadQueue;
class World;

/// What the client answers when asked whether it can run.
enum class DependencyStatus {
	Available,
	UnavailableDisabled,
	UnavailableInvalid,
	UnavailableMissing,
	UnavailablePermission,
	UnavailableUpdating,
	UnavailableUpdaterequired,
	UnavailableOther,
};
std::string_view dependencyStatusName(DependencyStatus status);

/// How a fetch task ended.
enum class FetchTaskStatus { Canceled, Faulted, RanToCompletion };
/// The outcome of the latest fetch.
enum class LastFetchStatus { Success, Failure, Pending };
/// Why the latest fetch failed; Invalid when no reason is known.
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the client knows about its latest fetch.
struct FetchInfo {
	LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
	FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
	/// When fetches are allowed again after throttling.
	std::chrono::system_clock::time_point throttledEndTime{};
	/// When the latest successful fetch happened.
	std::chrono::system_clock::time_point fetchTime{};
};

/// The remote-configuration service: string values by key, with defaults registered by the game.
/// Main thread only; every answer comes on a later frame through the world's main-thread queue.
class RemoteConfig {
public:
	virtual ~RemoteConfig() = default;

	/// Checks (and on a device would repair) what the client needs; `done` gets the status.
	virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
	/// The values used for keys the server does not have; replaces earlier defaults.
	virtual void setDefaults(std::map<std::string, std::string> defaults) = 0;
	/// Asks the server for its values; cached values older than `cacheExpiration` are not used (zero: always
	/// the server). `done` gets the task's status; info() then tells how the fetch went.
	virtual void fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskStatus)> done) = 0;
	virtual FetchInfo info() const = 0;
	/// Makes the values of the latest successful fetch the active ones; false when there were none new.
	virtual bool activateFetched() = 0;
	/// The active value of `key`, else its default, else "".
	virtual std::string getString(std::string_view key) const = 0;
};

/// Defaults, fetched and active values as every client keeps them.
class RemoteConfigValues {
public:
	void setDefaults(std::map<std::string, std::string> defaults) { m_defaults = {defaults.begin(), defaults.end()}; }
	/// The values a successful fetch brought; they wait for activate().
	void setFetched(std::map<std::string, std::string> values) { m_fetched = std::move(values); }
	bool activate();
	std::string getString(std::string_view key) const;

private:
	std::map<std::string, std::string, std::less<>> m_defaults;
	std::map<std::string, std::string, std::less<>> m_active;
	std::optional<std::map<std::string, std::string>> m_fetched;
};

/// A remote-configuration file read as the server's values: one JSON object, key to value; a text value is
/// taken as it is, any other JSON value as its compact JSON text (so a record can be written out in place).
struct RemoteConfigFileResult {
	std::optional<std::map<std::string, std::string>> values;
	/// Why the text was refused, when values is empty.
	std::string error;
};
/// Parses the text of a remote-configuration file; never throws.
RemoteConfigFileResult parseRemoteConfigFile(std::string_view text);

/// The local stand-in: the server is a JSON file (parseRemoteConfigFile), read afresh at every fetch. A
/// missing file is a server without values; a file that cannot be read or parsed is a failed fetch.
class LocalRemoteConfig final : public RemoteConfig {
public:
	/// `queue` must outlive the client; a relative `file` is taken inside the data folder at each fetch.
	LocalRemoteConfig(MainThreadQueue& queue, std::filesystem::path file);

	void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
	void setDefaults(std::map<std::string, std::string> defaults) override;
	void fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskStatus)> done) override;
	FetchInfo info() const override { return m_info; }
	bool activateFetched() override;
	std::string getString(std::string_view key) const override;

	std::filesystem::path resolvedPath() const;

private:
	MainThreadQueue& m_queue;
	std::filesystem::path m_file;
	RemoteConfigValues m_values;
	FetchInfo m_info;
	/// Answers still queued; they are dropped once the client is gone.
	std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

/// The file LocalRemoteConfig reads, from content/services/local_services.json ("remoteConfig.file").
std::filesystem::path localRemoteConfigFile();

/// The world's default remote-configuration client: LocalRemoteConfig on localRemoteConfigFile().
std::unique_ptr<RemoteConfig> makeLocalClient(World& world, std::type_identity<RemoteConfig>);

} // namespace platform
