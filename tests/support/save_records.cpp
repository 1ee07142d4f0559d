/*
 * Builds sample save records and turns a record into text that tests can compare. The full sample
 * starts from an initialised record and overwrites its fields, working the index into many list
 * rows so that swapped or shifted rows show. The description writes floating-point values as bits
 * and names as bytes, so a difference that ordinary printing would round away or garble still
 * appears.
 */
#include "support/save_records.h"

#include <bit>
#include <cstdio>
#include <limits>

namespace testing_support {

SaveData freshSaveRecord() {
	SaveData d;
	d.Init();
	return d;
}

SaveData fullSaveRecord() {
	SaveData d;
	d.Init();
	// A double holds this half exactly, while a float would lose it, so a narrowing on the way
	// shows.
	d.money = 1e15 + 0.5;
	d.experience = 12345.678;
	d.totalDamage = 1.5e9f;
	d.totalDaysInRow = -4;
	d.moneyBoxPicked = 19;
	// Close to the top of a signed 64-bit integer, about 9.22e18.
	d.bestScore = 9'000'000'000'000'000'000;
	d.arenaRating = -25;
	d.gamesPlayed = 321;
	d.gems = std::numeric_limits<std::int32_t>::max();
	d.firstEnterDate = DateTime{638'400'123'456'789'012};
	// The lists are used without a null check here, so Init must have created them.
	for (std::size_t i = 0; i < d.heroData->size(); ++i) {
		auto& h = (*d.heroData)[i];
		const auto n = static_cast<std::int32_t>(i);
		// Hero 1 gets level 8, 1000 pickups, 3 deaths and is closed; hero 2 gets level 15, 2000
		// pickups, 6 deaths and is open.
		h.currentLevel = 7 * n + 1;
		h.pickedUpCount = 1000 * n;
		h.diedCount = 3 * n;
		h.isOpened = i % 2 == 0;
	}
	for (std::size_t i = 0; i < d.zombieData->size(); ++i) {
		(*d.zombieData)[i].killedByCapsule = static_cast<std::int32_t>(i * 11);
		(*d.zombieData)[i].totalTimesKilled = static_cast<std::int32_t>(i * 100'000 + 1);
	}
	// At most three neighbours share i / 3 and their i % 5 differs, so no pair repeats; the last
	// one, i = 16, is {5, 1}.
	for (std::int32_t i = 0; i < 17; ++i) {
		d.achievementsCompleted->push_back({i / 3, i % 5});
	}
	(*d.boosters)[1].count = 0;
	(*d.boosters)[2].count = -2;
	// Replaces the whole list. The names cover one, two and three bytes per character, a long name
	// and an empty one.
	d.killedBosses = std::vector<KilledBosses>{
		{"Dead Beast", 4, true, 2},
		{"\xD0\x9C\xD0\xB5\xD1\x80\xD1\x82\xD0\xB2\xD1\x8B\xD0\xB9", 1, false, 0}, // Cyrillic
		{"\xE6\xAD\xBB\xE3\x82\x93\xE3\x81\xA0\xE7\x8D\xA3", 2, true, 1}, // Japanese
		{std::string(200, 'B'), 7, false, -1},
		{"", 0, false, 0},
	};
	for (std::size_t i = 0; i < d.passiveAbilities->size(); ++i) {
		(*d.passiveAbilities)[i].abilityLevel = static_cast<std::int32_t>(i * 5);
	}
	return d;
}

namespace {

// Keeps a missing list apart from an empty one: the first gives "name=null", the second "name=0"
// with no rows after it.
template <class T, class F>
void describeList(std::string& out, const char* name, const std::optional<std::vector<T>>& list, F row) {
	if (!list) {
		out += std::string(name) + "=null\n";
		return;
	}
	out += std::string(name) + "=" + std::to_string(list->size()) + "\n";
	for (std::size_t i = 0; i < list->size(); ++i) {
		out += std::string(name) + "." + std::to_string(i) + "=" + row((*list)[i]) + "\n";
	}
}

// Pads with zeros to `digits`, so 10 with 2 digits gives "0A". The buffer holds 16 digits and the
// terminator, the most a 64-bit value needs.
std::string hex(std::uint64_t bits, int digits) {
	char buffer[17];
	std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(bits));
	return buffer;
}

// Flags become 0 or 1 on the way to long long: a count of 4, true and stage 2 give "4 1 2".
std::string join(std::initializer_list<long long> values) {
	std::string out;
	for (const auto v : values) {
		out += (out.empty() ? "" : " ") + std::to_string(v);
	}
	return out;
}

} // namespace

std::string describeSaveRecord(const SaveData& d) {
	std::string out;
	out += "survivorMaxLevel=" + std::to_string(d.survivorMaxLevel) + "\n";
	// The bit pattern of a double 1.0 is 3FF0000000000000; the float below needs only 8 digits,
	// and 1.0 there would be 3F800000.
	out += "money=" + hex(std::bit_cast<std::uint64_t>(d.money), 16) + "\n";
	out += "experience=" + hex(std::bit_cast<std::uint64_t>(d.experience), 16) + "\n";
	out += "totalDamage=" + hex(std::bit_cast<std::uint32_t>(d.totalDamage), 8) + "\n";
	out += "totalDaysInRow=" + std::to_string(d.totalDaysInRow) + "\n";
	out += "moneyBoxPicked=" + std::to_string(d.moneyBoxPicked) + "\n";
	out += "bestScore=" + std::to_string(d.bestScore) + "\n";
	out += "arenaRating=" + std::to_string(d.arenaRating) + "\n";
	out += "gamesPlayed=" + std::to_string(d.gamesPlayed) + "\n";
	out += "gems=" + std::to_string(d.gems) + "\n";
	// The game writes set dates as local time (kind 2).
	out += "firstEnterDate=" + std::to_string(d.firstEnterDate.Ticks()) + (d.firstEnterDate.isUnset() ? ":0" : ":2") +
		   "\n";
	describeList(out, "heroData", d.heroData, [](const SaveData::HeroData& h) {
		return join({static_cast<long long>(h.heroType), h.currentLevel, h.pickedUpCount, h.diedCount, h.isOpened});
	});
	describeList(out, "zombieData", d.zombieData, [](const SaveData::ZombieData& z) {
		return join({static_cast<long long>(z.zombieType), z.killedByCapsule, z.totalTimesKilled});
	});
	describeList(out, "achievementsCompleted", d.achievementsCompleted, [](const SaveData::AchievementsCompleted& a) {
		return join({a.typeID, a.localID});
	});
	describeList(out, "boosters", d.boosters, [](const SaveData::BoostersData& b) {
		return join({static_cast<long long>(b.type), b.count});
	});
	describeList(out, "killedBosses", d.killedBosses, [](const KilledBosses& k) {
		std::string name;
		// The bytes are taken as unsigned because a signed char such as 0xD0 would be widened to
		// FFFFFFFFFFFFFFD0 instead of two digits.
		for (const unsigned char c : k.name) {
			name += hex(c, 2);
		}
		// The space is written even after an empty name, so the fifth boss of the full sample
		// reads "killedBosses.4= 0 0 0".
		return name + " " + join({k.count, k.rewarded, k.rewardedStage});
	});
	describeList(out, "passiveAbilities", d.passiveAbilities, [](const SaveData::PassiveAbilityData& p) {
		return join({static_cast<long long>(p.abilityType), p.abilityLevel});
	});
	return out;
}

} // namespace testing_support
