#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Hero and zombie kinds as the tables and content name them. The save record owns the real
// enumerations (SaveData.HeroData.HeroType, SaveData.ZombieData.ZombieType); these carry the same
// values and names so the tables can be read before that record exists.

enum class HeroKind : std::int32_t {
	AUTOMATIC = 0,
	SHOTGUN = 1,
	MEDIC = 2,
	SNIPER = 3,
	COOK = 4,
	MINER = 5,
	RPG = 6,
	SMG = 7,
	PISTOL = 8
};

enum class ZombieKind : std::int32_t { NORMAL = 0, COP = 1, FLAG = 2, BARBELL = 3, CLOWN = 4, BOSS = 5, DAILYBOSS = 6 };

inline constexpr int kHeroKindCount = 9;
inline constexpr int kZombieKindCount = 7;

inline constexpr std::array<std::string_view, kHeroKindCount> kHeroKindNames = {
	"AUTOMATIC", "SHOTGUN", "MEDIC", "SNIPER", "COOK", "MINER", "RPG", "SMG", "PISTOL"};

inline constexpr std::array<std::string_view, kZombieKindCount> kZombieKindNames = {
	"NORMAL", "COP", "FLAG", "BARBELL", "CLOWN", "BOSS", "DAILYBOSS"};

constexpr std::string_view heroKindName(HeroKind kind) {
	return kHeroKindNames[static_cast<std::size_t>(kind)];
}

constexpr std::string_view zombieKindName(ZombieKind kind) {
	return kZombieKindNames[static_cast<std::size_t>(kind)];
}

/// The kind whose name is `name` exactly; nullopt for any other text.
std::optional<HeroKind> heroKindFromName(std::string_view name);
std::optional<ZombieKind> zombieKindFromName(std::string_view name);
