/*
 * Checks that a transform's world position, rotation and scale, read twice after a change, match
 * bit for bit a pose recomputed from the local values up the parents. The fixture builds the chain
 * root, arm, hand beside an unrelated object, and the first test runs a list of changes on it,
 * rechecking all four objects after each one. The second test checks that the pose stamp rises
 * when the object or an ancestor changes or when it gets a new parent, and stays put otherwise.
 */
#include "platform/scene/world.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The world pose worked out afresh up the parents, step by step as a transform always has.
Vec3 walkedPoint(const Transform& t, Vec3 local) {
	// Scale, then rotation, then translation puts the point in the parent's space, which the next
	// call takes as its local point. Another order or grouping would round differently and break
	// the bitwise comparison.
	const Vec3 p = t.localPosition() + t.localRotation() * (t.localScale() * local);
	return t.parent() == nullptr ? p : walkedPoint(*t.parent(), p);
}
// Starts from the local position and not from a zero point, since an object's own rotation and
// scale do not move its origin.
Vec3 walkedPosition(const Transform& t) {
	return t.parent() == nullptr ? t.localPosition() : walkedPoint(*t.parent(), t.localPosition());
}
// The parent goes on the left and the recursion groups from the top, (root * arm) * hand.
// Quaternion products do not commute, and regrouping can change the last bits.
Quat walkedRotation(const Transform& t) {
	return t.parent() == nullptr ? t.localRotation() : walkedRotation(*t.parent()) * t.localRotation();
}
Vec3 walkedScale(const Transform& t) {
	return t.parent() == nullptr ? t.localScale() : walkedScale(*t.parent()) * t.localScale();
}

// Stricter than ==, as 0.0 and -0.0 differ here. T must have no padding bytes, whose content would
// be compared too.
template <class T> bool sameBits(const T& a, const T& b) {
	return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TransformTest : public testing_support::HeadlessWorldTest {
protected:
	TransformTest() {
		root.transform().setPosition({3.0f, 0.5f, -2.0f});
		root.transform().setRotation(fromYawDegrees(33.0f));
		root.transform().setLocalScale({1.5f, 1.5f, 1.5f});
		arm.transform().setLocalPosition({0.7f, 1.1f, 0.3f});
		arm.transform().setLocalRotation(fromEulerDegrees({10.0f, 47.0f, 0.0f}));
		hand.transform().setLocalPosition({0.0f, 0.0f, 0.9f});
		hand.transform().setLocalScale({0.5f, 2.0f, 0.5f});
	}
	// Members are initialised in this order and before the constructor body, so root must stand
	// above arm, and arm above hand.
	GameObject& root = world().createObject("root");
	GameObject& arm = world().createObject("arm", &root.transform());
	GameObject& hand = world().createObject("hand", &arm.transform());
	GameObject& other = world().createObject("other");
};

TEST_F(TransformTest, WorldPosesKeptBetweenReadsHaveTheBitsOfAFreshWalkAfterEveryKindOfChange) {
	struct Change {
		const char* what;
		std::function<void()> run;
	};
	// The steps build on each other, so their order matters: hand is under root when it turns to
	// look, and the chain of three is restored before the root moves again.
	const std::vector<Change> changes = {
		{"nothing", [] {}},
		{"the root moves",
		 [&] {
			 root.transform().setPosition({-8.25f, 0.0f, 4.5f});
		 }},
		{"the root turns", [&] { root.transform().rotateYawDegrees(-71.0f); }},
		{"the middle turns in the world", [&] { arm.transform().setRotation(fromYawDegrees(190.0f)); }},
		{"the middle moves in the world",
		 [&] {
			 arm.transform().setPosition({1.0f, 2.0f, 3.0f});
		 }},
		{"the root grows",
		 [&] {
			 root.transform().setLocalScale({0.25f, 3.0f, 1.0f});
		 }},
		{"the middle goes to another root", [&] { arm.transform().setParent(&other.transform()); }},
		{"that root moves",
		 [&] {
			 other.transform().translate({0.5f, 0.0f, -0.5f});
		 }},
		{"the end goes straight under the first root", [&] { hand.transform().setParent(&root.transform(), false); }},
		{"the end turns to look",
		 [&] {
			 hand.transform().lookAt({10.0f, 1.0f, 10.0f});
		 }},
		{"the middle comes back and the root moves",
		 [&] {
			 arm.transform().setParent(&root.transform());
			 hand.transform().setParent(&arm.transform());
			 root.transform().setLocalPosition({0.1f, 0.2f, 0.3f});
		 }},
		{"the root lets go of its children", [&] { root.transform().detachChildren(); }},
	};
	for (const Change& change : changes) {
		change.run();
		for (const GameObject* object : {&root, &arm, &hand, &other}) {
			const Transform& t = object->transform();
			// Twice: the second read is the kept one.
			for (int read = 0; read < 2; ++read) {
				EXPECT_TRUE(sameBits(t.position(), walkedPosition(t))) << change.what << ": " << object->name();
				EXPECT_TRUE(sameBits(t.rotation(), walkedRotation(t))) << change.what << ": " << object->name();
				EXPECT_TRUE(sameBits(t.lossyScale(), walkedScale(t))) << change.what << ": " << object->name();
			}
		}
	}
}

TEST_F(TransformTest, APoseStampRisesWithAChangeHereOrAboveAndOnlyThen) {
	const std::uint64_t handBefore = hand.transform().poseStamp();
	const std::uint64_t otherBefore = other.transform().poseStamp();
	EXPECT_EQ(hand.transform().poseStamp(), handBefore) << "reading changes nothing";
	root.transform().setPosition({1.0f, 0.0f, 1.0f});
	const std::uint64_t afterRoot = hand.transform().poseStamp();
	EXPECT_GT(afterRoot, handBefore);
	EXPECT_EQ(other.transform().poseStamp(), otherBefore);
	// A second change before anyone read the first still counts.
	arm.transform().setLocalRotation(fromYawDegrees(5.0f));
	root.transform().setPosition({2.0f, 0.0f, 1.0f});
	EXPECT_GT(hand.transform().poseStamp(), afterRoot);
	// Read before the new parent is set, so that the rise can only come from the change of parent.
	const std::uint64_t settled = hand.transform().poseStamp();
	hand.transform().setParent(&other.transform());
	EXPECT_GT(hand.transform().poseStamp(), settled);
	EXPECT_EQ(other.transform().poseStamp(), otherBefore) << "a new child leaves its parent's pose alone";
}

} // namespace
