/*
 * Overlays a JSON content file on build settings: the caller's values come in by copy, keys found
 * in the file replace them, and the merged copy is returned only if nothing failed. Failures
 * collect in the reader and are checked once at the end, so a bad key does not keep the later ones
 * from being tried.
 */
#include "services/sdk_settings.h"

#include "platform/storage/content_json.h"

namespace {

// One record of the file; a record of the wrong shape fails the read.
void readRecord(platform::ContentReader& reader, std::string_view key, ApiInfor& record) {
	const nlohmann::json* node = reader.child(key);
	if (node == nullptr) {
		return;
	}
	// FromJson takes JSON text, so the subtree is written back to a string first.
	auto parsed = ApiInfor::FromJson(node->dump());
	if (!parsed.record) {
		reader.fail(key, parsed.error);
		return;
	}
	record = std::move(*parsed.record);
}

} // namespace

std::optional<SdkSettings> loadSdkSettings(std::string_view file, SdkSettings current) {
	const auto json = platform::loadContentJson(file);
	if (!json) {
		return std::nullopt;
	}
	platform::ContentReader reader(*json, std::string(file));
	reader.read("Prefix", current.Prefix);
	reader.read("androidVersionCode", current.androidVersionCode);
	reader.read("iosVersionCode", current.iosVersionCode);
	readRecord(reader, "AndroidApiInfor", current.AndroidApiInfor);
	readRecord(reader, "IosApiInfor", current.IosApiInfor);
	if (const nlohmann::json* links = reader.child("storeLinks")) {
		platform::ContentReader linkReader(*links, std::string(file) + ": storeLinks");
		linkReader.read("appDetails", current.storeLinks.appDetails);
		linkReader.read("developerById", current.storeLinks.developerById);
		linkReader.read("developerByName", current.storeLinks.developerByName);
		// Only the outer reader decides the result, so an error in the nested one has to be passed
		// up here.
		if (!linkReader.ok()) {
			reader.fail("storeLinks", "has a field of the wrong type");
		}
	}
	if (!reader.ok()) {
		return std::nullopt;
	}
	return current;
}
