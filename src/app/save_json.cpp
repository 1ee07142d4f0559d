/*
 * Converts a save record to JSON and back, strictly enough that a typing mistake is reported
 * instead of being filled with a default. Writing goes through recordToJson; reading checks the
 * text's limits, parses it, then lets recordFromJson pull each member through a Fields object that
 * checks presence, type and range. The first problem is thrown as an InputError and becomes the
 * error text in saveFromJson, so no partly read record gets out. Both directions spell the member
 * names out separately, and they must stay in step.
 */
#include "app/save_json.h"

#include "platform/storage/json_text.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// The record nests an object in a list in the top object; anything much deeper is not a record.
constexpr int kMaxRecordDepth = 8;

// A type of its own, so that saveFromJson can tell a wrong member from a JSON library error.
struct InputError : std::runtime_error {
	using std::runtime_error::runtime_error;
};

// A list the record does not have becomes null, while an empty one becomes []. Fields::list keeps
// the same distinction when reading.
template <class T, class F> Json listJson(const std::optional<std::vector<T>>& list, F row) {
	if (!list) {
		return nullptr;
	}
	Json rows = Json::array();
	for (const auto& record : *list) {
		rows.push_back(row(record));
	}
	return rows;
}

Json recordToJson(const SaveData& d) {
	// Enumerations go out as plain numbers, which recordFromJson reads with int32 and casts back.
	auto number = [](auto e) { return static_cast<std::int32_t>(e); };
	Json j;
	j["survivorMaxLevel"] = d.survivorMaxLevel;
	j["money"] = d.money;
	j["experience"] = d.experience;
	j["totalDamage"] = d.totalDamage;
	j["totalDaysInRow"] = d.totalDaysInRow;
	j["moneyBoxPicked"] = d.moneyBoxPicked;
	j["bestScore"] = d.bestScore;
	j["arenaRating"] = d.arenaRating;
	j["gamesPlayed"] = d.gamesPlayed;
	j["gems"] = d.gems;
	j["firstEnterDate"] = d.firstEnterDate.Ticks();
	j["heroData"] = listJson(d.heroData, [&](const SaveData::HeroData& h) {
		// A braced list made up only of pairs that start with a string becomes a JSON object, not
		// an array. The ordered type keeps the members in the order written here.
		return Json{{"heroType", number(h.heroType)},
					{"currentLevel", h.currentLevel},
					{"pickedUpCount", h.pickedUpCount},
					{"diedCount", h.diedCount},
					{"isOpened", h.isOpened}};
	});
	j["zombieData"] = listJson(d.zombieData, [&](const SaveData::ZombieData& z) {
		return Json{{"zombieType", number(z.zombieType)},
					{"killedByCapsule", z.killedByCapsule},
					{"totalTimesKilled", z.totalTimesKilled}};
	});
	j["achievementsCompleted"] = listJson(d.achievementsCompleted, [](const SaveData::AchievementsCompleted& a) {
		return Json{{"typeID", a.typeID}, {"localID", a.localID}};
	});
	j["boosters"] = listJson(d.boosters, [&](const SaveData::BoostersData& b) {
		return Json{{"type", number(b.type)}, {"count", b.count}};
	});
	j["killedBosses"] = listJson(d.killedBosses, [](const KilledBosses& k) {
		return Json{{"name", k.name}, {"count", k.count}, {"rewarded", k.rewarded}, {"rewardedStage", k.rewardedStage}};
	});
	j["passiveAbilities"] = listJson(d.passiveAbilities, [&](const SaveData::PassiveAbilityData& p) {
		return Json{{"abilityType", number(p.abilityType)}, {"abilityLevel", p.abilityLevel}};
	});
	return j;
}

// Reads one JSON object with exactly the given members; every error names the member's path.
class Fields {
public:
	// Unknown members are looked for before missing ones, so "mony" in place of "money" is
	// reported as not belonging to the record. Once this returns, each listed name can be read
	// without a presence check.
	Fields(const Json& object, std::string path, std::set<std::string> names)
		: m_object(object), m_path(std::move(path)) {
		if (!object.is_object()) {
			fail(m_path.empty() ? "the top level" : m_path, "must be an object");
		}
		for (const auto& [key, value] : object.items()) {
			if (!names.contains(key)) {
				fail(pathOf(key), "is not a member of the record");
			}
		}
		for (const auto& name : names) {
			if (!object.contains(name)) {
				fail(pathOf(name), "is missing");
			}
		}
	}

