#pragma once

#include "app/command_line.h"

namespace app {

/// Sets up folders, logging, preferences and randomness from the command line, registers the game's
/// scenes, loads the first one and runs the loop in a window or headless. Returns the exit code.
int runGame(const CommandLine& options);

/// Points the engine's folders, log file, preferences and random source where the options say.
void configureEngine(const CommandLine& options);

} // namespace app
