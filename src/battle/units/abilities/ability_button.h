#pragma once

#include "core/save/save_data.h"
#include "platform/audio/audio.h"
#include "platform/scene/object.h"
#include "ui/ui_links.h"

#include <cstdint>

namespace platform {
class Button;
class Image;
class ParticleEffect;
class Text;
} // namespace platform

/// One booster button of the run HUD: a new survivor by parachute, the squad's speed boost, or the
/// blast that kills every ordinary zombie. The charged two spend the saved charges; the speed boost is
/// free. After a use the button cools down with a growing fill.
class AbilityButton : public platform::Component, public BoosterButtonLink {
public:
	using BoosterType = SaveData::BoostersData::BoosterType;

	void awake() override;
	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The click handler (bound in the scene). Works only while a run is under way; a charged booster
	/// without charges is refused.
	void DoIt();
	/// Count text and whether the button responds.
	void Refresh();
	/// Stops a cooldown, hides the overlay and refreshes: when a run's booster buttons are prepared.
	void Reset() override;
	/// A cooldown is running (shared by all buttons).
	bool isWait() const override { return s_isWait; }
	/// Every booster button in the loaded scenes resets.
	static void ResetAll();
	/// The squad runs at its normal speed again.
	void StopIncSpeed();

	BoosterType abilityType = BoosterType::NewSurvivor;
	/// Seconds of cooldown after a use; below 0 means none.
	std::int32_t cooldownTime = 10;
	/// The cooldown fill; its parent object is the visible cooldown overlay.
	platform::Ref<platform::Image> filledImage;
	/// Charges left.
	platform::Ref<platform::Text> countText;
	/// The button on the same object when unset.
	platform::Ref<platform::Button> button;
	platform::AudioClip sound;
	/// Running factor of the speed booster.
	float speedMultiplier = 1.5f;
	/// Seconds the speed booster lasts.
	float workTime = 5.0f;
	platform::Ref<platform::ParticleEffect> useFx;

	bool coolingDown() const { return m_remaining > 0.0f; }

private:
	bool charged() const { return abilityType != BoosterType::IncSpeed; }
	/// Performs the booster; false when nothing happened (no charge to spend).
	bool apply();
	void startCooldown();
	void endCooldown();
	void showOverlay(bool show);
	void setResponding(bool on);

	static inline bool s_isWait = false;
	/// Cooldown seconds left; 0 when none runs.
	float m_remaining = 0.0f;
};
