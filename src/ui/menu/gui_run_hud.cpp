/*
 * Keeps the HUD in step with a run: the boss panel, the fuel bar and the row of canisters in car
 * mode. The refresh methods read the state of the waves and the car through links and fall back to
 * neutral values when a link is absent. In the canister row opacity is state: a faint icon is
 * still to be collected and an opaque one is carried. On a drop, the carried icons move to
 * m_droppedCanisters, where dropCanisters shrinks them away.
 */
#include "battle/battle_links.h"
#include "battle/units/survivor_human.h"
#include "core/common/link_ref.h"
#include "core/language/language_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/scene/world.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "ui/menu/gui.h"
#include "ui/ui_links.h"

#include <algorithm>
#include <cmath>

namespace Dazuzi {

namespace {

constexpr const char* kBossInPlay = "BossInDaHause";
constexpr const char* kHideAll = "HideAll";
constexpr const char* kApocalypse = "Apocalypse";
constexpr std::int32_t kWeight1Canisters = 2;
constexpr std::int32_t kWeight2Canisters = 3;

/// A bar's width as a share of its full width, kept inside the bar.
void setBar(const platform::Ref<platform::Image>& bar, float full, float share) {
	// The clamp holds out-of-range shares: 1.2 gives the full width and -0.1 gives 0.
	if (platform::Image* image = bar.get()) {
		image->rectTransform().setWidth(full * std::clamp(share, 0.0f, 1.0f));
	}
}

// Switches the parent object, so whatever surrounds the bar appears and disappears with it.
void setParentShown(const platform::Ref<platform::Image>& bar, bool shown) {
	if (const platform::Image* image = bar.get()) {
		if (const platform::Transform* parent = image->transform().parent()) {
			parent->gameObject().setActive(shown);
		}
	}
}

bool bossInPlay() {
	const BossProgressLink* waves = findLink<BossProgressLink>();
	return waves != nullptr && waves->bossInDaHause();
}

// Zero stands for no further boss, which is how RefreshBossHealth recognises the world's last one.
float nextBossTarget() {
	const BossProgressLink* waves = findLink<BossProgressLink>();
	return waves != nullptr ? waves->GetNextBossTargetPoints() : 0.0f;
}

void enableIcon(const platform::Ref<platform::Image>& image, bool enabled) {
	if (platform::Image* icon = image.get()) {
		icon->setEnabled(enabled);
	}
}

} // namespace

// Boss panel.

void GUI::SetTopPanelAnimationState(bool bossInDaHause) {
	// Only a boss's arrival shows objects. On its departure just the animator flag changes, and
	// RefreshBossHealth hides FillBossObject.
	if (bossInDaHause) {
		setShown(FillBossObject, true);
		if (platform::GameObject* fx = progressToBossFx.get()) {
			fx->setActive(true);
			// Plays the clip that is already selected from the start of a new boss, and skips the
			// call when none is selected.
			if (auto* clips = fx->getComponent<platform::ClipPlayer>();
				clips != nullptr && !clips->currentClip().empty()) {
				clips->play(clips->currentClip());
			}
		}
		setParentShown(fillBossHealth, true);
	}
	if (platform::Animator* top = topPanelAnimator.get()) {
		top->setBool(kBossInPlay, bossInDaHause);
	}
}

void GUI::RefreshBossHealth(float maxCountHealth, float countHealth, const std::string& name) {
	// A boss has fallen. If another follows, its progress bar starts again from empty; if none
	// does, the whole panel is hidden.
	if (countHealth <= 0.0f) {
		if (nextBossTarget() <= 0.0f) {
			// The world's last boss is down: the panel stays hidden until the next run.
			if (platform::Animator* top = topPanelAnimator.get()) {
				top->setBool(kHideAll, true);
			}
		} else {
			setBar(fillProgressToBoss, maxWidthProgressToBoss, 0.0f);
			setShown(FillBossObject, false);
		}
	}
	// Decides the rest together: with no boss in play the health bar is empty, the name blank and
	// the icon hidden, whatever values were passed in.
	const bool inPlay = bossInPlay();
	// A boss without health to measure against shows an empty bar.
	setBar(fillBossHealth, maxWidthBossHealth, inPlay && maxCountHealth > 0.0f ? countHealth / maxCountHealth : 0.0f);
	if (platform::Text* label = bossNameText.get()) {
		const LanguageManager* language = LanguageManager::instance.get();
		label->setText(!inPlay				 ? std::string()
					   : language != nullptr ? language->GetLocalizedText(std::string_view(name))
											 : name);
		label->setFont(LanguageManager::currentLanguage.font);
	}
	setShown(BossIcon, inPlay);
}

// Car mode.

void GUI::RefreshArenaTimeRemaining(std::int32_t seconds, bool setFull) {
	platform::Animator* apocalypse = animatorApocalypseUI.get();
	// Full means the wait is over: the bar is filled, the apocalypse state turned on and the
	// seconds ignored.
	if (setFull) {
		setBar(fillFuelTank, maxWidthFuelTank, 1.0f);
		if (apocalypse != nullptr) {
			apocalypse->setBool(kApocalypse, true);
		}
		return;
	}
	if (apocalypse != nullptr) {
		apocalypse->setBool(kApocalypse, false);
	}
	const ArenaWavesLink* waves = findLink<ArenaWavesLink>();
	const std::int32_t countdown = waves != nullptr ? waves->timeBeforeStart() : 0;
	if (countdown <= 0) {
		// No countdown to measure: nothing is left to wait for.
		setBar(fillFuelTank, maxWidthFuelTank, 1.0f);
		return;
	}
	// The first second of the countdown uses a fixed starting width, where the formula below would
	// give 0.
	if (seconds == countdown) {
		if (platform::Image* bar = fillFuelTank.get()) {
			bar->rectTransform().setWidth(fuelStartWidth);
		}
		return;
	}
	setParentShown(fillFuelTank, true);
	// The bar fills as time runs out: with a countdown of 20 and 15 seconds left, 1 - 15 / 20 =
	// 0.25 of the full width.
	setBar(fillFuelTank, maxWidthFuelTank, 1.0f - static_cast<float>(seconds) / static_cast<float>(countdown));
}

// Brings the row to the wanted length by reusing icons, destroying extras from the back and
// cloning imageCanister for missing ones. A negative count is taken as 0, and without the template
// no icons are added.
void GUI::InitCanistersUI(std::int32_t countCanisters) {
	platform::Image* icon = imageCanister.get();
	const auto wanted = static_cast<std::size_t>(std::max(countCanisters, 0));
	while (imageCanisters.size() > wanted) {
		if (platform::Image* last = imageCanisters.back().get()) {
			world().destroy(last->gameObject());
		}
		imageCanisters.pop_back();
	}
	while (icon != nullptr && imageCanisters.size() < wanted) {
		platform::GameObject& copy = world().instantiate(icon->gameObject(), icon->transform().parent());
		imageCanisters.emplace_back(copy.getComponent<platform::Image>());
	}
	const float count = static_cast<float>(wanted);
	for (std::size_t i = 0; i < imageCanisters.size(); ++i) {
		platform::Image* canister = imageCanisters[i].get();
		if (canister == nullptr) {
			continue;
		}
		// A copy taken from a hidden template starts hidden, and the template is hidden at the end
		// of this method, so each icon is switched on here.
		canister->gameObject().setActive(true);
		// The idle alpha must stay below 1, because RefreshCarCaravanProgress takes an opaque icon
		// for a carried one.
		canister->setColour(platform::Colour{1.0f, 1.0f, 1.0f, canisterIdleAlpha});
		// Centred on the row: -80, 0, 80 for three.
		const float x = (static_cast<float>(i) - count / 2.0f) * canisterSpacing + canisterShift;
		// Those positions come from a spacing of 80 and a shift of 40: (0 - 1.5) * 80 + 40 = -80.
		// Two icons would stand at -40 and 40.
		canister->rectTransform().setAnchoredPosition(platform::Vec2(x, 0.0f));
	}
	if (icon != nullptr) {
		icon->gameObject().setActive(false);
	}
	enableIcon(imageWeight1, false);
	enableIcon(imageWeight2, false);
}

void GUI::RefreshCarCaravanProgress() {
	const CarLink* car = findLink<CarLink>();
	const std::int32_t carried = car != nullptr ? std::max(car->countGasInHands(), 0) : 0;
	if (carried >= 1) {
		// Only the latest pick-up is lit: carrying 2 lights index 1. A count beyond the row's
		// length lights nothing.
		const auto index = static_cast<std::size_t>(carried - 1);
		if (platform::Image* canister = index < imageCanisters.size() ? imageCanisters[index].get() : nullptr) {
			if (auto* glow = canister->gameObject().getComponentInChildren<platform::ClipPlayer>();
				glow != nullptr && !glow->currentClip().empty()) {
				glow->play(glow->currentClip());
			}
			canister->setColour(platform::Colour{1.0f, 1.0f, 1.0f, 1.0f});
		}
	} else {
		// The carried ones (opaque) leave the row at once, so that a second drop never removes others.
		std::erase_if(imageCanisters, [this](const platform::Ref<platform::Image>& canister) {
			const platform::Image* icon = canister.get();
			if (icon == nullptr) {
				return true;
			}
			// Hidden and faint icons were not carried, so they stay in the row.
			if (!icon->gameObject().activeSelf() || icon->colour().a < 1.0f) {
				return false;
			}
			// Moved rather than destroyed, so that dropCanisters can shrink it and then destroy
			// it.
			m_droppedCanisters.push_back(canister);
			return true;
		});
		// A restart is harmless to icons still shrinking: they remain in m_droppedCanisters at
		// their present size, and the new routine goes on from there.
		stopRoutine(m_canisterDrop);
		m_canisterDrop = startRoutine(dropCanisters());
	}
	// The first canister costs no speed. With a slowdown of 0.2, carrying 3 gives 1 - 2 * 0.2 =
	// 0.6. The multiplier is static, so it holds for every SurvivorHuman.
	SurvivorHuman::moveForceArenaMultiplier =
		carried <= 1 ? 1.0f : 1.0f - static_cast<float>(carried - 1) * canisterSlowdown;
	// Exact matches, so at most one weight icon is on, and none for 0, 1 or more than 3 canisters.
	enableIcon(imageWeight1, carried == kWeight1Canisters);
	enableIcon(imageWeight2, carried == kWeight2Canisters);
}

platform::Routine GUI::dropCanisters() {
	while (!m_droppedCanisters.empty()) {
		// Scaled by the frame time, so the shrinking takes equally long at any frame rate.
		const float shrink = canisterShrinkSpeed * world().time().deltaTime();
		std::erase_if(m_droppedCanisters, [this, shrink](const platform::Ref<platform::Image>& canister) {
			platform::Image* icon = canister.get();
			if (icon == nullptr) {
				return true;
			}
			const float scale = icon->transform().localScale().x - shrink;
			// Destroyed before the scale could turn negative, which would show the icon mirrored.
			if (scale <= 0.0f) {
				world().destroy(icon->gameObject());
				return true;
			}
			icon->transform().setLocalScale(platform::Vec3(scale));
			return false;
		});
		co_await platform::NextFrame{};
	}
	// The rest close up around the centre, one after another.
	const float count = static_cast<float>(imageCanisters.size());
	// The row can change while this waits between frames, so the size is read again on each pass
	// and the Ref is copied out of the vector.
	for (std::size_t i = 0; i < imageCanisters.size(); ++i) {
		const platform::Ref<platform::Image> canister = imageCanisters[i];
		const float x = (static_cast<float>(i) - count / 2.0f) * canisterSpacing + canisterShift;
		// Ends on arrival, or when the icon is destroyed on the way.
		while (platform::Image* icon = canister.get()) {
			platform::RectTransform& rect = icon->rectTransform();
			const platform::Vec2 at = rect.anchoredPosition();
			const float step = canisterMoveSpeed * world().time().deltaTime();
			// The last step lands exactly on the target: with 3 to go and a step of 5, moving the
			// full step would overshoot and swing back and forth.
			if (std::abs(x - at.x) <= step) {
				rect.setAnchoredPosition(platform::Vec2(x, at.y));
				break;
			}
			rect.setAnchoredPosition(platform::Vec2(at.x + std::copysign(step, x - at.x), at.y));
			co_await platform::NextFrame{};
		}
	}
}

} // namespace Dazuzi
