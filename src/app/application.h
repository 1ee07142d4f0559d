#pragma once

#include "app/command_line.h"

#include <optional>
#include <string>

namespace app {

/// Sets up folders, logging, preferences and randomness from the command line, registers the game's
/// scenes, loads the first one and runs the loop in a window or headless. Returns the exit code.
int runGame(const CommandLine& options);

/// Points the engine's folders, log file, preferences and random source where the options say, and
/// clears what a killed write left in the data folder. What is wrong when the data folder cannot be
/// created or written (the game must not run on without saving); nullopt when all is well.
std::optional<std::string> configureEngine(const CommandLine& options);

} // namespace app
