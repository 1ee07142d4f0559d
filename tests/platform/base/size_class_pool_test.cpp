/*
 * Checks how a pool hands out memory by rounded-up sizes: blocks of one size run on side by side,
 * a returned block is the next one served for its size, and requests above kLargest can be taken
 * and returned as well. The caller passes a byte count to both take and give, and the two must
 * fall in the same class. The last test follows a scene component through the pool shared by scene
 * objects.
 */
#include "platform/base/size_class_pool.h"
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of AddressSanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__, so
// both are asked; the poison test below is built only when one of them answers.
#define ZG_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZG_TEST_ASAN 1
#endif
#ifdef ZG_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

using namespace platform;

namespace {

std::uintptr_t address(const void* p) {
	return reinterpret_cast<std::uintptr_t>(p);
}

TEST(SizeClassPool, BlocksOfOneSizeLieSideBySideAndNeverOverlapOtherSizes) {
	SizeClassPool pool;
	struct Case {
		std::size_t bytes;
		std::size_t stride;
	};
	const std::array<Case, 5> cases = {{{1, 16}, {17, 32}, {40, 48}, {200, 208}, {SizeClassPool::kLargest, 2048}}};
	std::vector<std::pair<std::uintptr_t, std::size_t>> taken;
	// Sizes of different classes taken in turn, as the parts of one unit are made: each runs on in its own chunk.
	for (int round = 0; round < 3; ++round) {
		for (const Case& c : cases) {
			void* block = pool.take(c.bytes);
			ASSERT_EQ(address(block) % alignof(std::max_align_t), 0u) << c.bytes;
			std::memset(block, 0xAB, c.bytes);
			if (round > 0) {
				// Each round adds one entry per case, so the entry five places back is the same
				// size taken one round earlier.
				const auto previous = taken[taken.size() - cases.size()];
				EXPECT_EQ(address(block) - previous.first, c.stride) << c.bytes;
			}
			taken.emplace_back(address(block), c.stride);
		}
	}
	std::set<std::pair<std::uintptr_t, std::size_t>> byAddress(taken.begin(), taken.end());
	// Sorted by address, a block must end at or before the start of the next; comparing neighbours
	// this way covers every pair.
	for (auto it = byAddress.begin(); std::next(it) != byAddress.end(); ++it) {
		EXPECT_LE(it->first + it->second, std::next(it)->first);
	}
	for (std::size_t i = 0; i < taken.size(); ++i) {
		pool.give(reinterpret_cast<void*>(taken[i].first), cases[i % cases.size()].bytes);
	}
}

TEST(SizeClassPool, AGivenBackBlockServesItsOwnSizeFirstAndLargeOnesGoToTheHeap) {
	SizeClassPool pool;
	void* a = pool.take(40);
	void* b = pool.take(40);
	void* small = pool.take(8);
	pool.give(a, 40);
	pool.give(small, 8);
	// 33 bytes round up to 48 just as 40 do, so the freed 40-byte block fits, while the freed
	// 16-byte one must not be offered.
	EXPECT_EQ(pool.take(33), a) << "the same 48-byte class";
	void* fresh = pool.take(40);
	EXPECT_NE(fresh, a);
	EXPECT_NE(fresh, b);
	EXPECT_NE(fresh, small);

	void* large = pool.take(SizeClassPool::kLargest + 1);
	std::memset(large, 0, SizeClassPool::kLargest + 1);
	pool.give(large, SizeClassPool::kLargest + 1);
	for (void* block : {a, b, fresh}) {
		pool.give(block, 40);
	}
	pool.give(nullptr, 40);
}

#ifdef ZG_TEST_ASAN
TEST(SizeClassPool, AGivenBackBlockCannotBeReadUntilTakenAgain) {
	SizeClassPool pool;
	auto* block = static_cast<char*>(pool.take(64));
	EXPECT_FALSE(__asan_region_is_poisoned(block, 64));
	EXPECT_TRUE(__asan_address_is_poisoned(block + 64)) << "the rest of the chunk is not handed out yet";
	pool.give(block, 64);
	EXPECT_TRUE(__asan_address_is_poisoned(block));
	EXPECT_TRUE(__asan_address_is_poisoned(block + 63));
	EXPECT_EQ(pool.take(64), block);
	EXPECT_FALSE(__asan_region_is_poisoned(block, 64));
	pool.give(block, 64);
}
#endif

class PooledSceneObjectTest : public testing_support::HeadlessWorldTest {};

struct WideComponent : Component {
	std::array<char, 900> payload{};
};

TEST_F(PooledSceneObjectTest, ADestroyedComponentGoesBackToTheSizeOfItsOwnKind) {
	GameObject& object = world().createObject("wide");
	WideComponent& wide = object.addComponent<WideComponent>();
	// Kept as a bare address: the component is gone after the step, and only the pointer value is
	// compared later.
	void* const storage = &wide;
	world().destroy(object);
	step(1);
	// Freed through a Component pointer, it still went back as a 900-odd byte block.
	void* again = SizeClassPool::sceneObjects().take(sizeof(WideComponent));
	EXPECT_EQ(again, storage);
	SizeClassPool::sceneObjects().give(again, sizeof(WideComponent));
}

} // namespace
