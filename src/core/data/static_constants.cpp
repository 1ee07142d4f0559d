#include "core/data/static_constants.h"

#include "platform/net/network.h"
#include "platform/storage/files.h"

std::string StaticConstants::PlayerSaveDataPath() {
	return (platform::dataFolder() / "PlayerData.dat").string();
}

float StaticConstants::GetPercentageBetweenPoints(float current, float minimum, float maximum) {
	const float span = maximum - minimum;
	// An empty range would give NaN, which ends up in a progress bar's fill.
	if (span == 0.0f) {
		return 0.0f;
	}
	return (current - minimum) / span;
}

bool StaticConstants::IsConnectedToInternet() {
	return !NeedInternetConnection || platform::networkReachable();
}
