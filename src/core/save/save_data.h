#pragma once

#include "core/data/date_time.h"
#include "core/save/data_initializer.h"
#include "core/save/enum_info.h"
#include "core/save/killed_bosses.h"
#include "core/save/passive_ability_types.h"
#include "platform/base/log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The player's whole progress, one record per player. Members are in file order. A default record has
/// the empty values an older stream leaves for members it lacks (zeros, missing lists, unset date);
/// `Init` gives the fresh values. Per-kind lists hold one record per enumeration value in value order;
/// code that walks them by index relies on that, so every writer must keep it.
struct SaveData {
	static constexpr std::int32_t kSurvivorMaxLevel = 150;
	static constexpr std::int32_t kFreshTotalDaysInRow = -1;
	static constexpr std::int32_t kFreshHeroLevel = 1;
	static constexpr std::int32_t kFreshBoosterCount = 3;

	struct HeroData {
		enum class HeroType : std::int32_t {
			AUTOMATIC = 0,
			SHOTGUN = 1,
			MEDIC = 2,
			SNIPER = 3,
			COOK = 4,
			MINER = 5,
			RPG = 6,
			SMG = 7,
			PISTOL = 8,
		};

		HeroType heroType = HeroType::AUTOMATIC;
		std::int32_t currentLevel = 0;
		std::int32_t pickedUpCount = 0;
		std::int32_t diedCount = 0;
		bool isOpened = false;

		/// Sets the kind, level 1 and both counts 0; `isOpened` is left as it is.
		HeroData Initialize(HeroType type);
		HeroType GetInitializedType() const { return heroType; }
		bool HasType(HeroType type) const { return heroType == type; }
	};

	struct ZombieData {
		enum class ZombieType : std::int32_t {
			NORMAL = 0,
			COP = 1,
			FLAG = 2,
			BARBELL = 3,
			CLOWN = 4,
			BOSS = 5,
			DAILYBOSS = 6,
		};

		ZombieType zombieType = ZombieType::NORMAL;
		std::int32_t killedByCapsule = 0;
		std::int32_t totalTimesKilled = 0;

		ZombieData Initialize(ZombieType type);
		ZombieType GetInitializedType() const { return zombieType; }
		bool HasType(ZombieType type) const { return zombieType == type; }
	};

	struct AchievementsCompleted {
		std::int32_t typeID = 0;
		std::int32_t localID = 0;
	};

	struct BoostersData {
		enum class BoosterType : std::int32_t { NewSurvivor = 0, IncSpeed = 1, KillAll = 2 };

		BoosterType type = BoosterType::NewSurvivor;
		/// Charges; no lower bound is enforced here.
		std::int32_t count = 0;

		BoostersData Initialize(BoosterType value);
		BoosterType GetInitializedType() const { return type; }
		bool HasType(BoosterType value) const { return type == value; }
	};

	struct PassiveAbilityData {
		PassiveAbilityTypes abilityType = PassiveAbilityTypes::AttackSpeed;
		std::int32_t abilityLevel = 0;

		PassiveAbilityData Initialize(PassiveAbilityTypes type);
		PassiveAbilityTypes GetInitializedType() const { return abilityType; }
		bool HasType(PassiveAbilityTypes type) const { return abilityType == type; }
		void Reset() { abilityLevel = 0; }
	};

	std::int32_t survivorMaxLevel = 0;
	double money = 0;
	double experience = 0;
	float totalDamage = 0;
	std::int32_t totalDaysInRow = 0;
	std::int32_t moneyBoxPicked = 0;
	std::int64_t bestScore = 0;
	std::int32_t arenaRating = 0;
	std::int32_t gamesPlayed = 0;
	std::int32_t gems = 0;
	DateTime firstEnterDate;
	// A missing list (nullopt) is what an older stream gives; the migration replaces it.
	std::optional<std::vector<HeroData>> heroData;
	std::optional<std::vector<ZombieData>> zombieData;
	std::optional<std::vector<AchievementsCompleted>> achievementsCompleted;
	std::optional<std::vector<BoostersData>> boosters;
	std::optional<std::vector<KilledBosses>> killedBosses;
	std::optional<std::vector<PassiveAbilityData>> passiveAbilities;

	/// Fills this record with the fresh values, runs the migration and logs "Data initialized".
	void Init();

	/// One freshly initialised record per enumeration value, in ascending value order.
	template <class T, class E>
	requires IDataInitializer<T, E>
	static std::vector<T> InitializeDataByEnum();

