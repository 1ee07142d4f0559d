/*
 * Shows the start-up loading screen while the main scene loads beside it. StartLoading runs a
 * chain of routines: a short delay, the image cycle with the scene load, then endStep, which waits
 * for the load, a resting camera and initialized data before it fades the screen and unloads its
 * own scene. cameraWatch reports to endStep through camOnPos. A separate routine shows or hides
 * the no-internet panel and does not hold up the loading.
 */
#include "battle/loading/loading_scene.h"

#include "battle/loading/image_cycle.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "platform/base/launch_time.h"
#include "platform/base/log.h"
#include "platform/render/camera_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/files.h"
#include "platform/ui/ui_canvas.h"

#include <cstdio>

namespace {

using platform::field;

const platform::RegisterKind<LoadingScene> kLoadingScene("LoadingScene",
														 {
															 field("loadingImages", &LoadingScene::loadingImages),
															 field("backGround", &LoadingScene::backGround),
															 field("logo", &LoadingScene::logo),
															 field("camX", &LoadingScene::camX),
															 field("noInternetPanel", &LoadingScene::noInternetPanel),
															 field("MyLoading", &LoadingScene::MyLoading),
															 field("tipsText", &LoadingScene::tipsText),
														 });

constexpr std::string_view kTipsAsset = "TipsLoading";
const std::string kMainScene = "MainScene";
const std::string kOwnScene = "Loading";
constexpr float kStartDelaySeconds = 0.5f;
constexpr float kCycleSeconds = 0.08f;
/// Units of width and height an image loses per second while it shrinks.
constexpr float kShrinkPerSecond = 75.0f;
constexpr float kCameraWatchDelaySeconds = 0.1f;
constexpr int kSortingOrderAboveMainScene = 100;
constexpr float kConnectionCheckPeriod = 1.0f;
constexpr float kConnectionFirstWaitSeconds = 2.0f;

} // namespace

// Splits the text into lines and drops empty ones and a trailing carriage return: "A\r\n\nB" gives
// "A" and "B".
std::vector<std::string> readTips(std::string_view text) {
	std::vector<std::string> tips;
	std::size_t start = 0;
	while (start <= text.size()) {
		// A last line without a line break ends at the text's end; start then becomes size + 1 and
		// the loop stops.
		const std::size_t end = std::min(text.find('\n', start), text.size());
		std::string_view line = text.substr(start, end - start);
		if (!line.empty() && line.back() == '\r') {
			line.remove_suffix(1);
		}
		if (!line.empty()) {
			tips.emplace_back(line);
		}
		start = end + 1;
	}
	return tips;
}

void LoadingScene::onEnable() {
	const auto text = platform::loadTextAsset(kTipsAsset);
	if (!text) {
		platform::logWarning("the text asset '" + std::string(kTipsAsset) + "' is missing; no tip is shown");
	}
	tips = text ? readTips(*text) : std::vector<std::string>{};
	if (platform::Text* label = tipsText.get()) {
		// Covers both a missing asset and one without usable lines; drawing from an empty list
		// would have no valid index.
		if (tips.empty()) {
			label->gameObject().setActive(false);
		} else {
			label->setText(tips[static_cast<std::size_t>(platform::random().range(0, static_cast<int>(tips.size())))]);
		}
	}
}

void LoadingScene::start() {
	// The full size is read before hideImages sets it to 0; the cycle needs it to show each image
	// again.
	if (!loadingImages.empty() && loadingImages.front()) {
		startSize = imageSize(*loadingImages.front());
	}
	hideImages(loadingImages);
	startRoutine(connectionCheck(kConnectionCheckPeriod));
}

void LoadingScene::StartLoading() {
	startRoutine(startLoading());
}

platform::Routine LoadingScene::startLoading() {
	co_await platform::WaitSeconds{kStartDelaySeconds};
	loading = startRoutine(imageCycle());
	// Stored before endStep starts, since that routine polls it and would take an empty operation
	// for a finished load.
	operation = world().scenes().loadSceneAsync(kMainScene);
	startRoutine(endStep());
}

platform::Routine LoadingScene::imageCycle() {
	while (true) {
		advanceImageCycle(loadingImages, currentImg, startSize, [this](std::int32_t index) { shrinkImage(index); });
		co_await platform::WaitSeconds{kCycleSeconds};
	}
}

void LoadingScene::shrinkImage(std::int32_t index) {
	if (index >= 0 && static_cast<std::size_t>(index) < loadingImages.size()) {
		m_shrinking.restart(*this, index, loadingImages.size(), shrink(index));
	}
}