	std::string pathOf(const std::string& name) const { return m_path.empty() ? name : m_path + "." + name; }
	const Json& at(const std::string& name) const { return m_object.at(name); }

	// The limits are inclusive, and high must not be negative because it is cast to unsigned
	// below. A number written with a fraction, such as 1.0, is refused.
	std::int64_t integer(const std::string& name, std::int64_t low, std::int64_t high, const char* what) const {
		const auto& v = at(name);
		// Values above the signed range must be caught before the signed read: 9223372036854775808
		// would turn into the lowest 64-bit integer there and pass the range check of int64.
		if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
			fail(pathOf(name), std::string("must be ") + what);
		}
		if (!v.is_number_integer() || v.get<std::int64_t>() < low || v.get<std::int64_t>() > high) {
			fail(pathOf(name), std::string("must be ") + what);
		}
		return v.get<std::int64_t>();
	}

	std::int32_t int32(const std::string& name) const {
		return static_cast<std::int32_t>(integer(name, std::numeric_limits<std::int32_t>::min(),
												 std::numeric_limits<std::int32_t>::max(), "a 32-bit integer"));
	}

	std::int64_t int64(const std::string& name) const {
		return integer(name, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
					   "a 64-bit integer");
	}

	// Whole numbers are accepted too, so 5 and 5.0 read the same.
	double real(const std::string& name) const {
		const auto& v = at(name);
		if (!v.is_number()) {
			fail(pathOf(name), "must be a number");
		}
		return v.get<double>();
	}

	// Refuses what a float cannot hold before narrowing: 1e39 fails, as the largest float is about
	// 3.4e38. Smaller values may still lose digits in the cast.
	float single(const std::string& name) const {
		const auto value = real(name);
		if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
			fail(pathOf(name), "is too large for a 32-bit number");
		}
		return static_cast<float>(value);
	}

	bool boolean(const std::string& name) const {
		const auto& v = at(name);
		if (!v.is_boolean()) {
			fail(pathOf(name), "must be true or false");
		}
		return v.get<bool>();
	}

	// Null reads as an empty string, not as an error.
	std::string text(const std::string& name) const {
		const auto& v = at(name);
		if (v.is_null()) {
			return {};
		}
		if (!v.is_string()) {
			fail(pathOf(name), "must be a string");
		}
		return v.get<std::string>();
	}

	// Builds the records by calling row with each element and its path, so an error inside the
	// third hero names heroData[2].currentLevel. An error in one element abandons the whole list.
	template <class T, class F> std::optional<std::vector<T>> list(const std::string& name, F row) const {
		const auto& v = at(name);
		if (v.is_null()) {
			return std::nullopt;
		}
		if (!v.is_array()) {
			fail(pathOf(name), "must be a list or null");
		}
		std::vector<T> records;
		for (std::size_t i = 0; i < v.size(); ++i) {
			records.push_back(row(v[i], pathOf(name) + "[" + std::to_string(i) + "]"));
		}
		return records;
	}

	// Never returns, and the readers above depend on that: they go straight on to use the value
	// after their checks.
	[[noreturn]] static void fail(const std::string& path, const std::string& what) {
		throw InputError("JSON member \"" + path + "\" " + what);
	}

private:
	// Held by reference, so the parsed JSON must outlive this object. The tree passed to
	// recordFromJson lives until that call ends.
	const Json& m_object;
	std::string m_path;
};

