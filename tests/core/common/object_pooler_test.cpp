/*
 * Checks a pool of game objects held by one component: items are handed out active, become free
 * again when deactivated, and are copied from a template when none is free. The fixture gives each
 * test a new pooler with its effect templates assigned, while the tests open loot and bullet pools
 * through AddLootObject and AddBulletTemplate. The storage lists are read directly, so a test can
 * compare the returned pointer with the pool's size and order.
 */
#include "core/common/object_pooler.h"
#include "support/headless_world.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ObjectPoolerTest : public testing_support::HeadlessWorldTest {
protected:
	ObjectPoolerTest()
		: energy(world().createTemplate("ZombieEnergy")), idle(world().createTemplate("IdleLoot")),
		  pickUp(world().createTemplate("PickUpLoot")), loot(world().createTemplate("Loot")),
		  bullet(world().createTemplate("Bullet")) {
		// Built inactive so the editor fields are in place when it wakes, as in a scene.
		GameObject& host = world().createObject("ObjectPooler");
		host.setActive(false);
		pooler = &host.addComponent<ObjectPooler>();
		pooler->zombieEnergyTemplate = &energy;
		pooler->idleLoot = &idle;
		pooler->pickUpLoot = &pickUp;
		host.setActive(true);
	}
	GameObject& energy;
	GameObject& idle;
	GameObject& pickUp;
	GameObject& loot;
	GameObject& bullet;
	ObjectPooler* pooler = nullptr;
};

TEST_F(ObjectPoolerTest, APoolReusesTheFirstInactiveItemAndGrowsOnlyWhenAllAreActive) {
	pooler->AddLootObject(loot);
	GameObject* a = pooler->GetLootObject();
	GameObject* b = pooler->GetLootObject();
	GameObject* c = pooler->GetLootObject();
	ASSERT_TRUE(a && b && c);
	EXPECT_NE(a, b);
	EXPECT_NE(b, c);
	// With a, b and c still active, a fourth request needs a fourth item. It must be active and
	// parented to the pooler.
	GameObject* d = pooler->GetLootObject();
	ASSERT_NE(d, nullptr);
	EXPECT_NE(d, c);
	EXPECT_EQ(pooler->lootStorage.list.size(), 4u);
	EXPECT_EQ(d->transform().parent(), &pooler->transform());
	EXPECT_TRUE(d->activeInHierarchy());

	// c is released before b, so a queue of released items would return c next. A scan from the
	// front of the list meets b first, then finds b active again and reaches c, and the size stays
	// at 4.
	c->setActive(false);
	b->setActive(false);
	EXPECT_EQ(pooler->GetLootObject(), b) << "creation order decides, not the order of deactivation";
	EXPECT_TRUE(b->activeSelf());
	EXPECT_EQ(pooler->GetLootObject(), c);
	EXPECT_EQ(pooler->lootStorage.list.size(), 4u);
}

TEST_F(ObjectPoolerTest, AnItemDestroyedByOtherCodeIsDroppedFromItsPool) {
	pooler->AddLootObject(loot);
	GameObject* a = pooler->GetLootObject();
	GameObject* b = pooler->GetLootObject();
	// The pool is not told of the destruction. After the step, the next request has to drop the
	// dead entry itself; if it stayed in the list, the size would be 3 instead of 2.
	destroy(*a);
	step(1);
	GameObject* c = pooler->GetLootObject();
	ASSERT_NE(c, nullptr);
	EXPECT_NE(c, b);
	EXPECT_EQ(pooler->lootStorage.list.size(), 2u);
}

TEST_F(ObjectPoolerTest, EffectPoolsHaveTheirTemplatesBeforeTheFirstFrame) {
	ObjectPooler& p = *pooler;
	// No step has run since construction, so the templates must have reached their pools when the
	// host woke up.
	for (GameObject* item : {p.GetZombieEnergy(), p.GetIdleLoot(), p.GetLootPickUp()}) {
		ASSERT_NE(item, nullptr);
		EXPECT_FALSE(item->isTemplate());
	}
	EXPECT_EQ(pooler->pvpZombieEnergy.list.front()->name(), "ZombieEnergy(Clone)");
	EXPECT_EQ(pooler->pooledPickUpLoot.list.front()->name(), "PickUpLoot(Clone)");
}

TEST_F(ObjectPoolerTest, BulletPoolsAreFoundByTemplateAndBadIndicesGiveNone) {
	GameObject& rocket = world().createTemplate("Rocket");
	EXPECT_EQ(pooler->AddBulletTemplate(bullet), 0);
	EXPECT_EQ(pooler->AddBulletTemplate(rocket), 1);
	// Adding a known template returns its existing index instead of opening a third pool. Valid
	// indices therefore stay 0 and 1, and the loop below tries the nearest values outside them.
	EXPECT_EQ(pooler->AddBulletTemplate(bullet), 0);
	ASSERT_NE(pooler->GetBullet(1), nullptr);
	EXPECT_EQ(pooler->pvpBulletStorage[1].list.front()->name(), "Rocket(Clone)");
	for (int bad : {-1, 2}) {
		EXPECT_EQ(pooler->GetBullet(bad), nullptr);
	}
	EXPECT_TRUE(log().contains("no bullet pool 2"));
}

TEST_F(ObjectPoolerTest, DisablingPvpObjectsLeavesBulletsAlone) {
	pooler->AddLootObject(loot);
	GameObject* lootItem = pooler->GetLootObject();
	GameObject* effect = pooler->GetZombieEnergy();
	GameObject* shot = pooler->GetBullet(pooler->AddBulletTemplate(bullet));
	pooler->DisablePvpObjects();
	EXPECT_FALSE(lootItem->activeSelf());
	EXPECT_FALSE(effect->activeSelf());
	EXPECT_TRUE(shot->activeSelf());
}

TEST_F(ObjectPoolerTest, TheFirstPoolerIsKeptAcrossScenesAndALaterCopyDestroysItsObject) {
	EXPECT_EQ(ObjectPooler::Instance(), pooler);
	EXPECT_EQ(pooler->gameObject().scene(), &world().scenes().keptScene());
	GameObject& later = world().createObject("Later");
	later.addComponent<ObjectPooler>();
	// A Ref is tested instead of the plain reference, because the object is gone after the step
	// and a Ref then turns false.
	const Ref<GameObject> laterRef(&later);
	step(1);
	EXPECT_FALSE(laterRef);
	EXPECT_EQ(ObjectPooler::Instance(), pooler);
}

} // namespace
