/*
 * Runs the popups layer through the active state of its own object. Activating it starts the dim's
 * fade from zero and tells the wanted list; deactivating it, by whichever route, hides the
 * children in onDisable. OpenDaily and OpenSecret activate the layer and then their panel,
 * provided the time is known. The back key is answered here too, and some panels hold the layer
 * open against it.
 */
#include "ui/panels/pop_ups_panel.h"

#include "battle/loading/loading.h"
#include "core/common/link_ref.h"
#include "core/data/time_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/scene/loop.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "ui/common/back_key_order.h"
#include "ui/list/ui_controller.h"
#include "ui/menu/gui.h"
#include "ui/ui_links.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<PopUpsPanel>
	kPopUpsPanel("PopUpsPanel", {
									field("background", &PopUpsPanel::background),
									field("openHeroPanel", &PopUpsPanel::openHeroPanel),
									field("heroName", &PopUpsPanel::heroName),
									field("heroIcon", &PopUpsPanel::heroIcon),
									field("avtHero", &PopUpsPanel::avtHero),
									field("dailyPanel", &PopUpsPanel::dailyPanel),
									field("dailyHeaderText", &PopUpsPanel::dailyHeaderText),
									field("secretPanel", &PopUpsPanel::secretPanel),
									field("closedWorldPanel", &PopUpsPanel::closedWorldPanel),
									field("bossKillsRemainingTexts", &PopUpsPanel::bossKillsRemainingTexts),
									field("shop", &PopUpsPanel::shop),
									field("ratingGames", &PopUpsPanel::ratingGames),
									field("connectBattlePanel", &PopUpsPanel::connectBattlePanel),
									field("exitPanel", &PopUpsPanel::exitPanel),
									field("loading", &PopUpsPanel::loading),
									field("notEnoughMoney", &PopUpsPanel::notEnoughMoney),
									field("timeWarp", &PopUpsPanel::timeWarp),
									field("dimColour", &PopUpsPanel::dimColour),
									field("dimFadeSpeed", &PopUpsPanel::dimFadeSpeed),
								});
const platform::RegisterCalls<PopUpsPanel>
	kPopUpsPanelCalls("PopUpsPanel", {
										 platform::call("OpenPopup", &PopUpsPanel::OpenPopup),
										 platform::call("DisablePopups", &PopUpsPanel::DisablePopups),
										 platform::call("DisablePopupsWithoutBg", &PopUpsPanel::DisablePopupsWithoutBg),
										 platform::call("OpenDaily", &PopUpsPanel::OpenDaily),
										 platform::call("OpenSecret", &PopUpsPanel::OpenSecret),
										 platform::call("ExitGame", &PopUpsPanel::ExitGame),
									 });

// The animator flag that OpenDaily and OpenSecret clear when they cannot open.
constexpr std::string_view kOpenedBool = "IsOpened";

void tellWantedList(bool popupsShown) {
	if (WantedListLink* wanted = findLink<WantedListLink>()) {
		wanted->UpdateNewBossFx(popupsShown);
	}
}

} // namespace

// False for an empty reference, and also for a panel that is active itself but sits under an
// inactive parent.
bool PopUpsPanel::shown(const platform::Ref<platform::GameObject>& panel) {
	const platform::GameObject* object = panel.get();
	return object != nullptr && object->activeInHierarchy();
}

void PopUpsPanel::onEnable() {
	if (platform::Image* dim = background.get()) {
		// Needed on each opening, because onDisable switches the dim off along with the popups.
		dim->gameObject().setActive(true);
		dim->setColour(platform::Colour{dimColour.r, dimColour.g, dimColour.b, 0.0f});
	}
	// Two fades at once would both raise the same alpha and double the speed.
	stopRoutine(m_fade);
	m_fade = startRoutine(fadeIn());
	if (UIController::instance.get() == nullptr) {
		platform::logWarning("UIController instance wasn't created yet");
		return;
	}
	tellWantedList(true);
}

void PopUpsPanel::onDisable() {
	// Includes the dim, so the next opening starts with no popup left over from this one.
	hideChildren(false);
	tellWantedList(false);
}

