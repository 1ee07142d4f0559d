/*
 * Carries a thrown or flying explosive from its launch, through contact or timeout, to its
 * removal. Launch resets what an earlier use left behind and then calls the virtual Throw, the
 * step in which the rocket differs. From there update waits for the timeout, grows the blast and
 * finally releases the object, with bangIs and m_blastDone marking the stages. Contacts come as
 * solid collisions outside PvP and as triggers in PvP. Contact and blast both hurt through hitUnit
 * and share its list of units already hit.
 */
#include "battle/units/projectiles/mine.h"

#include "battle/units/base_human.h"
#include "battle/units/unit_context.h"
#include "battle/units/weapon_links.h"
#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <limits>

namespace {

using platform::field;

const platform::RegisterKind<Mine> kMine("Mine", {
													 field("damage", &Mine::damage),
													 field("bangSize", &Mine::bangSize),
													 field("bangTimeout", &Mine::bangTimeout),
													 field("mineObject", &Mine::mineObject),
													 field("bangFx", &Mine::bangFx),
													 field("explosionSound", &Mine::explosionSound),
													 field("pushForce", &Mine::pushForce),
													 field("fallTime", &Mine::fallTime),
												 });

const platform::RegisterKind<RPG> kRPG("RPG", "Mine", {field("speed", &RPG::speed)});

// No clock time reaches infinity, so a `now >=` test against it stays false until a real time is
// set.
constexpr double kNever = std::numeric_limits<double>::infinity();

} // namespace

void Mine::awake() {
	rigid = getComponent<platform::Rigidbody>();
	if (const platform::Collider* shape = getComponent<platform::Collider>()) {
		// The blast grows from this radius; without a collider it starts from 0.
		m_baseRadius = shape->radius;
	}
}

void Mine::start() {
	if (!m_launched) {
		Launch();
	}
}

void Mine::Launch() {
	m_launched = true;
	bangIs = false;
	m_blastFrames = 0;
	m_blastDone = false;
	// A unit left in the list from an earlier launch would be passed over by this one.
	m_hitUnits.clear();
	if (platform::GameObject* visible = mineObject.get()) {
		visible->setActive(true);
	}
	if (platform::ParticleEffect* blast = bangFx.get()) {
		blast->stop();
		blast->clear();
	}
	if (platform::Collider* shape = getComponent<platform::Collider>()) {
		shape->setEnabled(true);
	}
	if (platform::Rigidbody* body = rigid.get()) {
		body->setEnabled(true);
	}
	const double now = platform::gameTime().time();
	m_bangAt = now + bangTimeout;
	m_removeAt = kNever;
	Throw();
}

void Mine::Throw() {
	m_landed = false;
	m_landAt = platform::gameTime().time() + fallTime;
	m_throwHeight = transform().position().y;
	if (platform::Rigidbody* body = rigid.get()) {
		const platform::Vec3 right = transform().right();
		// A reused body can still carry speed from its last flight, which the push would add to.
		body->setVelocity(platform::Vec3(0.0f));
		body->addForce(platform::Vec3(right.x, 0.0f, right.z) * pushForce);
	}
}

void RPG::Throw() {
	// A rocket never lands: it flies on until it strikes something or its time is up.
	m_landed = true;
	if (platform::Rigidbody* body = rigid.get()) {
		const platform::Vec3 right = transform().right();
		// The height part of the axis is dropped without rescaling the rest, so the rocket flies
		// level but slower when tilted: a right axis of (0.8, 0.6, 0) at speed 15 gives 12 m/s.
		body->setVelocity(platform::Vec3(right.x, 0.0f, right.z) * static_cast<float>(speed));
	}
}

void Mine::update() {
	if (!m_launched) {
		return;
	}
	const double now = platform::gameTime().time();
	if (!bangIs) {
		if (!m_landed) {
			fall(now);
		}
		if (now >= m_bangAt) {
			BangNow();
		}
		// Bang has already taken the first growth step, so a blast started by the timeout must not
		// reach growBlast again in this frame.
		return;
	}
	if (!m_blastDone) {
		growBlast();
	} else if (now >= m_removeAt) {
		// Cleared before the release, so updates and contacts are ignored until the next Launch.
		m_launched = false;
		releaseProjectile(gameObject());
	}
}

