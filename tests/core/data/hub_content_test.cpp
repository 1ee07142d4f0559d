/*
 * Builds a small hub document in memory, dumps it to text and hands it to readHubContent, so no
 * content file is read. One test accepts the document and checks the values that came out of it.
 * The other damages a fresh copy for each case, then expects an error that names the hub file and
 * contains a given fragment of the problem text.
 */
#include "core/data/hub_content.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

// A valid hub file: nine heroes in kind order, one achievement, one zombie template.
nlohmann::json validHub() {
	nlohmann::json hub;
	for (const auto kind : kHeroKindNames) {
		// The first push_back turns the still null "survivors" value into an array; the list of
		// key and value pairs becomes one object in it.
		hub["survivors"].push_back({{"name", "N"}, {"fullname", "F"}, {"heroType", kind}, {"heroOpenType", "Level"}});
	}
	hub["survivors"][8]["heroOpenType"] = "Day";
	hub["survivors"][8]["daysToOpen"] = 5;
	hub["achievements"] = {{{"icon", "a"}}};
	hub["zombiesTemplates"] = {{{"name", "Z"}, {"zombieType", "COP"}, {"size", "Big"}}};
	return hub;
}

TEST(HubContent, ReadsHeroDefinitionsAchievementsAndZombieTemplates) {
	const auto content = readHubContent(validHub().dump());
	ASSERT_TRUE(content.ok()) << content.error().text();
	ASSERT_EQ(content.value().survivors.size(), 9u);
	EXPECT_EQ(content.value().survivors[8].heroType, HeroKind::PISTOL);
	EXPECT_EQ(content.value().survivors[8].heroOpenType, HeroOpenType::Day);
	EXPECT_EQ(content.value().survivors[8].daysToOpen, 5);
	// The document gives no required level for this hero, so the 1 is the reader's default.
	EXPECT_EQ(content.value().survivors[0].requiredLevelToOpen, 1);
	EXPECT_EQ(content.value().zombiesTemplates[0].zombieType, ZombieKind::COP);
	EXPECT_EQ(content.value().achievementIcons.size(), 1u);
}

TEST(HubContent, RefusesContentThatTheKindLookupsCouldNotUse) {
	// The fragments also fix which problem is reported: after entry 3 is erased the later heroes
	// are out of order too, yet the count of 8 must be named.
	const struct {
		const char* name;
		std::function<void(nlohmann::json&)> breakIt;
		const char* problem;
	} cases[] = {
		{"heroes out of kind order", [](auto& hub) { std::swap(hub["survivors"][5], hub["survivors"][6]); },
		 "survivors[5] is RPG, expected MINER"},
		{"a hero missing", [](auto& hub) { hub["survivors"].erase(3); }, "expected 9 hero definitions, found 8"},
		{"unknown open rule", [](auto& hub) { hub["survivors"][2]["heroOpenType"] = "Week"; }, "heroOpenType"},
		{"unknown hero kind", [](auto& hub) { hub["survivors"][0]["heroType"] = "BAZOOKA"; }, "BAZOOKA"},
		{"days as text", [](auto& hub) { hub["survivors"][8]["daysToOpen"] = "5"; }, "daysToOpen must be a whole"},
		{"unknown zombie kind", [](auto& hub) { hub["zombiesTemplates"][0]["zombieType"] = "GHOST"; }, "GHOST"},
		{"unknown size", [](auto& hub) { hub["zombiesTemplates"][0]["size"] = "Huge"; }, "size"},
		{"no achievement list", [](auto& hub) { hub.erase("achievements"); }, "needs the lists"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// A new document per case, so that one case's damage cannot cause the next one's error.
		auto hub = validHub();
		c.breakIt(hub);
		const auto content = readHubContent(hub.dump());
		ASSERT_FALSE(content.ok());
		EXPECT_EQ(content.error().table, "data/data_hub.json");
		EXPECT_NE(content.error().problem.find(c.problem), std::string::npos) << content.error().text();
	}
	// Text that is not JSON at all must come back as an error result, not as an exception that
	// leaves the reader.
	EXPECT_FALSE(readHubContent("{ not json").ok());
}

} // namespace
