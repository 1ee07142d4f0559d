/*
 * Handles a press on a booster button from the check to the cooldown. DoIt refuses the press
 * outside a run or during this button's own cooldown, performs the booster, and only after success
 * spends a charge, refreshes the count and starts the cooldown. The cooldown then runs in update,
 * which fills an image until the time is up. The remaining time belongs to one button, while the
 * waiting flag and the squad's speed factor are static and shared.
 */
#include "battle/units/abilities/ability_button.h"

#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/survivors/spawn_manager.h"
#include "battle/units/survivor_human.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/save/enum_fields.h"
#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/render/effect_components.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_selectable.h"

#include <string>

namespace {

// Names the delayed call; cancelInvoke and invoke must use the same name, or an earlier end would
// cut a later boost short.
constexpr const char* kStopIncSpeed = "StopIncSpeed";

const platform::RegisterKind<AbilityButton> kAbilityButton(
	"AbilityButton",
	{platform::field("abilityType", &AbilityButton::abilityType),
	 platform::field("cooldownTime", &AbilityButton::cooldownTime),
	 platform::field("filledImage", &AbilityButton::filledImage),
	 platform::field("countText", &AbilityButton::countText), platform::field("button", &AbilityButton::button),
	 platform::field("sound", &AbilityButton::sound),
	 platform::field("speedMultiplier", &AbilityButton::speedMultiplier),
	 platform::field("workTime", &AbilityButton::workTime), platform::field("useFx", &AbilityButton::useFx)});

const platform::RegisterCalls<AbilityButton> kAbilityButtonCalls("AbilityButton",
																 {platform::call("DoIt", &AbilityButton::DoIt)});

// Without the data hub there are no charges, so the charged boosters are refused.
std::int32_t chargesLeft(AbilityButton::BoosterType kind) {
	const DataLoader* hub = DataLoader::Instance();
	return hub != nullptr ? hub->GetBoostersCount(kind) : 0;
}

// Without a HUD in the scene no run counts as under way, and presses do nothing.
bool runUnderWay() {
	const RunHudLink* hud = findLink<RunHudLink>();
	return hud != nullptr && hud->pauseReady();
}

} // namespace

void AbilityButton::awake() {
	// A button set in the scene wins; the one on this object is only the fallback.
	if (!button) {
		button = getComponent<platform::Button>();
	}
}

void AbilityButton::ResetAll() {
	for (AbilityButton* each : findLinks<AbilityButton>(true)) {
		each->Reset();
	}
}

void AbilityButton::DoIt() {
	if (!runUnderWay() || coolingDown()) {
		return;
	}
	// Comes before any effect, sound or spending, so a refused booster costs nothing and shows
	// nothing.
	if (!apply()) {
		return;
	}
	if (platform::ParticleEffect* fx = useFx.get()) {
		fx->play();
	}
	if (charged()) {
		if (DataLoader* hub = DataLoader::Instance()) {
			hub->UseBoosters(abilityType);
		}
	}
	// Must run before startCooldown: Refresh clears the waiting flag and makes the button respond,
	// which would undo the cooldown's lock.
	Refresh();
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlaySound(sound, sounds->soundVolume);
	}
	// A charged booster that has just spent its last charge gets no cooldown, as there is nothing
	// left to wait for. With a cooldownTime of 10, going from 2 charges to 1 starts it and going
	// from 1 to 0 does not; -1 never starts one.
	if (cooldownTime >= 0 && (!charged() || chargesLeft(abilityType) > 0)) {
		startCooldown();
	}
}

bool AbilityButton::apply() {
	switch (abilityType) {
		case BoosterType::IncSpeed:
			// Assigned, not multiplied, so repeated use does not stack: 1.5 stays 1.5 instead of
			// growing to 2.25.
			SurvivorHuman::moveForceAbilityMultiplier = speedMultiplier;
			// A later use runs its full time: the earlier end is dropped.
			cancelInvoke(kStopIncSpeed);
			invoke(kStopIncSpeed, workTime, [this] { StopIncSpeed(); });
			return true;
		case BoosterType::KillAll:
			if (chargesLeft(abilityType) <= 0) {
				return false;
			}
			if (GameManager* flow = GameManager::instance.get()) {
				flow->KillAll();
			}
			return true;
		case BoosterType::NewSurvivor: {
			if (chargesLeft(abilityType) <= 0) {
				return false;
			}
			// The charge is spent only on a parachute that was really dropped.
			SpawnManager* spawner = SpawnManager::instance.get();
			return spawner != nullptr && spawner->OneMoreParashute();
		}
	}
	return false;
}

void AbilityButton::StopIncSpeed() {
	// Resets the shared factor to exactly 1, whatever speedMultiplier was used.
	SurvivorHuman::moveForceAbilityMultiplier = 1.0f;
}

void AbilityButton::startCooldown() {
	s_isWait = true;
	// A zero cooldown still shows for one frame and ends on the next.
	m_remaining = cooldownTime > 0 ? static_cast<float>(cooldownTime) : 0.0f;
	if (platform::Image* fill = filledImage.get()) {
		fill->setFillAmount(0.0f);
	}
	showOverlay(true);
	// Locks only this button; the others keep their own state.
	setResponding(false);
	if (m_remaining <= 0.0f) {
		endCooldown();
	}
}

void AbilityButton::update() {
	if (!coolingDown()) {
		return;
	}
	const float step = platform::gameTime().deltaTime();
	m_remaining -= step;
	if (platform::Image* fill = filledImage.get(); fill != nullptr && cooldownTime > 0) {
		// Grows by the frame's share of the whole: with a cooldownTime of 10, a frame of 0.02 s
		// adds 0.002. The check on cooldownTime also prevents a division by zero.
		fill->setFillAmount(fill->fillAmount() + step / static_cast<float>(cooldownTime));
	}
	if (m_remaining <= 0.0f) {
		endCooldown();
	}
}

void AbilityButton::endCooldown() {
	m_remaining = 0.0f;
	if (platform::Image* fill = filledImage.get()) {
		// Set to full outright, because the summed frame steps rarely land on exactly 1.
		fill->setFillAmount(1.0f);
	}
	showOverlay(false);
	Refresh();
}

// Only the charged boosters touch the count text; the free speed boost goes straight to being
// ready.
void AbilityButton::Refresh() {
	if (charged()) {
		const std::int32_t left = chargesLeft(abilityType);
		if (platform::Text* text = countText.get()) {
			text->setText(std::to_string(left));
		}
		if (left <= 0) {
			m_remaining = 0.0f;
			showOverlay(false);
			return;
		}
	}
	s_isWait = false;
	setResponding(true);
}

void AbilityButton::Reset() {
	// Cleared first, so that update has no cooldown left to continue.
	m_remaining = 0.0f;
	showOverlay(false);
	Refresh();
}

void AbilityButton::showOverlay(bool show) {
	if (const platform::Image* fill = filledImage.get()) {
		// The fill's parent is switched rather than the fill, so the whole overlay appears and
		// goes together. A fill without a parent is left as it is.
		if (platform::Transform* overlay = fill->gameObject().transform().parent()) {
			overlay->gameObject().setActive(show);
		}
	}
}

void AbilityButton::setResponding(bool on) {
	if (platform::Button* pressed = button.get()) {
		pressed->setInteractable(on);
	}
}
