#include "support/game_process.h"

#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

GameProcess runGameProcess(const std::string& arguments) {
	const std::string command = std::string(ZG_GAME_EXE) + " " + arguments + " 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	GameProcess run;
	if (pipe == nullptr) {
		return run;
	}
	char buffer[4096];
	while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
		run.output += buffer;
	}
	const int status = pclose(pipe);
	run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

} // namespace testing_support
