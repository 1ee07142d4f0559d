// The zombie templates the game ships and the zombie table's values written into them.
#include "battle/units/zombies/boss_zombie.h"
#include "battle/units/zombies/clown_zombie.h"
#include "battle/units/zombies/jumping_zombie.h"
#include "battle/units/zombies/protesting_zombie.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle/units/zombies/zombie_template_data.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"
#include "zombies_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <typeinfo>

namespace {

namespace fs = std::filesystem;
using ZombieType = SaveData::ZombieData::ZombieType;

// Runs on the shipped content with a started hub. The tests write into the loaded templates and
// read the values back by loading the same name again, so they depend on the library handing out
// one object per name.
class ZombieTemplates : public testing_support::HeadlessWorldTest {
protected:
	void SetUp() override {
		hub = &zombies_test::startShippedHub(world());
		step();
		// Table row i belongs to template i, so with unequal lengths the tests below would pair
		// the wrong lines or run past the end.
		ASSERT_EQ(hub->zombieTemplateValues.size(), hub->zombiesTemplates.size());
	}
	void TearDown() override {
		// The world is taken down before the shared player data, so components still being
		// destroyed do not find it gone.
		HeadlessWorldTest::TearDown();
		zombies_test::clearSharedHub();
	}
	// Returns the template's own component, not a copy, so a change through the pointer stays in
	// the template. The result is null when the template does not load or has no ZombieHuman;
	// derived kinds are found as well.
	ZombieHuman* zombieTemplate(const std::string& name) {
		platform::GameObject* object = platform::loadTemplate(std::string(kZombieTemplateFolder) + name);
		return object != nullptr ? object->getComponent<ZombieHuman>() : nullptr;
	}

