/*
 * Pays gold for the time the player was away and offers a video that adds twice as much again.
 * checkOfflineIncome starts a wait for the saved data and the clock, after which GetOfflineMoney
 * works out the gold, credits it and opens the panel. OfflineVideo pays the extra from the reward
 * callback and offlineVideoBonus only animates the figure. Meanwhile onlineStamps keeps saving the
 * time, but not before m_offlineChecked is set.
 */
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/data/offline_time.h"
#include "core/data/static_constants.h"
#include "core/data/time_manager.h"
#include "platform/base/log.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "services/sdk.h"
#include "ui/common/abbreviation_utility.h"
#include "ui/menu/gui.h"
#include "ui/menu/offline_income.h"
#include "ui/panels/pop_ups_panel.h"

#include <string>
#include <vector>

namespace Dazuzi {

namespace {

constexpr int kGoldDecimals = 3;
/// Times away of more than this, but not long enough to pay, are noted in the log.
constexpr double kNotedSeconds = 900.0;
constexpr double kSecondsPerMinute = 60.0;

// Adds up the hub's power for each hero in the player's save. Without a save the sum is 0.
float squadPower(const DataLoader& hub) {
	float power = 0.0f;
	if (DataLoader::playerData && DataLoader::playerData->heroData) {
		for (const auto& hero : *DataLoader::playerData->heroData) {
			power += hub.GetHeroPower(hero.heroType);
		}
	}
	return power;
}

// Without an abilities manager the bonuses keep the defaults of OfflineIncome::Bonuses.
OfflineIncome::Bonuses bonuses(const DataLoader& hub) {
	OfflineIncome::Bonuses raised;
	if (const PassiveAbilitiesLink* abilities = hub.passiveAbilitiesManager.get()) {
		raised.damage = abilities->DamageBonus();
		raised.gold = abilities->GoldBonus();
		raised.attackSpeed = abilities->AttackSpeedBonus();
		raised.criticalHitChance = abilities->GetCriticalHitChance();
	}
	return raised;
}

void placeX(platform::RectTransform* rect, float x) {
	if (rect != nullptr) {
		rect->setAnchoredPosition(platform::Vec2(x, rect->anchoredPosition().y));
	}
}

std::string plain(double value) {
	return AbbreviationUtility::GeneralForm(value, kGoldDecimals);
}

} // namespace

void GUI::GetOfflineMoney() {
	// Set before any return, so onlineStamps may write from here on, whichever way this method
	// ends.
	m_offlineChecked = true;
	DataLoader* hub = DataLoader::Instance();
	if (hub == nullptr) {
		return;
	}
	// Has to be read before SaveOfflineTime runs on either way out, because that starts the count
	// of time away afresh.
	const double away = LoadOfflineTime();
	const float power = squadPower(*hub);
	// This figure is for the log only. It uses the raw time away and leaves out the bonuses, so it
	// can differ from the gold paid below.
	if (away > 30.0) {
		platform::logInfo("Offline gold: " + plain(away * power * StaticConstants::OfflineGoldConst) +
						  "\nSeconds: " + plain(away));
	}
	// Outside the idle mode the result is empty whatever the time away, so a run in progress and
	// too short an absence share the unpaid branch.
	const std::optional<double> paid =
		mode() == GameFlowLink::GameModes::Idle ? OfflineIncome::PaidSeconds(away) : std::nullopt;
	if (!paid) {
		// An idle player who was away for 1200 seconds without reaching the paid minimum gets 1200
		// / 60 = 20 minutes in the log.
		if (mode() == GameFlowLink::GameModes::Idle && away > kNotedSeconds) {
			platform::logInfo("Sorry, offline time < " + std::to_string(StaticConstants::MinOfflineMinutes) +
							  " minutes: " + plain(away / kSecondsPerMinute));
		}
		// Time spent away during a run is never paid later.
		SaveOfflineTime();
		return;
	}
	if (away / kSecondsPerMinute > StaticConstants::MaxOfflineMinutes) {
		platform::logInfo("Minutes > " + std::to_string(StaticConstants::MaxOfflineMinutes));
	}
	PopUpsPanel* popups = popUpsPanel.get();
	if (popups != nullptr) {
		popups->DisablePopupsWithoutBg();
	}
	// Both buttons go back to their side-by-side places, because offlineVideoBonus moves the OK
	// button and hides the video button after a watched video.
	placeX(objButtonOfflineOk.get(), offlineOkX);
	platform::Button* video = offlineX2.get();
	if (video != nullptr) {
		placeX(video->getComponent<platform::RectTransform>(), offlineVideoX);
	}
	if (popups != nullptr) {
		popups->OpenPopup();
	}
	if (video != nullptr) {
		video->gameObject().setActive(true);
	}
	setShown(offlinePanel, true);

	const double gold = OfflineIncome::Gold(*paid, power, bonuses(*hub));
	if (platform::Text* reward = offlineRewardText.get()) {
		reward->setText(AbbreviationUtility::AbbreviateNumber(gold, kGoldDecimals));
	}
	// The gold is credited as the panel opens, not when OK is pressed. The label above only
	// displays it.
	hub->RefreshMoney(gold, true);
	// The amount is kept for the video and also marks this payout: the reward callback compares it
	// with the gold it was started for.
	m_offlineGold = gold;
	m_offlineVideoPaid = false;
	if (video != nullptr) {
		video->setInteractable(true);
		video->onClick().setListener([this] { OfflineVideo(); });
	}
	SaveOfflineTime();
}

void GUI::OfflineVideo() {
	platform::Button* video = offlineX2.get();
	// A missing button does not block the video, but one that is switched off does, as does a
	// bonus already paid.
	if (m_offlineVideoPaid || (video != nullptr && !video->interactable())) {
		return;
	}
	// Off from the first tap, so that a second tap cannot start a second video.
	if (video != nullptr) {
		video->setInteractable(false);
	}
	// The callback may run after this GUI is gone, so it holds a Ref and checks it before touching
	// any member.
	const platform::Ref<GUI> self(this);
	const double gold = m_offlineGold;
	SDK::Instance()->ShowReward([self, gold](bool earned) {
		GUI* gui = self.get();
		// Ignores a reward that comes a second time, or one whose amount no longer matches because
		// another payout has replaced it.
		if (gui == nullptr || gui->m_offlineVideoPaid || gold != gui->m_offlineGold) {
			return;
		}
		// No reward was earned, so the button is switched on again and the player can try once
		// more.
		if (!earned) {
			if (platform::Button* button = gui->offlineX2.get()) {
				button->setInteractable(true);
			}
			return;
		}
		// Paid in the callback itself: closing the popup before the count-up loses nothing.
		gui->m_offlineVideoPaid = true;
		if (DataLoader* hub = DataLoader::Instance()) {
			// For gold of 100, GetOfflineMoney has already passed 100 and this passes 200 more,
			// 300 in all.
			hub->RefreshMoney(2.0 * gold, true);
		}
		gui->logEvent("OfflileX3", {{"Money", plain(gold)}});
		gui->startRoutine(gui->offlineVideoBonus(gold));
	});
}

// Purely visual, since the money is credited before this starts. Stopping it halfway changes only
// what the panel shows.
platform::Routine GUI::offlineVideoBonus(double gold) {
	co_await platform::WaitSeconds{offlineBonusDelay};
	placeX(objButtonOfflineOk.get(), offlineOkAloneX);
	if (platform::Button* video = offlineX2.get()) {
		video->gameObject().setActive(false);
	}
	const platform::Ref<platform::Text> reward = offlineRewardText;
	const std::vector<double> shown = OfflineIncome::VideoCountUp(gold);
	for (std::size_t i = 0; i < shown.size(); ++i) {
		// The first figure appears at once and each later one after a step, so four figures take
		// three waits.
		if (i > 0) {
			co_await platform::WaitSeconds{offlineCountUpStepSeconds};
		}
		if (platform::Text* label = reward.get()) {
			label->setText(plain(shown[i]));
		}
	}
}

platform::Routine GUI::offlineCheck() {
	// Once the hub has its record and the clock its time; the clock's own resume step runs first.
	co_await platform::NextFrame{};
	while (!DataLoader::initialized || !TimeManager::gotDateTime) {
		co_await platform::NextFrame{};
	}
	GetOfflineMoney();
}

void GUI::checkOfflineIncome() {
	// The income keeper does it when the scene has one.
	if (findLink<IncomeLink>() == nullptr) {
		startRoutine(offlineCheck());
	}
}

void GUI::startOnlineStamps() {
	// Stopping the earlier loop first keeps a second call from leaving two loops stamping side by
	// side.
	stopRoutine(m_onlineStamps);
	m_onlineStamps = startRoutine(onlineStamps());
}

platform::Routine GUI::onlineStamps() {
	for (;;) {
		co_await platform::WaitRealSeconds{onlineStampSeconds};
		// Until the time away has been looked at, a stamp would wipe it out.
		if (m_offlineChecked) {
			SaveOfflineTime();
		}
	}
}

} // namespace Dazuzi
