#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Settings of the local stand-ins, from content/services/local_services.json (defaults when it is missing).
struct LocalServiceSettings {
	/// The remote-configuration server's file, inside the data folder.
	std::string remoteConfigFile = "remote_config.json";
	/// Package ids the package manager reports as installed.
	std::vector<std::string> installedPackages;
	/// Whether addresses that pass the checks are handed to xdg-open; off only logs them.
	bool launchBrowser = true;
};

/// The settings a content file holds; the defaults, with an error line, when it is missing or any field is wrong.
LocalServiceSettings readLocalServiceSettings(std::string_view file);
/// The shared settings, read on first use.
const LocalServiceSettings& localServiceSettings();

} // namespace platform