	/// Brings the record in line with the current enumerations (the migration); true when anything
	/// changed, or when the first-enter date still has to be set.
	bool CheckNewData();

	/// Brings one per-kind list in line with its enumeration; a missing list is replaced. True when
	/// anything changed.
	template <class T, class E>
	requires IDataInitializer<T, E>
	static bool CheckEnumData(std::optional<std::vector<T>>& list);

	// Lookups by kind; each takes the first record of the kind.
	bool IsHeroOpened(HeroData::HeroType type) const;
	/// A copy; a zero record of kind 0 when none is found.
	ZombieData GetZombieByType(ZombieData::ZombieType type) const;
	/// The record itself, so that callers change its level in place; nullptr when none is found. Valid
	/// until the list changes.
	PassiveAbilityData* GetPassiveAbilityByType(PassiveAbilityTypes type);

	/// Time since the first-enter date; nullopt (no span) while the clock does not know the time or the
	/// date is unset. Negative when the device clock was set back before the first-enter date.
	std::optional<TimeSpan> GetTimeInGameCount() const;
};

template <> struct EnumInfo<SaveData::HeroData::HeroType> {
	using E = SaveData::HeroData::HeroType;
	static constexpr std::string_view fullName = "SaveData+HeroData+HeroType";
	static constexpr std::array<std::pair<E, std::string_view>, 9> values{{
		{E::AUTOMATIC, "AUTOMATIC"},
		{E::SHOTGUN, "SHOTGUN"},
		{E::MEDIC, "MEDIC"},
		{E::SNIPER, "SNIPER"},
		{E::COOK, "COOK"},
		{E::MINER, "MINER"},
		{E::RPG, "RPG"},
		{E::SMG, "SMG"},
		{E::PISTOL, "PISTOL"},
	}};
};

template <> struct EnumInfo<SaveData::ZombieData::ZombieType> {
	using E = SaveData::ZombieData::ZombieType;
	static constexpr std::string_view fullName = "SaveData+ZombieData+ZombieType";
	static constexpr std::array<std::pair<E, std::string_view>, 7> values{{
		{E::NORMAL, "NORMAL"},
		{E::COP, "COP"},
		{E::FLAG, "FLAG"},
		{E::BARBELL, "BARBELL"},
		{E::CLOWN, "CLOWN"},
		{E::BOSS, "BOSS"},
		{E::DAILYBOSS, "DAILYBOSS"},
	}};
};

template <> struct EnumInfo<SaveData::BoostersData::BoosterType> {
	using E = SaveData::BoostersData::BoosterType;
	static constexpr std::string_view fullName = "SaveData+BoostersData+BoosterType";
	static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
		{E::NewSurvivor, "NewSurvivor"},
		{E::IncSpeed, "IncSpeed"},
		{E::KillAll, "KillAll"},
	}};
};

template <class T, class E>
requires IDataInitializer<T, E> std::vector<T> SaveData::InitializeDataByEnum() {
	std::vector<T> list;
	for (const auto& entry : EnumInfo<E>::values) {
		list.push_back(T{}.Initialize(entry.first));
	}
	return list;
}

template <class T, class E>
requires IDataInitializer<T, E>
bool SaveData::CheckEnumData(std::optional<std::vector<T>>& list) {
	constexpr auto& values = EnumInfo<E>::values;
	if (!list) {
		list = InitializeDataByEnum<T, E>();
		return true;
	}
	if (list->size() < values.size()) {
		// Records of values the enumeration no longer defines stay in this case.
		for (const auto& [value, name] : values) {
			const bool present = std::any_of(list->begin(), list->end(), [&](const T& r) { return r.HasType(value); });
			if (!present) {
				list->push_back(T{}.Initialize(value));
				platform::logInfo("New Data:" + std::string(name));
			}
		}
		// A record missing from the middle was appended at the end; code that walks the list by index
		// needs it back in its kind's place. Kinds no longer defined go last, in their order.
		const auto rank = [&](const T& r) {
			const auto it = std::find_if(values.begin(), values.end(),
										 [&](const auto& entry) { return entry.first == r.GetInitializedType(); });
			return static_cast<std::size_t>(it - values.begin());
		};
		std::stable_sort(list->begin(), list->end(), [&](const T& a, const T& b) { return rank(a) < rank(b); });
		return true;
	}
	if (list->size() == values.size()) {
		return false;
	}
	std::erase_if(*list, [](const T& r) {
		if (isEnumDefined(r.GetInitializedType())) {
			return false;
		}
		platform::logInfo(std::string(EnumInfo<E>::fullName) + " Data Removed");
		return true;
	});
	return true;
}
