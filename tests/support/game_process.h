#pragma once

#include <string>

namespace testing_support {

/// What a run of the game's program gave: its exit code (-1 when it did not exit normally) and what it
/// wrote to stdout and stderr together.
struct GameProcess {
	int code = -1;
	std::string output;
};

/// Runs the built game with `arguments` (already quoted as a shell needs them) and waits for it.
GameProcess runGameProcess(const std::string& arguments);

} // namespace testing_support
