#pragma once

#include "menu_fixture.h"

#include "platform/services/ads.h"
#include "platform/services/local_ads.h"
#include "platform/services/service_slot.h"
#include "platform/storage/files.h"
#include "services/sdk.h"

#include <memory>
#include <string>

namespace menu_test {

/// The menu with the game's local test adverts, their outcome fixed by the test as the command line's
/// --ad-outcome fixes it: a video that is earned closes itself after `rewardSeconds` of real time.
class HudTest : public MenuTest {
protected:
	/// The hub and its local adverts, each one ending as `outcome` says.
	void startAdverts(platform::LocalAdOutcome outcome) {
		platform::LocalAdSettings settings;
		settings.outcome = outcome;
		settings.loadSeconds = 0.1f;
		settings.rewardSeconds = 0.5f;
		platform::installService<platform::AdNetwork>(
			world(), std::make_unique<platform::LocalAdNetwork>(world(), std::move(settings)));
		ASSERT_TRUE(platform::writeFileAtomic(
			dataDir() / "remote_config.json",
			R"({"local_apiInfor_android": {"IsEnableDebug": true, "IsUseReward": true, "IsUseInterstitial": false,)"
			R"( "AppId": "local", "RewardId": "r", "TimeLoading": 0}})"));
		platform::GameObject& object = world().createObject("SDK");
		object.setActive(false);
		SDK& created = object.addComponent<SDK>();
		created.settingsFile.clear();
		created.Prefix = "local_";
		object.setActive(true);
		advance(0.5);
		sdk = &created;
		ASSERT_NE(sdk->AdNetwork, nullptr) << "the local adverts start";
	}

	double gold() const { return DataLoader::playerData->money; }

	SDK* sdk = nullptr;
};

} // namespace menu_test
