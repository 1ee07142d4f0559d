/*
 * Takes one bomb mark from placement to explosion. After a delay, update() first moves the mark
 * about until no obstacle touches it, then lets a bomb fall onto it; m_searching and m_bomb tell
 * which phase is running. The landing calls bang(), which starts the effects and the blast()
 * routine, and that routine damages zombies in a sphere growing frame by frame. The object
 * outlives the explosion for a while so the routine can use its transform and collider.
 */
#include "battle/bombardment/drop_place.h"

#include "battle/units/unit_context.h"
#include "battle/units/zombies/zombie_human.h"
#include "core/data/data_loader.h"
#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kReadyToCheckCall = "ReadyToCheck";
constexpr const char* kObstacleTag = "Obstacle";
constexpr const char* kBlastLayer = "DropPlace";
/// Distances below this count as this: the blast's centre on a zombie kills it.
constexpr double kMinBlastDistance = 0.01;
constexpr double kBlastFactor = 4.0;

const platform::RegisterKind<DropPlace> kDropPlace(
	"DropPlace",
	{platform::field("bombTemplate", &DropPlace::bombTemplate), platform::field("bangSize", &DropPlace::bangSize),
	 platform::field("bombStartHeight", &DropPlace::bombStartHeight),
	 platform::field("explosionSound", &DropPlace::explosionSound),
	 platform::field("spriteObject", &DropPlace::spriteObject),
	 platform::field("sphereCollider", &DropPlace::sphereCollider), platform::field("bangFx", &DropPlace::bangFx),
	 platform::field("tryTime", &DropPlace::tryTime), platform::field("checkDelay", &DropPlace::checkDelay),
	 platform::field("dropForce", &DropPlace::dropForce), platform::field("gravity", &DropPlace::gravity),
	 platform::field("bombTimeout", &DropPlace::bombTimeout),
	 platform::field("afterBlastLifetime", &DropPlace::afterBlastLifetime)});

} // namespace

