/*
 * Reads the hub's JSON content into hero definitions, achievement icons and zombie templates,
 * checking the entries on the way. loadHubContent fetches the text and readHubContent parses it,
 * walking the three lists in turn. The entry readers pull single values through field and then
 * turn kind names into enumeration values. The first problem ends the read, and a problem inside
 * an entry is located by its JSON path, such as survivors[2].icon.
 */
#include "core/data/hub_content.h"

#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace {

using nlohmann::json;

// Line and cell are 0 because the problem text itself says where in the JSON the error lies.
TableError contentError(std::string problem) {
	return TableError{std::string(kHubContentFile), 0, 0, std::move(problem)};
}

// Reads `object[key]` into `out` when it has the right type; a missing key keeps the default.
template <class T>
std::optional<TableError> field(const json& object, const std::string& where, const char* key, T& out) {
	const auto it = object.find(key);
	if (it == object.end()) {
		return std::nullopt;
	}
	if constexpr (std::is_same_v<T, std::string>) {
		if (!it->is_string()) {
			return contentError(where + "." + key + " must be a text");
		}
	} else {
		// A number written with a fraction is refused even when it is whole, so 3 passes and 3.0
		// does not.
		if (!it->is_number_integer()) {
			return contentError(where + "." + key + " must be a whole number");
		}
	}
	out = it->get<T>();
	return std::nullopt;
}

std::optional<TableError> readSurvivor(const json& entry, const std::string& where, Survivors& hero) {
	if (!entry.is_object()) {
		return contentError(where + " must be an object");
	}
	std::string kind;
	// This default makes heroOpenType optional: an entry without it opens by level. The two
	// enumerated values are read as text first and converted only after the loop.
	std::string openType = "Level";
	for (const auto& [key, target] : std::array<std::pair<const char*, std::string*>, 8>{{
			 {"name", &hero.name},
			 {"fullname", &hero.fullname},
			 {"heroType", &kind},
			 {"icon", &hero.icon},
			 {"heroOpenType", &openType},
			 {"heroStory", &hero.heroStory},
			 {"shortDescriptionKey", &hero.shortDescriptionKey},
			 {"survivorTemplate", &hero.survivorTemplate},
		 }}) {
		if (auto error = field(entry, where, key, *target)) {
			return error;
		}
	}
	if (auto error = field(entry, where, "requiredLevelToOpen", hero.requiredLevelToOpen)) {
		return error;
	}
	if (auto error = field(entry, where, "daysToOpen", hero.daysToOpen)) {
		return error;
	}
	const auto heroKind = heroKindFromName(kind);
	if (!heroKind) {
		return contentError(where + ".heroType is not a hero kind: \"" + kind + "\"");
	}
	hero.heroType = *heroKind;
	if (openType == "Level") {
		hero.heroOpenType = HeroOpenType::Level;
	} else if (openType == "Day") {
		hero.heroOpenType = HeroOpenType::Day;
	} else {
		return contentError(where + ".heroOpenType must be \"Level\" or \"Day\", not \"" + openType + "\"");
	}
	return std::nullopt;
}

std::optional<TableError> readZombieTemplate(const json& entry, const std::string& where, ZombieTemplateEntry& out) {
	if (!entry.is_object()) {
		return contentError(where + " must be an object");
	}
	std::string kind;
	for (const auto& [key, target] : std::array<std::pair<const char*, std::string*>, 3>{{
			 {"name", &out.name},
			 {"zombieType", &kind},
			 {"size", &out.size},
		 }}) {
		if (auto error = field(entry, where, key, *target)) {
			return error;
		}
	}
	const auto zombieKind = zombieKindFromName(kind);
	if (!zombieKind) {
		return contentError(where + ".zombieType is not a zombie kind: \"" + kind + "\"");
	}
	out.zombieType = *zombieKind;
	// The check runs on the stored value, so an entry without a size is judged by the default that
	// ZombieTemplateEntry gives it.
	if (out.size != "Small" && out.size != "Middle" && out.size != "Big") {
		return contentError(where + ".size must be \"Small\", \"Middle\" or \"Big\", not \"" + out.size + "\"");
	}
	return std::nullopt;
}

// Returns null both for a missing key and for a value that is not an array. The pointer refers
// into root, which has to outlive it.
const json* list(const json& root, const char* key) {
	const auto it = root.find(key);
	return it != root.end() && it->is_array() ? &*it : nullptr;
}

} // namespace

TableResult<HubContent> readHubContent(std::string_view jsonText) {
	// With exceptions turned off, malformed text gives a discarded value, which the next test
	// turns into an ordinary error.
	const json root = json::parse(jsonText, nullptr, false);
	if (root.is_discarded() || !root.is_object()) {
		return contentError("not a JSON object");
	}
	const json* survivors = list(root, "survivors");
	const json* achievements = list(root, "achievements");
	const json* zombies = list(root, "zombiesTemplates");
	if (survivors == nullptr || achievements == nullptr || zombies == nullptr) {
		return contentError("needs the lists \"survivors\", \"achievements\" and \"zombiesTemplates\"");
	}

	HubContent content;
	for (std::size_t i = 0; i < survivors->size(); ++i) {
		Survivors hero;
		if (auto error = readSurvivor((*survivors)[i], "survivors[" + std::to_string(i) + "]", hero)) {
			return *error;
		}
		content.survivors.push_back(std::move(hero));
	}
	// The lookups by kind and the level tables' column map both rely on one definition per kind,
	// at the position of its kind.
	if (content.survivors.size() != static_cast<std::size_t>(kHeroKindCount)) {
		return contentError("expected " + std::to_string(kHeroKindCount) + " hero definitions, found " +
							std::to_string(content.survivors.size()));
	}
	for (int i = 0; i < kHeroKindCount; ++i) {
		const HeroKind kind = content.survivors[static_cast<std::size_t>(i)].heroType;
		// Together with the count check above, which also keeps the index in range, this rules out
		// duplicate and missing kinds. Two entries of one kind cannot both sit at the position of
		// their value.
		if (static_cast<int>(kind) != i) {
			return contentError("survivors[" + std::to_string(i) + "] is " + std::string(heroKindName(kind)) +
								", expected " + std::string(kHeroKindNames[static_cast<std::size_t>(i)]));
		}
	}

	for (std::size_t i = 0; i < achievements->size(); ++i) {
		const json& entry = (*achievements)[i];
		std::string icon;
		const std::string where = "achievements[" + std::to_string(i) + "]";
		if (!entry.is_object()) {
			return contentError(where + " must be an object");
		}
		if (auto error = field(entry, where, "icon", icon)) {
			return *error;
		}
		// An entry without an icon still adds its empty text, so positions stay aligned with the
		// achievement list. loadGameTables takes the size of this list as the number of
		// achievement lines to read.
		content.achievementIcons.push_back(std::move(icon));
	}

	for (std::size_t i = 0; i < zombies->size(); ++i) {
		ZombieTemplateEntry entry;
		if (auto error = readZombieTemplate((*zombies)[i], "zombiesTemplates[" + std::to_string(i) + "]", entry)) {
			return *error;
		}
		// The order is kept because row i of the zombie table belongs to template i, and the two
		// counts are compared when that table is read.
		content.zombiesTemplates.push_back(std::move(entry));
	}
	return content;
}

TableResult<HubContent> loadHubContent() {
	const auto path = platform::contentPath(kHubContentFile);
	// Without a path no read is tried, and both failures end in the same error below.
	const auto text = path ? platform::readTextFile(*path) : std::nullopt;
	if (!text) {
		return contentError("missing or unreadable");
	}
	return readHubContent(*text);
}
