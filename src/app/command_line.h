#pragma once

#include "platform/services/local_ads.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the game was asked to do on its command line.
struct CommandLine {
	bool headless = false;
	/// Stop after this many seconds of game time; none runs until quit.
	std::optional<double> seconds;
	/// Headless only: pace frames to the wall clock instead of running as fast as possible.
	bool realtime = false;
	std::string dataDir;
	std::string contentDir;
	std::optional<std::uint64_t> seed;
	/// Write the run's last frame here as PNG at exit.
	std::string screenshot;
	/// Timed input events to play (see platform/input/input_script.h).
	std::string inputScript;
	/// Fixes how every test advert ends; none: as content/services/local_adverts.json says.
	std::optional<platform::LocalAdOutcome> adOutcome;
	bool help = false;
};

struct ParseResult {
	std::optional<CommandLine> options;
	/// Set when parsing failed: what was wrong, for the usage message.
	std::string error;
};

/// Parses the arguments after the program name.
ParseResult parseCommandLine(const std::vector<std::string>& args);

/// The usage text printed for --help and on errors.
std::string usageText();

} // namespace app
