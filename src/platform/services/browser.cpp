#include "platform/services/browser.h"

#include "platform/base/log.h"
#include "platform/services/local_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", kStoreScheme};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
	if (text.size() < prefix.size()) {
		return false;
	}
	for (std::size_t i = 0; i < prefix.size(); ++i) {
		if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
			return false;
		}
	}
	return true;
}

} // namespace

bool isOpenableUrl(std::string_view url) {
	for (const char c : url) {
		// Printable ASCII only: no spaces, line breaks or other control characters, nothing beyond 0x7e.
		if (c < '!' || c > '~') {
			return false;
		}
	}
	for (const std::string_view scheme : kSchemes) {
		const std::string prefix = std::string(scheme) + "://";
		if (startsWithIgnoringCase(url, prefix)) {
			return url.size() > prefix.size();
		}
	}
	return false;
}

bool XdgUrlOpener::open(std::string_view url) {
	if (!isOpenableUrl(url)) {
		logWarning("browser: refused to open \"" + std::string(url) + "\"");
		return false;
	}
	if (!m_launch) {
		logInfo("browser: would open " + std::string(url));
		return true;
	}
	std::string program = "xdg-open";
	std::string argument(url);
	char* argv[] = {program.data(), argument.data(), nullptr};
	pid_t child = 0;
	// No shell: the address is one argument, and isOpenableUrl has ruled out anything an option could start with.
	const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
	if (error != 0) {
		logError("browser: cannot start xdg-open: " + std::string(std::strerror(error)));
		return false;
	}
	logInfo("browser: opening " + argument);
	// Reaped off the main thread so that a slow browser start never holds a frame.
	std::thread([child] {
		int status = 0;
		waitpid(child, &status, 0);
	}).detach();
	return true;
}

std::unique_ptr<UrlOpener> makeLocalClient(World&, std::type_identity<UrlOpener>) {
	return std::make_unique<XdgUrlOpener>(localServiceSettings().launchBrowser);
}

} // namespace platform
