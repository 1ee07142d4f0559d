// The main-thread queue: how work from other threads reaches the game.
#include "platform/scene/dispatch.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Checks that posted work is held until drain() runs it on the draining thread, and that work
// posted during a drain is kept for the next one.
TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheNextDrain) {
	MainThreadQueue queue;
	const std::thread::id main = std::this_thread::get_id();
	std::thread::id ranOn;
	// Joined at once, so the post is complete before the drain.
	std::thread([&] { queue.post([&] { ranOn = std::this_thread::get_id(); }); }).join();
	EXPECT_EQ(ranOn, std::thread::id());
	queue.drain();
	EXPECT_EQ(ranOn, main);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
	MainThreadQueue queue;
	int runs = 0;
	queue.post([&] {
		++runs;
		queue.post([&] { ++runs; });
	});
	queue.drain();
	EXPECT_EQ(runs, 1);
	queue.drain();
	EXPECT_EQ(runs, 2);
}

} // namespace
