/*
 * Turns the argument list into a CommandLine, or into one error text for the first argument that
 * is wrong. One loop walks the arguments by index; an option that takes a value moves that index
 * on itself, and the numeric ones go through strict helpers that must use up the whole text.
 * Nothing is opened or checked on disk here, so a folder or file name is only known not to be
 * empty.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// The end pointer must reach the end of the text, so "5s" is refused although strtod reads the 5.
// The finite check turns away "inf", "nan" and overflow such as "1e999".
bool parseNumber(const std::string& text, double& out) {
	if (text.empty()) {
		return false;
	}
	char* end = nullptr;
	out = std::strtod(text.c_str(), &end);
	return end == text.c_str() + text.size() && std::isfinite(out);
}

// For an unsigned target from_chars takes no sign and no leading space, so "-1" fails instead of
// wrapping to a huge seed. 18446744073709551616, one past the 64-bit maximum, fails as out of
// range.
bool parseSeed(const std::string& text, std::uint64_t& out) {
	const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
	return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

} // namespace

std::string usageText() {
	return "usage: zombie-grumblers [options]\n"
		   "       zombie-grumblers save show FILE | save make JSON FILE\n"
		   "options:\n"
		   "  --headless          run without a window\n"
		   "  --seconds S         stop after S seconds of game time (S > 0)\n"
		   "  --realtime          headless: run at the speed of the wall clock\n"
		   "  --data-dir DIR      folder for saves, preferences and logs\n"
		   "  --content-dir DIR   folder of the game's content\n"
		   "  --seed N            seed of the random source (a whole number >= 0)\n"
		   "  --screenshot FILE   write the last frame as a PNG file at exit\n"
		   "  --input-script FILE play timed key, axis and pointer events from FILE\n"
		   "  --ad-outcome O      how every test advert ends: player, earned, skipped, no-fill or\n"
		   "                      fails-to-show\n"
		   "  --help              this text\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
	CommandLine options;
	for (std::size_t i = 0; i < args.size(); ++i) {
		const std::string& arg = args[i];
		// Takes the next argument as the option's value and advances the loop's index, so the loop
		// does not read it again as an option. False means the option came last.
		auto value = [&](std::string& out) -> bool {
			if (i + 1 >= args.size()) {
				return false;
			}
			out = args[++i];
			return true;
		};
		std::string text;
		if (arg == "--headless") {
			options.headless = true;
		} else if (arg == "--realtime") {
			options.realtime = true;
		} else if (arg == "--help" || arg == "-h") {
			options.help = true;
		} else if (arg == "--seconds") {
			double seconds = 0.0;
			if (!value(text) || !parseNumber(text, seconds) || seconds <= 0.0) {
				return {std::nullopt, "--seconds needs a number of seconds greater than 0"};
			}
			options.seconds = seconds;
		} else if (arg == "--data-dir") {
			if (!value(options.dataDir) || options.dataDir.empty()) {
				return {std::nullopt, "--data-dir needs a folder"};
			}
		} else if (arg == "--content-dir") {
			if (!value(options.contentDir) || options.contentDir.empty()) {
				return {std::nullopt, "--content-dir needs a folder"};
			}
		} else if (arg == "--screenshot") {
			if (!value(options.screenshot) || options.screenshot.empty()) {
				return {std::nullopt, "--screenshot needs a file name"};
			}
		} else if (arg == "--input-script") {
			if (!value(options.inputScript) || options.inputScript.empty()) {
				return {std::nullopt, "--input-script needs a file"};
			}
		} else if (arg == "--ad-outcome") {
			// The assignment sits inside the condition: the looked-up outcome is stored and tested
			// in one step, and an unknown name gives an empty optional.
			if (!value(text) || !(options.adOutcome = platform::localAdOutcomeFromName(text))) {
				return {std::nullopt, "--ad-outcome needs player, earned, skipped, no-fill or fails-to-show"};
			}
		} else if (arg == "--seed") {
			std::uint64_t seed = 0;
			if (!value(text) || !parseSeed(text, seed)) {
				return {std::nullopt, "--seed needs a whole number >= 0"};
			}
			options.seed = seed;
		} else {
			return {std::nullopt, "unknown argument \"" + arg + "\""};
		}
	}
	// Reached only when every argument was accepted, so --help followed by an unknown option is
	// still an error. A repeated option keeps its last value.
	return {options, {}};
}

} // namespace app
