/*
 * Gives a save record its fresh values, migrates records and answers lookups by kind. Init resets
 * the record, builds the per-kind lists through the Initialize methods and ends in CheckNewData.
 * That migration repairs the lists, the level cap and the first-enter date, and needs a
 * TimeManager only for the date. The lookups treat a missing list like one without the wanted
 * kind.
 */
#include "core/save/save_data.h"

#include "core/data/time_manager.h"

#include <exception>
#include <stdexcept>

// Changes this record and also returns a copy, which lets InitializeDataByEnum fill a list from
// temporaries in one expression.
SaveData::HeroData SaveData::HeroData::Initialize(HeroType type) {
	heroType = type;
	currentLevel = kFreshHeroLevel;
	pickedUpCount = 0;
	diedCount = 0;
	return *this;
}

SaveData::ZombieData SaveData::ZombieData::Initialize(ZombieType type) {
	zombieType = type;
	killedByCapsule = 0;
	totalTimesKilled = 0;
	return *this;
}

SaveData::BoostersData SaveData::BoostersData::Initialize(BoosterType value) {
	type = value;
	count = kFreshBoosterCount;
	return *this;
}

SaveData::PassiveAbilityData SaveData::PassiveAbilityData::Initialize(PassiveAbilityTypes type) {
	abilityType = type;
	abilityLevel = 0;
	return *this;
}

void SaveData::Init() {
	*this = SaveData{};
	survivorMaxLevel = kSurvivorMaxLevel;
	totalDaysInRow = kFreshTotalDaysInRow;
	boosters = InitializeDataByEnum<BoostersData, BoostersData::BoosterType>();
	heroData = InitializeDataByEnum<HeroData, HeroData::HeroType>();
	zombieData = InitializeDataByEnum<ZombieData, ZombieData::ZombieType>();
	passiveAbilities = InitializeDataByEnum<PassiveAbilityData, PassiveAbilityTypes>();
	achievementsCompleted.emplace();
	killedBosses.emplace();
	// The reset left the date unset, so this call also asks the clock for it; with no clock it
	// logs an error and Init still finishes.
	CheckNewData();
	platform::logInfo("Data initialized");
}

bool SaveData::CheckNewData() {
	bool changed = false;
	try {
		// Every list check runs, whatever the ones before it found.
		changed = CheckEnumData<HeroData, HeroData::HeroType>(heroData) || changed;
		// The check stands left of the || on purpose: on the right, short-circuit evaluation would
		// skip it once changed is true.
		changed = CheckEnumData<ZombieData, ZombieData::ZombieType>(zombieData) || changed;
		changed = CheckEnumData<BoostersData, BoostersData::BoosterType>(boosters) || changed;
		changed = CheckEnumData<PassiveAbilityData, PassiveAbilityTypes>(passiveAbilities) || changed;
		if (survivorMaxLevel != kSurvivorMaxLevel) {
			survivorMaxLevel = kSurvivorMaxLevel;
			changed = true;
		}
		if (!killedBosses) {
			killedBosses.emplace();
			changed = true;
		}
		// A stream may lack the achievement list too; the achievement screen expects a list.
		if (!achievementsCompleted) {
			achievementsCompleted.emplace();
			changed = true;
		}
		if (firstEnterDate.isUnset()) {
			TimeManager* clock = TimeManager::instance();
			if (clock == nullptr) {
				// Caught below, so the date stays unset for a later call to fill, and repairs
				// already made are still reported through changed.
				throw std::runtime_error("the game clock does not exist yet");
			}
			clock->SetFirstEnterDate(*this);
			return true;
		}
		return changed;
	} catch (const std::exception& e) {
		platform::logError(std::string("Something wrong with CheckNewData(). Message: ") + e.what());
		return changed;
	}
}

bool SaveData::IsHeroOpened(HeroData::HeroType type) const {
	if (!heroData) {
		return false;
	}
	const auto it =
		std::find_if(heroData->begin(), heroData->end(), [type](const HeroData& h) { return h.HasType(type); });
	return it != heroData->end() && it->isOpened;
}

SaveData::ZombieData SaveData::GetZombieByType(ZombieData::ZombieType type) const {
	if (!zombieData) {
		return {};
	}
	const auto it =
		std::find_if(zombieData->begin(), zombieData->end(), [type](const ZombieData& z) { return z.HasType(type); });
	// A miss has kind NORMAL whatever was asked for, so comparing zombieType reveals it, except
	// when NORMAL itself was wanted: that looks like zero kills.
	return it != zombieData->end() ? *it : ZombieData{};
}

SaveData::PassiveAbilityData* SaveData::GetPassiveAbilityByType(PassiveAbilityTypes type) {
	if (!passiveAbilities) {
		return nullptr;
	}
	const auto it = std::find_if(passiveAbilities->begin(), passiveAbilities->end(),
								 [type](const PassiveAbilityData& p) { return p.HasType(type); });
	// Points into the vector's own storage: growth can leave it dangling, and the migration's sort
	// can put another kind under it.
	return it != passiveAbilities->end() ? &*it : nullptr;
}

std::optional<TimeSpan> SaveData::GetTimeInGameCount() const {
	if (!TimeManager::gotDateTime || firstEnterDate.isUnset()) {
		return std::nullopt;
	}
	return TimeManager::CurrentDateTime - firstEnterDate;
}
