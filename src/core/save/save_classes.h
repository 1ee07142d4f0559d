#pragma once

// The class and member names of the save record as the stream carries them, shared by the direct
// writer and reader and by the object-graph path.

#include "core/save/save_data.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace save_stream {

inline constexpr std::string_view kRootClass = "SaveData";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kEnumValueMember = "value__";

/// The six list members of the root, in member order.
enum class ListKind : std::size_t { Heroes, Zombies, Achievements, Boosters, Bosses, Abilities };
inline constexpr std::size_t kListCount = 6;

struct ListInfo {
	std::string_view member;
	std::string_view element;
	/// Value records are written in place inside their array; the others are referred to by id.
	bool valueRecords;
	/// The enumeration class of the element's first member; empty when it has none.
	std::string_view enumClass;
	/// The element's members, in the order the writer declares them.
	std::array<std::string_view, 5> members;
	std::size_t memberCount;
};

inline constexpr std::array<ListInfo, kListCount> kLists{{
	{"heroData",
	 "SaveData+HeroData",
	 false,
	 EnumInfo<SaveData::HeroData::HeroType>::fullName,
	 {"heroType", "currentLevel", "pickedUpCount", "diedCount", "isOpened"},
	 5},
	{"zombieData",
	 "SaveData+ZombieData",
	 true,
	 EnumInfo<SaveData::ZombieData::ZombieType>::fullName,
	 {"zombieType", "killedByCapsule", "totalTimesKilled"},
	 3},
	{"achievementsCompleted", "SaveData+AchievementsCompleted", true, {}, {"typeID", "localID"}, 2},
	{"boosters",
	 "SaveData+BoostersData",
	 true,
	 EnumInfo<SaveData::BoostersData::BoosterType>::fullName,
	 {"type", "count"},
	 2},
	{"killedBosses", "KilledBosses", false, {}, {"name", "count", "rewarded", "rewardedStage"}, 4},
	{"passiveAbilities",
	 "SaveData+PassiveAbilityData",
	 false,
	 EnumInfo<PassiveAbilityTypes>::fullName,
	 {"abilityType", "abilityLevel"},
	 2},
}};

/// The root's scalar members, in member order; the lists follow them.
inline constexpr std::array<std::string_view, 11> kRootScalars = {
	"survivorMaxLevel", "money",	   "experience",  "totalDamage", "totalDaysInRow", "moneyBoxPicked",
	"bestScore",		"arenaRating", "gamesPlayed", "gems",		 "firstEnterDate"};

inline const ListInfo& listInfo(ListKind kind) {
	return kLists[static_cast<std::size_t>(kind)];
}

/// The system library's list class of an element class in library `library`.
inline std::string listClassName(std::string_view element, std::string_view library) {
	return std::string(kListPrefix) + std::string(element) + ", " + std::string(library) + "]]";
}

/// A list holds `capacity` slots: 0 when empty, otherwise the smallest of 4, 8, 16, ... that fits.
inline std::size_t capacityFor(std::size_t size) {
	if (size == 0) {
		return 0;
	}
	std::size_t capacity = 4;
	while (capacity < size) {
		capacity *= 2;
	}
	return capacity;
}

/// Date kind "local" in the top two bits of the format's date primitive; the ticks in the rest.
inline constexpr std::uint64_t kLocalKind = std::uint64_t{2} << 62;
inline constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

/// Whether the reader takes a class of this name: the record's classes, their arrays and lists.
bool acceptSaveClass(std::string_view name);

} // namespace save_stream
