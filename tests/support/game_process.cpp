/*
 * Starts the game in a child process with stdout and stderr joined in one pipe, and collects the
 * output until that pipe ends. Each turn of the parent's loop reads what is there, looks for the
 * stop line in it and checks the two deadlines. Signals only ask the child to end: the loop goes
 * on reading afterwards, and the child is waited for once the pipe has closed.
 */
#include "support/game_process.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
	return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The child: the shell replaces itself with the game, so a signal to the child reaches the game.
[[noreturn]] void execGame(const std::string& arguments, int outputPipe) {
	dup2(outputPipe, STDOUT_FILENO);
	dup2(outputPipe, STDERR_FILENO);
	close(outputPipe);
	const std::string command = "exec " + std::string(ZG_GAME_EXE) + " " + arguments;
	execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
	// Reached only when execl fails. _exit skips the exit handlers and unflushed stdio buffers
	// that fork copied from the test process.
	_exit(127);
}

} // namespace

GameProcess runGameProcess(const std::string& arguments, const GameProcessLimits& limits) {
	GameProcess run;
	int fds[2];
	if (pipe(fds) != 0) {
		return run;
	}
	const pid_t child = fork();
	if (child < 0) {
		close(fds[0]);
		close(fds[1]);
		return run;
	}
	if (child == 0) {
		close(fds[0]);
		execGame(arguments, fds[1]);
	}
	// The parent must drop its own write end, or read would never see the end of the output.
	close(fds[1]);

	const Clock::time_point start = Clock::now();
	std::optional<Clock::time_point> stopDue;
	bool signalled = false;
	std::size_t scanned = 0;
	char buffer[4096];
	bool open = true;
	while (open) {
		pollfd readable{fds[0], POLLIN, 0};
		// Waits at most 5 ms, so the deadlines below are checked even while the game prints
		// nothing.
		if (poll(&readable, 1, 5) > 0) {
			const ssize_t got = read(fds[0], buffer, sizeof buffer);
			if (got <= 0) {
				open = false;
			} else {
				run.output.append(buffer, static_cast<std::size_t>(got));
			}
		}
		if (limits.stopAt && !stopDue) {
			// Only whole lines count, so a fragment split across two reads is still found.
			const std::size_t end = run.output.rfind('\n');
			// With the output "ab\ncd", end is 2 and scanned becomes 3; "cd" is searched once its
			// own newline arrives.
			if (end != std::string::npos && end + 1 > scanned) {
				const std::string_view lines = std::string_view(run.output).substr(scanned, end + 1 - scanned);
				if (lines.find(limits.stopAt->fragment) != std::string_view::npos) {
					stopDue = Clock::now() + std::chrono::duration_cast<Clock::duration>(
												 std::chrono::duration<double>(limits.stopAt->afterSeconds));
				}
				scanned = end + 1;
			}
		}
		if (!signalled && stopDue && Clock::now() >= *stopDue) {
			kill(child, SIGTERM);
			signalled = true;
			run.stoppedAtLine = true;
		}
		if (!run.timedOut && secondsSince(start) > limits.wallSeconds) {
			kill(child, SIGKILL);
			run.timedOut = true;
		}
	}
	close(fds[0]);
	int status = 0;
	waitpid(child, &status, 0);
	run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

} // namespace testing_support