// Damage falls with distance and scales with the zombie's full health: 100 health takes 50 at
// distance 8, 100 at distance 4 and 40000 at distance 0, where kMinBlastDistance replaces the zero
// divisor. The clamp keeps the result from going below zero or beyond the 32-bit integer range.
float DropPlace::BlastDamage(float maxHealth, float distance) {
	const double near = std::max(static_cast<double>(distance), kMinBlastDistance);
	const double damage = std::floor(static_cast<double>(maxHealth) / near * kBlastFactor);
	return static_cast<float>(std::clamp(damage, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

void DropPlace::start() {
	if (!sphereCollider) {
		sphereCollider = getComponent<platform::Collider>();
	}
	if (!bangFx) {
		bangFx = gameObject().getComponentInChildren<platform::ParticleEffect>(true);
	}
	invoke(kReadyToCheckCall, checkDelay, [this] { ReadyToCheck(); });
}

void DropPlace::ReadyToCheck() {
	m_searching = true;
	// The clock starts here, so checkDelay does not use up tryTime.
	m_searchStarted = platform::gameTime().time();
}

void DropPlace::update() {
	if (m_searching) {
		search();
	} else if (m_bomb) {
		stepBomb(platform::gameTime().deltaTime());
	}
}

void DropPlace::search() {
	const platform::Collider* volume = sphereCollider.get();
	// Only the x scale counts, so the mark is expected to be scaled evenly. Without a collider the
	// radius is 0.
	const float radius = volume != nullptr ? volume->radius * transform().lossyScale().x : 0.0f;
	countEntries = 0;
	for (const platform::Collider* other : platform::physics().overlapSphere(transform().position(), radius)) {
		if (other->gameObject().compareTag(kObstacleTag)) {
			++countEntries;
		}
	}
	if (countEntries <= 0) {
		m_searching = false;
		dropBomb();
		return;
	}
	// Each axis moves by -1, 0 or 1, so a step can also leave the mark where it is. One step is
	// made per update, and the new place is tested in the next one.
	const platform::Vec3 step(static_cast<float>(platform::random().range(-1, 2)), 0.0f,
							  static_cast<float>(platform::random().range(-1, 2)));
	transform().setPosition(transform().position() + step);
	// A mark that finds no free place in time is removed without dropping a bomb.
	if (platform::gameTime().time() - m_searchStarted > tryTime) {
		m_searching = false;
		platform::destroy(gameObject());
	}
}

void DropPlace::dropBomb() {
	if (const platform::GameObject* bomb = bombTemplate.get()) {
		const platform::Vec3 at = transform().position();
		// bombStartHeight is a world height, not a height above the mark.
		platform::GameObject& copy = world().instantiate(
			*bomb, platform::Vec3(at.x, static_cast<float>(bombStartHeight), at.z), bomb->transform().rotation());
		m_bomb = &copy;
		// One physics step of the push: the speed it gives a body of the bomb's mass.
		const platform::Rigidbody* body = copy.getComponent<platform::Rigidbody>();
		// A missing body or a mass of zero counts as mass 1, which keeps the division below valid.
		const float mass = body != nullptr && body->mass > 0.0f ? body->mass : 1.0f;
		// Downward speed is positive: force 500, mass 2 and a step of 0.02 s give 5 units per
		// second.
		m_bombSpeed = dropForce / mass * platform::gameTime().fixedDeltaTime();
		m_bombAge = 0.0f;
	}
	// stepBomb() sets the bomb off only while this object is active, so it has to be switched on
	// before the fall ends.
	if (platform::GameObject* mark = spriteObject.get()) {
		mark->setActive(true);
	}
}

// Needs a live m_bomb, which update() checks before calling.
void DropPlace::stepBomb(float dt) {
	platform::GameObject* bomb = m_bomb.get();
	m_bombAge += dt;
	// A bomb that takes too long is removed together with its mark, with no explosion.
	if (m_bombAge > bombTimeout) {
		platform::destroy(*bomb);
		m_bomb = nullptr;
		platform::destroy(gameObject());
		return;
	}
	m_bombSpeed += gravity * dt;
	platform::Vec3 at = bomb->transform().position();
	at.y -= m_bombSpeed * dt;
	bomb->transform().setPosition(at);
	// The fall is along the height alone, so it always ends in the mark.
	const platform::GameObject* mark = spriteObject.get();
	if (at.y <= transform().position().y && (mark == nullptr || mark->activeSelf())) {
		platform::destroy(*bomb);
		// Cleared before bang(), so update() stops stepping a bomb that is gone while this object
		// lives on.
		m_bomb = nullptr;
		bang();
	}
}

void DropPlace::bang() {
	if (m_exploded) {
		return;
	}
	m_exploded = true;
	startRoutine(blast());
	if (platform::GameObject* mark = spriteObject.get()) {
		mark->setActive(false);
	}
	if (platform::ParticleEffect* fx = bangFx.get()) {
		fx->gameObject().setActive(true);
		fx->play();
	}
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlaySoundAtPoint(explosionSound, transform().position(), sounds->soundVolume);
	}
	// Delayed because blast() works with this object over the following frames; afterBlastLifetime
	// has to cover bangSize frames.
	platform::destroy(gameObject(), afterBlastLifetime);
}

platform::Routine DropPlace::blast() {
	if (const auto layer = platform::physics().layers().find(kBlastLayer)) {
		gameObject().setLayer(*layer);
	}
	float radius = sphereCollider ? sphereCollider->radius * transform().lossyScale().x : 0.0f;
	for (std::int32_t frame = 0; frame < bangSize; ++frame) {
		// The radius grows before the test and by frame, not by time: a start of 2 with bangSize 3
		// tests 3, 4 and 5.
		radius += 1.0f;
		const platform::Vec3 centre = transform().position();
		for (const platform::Collider* other : platform::physics().overlapSphere(centre, radius)) {
			platform::GameObject& unit = other->gameObject();
			if (!unit.compareTag(kZombieTag) && !unit.compareTag(kZombieBossTag)) {
				continue;
			}
			if (ZombieHuman* zombie = unit.getComponent<ZombieHuman>()) {
				// Measured to the zombie's own position, not to the collider surface the sphere
				// touched, so it can exceed the radius.
				hit(*zombie, glm::distance(centre, zombie->transform().position()));
			}
		}
		co_await platform::NextFrame{};
	}
	if (platform::Collider* volume = sphereCollider.get()) {
		volume->setEnabled(false);
	}
}

void DropPlace::hit(ZombieHuman& zombie, float distance) {
	if (zombie.isBeingDestroyed() || zombie.countHealth <= 0.0f ||
		std::any_of(m_hit.begin(), m_hit.end(), [&zombie](const auto& done) { return done.get() == &zombie; })) {
		return;
	}
	m_hit.emplace_back(&zombie);
	// Read before the damage, so recording a kill does not depend on the zombie's state after it.
	const auto kind = zombie.zombieType;
	if (zombie.TakeDamage(BlastDamage(zombie.maxCountHealth, distance), false) <= 0.0f) {
		if (DataLoader* hub = DataLoader::Instance()) {
			hub->SaveDeadByCapsule(kind);
		}
	}
}

void DropPlace::onDestroy() {
	// A mark removed before its bomb came down takes the bomb with it.
	if (platform::GameObject* bomb = m_bomb.get()) {
		platform::destroy(*bomb);
	}
}
