/*
 * Runs the overlay that hides scene changes, on real time. StartLoading restores its look and
 * starts the image cycle, in which each step shows one image and gives the previous one its own
 * shrink routine. EndLoading starts the closing routine, which places the camera, fades the
 * overlay, hides it and then lets an arena or PvP match begin through the GameManager.
 */
#include "battle/loading/loading.h"

#include "battle/flow/game_manager.h"
#include "battle/loading/image_cycle.h"
#include "battle/squad/camera_target.h"
#include "platform/render/camera_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

namespace {

using platform::field;
using GameModes = GameManager::GameModes;

const platform::RegisterKind<Loading> kLoading("Loading", {
															  field("loadingImages", &Loading::loadingImages),
															  field("backGround", &Loading::backGround),
															  field("myLoading", &Loading::myLoading),
															  field("logo", &Loading::logo),
														  });
const platform::RegisterKind<LoadingPanel> kLoadingPanel("LoadingPanel", {});

constexpr float kCycleRealSeconds = 0.08f;
/// The overlay's shrink and fade step, real seconds.
constexpr float kStepRealSeconds = 0.02f;
constexpr float kShrinkAlphaPerStep = 0.08f;
constexpr float kShrinkSizePerStep = 6.0f;
/// Each fade step takes this share of the alpha left, plus kFadeFloorPerStep.
constexpr float kFadeSharePerStep = 0.05f;
constexpr float kFadeFloorPerStep = 0.02f;
constexpr float kPanelSeconds = 20.0f;
constexpr std::string_view kDeactiveAuto = "DeactiveAuto";

GameModes currentMode() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr ? flow->currentGameMode : GameModes::Idle;
}

} // namespace

void Loading::StartLoading() {
	// A closing still fading would hide the overlay just shown.
	stopRoutine(m_closing);
	// Opaque again, background and logo in their own colours.
	if (platform::Image* back = backGround.get()) {
		back->setAlpha(1.0f);
	}
	if (platform::Image* mark = logo.get()) {
		// Kept from the first showing, because the fade overwrites the logo's colour with the
		// background's; read later, it would be the faded one.
		if (!m_logoColour) {
			m_logoColour = mark->colour();
		}
		mark->setColour(*m_logoColour);
	}
	// Must come before hideImages, which sets every size to 0, and is done once, as later sizes
	// are whatever the last cycle left.
	if (startSize == platform::Vec2(0.0f) && !loadingImages.empty() && loadingImages.front()) {
		startSize = imageSize(*loadingImages.front());
	}
	hideImages(loadingImages);
	if (platform::GameObject* indicator = myLoading.get()) {
		indicator->setActive(true);
	}
	gameObject().setActive(true);
	stopRoutine(loadingAnim);
	loadingAnim = startRoutine(imageCycle());
}

void Loading::EndLoading() {
	// A second call during the fade is ignored, so the match is told to start once.
	if (!showing() || isRoutineRunning(m_closing)) {
		return;
	}
	m_closing = startRoutine(closing());
}

platform::Routine Loading::imageCycle() {
	while (true) {
		advanceImageCycle(loadingImages, currentImg, startSize, [this](std::int32_t index) { shrinkImage(index); });
		co_await platform::WaitRealSeconds{kCycleRealSeconds};
	}
}

void Loading::shrinkImage(std::int32_t index) {
	if (index >= 0 && static_cast<std::size_t>(index) < loadingImages.size()) {
		m_shrinking.restart(*this, index, loadingImages.size(), shrink(index));
	}
}

// The width alone ends the loop. An image 60 wide loses 6 per step and is gone after 10 steps,
// about 0.2 s, with its alpha down from 1 to 0.2; setImageSize stops at 0, so no size turns
// negative.
platform::Routine Loading::shrink(std::int32_t index) {
	const platform::Ref<platform::Image> image = loadingImages[static_cast<std::size_t>(index)];
	while (image && imageSize(*image).x > 0.0f) {
		image->setAlpha(image->alpha() - kShrinkAlphaPerStep);
		setImageSize(*image, imageSize(*image) - platform::Vec2(kShrinkSizePerStep));
		co_await platform::WaitRealSeconds{kStepRealSeconds};
	}
}

platform::Routine Loading::closing() {
	// The camera stands over the squad at once, so the fade shows the new scene in place.
	if (platform::FollowCamera* rig = world().findObjectOfType<platform::FollowCamera>()) {
		if (const CameraTarget* target = CameraTarget::instance.get()) {
			rig->moveAtOnce(target->transform().position());
		}
	}
	if (currentMode() == GameModes::PVP) {
		// One frame of time lets the match's units settle where they were placed.
		platform::gameTime().setTimeScale(1.0f);
		co_await platform::NextFrame{};
		platform::gameTime().setTimeScale(0.0f);
	}
	stopRoutine(loadingAnim);
	// currentImg has already moved on, so the image still at full size is the one before it; for 0
	// that wraps to the last.
	shrinkImage(GetCorrectID(static_cast<std::int32_t>(loadingImages.size()), currentImg - 1));
	if (platform::GameObject* indicator = myLoading.get()) {
		indicator->setActive(false);
	}
	while (backGround && backGround->alpha() > 0.0f) {
		const float alpha = backGround->alpha();
		// Alpha 1 goes to 0.93, then to about 0.86. The fixed part brings it to 0 in the end; a
		// share alone would just come ever closer.
		fadeBackground(*backGround, logo.get(), alpha - (alpha * kFadeSharePerStep + kFadeFloorPerStep));
		co_await platform::WaitRealSeconds{kStepRealSeconds};
	}
	const GameModes mode = currentMode();
	// This stops the present routine too, which is why no co_await follows. The overlay is hidden
	// before the flow is called, so showing() is already false when the match starts.
	stopAllRoutines();
	gameObject().setActive(false);
	if (GameManager* flow = GameManager::instance.get()) {
		if (mode == GameModes::Arena) {
			flow->ArenaReadyToStart();
		} else if (mode == GameModes::PVP) {
			flow->PVPReadyToStart();
		}
	}
}

void LoadingPanel::onEnable() {
	// Each showing counts its own 20 s.
	cancelInvoke(kDeactiveAuto);
	invoke(std::string(kDeactiveAuto), kPanelSeconds, [this] { DeactiveAuto(); });
}
