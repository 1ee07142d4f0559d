#pragma once

#include <optional>
#include <string>

namespace testing_support {

/// What a run of the game's program gave: its exit code (-1 when it did not exit normally) and what it
/// wrote to stdout and stderr together.
struct GameProcess {
	int code = -1;
	std::string output;
	/// It ran past its wall-clock limit and was stopped.
	bool timedOut = false;
	/// It was asked to quit because a line it wrote held the stop fragment.
	bool stoppedAtLine = false;
};

/// Where a run ends early: the program is asked to quit (as a signal asks it) once a line of its output
/// holds `fragment`, after `afterSeconds` of wall-clock time more.
struct StopAtLine {
	std::string fragment{};
	double afterSeconds = 0.0;
};

struct GameProcessLimits {
	/// Wall-clock seconds before a run that never ends (a script that leaves the game paused) is stopped.
	double wallSeconds = 600.0;
	std::optional<StopAtLine> stopAt{};
};

/// Runs the built game with `arguments` (already quoted as a shell needs them) and waits for it.
GameProcess runGameProcess(const std::string& arguments, const GameProcessLimits& limits = {});

} // namespace testing_support