void Mine::fall(double now) {
	// A drop from the throw's height under gravity: the height left shrinks with the square of the time.
	const float share = fallTime > 0.0f ? static_cast<float>(1.0 - (m_landAt - now) / fallTime) : 1.0f;
	// Half way through the fall the share is 0.5 and 1 - 0.25 = 0.75 of the height is left: thrown
	// from 1.2 m with a fallTime of 0.45 s, the mine is at 0.9 m after 0.225 s. At the landing
	// time it is exactly 0.
	const float left = now >= m_landAt ? 0.0f : 1.0f - std::clamp(share, 0.0f, 1.0f) * std::clamp(share, 0.0f, 1.0f);
	platform::Vec3 at = transform().position();
	at.y = m_throwHeight * left;
	transform().setPosition(at);
	if (now >= m_landAt) {
		// The ground's contact: the mine lies still, and it stays armed.
		m_landed = true;
		stop();
	}
}

void Mine::onCollisionEnter(const platform::Collision& collision) {
	const platform::Collider* other = collision.collider.get();
	if (!m_launched || inPvpMode() || other == nullptr) {
		return;
	}
	HandleCollision(unitObjectOf(*other));
}

void Mine::HandleCollision(platform::GameObject& other) {
	stop();
	if (isZombieTagged(other)) {
		// The struck zombie enters the hit list before Bang, so the blast that follows at once
		// does not hurt it a second time.
		hitUnit(other);
	}
	if (!bangIs && !other.compareTag(kGroundTag)) {
		Bang();
	}
}

void Mine::onTriggerEnter(platform::Collider& other) {
	if (!m_launched || !inPvpMode()) {
		return;
	}
	platform::GameObject& unit = unitObjectOf(other);
	// The own squad is passed as if it were not there.
	if (unit.compareTag(kSurvivorTag) && isInPvpTeam(unit, pvpIndex)) {
		// Returns before stop and Bang, so the mine keeps its speed and stays armed.
		return;
	}
	if (isZombieTagged(unit) || unit.compareTag(kSurvivorTag)) {
		hitUnit(unit);
		stop();
	}
	if (!bangIs) {
		Bang();
	}
}

void Mine::BangNow() {
	if (!bangIs) {
		Bang();
	}
}

// Does not test bangIs itself, so callers must: a second call would replay the effect and add a
// growth step.
void Mine::Bang() {
	m_bangAt = kNever;
	bangIs = true;
	if (platform::GameObject* visible = mineObject.get()) {
		visible->setActive(false);
	}
	if (platform::ParticleEffect* blast = bangFx.get()) {
		blast->gameObject().setActive(true);
		blast->play();
	}
	stop();
	// The blast reaches units by growing, not by pushing them.
	if (platform::Collider* shape = getComponent<platform::Collider>()) {
		shape->setEnabled(false);
	}
	growBlast();
}

void Mine::growBlast() {
	++m_blastFrames;
	// With a base radius of 0.5 m and bangSize 4, the four steps reach 1.5, 2.5, 3.5 and 4.5 m.
	// Bang takes the first step without looking at bangSize, so even a value of 0 gives one.
	const float radius = m_baseRadius + static_cast<float>(m_blastFrames);
	platform::PhysicsSystem& physics = platform::physics();
	platform::LayerMask layers = physics.mask({kZombieLayer});
	if (inPvpMode()) {
		layers |= physics.mask({"Survivor"});
	}
	physics.overlapSphere(transform().position(), radius, {layers, false}, m_reached);
	for (platform::Collider* reached : m_reached) {
		hitUnit(unitObjectOf(*reached));
	}
	if (m_blastFrames >= bangSize) {
		m_blastDone = true;
		if (SoundManager* sounds = SoundManager::Instance()) {
			sounds->PlaySound(explosionSound, -1.0f);
		}
		m_removeAt = platform::gameTime().time() + kAfterBlastSeconds;
	}
}

void Mine::hitUnit(platform::GameObject& unit) {
	BaseHuman* human = unit.getComponent<BaseHuman>();
	// The id belongs to the unit, not the collider, so a unit found through several colliders or
	// in several growth steps is still hit once.
	const platform::ObjectId id = unit.instanceId();
	if (human == nullptr || std::find(m_hitUnits.begin(), m_hitUnits.end(), id) != m_hitUnits.end()) {
		return;
	}
	if (isZombieTagged(unit)) {
		m_hitUnits.push_back(id);
		const float left = human->TakeDamage(damage, isCriticalDamage);
		if (inPvpMode()) {
			creditZombieKill(left, pvpIndex);
		}
	} else if (inPvpMode() && unit.compareTag(kSurvivorTag) && !isInPvpTeam(unit, pvpIndex)) {
		m_hitUnits.push_back(id);
		human->TakeDamage(damage, isCriticalDamage);
	}
}

void Mine::stop() {
	if (platform::Rigidbody* body = rigid.get()) {
		body->setVelocity(platform::Vec3(0.0f));
	}
}
