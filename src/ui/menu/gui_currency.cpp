/*
 * Writes the player's gold, gems, level and boss progress into the menu's labels and bars.
 * UpdateMenuContent refreshes the lists and then the three player figures; the boss methods work
 * separately, from the wave link and the run's points. Player figures come from the shared player
 * data and are left as they are while it is not loaded. The bars differ in kind: experience sets a
 * fill amount from 0 to 1, while boss progress sets a width, relative to the full width measured
 * at launch.
 */
#include "battle/flow/game_manager.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "platform/animation/animator.h"
#include "platform/scene/world.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/menu/gui.h"
#include "ui/menu/on_level_up_fx.h"

#include <algorithm>
#include <cmath>

namespace Dazuzi {

namespace {

constexpr int kGoldDecimals = 3;

void setWidth(const platform::Ref<platform::Image>& bar, float width) {
	if (platform::Image* image = bar.get()) {
		image->rectTransform().setWidth(width);
	}
}

} // namespace

void GUI::UpdateMenuContent() {
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->UpdateAllContent();
	}
	if (AchievementListLink* achievements = findLink<AchievementListLink>()) {
		achievements->UpdateAllContent();
	}
	UpdateMoney();
	UpdateGems();
	UpdateExperience();
}

void GUI::UpdateMoney() {
	// Rounded down so the label does not show gold the player has not fully earned: 99.9 is handed
	// on as 99.
	if (platform::Text* gold = moneyText.get(); gold != nullptr && DataLoader::playerData) {
		gold->setText(AbbreviationUtility::AbbreviateNumber(std::floor(DataLoader::playerData->money), kGoldDecimals));
	}
	// One pulse at a time: a second one starting mid-swell would take the enlarged scale as its
	// resting size and leave the label too big. The label is checked here because the routine
	// reads its scale at once, without a check.
	if (mode() == GameFlowLink::GameModes::GamePlay && !MoneyFxRoutineInProgress && moneyText) {
		startRoutine(goldPulse());
	}
	if (HeroListLink* heroes = findLink<HeroListLink>()) {
		heroes->UpdateInactiveButton();
	}
}

// Shows the given amount without touching the player data, the pulse or the hero list, and without
// rounding it down first.
void GUI::UpdateMoney(double amount) {
	if (platform::Text* gold = moneyText.get()) {
		gold->setText(AbbreviationUtility::AbbreviateNumber(amount, kGoldDecimals));
	}
}

platform::Routine GUI::goldPulse() {
	MoneyFxRoutineInProgress = true;
	const platform::Ref<platform::Text> label = moneyText;
	const platform::Vec3 rest = label->transform().localScale();
	// It swells for about an eighth of a second, then settles back over a second.
	for (float grown = 0.0f; grown < 1.0f;) {
		// With the default speed of 8, a frame of 0.025 s gives a step of 0.2, so five such frames
		// finish the swell and add about 0.5 to each axis.
		const float step = world().time().deltaTime() * goldPulseSpeed;
		if (platform::Text* gold = label.get()) {
			gold->transform().setLocalScale(gold->transform().localScale() + platform::Vec3(goldPulseGrowth * step));
		}
		grown += step;
		co_await platform::NextFrame{};
	}
	for (float settled = 0.0f; settled < goldPulseSettleSeconds;) {
		const float dt = world().time().deltaTime();
		if (platform::Text* gold = label.get()) {
			const platform::Vec3 scale = gold->transform().localScale();
			// Each frame covers a share of the distance left: 0.025 s at speed 8 closes a fifth of
			// it. The cap at 1 keeps a long frame from carrying the scale past its resting size.
			gold->transform().setLocalScale(scale + (rest - scale) * std::min(dt * goldPulseSpeed, 1.0f));
		}
		settled += dt;
		co_await platform::NextFrame{};
	}
	// The easing only approaches the resting scale, so it is set exactly here and no remainder
	// builds up from pulse to pulse.
	if (platform::Text* gold = label.get()) {
		gold->transform().setLocalScale(rest);
	}
	MoneyFxRoutineInProgress = false;
}

