/*
 * Pins down how the static event dispatcher treats its callback lists: call order, duplicates,
 * changes in the middle of a post, callbacks that throw and listeners that have been destroyed.
 * Listeners write each call into a journal owned by the fixture, which the tests compare with the
 * expected sequence. The lists are shared by the whole process, so the fixture clears them before
 * and after each test. Some tests go through the extension, which takes the acting component
 * first; others call the dispatcher directly with no sender.
 */
#include "core/common/event_dispatcher.h"
#include "support/headless_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using Morvid::EventCallback;
using Morvid::EventDispatcher;
using Morvid::EventDispatcherExtension;
using Morvid::EventID;
using testing::ElementsAre;

namespace {

struct Listener : Component {
	std::vector<std::string>* journal = nullptr;
	std::string name;
	// Runs after the entry is written, which lets a test change the callback lists while a post is
	// under way.
	std::function<void()> extra;

	void OnUpgrade(Component* sender, const std::any& parameter) {
		std::string entry = name;
		if (sender != nullptr) {
			entry += " from " + sender->gameObject().name();
		}
		// The pointer form of any_cast gives null for an empty or differently typed parameter
		// instead of throwing, so "with" appears only when an int was sent.
		if (const int* value = std::any_cast<int>(&parameter)) {
			entry += " with " + std::to_string(*value);
		}
		journal->push_back(entry);
		if (extra) {
			extra();
		}
	}
	void Fail(Component*, const std::any&) {
		// Written before the throw, so the journal proves the callback was reached.
		journal->push_back(name + " fails");
		throw std::runtime_error("boom");
	}
};

class EventDispatcherTest : public testing_support::HeadlessWorldTest {
protected:
	EventDispatcherTest()
		: first(makeListener("first")), second(makeListener("second")), poster(makeListener("poster")) {
		EventDispatcher::ClearAllListener();
	}
	// The body runs before the base class is torn down, so the lists are emptied while the world
	// and its listeners still exist.
	~EventDispatcherTest() override { EventDispatcher::ClearAllListener(); }

	Listener& makeListener(const std::string& name) {
		Listener& l = world().createObject(name).addComponent<Listener>();
		l.journal = &journal;
		l.name = name;
		return l;
	}
	// Builds a new callback on each call. Removal still finds the registered one, so callbacks
	// match by listener and method and not by identity.
	static EventCallback upgrade(Listener& l) { return {l, &Listener::OnUpgrade}; }

	// Members are initialised in the order of their declaration, so the journal exists before
	// makeListener hands its address to the listeners below.
	std::vector<std::string> journal;
	Listener& first;
	Listener& second;
	Listener& poster;
};

TEST_F(EventDispatcherTest, AFailingCallbackIsLoggedAndRemovedAndThePostGoesOn) {
	EventDispatcherExtension::RegisterListener(first, EventID::UpgradeHeros, {first, &Listener::Fail});
	EventDispatcherExtension::RegisterListener(second, EventID::UpgradeHeros, upgrade(second));

	EventDispatcherExtension::PostEvent(poster, EventID::UpgradeHeros);
	EXPECT_THAT(journal, ElementsAre("first fails", "second from poster"));
	EXPECT_EQ(log().count("Error when PostEvent : UpgradeHeros, message : boom"), 1u);
	EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpgradeHeros), 1u);

	journal.clear();
	// A second post shows that the removal lasts: only the second listener answers, now with the
	// value.
	EventDispatcherExtension::PostEvent(poster, EventID::UpgradeHeros, std::any(5));
	EXPECT_THAT(journal, ElementsAre("second from poster with 5"));
}

TEST_F(EventDispatcherTest, RemovingTheLastCallbackDropsTheKey) {
	EventDispatcherExtension::RegisterListener(first, EventID::UpgradeHeros, upgrade(first));
	EventDispatcherExtension::RemoveListener(first, EventID::UpgradeHeros, upgrade(second));
	EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpgradeHeros), 1u)
		<< "a callback not in the list changes nothing";

	EventDispatcherExtension::RemoveListener(first, EventID::UpgradeHeros, upgrade(first));
	EXPECT_FALSE(EventDispatcher::HasListeners(EventID::UpgradeHeros));

	EventDispatcherExtension::PostEvent(poster, EventID::UpgradeHeros);
	EXPECT_TRUE(journal.empty());
	EXPECT_TRUE(log().contains("PostEvent, event : UpgradeHeros, no listener for this event"));
	// The key has gone with its last callback, so this removal finds no list and only logs.
	EventDispatcherExtension::RemoveListener(first, EventID::UpgradeHeros, upgrade(first));
	EXPECT_TRUE(log().contains("RemoveListener, event : UpgradeHeros, no listener found"));
}

TEST_F(EventDispatcherTest, ACallbackRegisteredTwiceIsCalledTwiceAndRemovedOneAtATime) {
	EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(first));
	EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(second));
	EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(first));
	EventDispatcher::PostEvent(EventID::UpgradeHeros, nullptr);
	EXPECT_THAT(journal, ElementsAre("first", "second", "first"));

	journal.clear();
	// Removal takes the earliest match: first, second, first becomes second, first. Taking the
	// last match would leave first, second.
	EventDispatcher::RemoveListener(EventID::UpgradeHeros, upgrade(first));
	EventDispatcher::PostEvent(EventID::UpgradeHeros, nullptr);
	EXPECT_THAT(journal, ElementsAre("second", "first"));
}

TEST_F(EventDispatcherTest, APostCallsOnlyTheCallbacksThatWereThereWhenItBeganAndStillAre) {
	Listener& late = makeListener("late");
	// While the first listener handles the post it removes the second and adds a late one. The
	// second is skipped although it was there at the start, and the late one has to wait for the
	// next post.
	first.extra = [&] {
		EventDispatcher::RemoveListener(EventID::UpgradeHeros, upgrade(second));
		EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(late));
	};
	EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(first));
	EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(second));
	EventDispatcher::PostEvent(EventID::UpgradeHeros, nullptr);
	EXPECT_THAT(journal, ElementsAre("first"));

	journal.clear();
	// Without this the next post would register the late listener a second time.
	first.extra = nullptr;
	EventDispatcher::PostEvent(EventID::UpgradeHeros, nullptr);
	EXPECT_THAT(journal, ElementsAre("first", "late"));
}

TEST_F(EventDispatcherTest, ADestroyedListenerIsNeverCalledAndRedundanciesAreDropped) {
	EventDispatcher::RegisterListener(EventID::UpgradeHeros, upgrade(first));
	EventDispatcher::RegisterListener(EventID::Collect, upgrade(first));
	EventDispatcher::RegisterListener(EventID::Collect, upgrade(second));
	// Nothing unregisters the callbacks of this listener, so its entries stay in both lists until
	// RemoveRedundancies clears them.
	destroy(first.gameObject());
	step(1);

	EventDispatcher::RemoveRedundancies();
	// This event had only the destroyed listener, so its key goes altogether, while Collect
	// shrinks from two callbacks to one.
	EXPECT_FALSE(EventDispatcher::HasListeners(EventID::UpgradeHeros));
	EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Collect), 1u);
	EventDispatcher::PostEvent(EventID::Collect, nullptr);
	EXPECT_THAT(journal, ElementsAre("second"));
}

} // namespace
