#pragma once

#include "battle/loading/image_cycle.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_image.h"

#include <cstdint>
#include <optional>
#include <vector>

/// The in-game loading overlay that covers every scene change of the game flow (world change, car-mode
/// and PvP entry and the return from them). It runs on real time, so it keeps going while the time
/// scale is 0. When its fade ends in the car mode or PvP it tells the flow that the match may start.
/// The component sits on the overlay's own object, which is shown and hidden with it.
class Loading : public platform::Component {
public:
	/// Shows the overlay, opaque, with its image cycle; a closing still running is dropped.
	void StartLoading();
	/// Closes the overlay when it is showing: the camera jumps to the squad, the overlay fades, then the
	/// car-mode or PvP match is told it may start. Nothing when it is not showing.
	void EndLoading();
	/// Whether the overlay is up (showing or fading out).
	bool showing() const { return gameObject().activeSelf(); }

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Settings.
	std::vector<platform::Ref<platform::Image>> loadingImages;
	platform::Ref<platform::Image> backGround;
	platform::Ref<platform::GameObject> myLoading;
	platform::Ref<platform::Image> logo;

	// State.
	/// The full size of an image, taken from the first one the first time the overlay shows.
	platform::Vec2 startSize{0.0f};
	std::int32_t currentImg = 0;
	platform::RoutineHandle loadingAnim;

private:
	platform::Routine imageCycle();
	platform::Routine shrink(std::int32_t index);
	platform::Routine closing();
	void shrinkImage(std::int32_t index);

	ShrinkSlots m_shrinking;
	platform::RoutineHandle m_closing;
	std::optional<platform::Colour> m_logoColour;
};

/// A panel that hides itself 20 s after each time it is shown.
class LoadingPanel : public platform::Component {
public:
	void onEnable() override;
	/// Hides the panel (called by name, "DeactiveAuto").
	void DeactiveAuto() { gameObject().setActive(false); }
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
};
