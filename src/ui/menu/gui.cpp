/*
 * Runs the life of the menu controller: it publishes itself on waking, goes through the launch
 * sequence, refreshes the run's counters each update and reacts to the application being paused.
 * Many of the remaining methods forward a menu call to the part that implements the matching link,
 * looked up at the time of the call, so a scene without that part simply skips it. The helpers at
 * the end serve the class's other methods with null-checked access to objects, preferences, time
 * scale and analytics. Launch order matters, because later steps use what earlier ones set up.
 */
#include "ui/menu/gui.h"

#include "battle/flow/game_manager.h"
#include "battle/loading/loading.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/data/offline_time.h"
#include "core/language/language_text_localizer.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "services/analytics_manager.h"
#include "ui/common/set_canvas_bounds.h"
#include "ui/menu/menu_fields.h"
#include "ui/menu/on_level_up_fx.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/ui_links.h"
#include "ui/widgets/moved_fill_bar.h"

#include <cmath>

namespace Dazuzi {

namespace {

const platform::RegisterKind<GUI> kGUI("GUI", guiFields());
const platform::RegisterCalls<GUI> kGUICalls("GUI", guiCalls());

} // namespace

void GUI::awake() {
	instance = this;
	// The manager localised what existed when it woke; the menu is younger, so it localises its own texts.
	localizeOwnTexts();
}

void GUI::onDestroy() {
	// Only the current holder clears the reference; if another controller has woken since and
	// taken it over, that one stays reachable.
	if (instance.get() == this) {
		instance = nullptr;
	}
}

void GUI::localizeOwnTexts() const {
	for (LanguageTextLocalizer* localizer : gameObject().getComponentsInChildren<LanguageTextLocalizer>(true)) {
		localizer->Localize();
	}
}

void GUI::start() {
	isOpenHerosPanel = false;
	// Comes before the other launch steps so that parts reaching the menu through the data hub
	// find this controller while those steps run.
	DataLoader::SetGui(*this);
	GameManager* flow = GameManager::instance.get();
	platform::logInfo(std::string("Tutorial: ") + (flow != nullptr && flow->isTutorialNow ? "true" : "false"));
	CheckForNewWorld();

	if (auto* canvas = getComponent<platform::Canvas>()) {
		canvas->setEnabled(true);
	}
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->GetSavedInfo();
	}
	if (IncomeLink* income = findLink<IncomeLink>()) {
		income->StartUpdate();
	}
	checkOfflineIncome();
	startOnlineStamps();
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->CheckClosedWalls();
	}
	if (secretHatImage && secretHatImage->gameObject().activeInHierarchy()) {
		if (platform::Animator* secret = secretAnimator.get()) {
			secret->setBool("IsOpened", true);
		}
	}
	if (flow != nullptr) {
		// Done before the world buttons are refreshed, so that they are drawn from the current
		// world number.
		flow->RefreshCurrentWorldNumber();
	}
	RefreshWorldsButtons();

	// An unset bar measures 0.
	const auto widthOf = [](const platform::Ref<platform::Image>& bar) {
		return bar ? bar->rectTransform().size().x : 0.0f;
	};
	// The widths the bars have at launch are kept as their full size. RefreshProgressToBoss scales
	// from this value and overwrites the bar's own width, so measuring after such a change would
	// make a shortened bar count as full.
	maxWidthProgressToBoss = widthOf(fillProgressToBoss);
	maxWidthBossHealth = widthOf(fillBossHealth);
	maxWidthFuelTank = widthOf(fillFuelTank);

	if (MultiplierLink* multiplier = findLink<MultiplierLink>()) {
		multiplier->UpdatePercentage();
	}
	UpdateMenuContent();
	CheckOpenedHeroes();
	if (delayResumeText) {
		// Remembers the countdown label's resting size while nothing has shrunk it yet.
		defaultResumeScale = delayResumeText->transform().localScale();
	}
	ChangeAnimationState("isFlicker");
}

