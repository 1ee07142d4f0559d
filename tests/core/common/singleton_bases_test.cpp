/*
 * Pins down two ways to get one shared component per type: one finds it in the scene or creates
 * it, the other copies a registered template and moves the copy to the kept scene. Panel and Popup
 * are minimal types for the two bases. The template registry and Popup::path are static and
 * outlive a test, so the fixture sets both up before each test and empties the registry
 * afterwards.
 */
#include "core/common/resource_templates.h"
#include "core/common/singleton_component.h"
#include "core/common/singleton_resource.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Panel : SingletonComponent<Panel> {
	static constexpr std::string_view kTypeName = "Panel";
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
};

struct Popup : SingletonResource<Popup> {
	static constexpr std::string_view kTypeName = "Popup";
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	// The default of 0 differs from the 7 set on the template, so a Popup built from scratch
	// instead of copied would be noticed.
	int copiedSetting = 0;
};

class SingletonBasesTest : public testing_support::HeadlessWorldTest {
protected:
	SingletonBasesTest() {
		ResourceTemplates::clear();
		// Set again for each test because one of them changes it. The lookup key is this path
		// followed by the type name, here "Dialogs/Popup".
		Popup::path = "Dialogs/";
		ResourceTemplates::registerTemplate("Dialogs/Popup",
											[](GameObject& t) { t.addComponent<Popup>().copiedSetting = 7; });
	}
	~SingletonBasesTest() override { ResourceTemplates::clear(); }
};

TEST_F(SingletonBasesTest, ComponentInstanceWithNoneInAnySceneLogsAndCreatesItOnceOnAnObjectNamedAfterTheType) {
	Panel* first = Panel::Instance();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->gameObject().name(), "Panel");
	ASSERT_EQ(log().count("is nothing"), 1u);
	EXPECT_TRUE(std::any_of(log().lines().begin(), log().lines().end(),
							[](const auto& line) { return line.text == "Panelis nothing"; }));

	// A lookup one frame later must return the same component, and the log count must stay at 1.
	step(1);
	EXPECT_EQ(Panel::Instance(), first);
	EXPECT_EQ(log().count("is nothing"), 1u);
	EXPECT_TRUE(first->alive());
}

TEST_F(SingletonBasesTest, ComponentInstanceFindsTheOneAlreadyInTheSceneWithoutLogging) {
	GameObject& host = world().createObject("Canvas");
	host.setActive(false);
	Panel& placed = host.addComponent<Panel>();
	host.setActive(true);
	EXPECT_EQ(Panel::Instance(), &placed);
	EXPECT_FALSE(log().contains("is nothing"));
}

TEST_F(SingletonBasesTest, ASecondComponentThatWakesDestroysItselfButNotItsObject) {
	Panel& first = world().createObject("First").addComponent<Panel>();
	GameObject& secondHost = world().createObject("Second");
	secondHost.addComponent<Panel>();
	// Only the later component goes and its host stays, which spares whatever else that object
	// carries.
	step(1);
	EXPECT_TRUE(secondHost.alive());
	EXPECT_EQ(secondHost.getComponent<Panel>(), nullptr);
	EXPECT_EQ(Panel::Instance(), &first);
	EXPECT_TRUE(first.alive());
}

TEST_F(SingletonBasesTest, AnInstanceWhoseObjectIsBeingDestroyedIsNotHandedOutAgain) {
	Panel& first = world().createObject("First").addComponent<Panel>();
	destroy(first.gameObject());
	// This call falls between destroy and the next step, so the old instance must count as gone
	// before its removal is finished. The check after the step shows that this removal does not
	// reset the new instance.
	Panel* next = Panel::Instance();
	ASSERT_NE(next, nullptr);
	EXPECT_NE(next, &first);
	step(1);
	EXPECT_EQ(Panel::Instance(), next);
}

TEST_F(SingletonBasesTest, ResourceInstanceCopiesTheNamedTemplateAndKeepsTheCopyAcrossScenes) {
	Popup* popup = Popup::Instance();
	ASSERT_NE(popup, nullptr);
	EXPECT_FALSE(popup->gameObject().isTemplate());
	EXPECT_EQ(popup->copiedSetting, 7);
	EXPECT_EQ(popup->gameObject().scene(), &world().scenes().keptScene());
	step(1);
	EXPECT_EQ(Popup::Instance(), popup);
	// The template carries a Popup as well, so a count of 1 also shows that the search leaves
	// templates out.
	EXPECT_EQ(world().findObjectsOfType<Popup>().size(), 1u);
}

TEST_F(SingletonBasesTest, ASecondResourceCopyThatWakesDestroysItsComponentOnly) {
	Popup* popup = Popup::Instance();
	ASSERT_NE(popup, nullptr);
	// Copying the template directly bypasses Instance() and so produces a second live Popup.
	GameObject& extra = world().instantiate(*ResourceTemplates::load("Dialogs/Popup"));
	step(1);
	EXPECT_TRUE(extra.alive());
	EXPECT_EQ(extra.getComponent<Popup>(), nullptr);
	EXPECT_EQ(Popup::Instance(), popup);
}

TEST_F(SingletonBasesTest, ResourceInstanceWithoutItsTemplateLogsAndGivesNone) {
	Popup::path = "Missing/";
	// The key is now "Missing/Popup", for which nothing is registered. The log has to name that
	// whole key.
	EXPECT_EQ(Popup::Instance(), nullptr);
	EXPECT_TRUE(log().contains("Missing/Popup"));
}

} // namespace