// Runs by frame time, so its pace does not depend on the frame rate. An image 60 wide takes 0.8 s,
// far longer than the 0.08 s between images, so several shrink at once, which is why each has its
// own slot.
platform::Routine LoadingScene::shrink(std::int32_t index) {
	const platform::Ref<platform::Image> image = loadingImages[static_cast<std::size_t>(index)];
	while (image && imageSize(*image).x > 0.0f) {
		const float dt = platform::gameTime().deltaTime();
		image->setAlpha(image->alpha() - dt);
		setImageSize(*image, imageSize(*image) - platform::Vec2(kShrinkPerSecond * dt));
		co_await platform::NextFrame{};
	}
}

platform::Routine LoadingScene::endStep() {
	co_await platform::NextFrame{};
	while (operation && !operation->isDone()) {
		co_await platform::NextFrame{};
	}
	if (platform::GameObject* camera = camX.get()) {
		platform::destroy(*camera);
	}
	if (platform::Canvas* canvas = gameObject().getComponentInParent<platform::Canvas>()) {
		// Keeps the loading screen drawn over main scene canvases of a lower order until it has
		// faded.
		canvas->setSortingOrder(kSortingOrderAboveMainScene);
	}
	// Objects made from now on belong to the main scene, which stays.
	if (platform::Scene* main = world().scenes().sceneByName(kMainScene)) {
		world().scenes().setActiveScene(*main);
	}
	// Cleared before the watch starts, so the wait below cannot pass on an old value.
	camOnPos = false;
	co_await platform::WaitSeconds{kCameraWatchDelaySeconds};
	startRoutine(cameraWatch());
	// Either condition may be met first; the menu is uncovered only when both hold.
	while (!camOnPos || !DataLoader::initialized) {
		co_await platform::NextFrame{};
	}
	stopRoutine(loading);
	// The cycle has stopped, so nothing else would shrink the image it showed last.
	shrinkImage(GetCorrectID(static_cast<std::int32_t>(loadingImages.size()), currentImg - 1));
	if (platform::Text* label = tipsText.get()) {
		label->gameObject().setActive(false);
	}
	if (platform::GameObject* indicator = MyLoading.get()) {
		indicator->setActive(false);
	}
	while (backGround && backGround->alpha() > 0.0f) {
		// Loses 1 of alpha per second, so a fade from full takes about a second.
		fadeBackground(*backGround, logo.get(), backGround->alpha() - platform::gameTime().deltaTime());
		co_await platform::NextFrame{};
	}
	// From the next frame on nothing of the loading screen covers the menu.
	char ready[64];
	std::snprintf(ready, sizeof ready, "the menu takes input, %.3f s after launch", platform::secondsSinceLaunch());
	platform::logInfo(ready);
	// Comes last, as it takes away the scene that holds this screen.
	world().scenes().unloadSceneAsync(kOwnScene);
}

// Compares the camera's position across one physics step at a time until it hardly moves, then
// sets camOnPos. Having no camera, or losing it on the way, also counts as rest; otherwise endStep
// would wait forever.
platform::Routine LoadingScene::cameraWatch() {
	const platform::Ref<platform::FollowCamera> rig = world().findObjectOfType<platform::FollowCamera>();
	if (!rig) {
		platform::logWarning("the loading screen found no follow camera; it counts as at rest");
		camOnPos = true;
		co_return;
	}
	while (rig) {
		const platform::Vec3 before = rig->transform().position();
		co_await platform::NextPhysicsStep{};
		// Tested again because the camera can be destroyed while the routine is suspended.
		if (!rig) {
			break;
		}
		// The rig snaps onto its target, so "at rest" is exact up to that snap.
		if (glm::distance(before, rig->transform().position()) <= platform::FollowRig::kSnapDistance) {
			break;
		}
	}
	camOnPos = true;
}

// Ends at once when no connection is needed. Otherwise it first looks after 2 s, then once per
// period in real time, so it goes on at time scale 0 and hides the panel again when the connection
// returns.
platform::Routine LoadingScene::connectionCheck(float period) {
	if (!StaticConstants::NeedInternetConnection) {
		co_return;
	}
	co_await platform::WaitSeconds{kConnectionFirstWaitSeconds};
	while (true) {
		if (platform::GameObject* panel = noInternetPanel.get()) {
			panel->setActive(!StaticConstants::IsConnectedToInternet());
		}
		co_await platform::WaitRealSeconds{period};
	}
}
