/*
 * Turns the local services' JSON file into one settings value. Fields go into a working copy while
 * an untouched set of defaults stands by; once the reader has marked a failure, the defaults are
 * returned whole instead of a half-read mixture. The shared copy is built on first use and handed
 * out by reference.
 */
#include "platform/services/local_services.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"

namespace platform {

namespace {

constexpr const char* kFile = "services/local_services.json";

} // namespace

LocalServiceSettings readLocalServiceSettings(std::string_view file) {
	LocalServiceSettings defaults;
	const auto json = loadContentJson(file);
	if (!json) {
		return defaults;
	}
	ContentReader reader(*json, std::string(file));
	LocalServiceSettings read = defaults;
	if (const nlohmann::json* remote = reader.child("remoteConfig")) {
		ContentReader remoteReader(*remote, std::string(file) + ": remoteConfig");
		remoteReader.read("file", read.remoteConfigFile);
		if (!remoteReader.ok()) {
			return defaults;
		}
	}
	reader.read("launchBrowser", read.launchBrowser);
	if (const auto it = json->find("installedPackages"); it != json->end()) {
		if (!it->is_array()) {
			reader.fail("installedPackages", "must be a list of package ids");
		} else {
			for (const auto& entry : *it) {
				if (!entry.is_string()) {
					reader.fail("installedPackages", "must hold only texts");
					break;
				}
				read.installedPackages.push_back(entry.get<std::string>());
			}
		}
	}
	return reader.ok() ? read : defaults;
}

const LocalServiceSettings& localServiceSettings() {
	// Initialised once, even if several threads arrive together; later edits to the file show only
	// after a restart.
	static const LocalServiceSettings settings = readLocalServiceSettings(kFile);
	return settings;
}

} // namespace platform