void GUI::onApplicationPause(bool paused) {
	ApplyPause(paused);
	if (paused) {
		// The time away starts now; coming back looks at it.
		if (m_offlineChecked) {
			SaveOfflineTime();
		}
	} else {
		checkOfflineIncome();
	}
}

void GUI::update() {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return;
	}
	if (platform::Text* points = textPoints.get()) {
		// To the nearest whole number, halves to even.
		points->setText(std::to_string(static_cast<long long>(std::nearbyint(flow->Points))));
	}
	if (platform::Text* left = textNewSurvivorsLeft.get()) {
		left->setText(std::to_string(flow->newSurvivorsLeft));
	}
}

// The rest of the hub's menu link: screens of their own, reached through their links.

void GUI::SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
						  std::int32_t time) {
	if (GameOverScreensLink* screens = gameOverScreens()) {
		screens->SetGameOverMenu(newcoins, newGrumblers, exp, score, time);
	}
}

void GUI::SetRandomVideo() {
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->SetRandomVideo();
	}
}

void GUI::UpdateBoosters() {
	if (ShopLink* shop = findLink<ShopLink>()) {
		shop->UpdateBoosters();
	}
}

void GUI::SetIsLocked(bool isLocked) {
	if (HeroCardLink* card = findLink<HeroCardLink>()) {
		card->SetIsLocked(isLocked);
	}
}

void GUI::hideNewSecret() {
	setShown(newSecret, false);
}

void GUI::SetMusic(bool muted) {
	// The flag means muted, so true shows the OFF object and hides the ON one.
	setShown(musicON, !muted);
	setShown(musicOFF, muted);
}

void GUI::SetSound(bool muted) {
	setShown(soundON, !muted);
	setShown(soundOFF, muted);
}

void GUI::LogClickEvent(const std::string& eventName) {
	logEvent(eventName);
}

// Helpers.

GameFlowLink::GameModes GUI::mode() const {
	const GameManager* flow = GameManager::instance.get();
	// Without a game manager the mode reads as Idle, so code that asks for a running mode, such as
	// the gold pulse, stays quiet.
	return flow != nullptr ? flow->currentGameMode : GameFlowLink::GameModes::Idle;
}

// The assigned object is tried first. If it is unset or carries no such link, the scenes are
// searched and the first match is taken, so with several screens present the assignment decides
// which one answers.
GameOverScreensLink* GUI::gameOverScreens() const {
	if (const platform::GameObject* screens = gameOverManager.get()) {
		if (GameOverScreensLink* link = linkOn<GameOverScreensLink>(*screens)) {
			return link;
		}
	}
	const auto found = findLinks<GameOverScreensLink>(true);
	return found.empty() ? nullptr : found.front();
}

bool GUI::popupsLayerOpen() const {
	const PopUpsPanel* popups = popUpsPanel.get();
	return popups != nullptr && popups->isOpen();
}

void GUI::setShown(const platform::Ref<platform::GameObject>& object, bool shown) const {
	if (platform::GameObject* o = object.get()) {
		o->setActive(shown);
	}
}

void GUI::placeOkButton(platform::Vec2 position) const {
	if (const platform::GameObject* ok = ButtonOKGameOver.get()) {
		if (auto* rect = ok->getComponent<platform::RectTransform>()) {
			rect->setAnchoredPosition(position);
		}
	}
}

void GUI::setTimeScale(float scale) const {
	platform::gameTime().setTimeScale(scale);
}

bool GUI::prefKey(std::string_view key) const {
	return platform::prefs().hasKey(key);
}

void GUI::writePrefKey(std::string_view key) const {
	// The key's presence is the flag: prefKey only asks whether it exists and does not read the 1.
	// Saving at once keeps the mark even if the application ends soon after.
	platform::prefs().setInt(key, 1);
	platform::prefs().save();
}

void GUI::logEvent(std::string_view name, const std::map<std::string, std::string>& parameters) const {
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent(name, parameters);
	}
}

} // namespace Dazuzi
