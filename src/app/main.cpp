/*
 * Hands the process to the save tool or to the game; options that do not parse exit with 2.
 */
#include "app/application.h"
#include "app/command_line.h"
#include "app/save_command.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
	if (argc >= 2 && std::string(argv[1]) == "save") {
		// Shifted by one, so that the command finds "save" as its argv[0] and its own arguments
		// after it.
		return runSaveCommand(argc - 1, argv + 1);
	}
	std::vector<std::string> args(argv + 1, argv + argc);
	const auto parsed = app::parseCommandLine(args);
	if (!parsed.options) {
		std::fprintf(stderr, "zombie-grumblers: %s\n%s", parsed.error.c_str(), app::usageText().c_str());
		return 2;
	}
	if (parsed.options->help) {
		std::fputs(app::usageText().c_str(), stdout);
		return 0;
	}
	return app::runGame(*parsed.options);
}