SaveData recordFromJson(const Json& j) {
	// The path is empty at the top, so errors name plain "money" with no leading dot. A member
	// added to the record has to be listed here, read below and written in recordToJson; otherwise
	// the written JSON is refused on reading.
	const Fields f(j, "",
				   {"survivorMaxLevel", "money", "experience", "totalDamage", "totalDaysInRow", "moneyBoxPicked",
					"bestScore", "arenaRating", "gamesPlayed", "gems", "firstEnterDate", "heroData", "zombieData",
					"achievementsCompleted", "boosters", "killedBosses", "passiveAbilities"});
	SaveData d;
	d.survivorMaxLevel = f.int32("survivorMaxLevel");
	d.money = f.real("money");
	d.experience = f.real("experience");
	d.totalDamage = f.single("totalDamage");
	d.totalDaysInRow = f.int32("totalDaysInRow");
	d.moneyBoxPicked = f.int32("moneyBoxPicked");
	d.bestScore = f.int64("bestScore");
	d.arenaRating = f.int32("arenaRating");
	d.gamesPlayed = f.int32("gamesPlayed");
	d.gems = f.int32("gems");
	// The range is checked before a DateTime is made from the number.
	d.firstEnterDate = DateTime{f.integer("firstEnterDate", DateTime::MinTicks, DateTime::MaxTicks, "a tick count")};
	d.heroData = f.list<SaveData::HeroData>("heroData", [](const Json& v, const std::string& path) {
		const Fields r(v, path, {"heroType", "currentLevel", "pickedUpCount", "diedCount", "isOpened"});
		SaveData::HeroData h;
		// Any 32-bit number passes here; it is not compared with the defined kinds.
		h.heroType = static_cast<SaveData::HeroData::HeroType>(r.int32("heroType"));
		h.currentLevel = r.int32("currentLevel");
		h.pickedUpCount = r.int32("pickedUpCount");
		h.diedCount = r.int32("diedCount");
		h.isOpened = r.boolean("isOpened");
		return h;
	});
	d.zombieData = f.list<SaveData::ZombieData>("zombieData", [](const Json& v, const std::string& path) {
		const Fields r(v, path, {"zombieType", "killedByCapsule", "totalTimesKilled"});
		SaveData::ZombieData z;
		z.zombieType = static_cast<SaveData::ZombieData::ZombieType>(r.int32("zombieType"));
		z.killedByCapsule = r.int32("killedByCapsule");
		z.totalTimesKilled = r.int32("totalTimesKilled");
		return z;
	});
	d.achievementsCompleted =
		f.list<SaveData::AchievementsCompleted>("achievementsCompleted", [](const Json& v, const std::string& path) {
			const Fields r(v, path, {"typeID", "localID"});
			return SaveData::AchievementsCompleted{r.int32("typeID"), r.int32("localID")};
		});
	d.boosters = f.list<SaveData::BoostersData>("boosters", [](const Json& v, const std::string& path) {
		const Fields r(v, path, {"type", "count"});
		SaveData::BoostersData b;
		b.type = static_cast<SaveData::BoostersData::BoosterType>(r.int32("type"));
		b.count = r.int32("count");
		return b;
	});
	d.killedBosses = f.list<KilledBosses>("killedBosses", [](const Json& v, const std::string& path) {
		const Fields r(v, path, {"name", "count", "rewarded", "rewardedStage"});
		// Filled by position, so these values must follow the order of the members in
		// KilledBosses.
		return KilledBosses{r.text("name"), r.int32("count"), r.boolean("rewarded"), r.int32("rewardedStage")};
	});
	d.passiveAbilities =
		f.list<SaveData::PassiveAbilityData>("passiveAbilities", [](const Json& v, const std::string& path) {
			const Fields r(v, path, {"abilityType", "abilityLevel"});
			SaveData::PassiveAbilityData p;
			p.abilityType = static_cast<PassiveAbilityTypes>(r.int32("abilityType"));
			p.abilityLevel = r.int32("abilityLevel");
			return p;
		});
	return d;
}

} // namespace

nlohmann::ordered_json saveToJson(const SaveData& data) {
	return recordToJson(data);
}

SaveFromJson saveFromJson(std::string_view text) {
	SaveFromJson result;
	// Runs before the parser, so text over the limits is refused without building a tree from it.
	if (auto refused = platform::checkJsonLimits(text, kMaxRecordDepth)) {
		result.error = std::move(*refused);
		return result;
	}
	try {
		// The record is assigned only after every member has been read; on an exception data stays
		// empty.
		result.data = recordFromJson(Json::parse(text));
	} catch (const Json::parse_error& e) {
		result.error = e.what();
		// Tells the caller that the text itself is not JSON, as opposed to JSON that does not fit
		// the record.
		result.syntax = true;
	} catch (const InputError& e) {
		result.error = e.what();
	} catch (const nlohmann::json::exception& e) {
		// Takes the library's remaining errors, such as a number out of range. Its parse error
		// derives from this type, so that handler has to come first.
		result.error = e.what();
	}
	return result;
}
