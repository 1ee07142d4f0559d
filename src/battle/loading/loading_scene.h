#pragma once

#include "battle/loading/image_cycle.h"
#include "core/data/hub_links.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The boot loading screen: shows a tip and an image cycle, loads "MainScene" beside itself and, once the
/// main scene is loaded, its follow camera has come to rest and the data hub is initialised, fades out and
/// unloads its own scene "Loading". The data hub starts it (StartLoading) at the end of its start-up.
class LoadingScene : public platform::Component, public LoadingSceneLink {
public:
	/// Waits 0.5 s, starts the image cycle and the main scene's load, then the end step.
	void StartLoading() override;

	/// A tip from the text asset "TipsLoading".
	void onEnable() override;
	void start() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Settings.
	std::vector<platform::Ref<platform::Image>> loadingImages;
	platform::Ref<platform::Image> backGround;
	platform::Ref<platform::Image> logo;
	/// The loading scene's own camera, gone once the main scene has its own.
	platform::Ref<platform::GameObject> camX;
	platform::Ref<platform::GameObject> noInternetPanel;
	/// The loading indicator (images and tip), hidden when the fade begins.
	platform::Ref<platform::GameObject> MyLoading;
	platform::Ref<platform::Text> tipsText;

	// State.
	platform::RoutineHandle loading;
	std::int32_t currentImg = 0;
	/// The follow camera stood still between two physics steps.
	bool camOnPos = false;
	std::shared_ptr<platform::AsyncOperation> operation;
	platform::Vec2 startSize{0.0f};
	std::vector<std::string> tips;

private:
	platform::Routine startLoading();
	platform::Routine imageCycle();
	platform::Routine shrink(std::int32_t index);
	platform::Routine endStep();
	platform::Routine cameraWatch();
	platform::Routine connectionCheck(float period);
	void shrinkImage(std::int32_t index);

	ShrinkSlots m_shrinking;
};

/// The lines of a tips text: one tip per line, carriage returns trimmed, empty lines left out.
std::vector<std::string> readTips(std::string_view text);