platform::Routine PopUpsPanel::fadeIn() {
	for (;;) {
		// Fetched again at each step, since the image may be gone after a wait.
		platform::Image* dim = background.get();
		if (dim == nullptr) {
			co_return;
		}
		const float alpha = dim->alpha() + dimFadeSpeed * platform::gameTime().unscaledDeltaTime();
		// At speed 3 a frame of 0.02 s adds 0.06, so the fifteenth step passes the target of about
		// 0.843 and is cut to it. A speed of zero or less would never arrive and jumps straight to
		// the end.
		if (alpha >= dimColour.a || dimFadeSpeed <= 0.0f) {
			dim->setAlpha(dimColour.a);
			co_return;
		}
		dim->setAlpha(alpha);
		// Half the last frame's real length between steps, as the fade has always stepped.
		const float wait = platform::gameTime().unscaledDeltaTime() * 0.5f;
		// A frame of zero length gives no time to wait for; NextFrame still yields, so the loop
		// cannot spin within one frame.
		if (wait > 0.0f) {
			co_await platform::WaitRealSeconds{wait};
		} else {
			co_await platform::NextFrame{};
		}
	}
}

void PopUpsPanel::hideChildren(bool keepBackground) const {
	const platform::GameObject* dim = background.get() != nullptr ? &background->gameObject() : nullptr;
	// Walks a copy of the child list, as code that runs on deactivation may change the original.
	// With no background set, every child is hidden whatever keepBackground says.
	for (platform::Transform* child : std::vector<platform::Transform*>(transform().children())) {
		if (keepBackground && &child->gameObject() == dim) {
			continue;
		}
		child->gameObject().setActive(false);
	}
}

void PopUpsPanel::OpenPopup() {
	gameObject().setActive(true);
}

void PopUpsPanel::DisablePopups() {
	hideChildren(true);
	// onDisable then hides the dim that the line above kept.
	gameObject().setActive(false);
}

void PopUpsPanel::DisablePopupsWithoutBg() {
	hideChildren(true);
}

void PopUpsPanel::OpenDaily() {
	platform::GameObject* panel = dailyPanel.get();
	// Without a known time the layer stays as it is and just the panel's animator flag is cleared.
	if (!TimeManager::gotDateTime) {
		if (panel != nullptr) {
			if (auto* state = panel->getComponent<platform::Animator>()) {
				state->setBool(kOpenedBool, false);
			}
		}
		return;
	}
	OpenPopup();
	if (panel != nullptr) {
		panel->setActive(true);
	}
}

void PopUpsPanel::OpenSecret() {
	if (!TimeManager::gotDateTime) {
		if (const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get()) {
			// Unlike the daily panel, the animator here comes from the GUI object and not from the
			// panel.
			if (platform::Animator* state = gui->secretAnimator.get()) {
				state->setBool(kOpenedBool, false);
			}
		}
		return;
	}
	OpenPopup();
	if (platform::GameObject* panel = secretPanel.get()) {
		panel->setActive(true);
	}
}

void PopUpsPanel::ExitGame() {
	platform::requestQuit(0);
}

int PopUpsPanel::backKeyPriority() const {
	return BackKeyOrder::kPopupsLayer;
}

bool PopUpsPanel::onBackKey() {
	// Only asked while the layer is up; a press while it is up always ends here.
	const Dazuzi::GUI* gui = Dazuzi::GUI::instance.get();
	const bool noConnection = gui != nullptr && shown(gui->noInternetPanel);
	const auto* ranked = ratingGames.get() != nullptr ? linkOn<RankedModesLink>(*ratingGames.get()) : nullptr;
	const bool leagueTutorial = shown(ratingGames) && ranked != nullptr && ranked->IsTutorial();
	// Returning true without closing anything uses up the press, so these panels stay open.
	if (noConnection || leagueTutorial || shown(connectBattlePanel)) {
		return true;
	}
	// Must be asked before the layer goes down, after which shown would be false for every panel
	// in it.
	if (shown(openHeroPanel)) {
		if (HeroListLink* heroes = findLink<HeroListLink>()) {
			heroes->AnimateLastheroOpened();
		}
	}
	gameObject().setActive(false);
	return true;
}
