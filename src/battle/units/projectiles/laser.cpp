/*
 * Runs a beam that hurts a single target, from the moment DoIt aims it until its object hides
 * again. Each update first moves the ends and checks reach and line of sight, then steps the fade,
 * then deals the damage that is due. The sight check and the damage step both end the beam through
 * StopIt, which can turn the request down, so the sight check asks again in each frame in which
 * the beam cannot hold.
 */
#include "battle/units/projectiles/laser.h"

#include "battle/units/base_human.h"
#include "battle/units/unit_context.h"
#include "battle/units/weapon_links.h"
#include "battle/units/zombies/zombie_human.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

using platform::field;

const platform::RegisterKind<Laser> kLaser("Laser", "BaseBullet",
										   {
											   field("yPosition", &Laser::yPosition),
											   field("bolt", &Laser::bolt),
											   field("startEndParticles", &Laser::startEndParticles),
											   field("dampingSpeed", &Laser::dampingSpeed),
										   });

// Returns the target itself once it is within one step, so the exact comparison in stepFade does
// end the fade: 0.98 toward 1 by 0.04 gives 1, not 1.02.
float moveTowards(float current, float target, float maxStep) {
	if (std::abs(target - current) <= maxStep) {
		return target;
	}
	return current + (target > current ? maxStep : -maxStep);
}

/// Whether an obstacle or a car stands on the sight line from `start` toward `end`: the ray climbs one
/// metre over the ground distance, so it reaches a little short of the far end on the ground.
bool beamBlocked(platform::Vec3 start, platform::Vec3 end) {
	const platform::Vec3 offset = end - start;
	const platform::Vec3 across(offset.x, 0.0f, offset.z);
	const float ground = glm::length(across);
	// A vertical line has no ground direction to cast along and counts as clear; written this way,
	// the test treats a NaN length the same.
	if (!(ground > 0.0f)) {
		return false;
	}
	// A level line of 3 m gives 3 * 3 / sqrt(10), about 2.85 m; with 1 m of height difference the
	// same ground distance gives the full 3 m.
	const float reach = glm::length(offset) * ground / std::sqrt(ground * ground + 1.0f);
	platform::PhysicsSystem& physics = platform::physics();
	return physics.raycast(start, across, reach, {physics.mask({"Obstacle", "Car"}), false}).has_value();
}

} // namespace

void Laser::awake() {
	BaseBullet::awake();
	if (platform::BeamRenderer* beam = bolt.get()) {
		beam->startAlpha = 0.0f;
		beam->endAlpha = 0.0f;
	}
}

void Laser::DoIt(float frequency, float distance, platform::Transform* firstTarget, platform::Transform* bulletSpawn) {
	damageFrequency = frequency;
	shootDistance = distance;
	currentEndTransform = firstTarget;
	currentStartTransform = bulletSpawn;
	// Runs before the object is switched on, so the beam does not appear at its former points.
	// While it is hidden, a failed check in here stops nothing; if it was already held, a fade-out
	// begun here is turned back by StartEnd(true).
	frameStep();
	gameObject().setActive(true);
	StartEnd(true);

	// The damage: the target's zombie outside PvP, any fighter in PvP; without one the beam stops next frame.
	m_damaging = true;
	m_stopNextFrame = false;
	m_target = nullptr;
	if (firstTarget != nullptr) {
		platform::GameObject& unit = firstTarget->gameObject();
		m_target = inPvpMode() ? unit.getComponent<BaseHuman>() : unit.getComponent<ZombieHuman>();
	}
	if (BaseHuman* target = m_target.get()) {
		hitTarget(*target);
		m_nextDamageAt = platform::gameTime().time() + damageFrequency;
	} else {
		m_stopNextFrame = true;
		m_damageFrame = platform::gameTime().frameCount();
	}
}

void Laser::StopIt() {
	// StartEnd sets endInProgress during a fade-in, so a stop is turned down then and m_damaging
	// stays as it was. During a fade-out both flags are false, which is why m_fade is tested too.
	if (endInProgress || !shown() || m_fade == Fade::Out) {
		return;
	}
	m_damaging = false;
	m_stopNextFrame = false;
	StartEnd(false);
}

