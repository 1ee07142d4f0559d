#include "app/save_command.h"

#include "core/save/save_data.h"
#include "core/save/save_data_codec.h"
#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "usage: save show FILE | save make JSON FILE\n";

struct InputError : std::runtime_error {
	using std::runtime_error::runtime_error;
};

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

Json toJson(const SaveData& d) {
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

	std::int64_t integer(const std::string& name, std::int64_t low, std::int64_t high, const char* what) const {
		const auto& v = at(name);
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

	double real(const std::string& name) const {
		const auto& v = at(name);
		if (!v.is_number()) {
			fail(pathOf(name), "must be a number");
		}
		return v.get<double>();
	}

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

	[[noreturn]] static void fail(const std::string& path, const std::string& what) {
		throw InputError("JSON member \"" + path + "\" " + what);
	}

private:
	const Json& m_object;
	std::string m_path;
};

SaveData fromJson(const Json& j) {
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
	d.firstEnterDate = DateTime{f.integer("firstEnterDate", DateTime::MinTicks, DateTime::MaxTicks, "a tick count")};
	d.heroData = f.list<SaveData::HeroData>("heroData", [](const Json& v, const std::string& path) {
		const Fields r(v, path, {"heroType", "currentLevel", "pickedUpCount", "diedCount", "isOpened"});
		SaveData::HeroData h;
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

int error(const std::string& message) {
	std::fprintf(stderr, "save: %s\n", message.c_str());
	return 1;
}

int show(const std::string& file) {
	const auto bytes = platform::readBinaryFile(file);
	if (!bytes) {
		return error("cannot read " + file);
	}
	const auto decoded = SaveDataCodec::decode(*bytes);
	if (!decoded.data) {
		return error(file + " is not a readable save file: " + decoded.error);
	}
	// Boss names come from the file; bytes that are not UTF-8 are shown replaced rather than refused.
	const auto text = toJson(*decoded.data).dump(2, ' ', false, Json::error_handler_t::replace);
	std::fprintf(stdout, "%s\n", text.c_str());
	return 0;
}

int make(const std::string& jsonFile, const std::string& file) {
	const auto text = platform::readTextFile(jsonFile);
	if (!text) {
		return error("cannot read " + jsonFile);
	}
	SaveData data;
	try {
		data = fromJson(Json::parse(*text));
	} catch (const Json::parse_error& e) {
		return error(jsonFile + " is not valid JSON: " + e.what());
	} catch (const InputError& e) {
		return error(jsonFile + ": " + e.what());
	}
	// The atomic write leaves either the complete new file or the old one.
	if (!platform::writeFileAtomic(file, SaveDataCodec::encode(data))) {
		return error("cannot write " + file);
	}
	return 0;
}

} // namespace

int runSaveCommand(int argc, char** argv) {
	if (argc == 3 && std::string(argv[1]) == "show") {
		return show(argv[2]);
	}
	if (argc == 4 && std::string(argv[1]) == "make") {
		return make(argv[2], argv[3]);
	}
	std::fputs(kUsage, stderr);
	return 1;
}
