#pragma once

#include "support/game_process.h"
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// How one start of the game is played.
struct PlayOptions {
	/// Game seconds after which it stops.
	double seconds = 10.0;
	/// File name (in the session's folder) of the picture of the last frame; none when empty.
	std::string screenshot{};
	/// More options, already quoted for the shell ("--ad-outcome skipped").
	std::string extra{};
	std::optional<StopAtLine> stopAt{};
	double wallSeconds = 600.0;
};

/// The built game played headless on a data folder of its own, one start of the program after another,
/// as one player plays it: each start keeps what the ones before saved.
class GameSession {
public:
	/// Every start is seeded with `seed`, so the same script plays the same run.
	explicit GameSession(std::uint64_t seed = 1) : m_seed(seed) {}

	/// Runs the game once with `script` as its input script (times from its start).
	GameProcess play(const std::string& script, const PlayOptions& options);

	/// Takes over the data folder of `other` as it is now: a copy, so both play on from the same state.
	void continueFrom(const GameSession& other);

	/// A player who has played before: a first start, then every tutorial marked as done.
	void skipTutorials();

	/// The save file as `save show` prints it; a failure is reported and gives null.
	nlohmann::json save() const;
	/// The analytics events sent so far, one object per line of the service's file.
	std::vector<nlohmann::json> analytics() const;
	/// The whole log of every start so far.
	std::string log() const;

	std::filesystem::path data() const { return m_dir.path() / "data"; }
	std::filesystem::path file(const std::string& name) const { return m_dir.path() / name; }

private:
	void keepScreenshot(const std::string& name) const;

	TempDir m_dir;
	std::uint64_t m_seed;
	int m_runs = 0;
};

} // namespace testing_support