void Laser::update() {
	frameStep();
	stepFade();
	stepDamage();
}

void Laser::frameStep() {
	platform::BeamRenderer* beam = bolt.get();
	if (beam == nullptr) {
		return;
	}
	const platform::Transform* start = currentStartTransform.get();
	const platform::Transform* end = currentEndTransform.get();
	// An end whose transform is gone keeps the beam's last point, so the fade-out still draws in
	// place.
	platform::Vec3 from = beam->from.point;
	platform::Vec3 to = beam->to.point;
	if (start != nullptr) {
		from = start->position();
	}
	if (end != nullptr) {
		const platform::Vec3 at = end->position();
		to = platform::Vec3(at.x, yPosition, at.z);
	}
	placeEnds(from, to);
	const bool holds =
		start != nullptr && end != nullptr && glm::distance(from, to) <= shootDistance && !beamBlocked(from, to);
	if (!holds) {
		StopIt();
	}
}

void Laser::StartEnd(bool isStart) {
	startInProgress = isStart;
	endInProgress = isStart;
	m_fade = isStart ? Fade::In : Fade::Out;
	m_targetAlpha = isStart ? 1.0f : 0.0f;
	for (const auto& entry : startEndParticles) {
		if (platform::ParticleEffect* particles = entry.get()) {
			particles->setLoop(isStart);
			if (isStart && !particles->isPlaying()) {
				particles->play();
			}
		}
	}
	if (platform::BeamRenderer* beam = bolt.get()) {
		// The near end jumps straight to its alpha; only the far end is faded step by step.
		beam->startAlpha = m_targetAlpha;
	}
	stepFade();
}

void Laser::stepFade() {
	platform::BeamRenderer* beam = bolt.get();
	if (m_fade == Fade::None || beam == nullptr) {
		return;
	}
	// One step per frame, however often it is asked.
	const std::int64_t frame = platform::gameTime().frameCount();
	if (m_fadeFrame == frame) {
		return;
	}
	m_fadeFrame = frame;
	// With dampingSpeed 2 and frames of 0.02 s the alpha moves 0.04 per frame, so a full fade
	// takes 25 frames.
	beam->endAlpha = moveTowards(beam->endAlpha, m_targetAlpha, dampingSpeed * platform::gameTime().deltaTime());
	if (beam->endAlpha != m_targetAlpha) {
		return;
	}
	const bool fadedOut = m_fade == Fade::Out;
	startInProgress = false;
	endInProgress = false;
	m_fade = Fade::None;
	if (fadedOut) {
		placeEnds(platform::Vec3(0.0f), platform::Vec3(0.0f));
		gameObject().setActive(false);
	}
}

void Laser::stepDamage() {
	if (!m_damaging) {
		return;
	}
	if (m_stopNextFrame) {
		if (platform::gameTime().frameCount() > m_damageFrame) {
			m_damaging = false;
			m_stopNextFrame = false;
			StopIt();
		}
		return;
	}
	if (platform::gameTime().time() < m_nextDamageAt) {
		return;
	}
	BaseHuman* target = m_target.get();
	if (target == nullptr || target->isBeingDestroyed()) {
		m_damaging = false;
		StopIt();
		return;
	}
	hitTarget(*target);
	// Counted from this frame, not from the time the hit was due: one due at 10.30 s but dealt at
	// 10.32 s puts the next at 10.62 s for a period of 0.3 s.
	m_nextDamageAt = platform::gameTime().time() + damageFrequency;
}

void Laser::hitTarget(BaseHuman& unit) {
	const float left = unit.TakeDamage(damage, isCriticalDamage);
	if (inPvpMode() && isZombieTagged(unit.gameObject())) {
		creditZombieKill(left, pvpIndex);
	}
}

void Laser::placeEnds(platform::Vec3 start, platform::Vec3 end) {
	if (platform::BeamRenderer* beam = bolt.get()) {
		beam->setPoints(start, end);
	}
	const platform::Vec3 ends[2] = {start, end};
	for (std::size_t i = 0; i < startEndParticles.size() && i < 2; ++i) {
		if (platform::ParticleEffect* particles = startEndParticles[i].get()) {
			particles->transform().setPosition(ends[i]);
		}
	}
}
