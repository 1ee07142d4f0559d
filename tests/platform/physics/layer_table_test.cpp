/*
 * Pins the layer data shipped with the game and the loader's treatment of bad input. The
 * ShippedLayers fixture loads the real content for each test, so an edit that renumbers a fixed
 * layer or flips a listed pair fails here. The plain LayerTable tests use inline JSON or a default
 * table and read the log to see what was reported.
 */
#include "platform/physics/layer_table.h"

#include "platform/storage/files.h"
#include "support/log_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using platform::LayerTable;

class ShippedLayers : public ::testing::Test {
protected:
	void SetUp() override {
		platform::setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		loaded = LayerTable::loadContent();
		// A fatal failure in SetUp keeps the test body from running, so the tests may dereference
		// the table without checking it.
		ASSERT_TRUE(loaded);
	}
	std::optional<LayerTable> loaded;
};

// The boss search builds its masks from these numbers (ground 0x10000, obstacles 0x1010).
TEST_F(ShippedLayers, KeepTheNumberedLayersTheGameCountsOn) {
	EXPECT_EQ(loaded->find("Water"), 4);
	EXPECT_EQ(loaded->find("Obstacle"), 12);
	EXPECT_EQ(loaded->find("Ground"), 16);
	EXPECT_EQ(loaded->find("Default"), 0);
	// Layer 12 gives 0x1000 and layer 4 gives 0x10, together 0x1010.
	EXPECT_EQ(loaded->mask({"Obstacle", "Water"}), 0x1010u);
	EXPECT_EQ(loaded->mask({"Ground"}), 0x10000u);
	for (const char* name : {"Dazuzi", "Survivor", "Car", "LootBox", "LootDrop", "DropPlace", "Bullet", "PvPBullet"}) {
		EXPECT_TRUE(loaded->find(name)) << name;
	}
}

TEST_F(ShippedLayers, MatrixKeepsShotsOffTheSquadAndUnitsOutOfWalls) {
	struct Pair {
		const char* a;
		const char* b;
		bool collide;
	};
	const Pair pairs[] = {
		{"Bullet", "Survivor", false},	  {"Bullet", "Dazuzi", true},	  {"Bullet", "Obstacle", true},
		{"PvPBullet", "LootDrop", false}, {"Survivor", "Obstacle", true}, {"Dazuzi", "Survivor", true},
		{"Dazuzi", "Water", true},		  {"Ground", "Survivor", false},  {"LootDrop", "Survivor", true},
	};
	for (const Pair& p : pairs) {
		const int a = *loaded->find(p.a);
		const int b = *loaded->find(p.b);
		EXPECT_EQ(loaded->collides(a, b), p.collide) << p.a << " vs " << p.b;
		EXPECT_EQ(loaded->collides(b, a), p.collide) << "the matrix must be symmetric";
	}
}

TEST(LayerTable, RefusesBrokenFilesNamingTheKey) {
	struct Case {
		const char* text;
		const char* expectedKey;
	};
	// The key "(file)" stands for the document as a whole. A name used twice is reported at the
	// second number, and an unknown name inside a row at the row's own key.
	const Case cases[] = {
		{"not json", "(file)"},
		{R"({"layers": {}})", "(file)"},
		{R"({"layers": {"32": "Far"}, "collisions": {}})", "layers.32"},
		{R"({"layers": {"x": "Odd"}, "collisions": {}})", "layers.x"},
		{R"({"layers": {"1": "A", "2": "A"}, "collisions": {}})", "layers.2"},
		{R"({"layers": {"1": "A"}, "collisions": {"A": ["B"]}})", "collisions.A"},
		{R"({"layers": {"1": "A"}, "collisions": {"B": []}})", "collisions.B"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		// Made anew for each case: two cases expect the same key, and a line left by the first
		// would satisfy the second.
		testing_support::LogRecorder log;
		EXPECT_FALSE(LayerTable::fromJson(c.text, "layers.json"));
		EXPECT_TRUE(log.contains(std::string("layers.json: ") + c.expectedKey));
	}
}

TEST(LayerTable, UnknownNamesAreLeftOutOfMasksWithAWarning) {
	testing_support::LogRecorder log;
	const LayerTable table;
	// Default is layer 0 even in a table that loaded nothing, so the mask is 1 << 0; the unknown
	// name adds no bit.
	EXPECT_EQ(table.mask({"Default", "Nowhere"}), 1u);
	EXPECT_TRUE(log.contains("Nowhere"));
	EXPECT_FALSE(table.collides(0, 32));
}

} // namespace
