/*
 * Carries out hero level changes on the saved record, for gold or for a rewarded video. Both ways
 * end in RaiseLevel, which does the increment, the save and the event; BuyLevel takes the gold
 * first, while FreeLevel waits for the video's answer. nextCost is the shared gate: it needs an
 * opened hero, a level below the top and a table entry for the next level, and RaiseLevel checks
 * it again through canRaise.
 */
#include "ui/heroes/hero_upgrade.h"

#include "core/common/event_dispatcher.h"
#include "core/data/data_loader.h"
#include "core/sound/sound_manager.h"
#include "platform/base/log.h"
#include "services/analytics_manager.h"
#include "services/sdk.h"

#include <algorithm>
#include <string>

namespace hero_upgrade {

namespace {

// The pointer leads into the saved hero list itself, so use it at once and do not keep it across
// changes to that list.
SaveData::HeroData* recordOf(HeroKind kind) {
	if (!DataLoader::playerData || !DataLoader::playerData->heroData) {
		return nullptr;
	}
	auto& heroes = *DataLoader::playerData->heroData;
	const auto it = std::find_if(heroes.begin(), heroes.end(), [kind](const auto& h) { return h.HasType(kind); });
	return it != heroes.end() ? &*it : nullptr;
}

} // namespace

const Survivors* definitionOf(const DataLoader& hub, HeroKind kind) {
	const auto it = std::find_if(hub.survivors.begin(), hub.survivors.end(),
								 [kind](const Survivors& s) { return s.heroType == kind; });
	return it != hub.survivors.end() ? &*it : nullptr;
}

std::int32_t maxLevel() {
	return DataLoader::playerData ? DataLoader::playerData->survivorMaxLevel : 0;
}

HeroLevelTable levelsOf(const Survivors& hero) {
	return HeroLevelTable(hero.levels, maxLevel());
}

float powerMultiplier(const DataLoader& hub) {
	const PassiveAbilitiesLink* abilities = hub.passiveAbilitiesManager.get();
	if (abilities == nullptr) {
		return 1.0f;
	}
	return heroPowerMultiplier(abilities->GetCriticalHitChance(), abilities->AttackSpeedBonus(),
							   abilities->DamageBonus());
}

std::int32_t savedLevel(HeroKind kind) {
	const SaveData::HeroData* record = recordOf(kind);
	return record != nullptr ? record->currentLevel : 0;
}

bool isOpened(HeroKind kind) {
	const SaveData::HeroData* record = recordOf(kind);
	return record != nullptr && record->isOpened;
}

std::optional<std::int32_t> nextCost(const DataLoader& hub, HeroKind kind) {
	const Survivors* hero = definitionOf(hub, kind);
	if (hero == nullptr || !isOpened(kind)) {
		return std::nullopt;
	}
	return levelsOf(*hero).Cost(savedLevel(kind));
}

bool canRaise(const DataLoader& hub, HeroKind kind) {
	return nextCost(hub, kind).has_value();
}

bool isEnoughMoney(const DataLoader& hub, HeroKind kind) {
	const std::optional<std::int32_t> cost = nextCost(hub, kind);
	return cost && DataLoader::playerData && DataLoader::playerData->money >= *cost;
}

Purchase BuyLevel(DataLoader& hub, HeroKind kind) {
	const std::optional<std::int32_t> cost = nextCost(hub, kind);
	if (!cost) {
		return {};
	}
	if (!hub.RefreshMoney(-static_cast<double>(*cost), false)) {
		// A cost of 500 against 320 gold gives 180 missing. playerData is set here, since nextCost
		// gives no cost without it.
		return {Purchase::Outcome::NotEnoughGold, *cost - DataLoader::playerData->money};
	}
	// A paid step posts this event twice, here at the old level and in RaiseLevel at the new one,
	// while a free step posts it once.
	Morvid::EventDispatcher::PostEvent(Morvid::EventID::UpgradeHeros, &hub);
	platform::logInfo("update");
	RaiseLevel(hub, kind);
	if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
		analytics->LogEvent("HeroUpgrade", {{"HeroType", std::string(heroKindName(kind))},
											{"Level", std::to_string(savedLevel(kind))}});
	}
	return {Purchase::Outcome::Upgraded, 0.0};
}

bool RaiseLevel(DataLoader& hub, HeroKind kind) {
	SaveData::HeroData* record = recordOf(kind);
	if (record == nullptr || !canRaise(hub, kind)) {
		return false;
	}
	if (SoundManager* sound = SoundManager::Instance()) {
		sound->PlaySound(sound->upgradeSound, -1.0f);
	}
	++record->currentLevel;
	hub.UpdateIdleHero(kind);
	if (MenuLink* menu = DataLoader::gui.get()) {
		menu->UpdateMenuContent();
	}
	// Comes after the increment, so the gold that BuyLevel took without a save is stored together
	// with the new level.
	hub.SavePlayerData();
	// Listeners such as the squad power read the new level.
	Morvid::EventDispatcher::PostEvent(Morvid::EventID::UpgradeHeros, &hub);
	return true;
}

struct FreeLevel::State {
	bool pending = false;
};

FreeLevel::FreeLevel() : m_state(std::make_shared<State>()) {}

bool FreeLevel::pending() const {
	// A request whose answer another video request took over will never be answered.
	const SDK* adverts = SDK::instance.get();
	if (m_state->pending && (adverts == nullptr || !adverts->_onRewardSuccess)) {
		m_state->pending = false;
	}
	return m_state->pending;
}

bool FreeLevel::Request(HeroKind kind, Allowed allowed, Granted granted) {
	if (pending() || !allowed || !allowed()) {
		return false;
	}
	SDK* adverts = SDK::Instance();
	// Without the ad layer the request would be dropped unanswered.
	if (adverts == nullptr || !adverts->AdNetwork) {
		return false;
	}
	// Set before ShowReward, because an answer arriving during that call clears the flag, and
	// setting it afterwards would mark a finished request as pending.
	m_state->pending = true;
	// The weak pointer lets the callback find out whether the state still exists without keeping
	// it alive.
	std::weak_ptr<State> state = m_state;
	adverts->ShowReward([state, kind, allowed = std::move(allowed), granted = std::move(granted)](bool earned) {
		const std::shared_ptr<State> live = state.lock();
		if (!live) {
			return;
		}
		// Cleared before the checks, so an unearned or refused answer also makes room for a new
		// request.
		live->pending = false;
		DataLoader* hub = DataLoader::Instance();
		// RaiseLevel stands last because it changes the record; any earlier test that fails keeps
		// it from running.
		if (!earned || hub == nullptr || !allowed() || !RaiseLevel(*hub, kind)) {
			return;
		}
		if (granted) {
			granted();
		}
	});
	return true;
}

} // namespace hero_upgrade
