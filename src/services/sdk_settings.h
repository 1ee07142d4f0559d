#pragma once

#include "services/api_infor.h"
#include "services/store_links.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The hub's build settings as a content file holds them (content/services/sdk.json): the keys are the
/// hub's field names ("Prefix", "androidVersionCode", "iosVersionCode", "AndroidApiInfor", "IosApiInfor")
/// and "storeLinks" {"appDetails", "developerById", "developerByName"}.
struct SdkSettings {
	std::string Prefix;
	std::int32_t androidVersionCode = 0;
	std::int32_t iosVersionCode = 0;
	ApiInfor AndroidApiInfor;
	ApiInfor IosApiInfor;
	StoreLinks storeLinks;
};

/// `current` with what the content file `file` sets; nullopt (with error lines naming the file and key) when
/// the file is missing, malformed or has a value of the wrong type.
std::optional<SdkSettings> loadSdkSettings(std::string_view file, SdkSettings current);
