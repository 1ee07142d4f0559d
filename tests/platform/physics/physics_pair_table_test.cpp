#include "platform/physics/physics_pair_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using namespace platform;

/// The table against an ordered map doing the same: every pair found or not found alike, and the walk meeting
/// exactly the map's watched pairs in the map's order.
class PairTableTest : public ::testing::Test {
protected:
	void insert(const PairKey& key, bool trigger) {
		PairState state;
		state.colliderA = static_cast<std::uint32_t>(key.first);
		state.colliderB = static_cast<std::uint32_t>(key.second);
		state.trigger = trigger;
		table.insert(key, state);
		model[key] = state;
	}
	void erase(const PairKey& key) {
		table.erase(key);
		model.erase(key);
	}
	void carry(const PairKey& key) {
		table.find(key)->carried = true;
		table.watch(key);
		model[key].carried = true;
	}
	void expectSame() {
		ASSERT_EQ(table.size(), model.size());
		for (const auto& [key, state] : model) {
			const PairState* found = table.find(key);
			ASSERT_NE(found, nullptr) << key.first << "," << key.second;
			EXPECT_EQ(found->colliderA, state.colliderA);
			EXPECT_EQ(found->carried, state.carried);
		}
	}
	/// Walks the table; carried pairs go (as a step's end drops them).
	std::vector<PairKey> walk() {
		std::vector<PairKey> met;
		table.walk([&](const PairKey& key, const PairState& state) {
			met.push_back(key);
			if (state.carried) {
				table.erase(key);
				model.erase(key);
				return false;
			}
			return state.trigger;
		});
		return met;
	}
	std::vector<PairKey> watchedInModel() const {
		std::vector<PairKey> keys;
		for (const auto& [key, state] : model) {
			if (state.trigger || state.carried) {
				keys.push_back(key);
			}
		}
		return keys;
	}

	PairTable table;
	std::map<PairKey, PairState> model;
};

TEST_F(PairTableTest, MixedChangesKeepTheTableAndItsWalkInStepWithAnOrderedMap) {
	std::mt19937 random(7);
	// Few serials, so that keys collide in the table, come back after they went and runs are long.
	std::uniform_int_distribution<std::uint64_t> serial(1, 60);
	for (int step = 0; step < 200; ++step) {
		for (int change = 0; change < 40; ++change) {
			std::uint64_t a = serial(random);
			std::uint64_t b = serial(random);
			if (a == b) {
				continue;
			}
			const PairKey key = a < b ? PairKey{a, b} : PairKey{b, a};
			const bool known = model.count(key) != 0;
			switch (random() % 4) {
				case 0:
				case 1:
					if (!known) {
						insert(key, random() % 3 == 0);
					}
					break;
				case 2:
					erase(key);
					break;
				default:
					if (known) {
						carry(key);
					}
					break;
			}
			if (random() % 10 == 0) {
				// A key that went and came back within one step is walked once.
				if (const auto it = model.find(key); it != model.end()) {
					const bool trigger = it->second.trigger;
					erase(key);
					insert(key, trigger);
				}
			}
		}
		ASSERT_NO_FATAL_FAILURE(expectSame());
		const std::vector<PairKey> expected = watchedInModel();
		ASSERT_EQ(walk(), expected) << "step " << step;
		ASSERT_NO_FATAL_FAILURE(expectSame());
	}
}

TEST_F(PairTableTest, ErasingEveryPairOfACrowdedRunFindsTheRest) {
	// One partner shared by many pairs: their homes crowd, and each erase closes the gap behind it.
	for (std::uint64_t b = 2; b < 400; ++b) {
		insert(PairKey{1, b}, false);
	}
	for (std::uint64_t b = 2; b < 400; b += 3) {
		erase(PairKey{1, b});
		erase(PairKey{1, b + 1});
	}
	expectSame();
	EXPECT_EQ(table.find(PairKey{1, 2}), nullptr);
	EXPECT_EQ(table.find(PairKey{2, 1}), nullptr);
	EXPECT_TRUE(walk().empty()) << "solid pairs never carried are not walked";
}

} // namespace