	DataLoader* hub = nullptr;
};

TEST_F(ZombieTemplates, EveryListedTemplateIsAZombieOfItsKindAndSizeAndTakesItsTableLine) {
	for (const ZombieTemplateEntry& entry : hub->zombiesTemplates) {
		ZombieHuman* zombie = zombieTemplate(entry.name);
		ASSERT_NE(zombie, nullptr) << entry.name;
		// A marker no table line should hold: a template the fill misses keeps -1 and fails the
		// comparison below.
		zombie->countHealth = -1.0f;
	}
	EXPECT_EQ(FillZombiesTemplates(*hub), hub->zombiesTemplates.size());
	for (std::size_t i = 0; i < hub->zombiesTemplates.size(); ++i) {
		const ZombieTemplateEntry& entry = hub->zombiesTemplates[i];
		SCOPED_TRACE(entry.name);
		const ZombieInfoRow& row = hub->zombieTemplateValues[i];
		const ZombieHuman& zombie = *zombieTemplate(entry.name);
		EXPECT_EQ(zombie.zombieType, entry.zombieType);
		EXPECT_EQ(zombie.zombieType, row.zombieType);
		EXPECT_EQ(zombie.countHealth, row.countHealth);
		EXPECT_EQ(zombie.damage, row.damage);
		// Power is health divided by 53, so a zombie with 106 health has power 2.
		EXPECT_FLOAT_EQ(zombie.power, row.countHealth / 53.0f);
		// Indexed by the enum's value, so the order must stay that of ZombieSize.
		const char* sizes[] = {"Small", "Middle", "Big"};
		EXPECT_EQ(sizes[static_cast<int>(zombie.size)], entry.size);
		EXPECT_TRUE(zombie.gameObject().compareTag("Dazuzi"));
	}
}

TEST_F(ZombieTemplates, ATableThatDoesNotMatchTheListChangesNoTemplate) {
	ZombieHuman& first = *zombieTemplate(hub->zombiesTemplates.front().name);
	// 7 is a marker that shows whether the template was written to.
	first.countHealth = 7.0f;
	// Only the last row is missing and the first template still has its own, yet it must stay as
	// it is: a mismatch refuses the whole table, not just the unmatched end.
	hub->zombieTemplateValues.pop_back();
	EXPECT_EQ(FillZombiesTemplates(*hub), 0u);
	EXPECT_EQ(first.countHealth, 7.0f);
}

TEST_F(ZombieTemplates, TheHubsKindRecordsWriteHealthDamageAndPowerIntoTheirTemplates) {
	platform::GameObject& a = world().createTemplate("A");
	a.addComponent<ZombieHuman>();
	platform::GameObject& b = world().createTemplate("B");
	b.addComponent<ZombieHuman>();
	ZombieTemplateData record;
	record.type = ZombieType::COP;
	// One record serves several templates, and both must receive the same values.
	record.zombieTemplates = {&a, &b};
	record.health = 106;
	record.damage = 9;
	hub->zombieTemplateData = {record};
	hub->SetZombieTemplateData();
	// 106 / 53 = 2. The power is worked out in the record itself and also lands in the templates.
	EXPECT_FLOAT_EQ(hub->zombieTemplateData.front().power, 2.0f);
	for (const platform::GameObject* object : {&a, &b}) {
		const ZombieHuman& zombie = *object->getComponent<ZombieHuman>();
		EXPECT_EQ(zombie.zombieType, ZombieType::COP);
		EXPECT_EQ(zombie.countHealth, 106.0f);
		EXPECT_EQ(zombie.damage, 9);
		EXPECT_FLOAT_EQ(zombie.power, 2.0f);
	}
}

TEST_F(ZombieTemplates, EachKindHasItsOwnClassAndLook) {
	for (const ZombieTemplateEntry& entry : hub->zombiesTemplates) {
		SCOPED_TRACE(entry.name);
		const ZombieHuman* zombie = zombieTemplate(entry.name);
		ASSERT_NE(zombie, nullptr);
		switch (entry.zombieType) {
			case ZombieType::FLAG:
				EXPECT_NE(dynamic_cast<const ProtestingZombie*>(zombie), nullptr);
				break;
			case ZombieType::BARBELL:
				EXPECT_NE(dynamic_cast<const JumpingZombie*>(zombie), nullptr);
				break;
			case ZombieType::CLOWN:
				EXPECT_NE(dynamic_cast<const ClownZombie*>(zombie), nullptr);
				// One collider is the body and the other the reach.
				EXPECT_EQ(zombie->gameObject().getComponents<platform::Collider>().size(), 2u) << "its reach volume";
				break;
			default:
				// typeid compares the exact class. A dynamic_cast to ZombieHuman would also accept
				// a jumper or a clown and prove nothing.
				EXPECT_EQ(typeid(*zombie), typeid(ZombieHuman));
		}
	}
}

TEST_F(ZombieTemplates, EveryBossNameOfTheLanguageTablesHasOneBossAndEveryWorldADailyBoss1) {
	std::set<std::string> names;
	for (int world = 1; world <= 4; ++world) {
		SCOPED_TRACE(world);
		// Bosses are numbered from 1 without gaps: the loop ends at the first missing file, so a
		// boss after a gap would not be seen. If Boss1 itself is missing, k is still 1 and the
		// check before the break fails.
		for (int k = 1;; ++k) {
			const std::string path = "zombies/bosses/World" + std::to_string(world) + "/Boss" + std::to_string(k);
			if (!fs::exists(fs::path(ZG_SOURCE_DIR) / "content" / "templates" / (path + ".json"))) {
				EXPECT_GT(k, 1) << "each world has its daily Boss1";
				break;
			}
			const platform::GameObject* object = platform::loadTemplate(path);
			ASSERT_NE(object, nullptr) << path;
			const BossZombie* boss = object->getComponent<BossZombie>();
			ASSERT_NE(boss, nullptr) << path;
			EXPECT_EQ(object->name(), "Boss" + std::to_string(k));
			EXPECT_TRUE(object->compareTag("ZombieBoss"));
			EXPECT_EQ(boss->zombieType, ZombieType::BOSS);
			// The power is stored in the template rather than computed here, so a small rounding
			// difference is allowed.
			EXPECT_NEAR(boss->power, boss->countHealth / 53.0f, 1e-3f);
			names.insert(boss->myNameIs);
		}
	}
	// The wanted list shows each name localised by its English line.
	const std::set<std::string> expected = {"Angry Phil",	"Master Antonio", "Sir Thomas",		   "Mad Customer",
											"Carl",			"Gunter Schulz",  "Anime Grumbler",	   "Little Tony",
											"Ben Hills",	"San Dimas",	  "Charles the Great", "Ray",
											"Miss Freeman", "Bloody Mary",	  "School Grumbler",   "Happy Butcher",
											"Neighbour",	"Sister Scarrie"};
	// Comparing whole sets catches a missing name as well as an unexpected one.
	EXPECT_EQ(names, expected);
}

TEST(GeneratedZombieTemplates, AreCurrent) {
	const std::string command =
		"python3 '" + (fs::path(ZG_SOURCE_DIR) / "tools" / "gen-zombies").string() + "' --check";
	// An exit code other than 0 fails the test, which also happens when python3 cannot be run. The
	// quotes keep a source path with spaces in one piece.
	EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/gen-zombies and commit its output";
}

} // namespace