void GUI::UpdateGems() {
	if (platform::Text* gems = gemsText.get(); gems != nullptr && DataLoader::playerData) {
		gems->setText(std::to_string(DataLoader::playerData->gems));
	}
}

void GUI::UpdateExperience() {
	const DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr || !DataLoader::playerData) {
		return;
	}
	const std::int32_t level = hub->GetCurrentPlayerLevel();
	// A cached level of 0 means nothing was read yet, so the first reading is stored without the
	// level-up effect. After that the effect plays once per call that finds a higher level, even
	// if several levels were gained.
	if (cachedPlayerLevel == 0) {
		cachedPlayerLevel = level;
	} else if (cachedPlayerLevel < level) {
		if (OnLevelUpFx* fx = onLevelUpFx.get()) {
			fx->Play();
		}
		cachedPlayerLevel = level;
	}
	platform::Text* label = levelText.get();
	if (label != nullptr) {
		label->setText(std::to_string(level));
	}
	const auto& thresholds = hub->levelExperience;
	float fill = 1.0f;
	// Levels count from 1, so a level equal to the number of thresholds is the last one and keeps
	// the full bar.
	if (level == static_cast<std::int32_t>(thresholds.size())) {
		if (label != nullptr) {
			label->setBestFit(true);
		}
	} else if (level >= 1 && static_cast<std::size_t>(level) < thresholds.size()) {
		// Level n fills from entry n-1 to entry n. With thresholds 0, 100, 300, level 2 and 150
		// experience, the fill is (150 - 100) / (300 - 100) = 0.25.
		const double from = thresholds[static_cast<std::size_t>(level - 1)];
		const double to = thresholds[static_cast<std::size_t>(level)];
		// Two equal thresholds leave no span to fill: the bar is full.
		fill = to > from ? static_cast<float>((DataLoader::playerData->experience - from) / (to - from)) : 1.0f;
	}
	if (platform::Image* bar = levelProgress.get()) {
		bar->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
	}
}

// Puts the top panel back into its between-bosses state: the progress bar's parent is shown, the
// health bar's parent hidden, and the progress width is then worked out afresh.
void GUI::RefreshBossUI() {
	if (fillProgressToBoss) {
		if (const platform::Transform* parent = fillProgressToBoss->transform().parent()) {
			parent->gameObject().setActive(true);
		}
	}
	if (fillBossHealth) {
		if (const platform::Transform* parent = fillBossHealth->transform().parent()) {
			parent->gameObject().setActive(false);
		}
	}
	if (platform::Animator* top = topPanelAnimator.get()) {
		top->setBool("HideAll", false);
	}
	setShown(FillBossObject, false);
	RefreshProgressToBoss();
}

void GUI::RefreshProgressToBoss() {
	const BossProgressLink* waves = findLink<BossProgressLink>();
	const GameManager* flow = GameManager::instance.get();
	if (waves == nullptr || flow == nullptr) {
		return;
	}
	// While the boss is present the bar is held full, whatever the points say.
	if (waves->bossInDaHause()) {
		setWidth(fillProgressToBoss, maxWidthProgressToBoss);
		return;
	}
	const float target = waves->GetNextBossTargetPoints();
	// No further boss in this world: the bar stays as it is.
	if (target <= 0.0f) {
		return;
	}
	// Counts only points earned since the last boss died. With 150 points, a death at 100 and a
	// target of 200, the share is 50 / 200, a quarter of the full width; the clamp keeps a surplus
	// from overrunning the bar.
	const float share = (flow->Points - waves->bossDeadAtPoints()) / target;
	setWidth(fillProgressToBoss, maxWidthProgressToBoss * std::clamp(share, 0.0f, 1.0f));
}

} // namespace Dazuzi
