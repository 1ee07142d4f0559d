// The zombie templates the game ships and the zombie table's values written into them.
#include "battle/units/zombies/zombie_human.h"
#include "battle/units/zombies/zombie_template_data.h"
#include "core/data/data_loader.h"
#include "core/data/time_manager.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using ZombieType = SaveData::ZombieData::ZombieType;

class ZombieTemplates : public testing_support::HeadlessWorldTest {
protected:
	void SetUp() override {
		platform::setContentFolder(fs::path(ZG_SOURCE_DIR) / "content");
		DataLoader::playerData.reset();
		world().createObject("TimeManager").addComponent<TimeManager>();
		hub = &world().createObject("DataLoader").addComponent<DataLoader>();
		step();
		ASSERT_EQ(hub->zombieTemplateValues.size(), hub->zombiesTemplates.size());
	}
	void TearDown() override {
		HeadlessWorldTest::TearDown();
		DataLoader::playerData.reset();
		DataLoader::gui = nullptr;
		DataLoader::initialized = false;
	}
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
		EXPECT_FLOAT_EQ(zombie.power, row.countHealth / 53.0f);
		const char* sizes[] = {"Small", "Middle", "Big"};
		EXPECT_EQ(sizes[static_cast<int>(zombie.size)], entry.size);
		EXPECT_TRUE(zombie.gameObject().compareTag("Dazuzi"));
	}
}

TEST_F(ZombieTemplates, ATableThatDoesNotMatchTheListChangesNoTemplate) {
	ZombieHuman& first = *zombieTemplate(hub->zombiesTemplates.front().name);
	first.countHealth = 7.0f;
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
	record.zombieTemplates = {&a, &b};
	record.health = 106;
	record.damage = 9;
	hub->zombieTemplateData = {record};
	hub->SetZombieTemplateData();
	EXPECT_FLOAT_EQ(hub->zombieTemplateData.front().power, 2.0f);
	for (const platform::GameObject* object : {&a, &b}) {
		const ZombieHuman& zombie = *object->getComponent<ZombieHuman>();
		EXPECT_EQ(zombie.zombieType, ZombieType::COP);
		EXPECT_EQ(zombie.countHealth, 106.0f);
		EXPECT_EQ(zombie.damage, 9);
		EXPECT_FLOAT_EQ(zombie.power, 2.0f);
	}
}

TEST(GeneratedZombieTemplates, AreCurrent) {
	const std::string command =
		"python3 '" + (fs::path(ZG_SOURCE_DIR) / "tools" / "gen-zombies").string() + "' --check";
	EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/gen-zombies and commit its output";
}

} // namespace
