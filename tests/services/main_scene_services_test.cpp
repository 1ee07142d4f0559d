// The shipped main scene brings the hub and the older advert component, and the hub starts the adverts
// from the build's own settings on the game's own stand-ins.
#include "app/game_scenes.h"
#include "platform/storage/files.h"
#include "services/ad_network_manager.h"
#include "services/ads_manager.h"
#include "services/sdk.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

namespace {

class MainSceneServicesTest : public testing_support::HeadlessWorldTest {
protected:
	MainSceneServicesTest() { platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content"); }
	~MainSceneServicesTest() override { platform::setLoggingEnabled(true); }
};

TEST_F(MainSceneServicesTest, TheMainSceneStartsTheHubWithTheBuildsSettings) {
	const auto problem = app::registerGameScenes(world().scenes());
	ASSERT_FALSE(problem.has_value()) << *problem;
	world().scenes().loadScene("MainScene");
	advance(1.0);
	SDK* hub = SDK::instance.get();
	ASSERT_NE(hub, nullptr);
	EXPECT_EQ(hub->GetKey(), "zg_apiInfor_android");
	ASSERT_TRUE(hub->ApiInfor.has_value());
	EXPECT_TRUE(hub->ApiInfor->IsUseReward);
	ASSERT_NE(hub->AdNetwork, nullptr);
	EXPECT_TRUE(hub->IsRewardLoaded()) << "the local network has loaded its test video";
	EXPECT_NE(AdsManager::instance(), nullptr);
}

} // namespace
