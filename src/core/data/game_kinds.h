#pragma once

#include "core/save/save_data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Short names for the save record's hero and zombie enumerations, as the tables and content use them.
// They are the record's own types, so a value read from a table indexes the record's per-kind lists.

using HeroKind = SaveData::HeroData::HeroType;
using ZombieKind = SaveData::ZombieData::ZombieType;

inline constexpr int kHeroKindCount = static_cast<int>(EnumInfo<HeroKind>::values.size());
inline constexpr int kZombieKindCount = static_cast<int>(EnumInfo<ZombieKind>::values.size());

namespace detail {
template <class E, std::size_t N> constexpr std::array<std::string_view, N> enumNames() {
	std::array<std::string_view, N> names{};
	for (std::size_t i = 0; i < N; ++i) {
		names[i] = EnumInfo<E>::values[i].second;
	}
	return names;
}
template <class E> constexpr bool denseFromZero() {
	for (std::size_t i = 0; i < EnumInfo<E>::values.size(); ++i) {
		if (static_cast<std::size_t>(EnumInfo<E>::values[i].first) != i) {
			return false;
		}
	}
	return true;
}
} // namespace detail

static_assert(detail::denseFromZero<HeroKind>() && detail::denseFromZero<ZombieKind>(),
			  "the per-kind lists and tables are indexed by value");

/// Names by value: the enumerations are dense from 0, so entry i names value i.
inline constexpr std::array<std::string_view, kHeroKindCount> kHeroKindNames =
	detail::enumNames<HeroKind, kHeroKindCount>();
inline constexpr std::array<std::string_view, kZombieKindCount> kZombieKindNames =
	detail::enumNames<ZombieKind, kZombieKindCount>();

constexpr std::string_view heroKindName(HeroKind kind) {
	return kHeroKindNames[static_cast<std::size_t>(kind)];
}

constexpr std::string_view zombieKindName(ZombieKind kind) {
	return kZombieKindNames[static_cast<std::size_t>(kind)];
}

/// The kind whose name is `name` exactly; nullopt for any other text.
std::optional<HeroKind> heroKindFromName(std::string_view name);
std::optional<ZombieKind> zombieKindFromName(std::string_view name);
