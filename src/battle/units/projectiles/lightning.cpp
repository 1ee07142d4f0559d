/*
 * Runs a chain of bolts as a small state machine kept across frames. Damage hurts the current
 * target, Show holds the bolt until its time is over, and hop then picks the next target or
 * returns the chain to Idle. DoIt takes the first step itself and update takes the later ones,
 * with m_stepFrame keeping update from stepping again in a frame already handled. The list of
 * units already hit lasts for one chain.
 */
#include "battle/units/projectiles/lightning.h"

#include "battle/units/base_human.h"
#include "battle/units/unit_context.h"
#include "battle/units/weapon_links.h"
#include "battle/units/zombies/zombie_human.h"
#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<Lightning> kLightning("Lightning", "BaseBullet",
												   {
													   field("transferDistance", &Lightning::transferDistance),
													   field("boltLifetime", &Lightning::boltLifetime),
													   field("yPosition", &Lightning::yPosition),
													   field("bolts", &Lightning::bolts),
												   });

} // namespace

void Lightning::awake() {
	BaseBullet::awake();
	for (std::size_t i = 0; i < bolts.size(); ++i) {
		resetBolt(i);
	}
}

void Lightning::DoIt(platform::Transform* firstTarget, platform::Transform* bulletSpawn) {
	// One chain at a time: its bolts are the lightning's own.
	if (chainRunning()) {
		for (std::size_t i = 0; i < bolts.size(); ++i) {
			resetBolt(i);
		}
	}
	m_hit.clear();
	m_bolt = 0;
	m_start = bulletSpawn;
	m_startPoint = bulletSpawn != nullptr ? bulletSpawn->position() : platform::Vec3(0.0f);
	m_end = firstTarget;
	m_waitedFrame = false;
	// Without bolts the phase is Idle, so the call below returns without hurting the target.
	m_phase = bolts.empty() ? Phase::Idle : Phase::Damage;
	m_stepFrame = -1;
	CreateLightningBolts();
}

void Lightning::update() {
	if (chainRunning() && m_stepFrame != platform::gameTime().frameCount()) {
		CreateLightningBolts();
	}
}

void Lightning::CreateLightningBolts() {
	m_stepFrame = platform::gameTime().frameCount();
	// The loop lets one frame end a bolt, hop and hurt the next target. With three bolts of 0.1 s,
	// a chain begun at 5.0 s hits at about 5.0, 5.1 and 5.2 s and ends at about 5.3 s, each at the
	// first frame that reaches its time.
	while (m_phase != Phase::Idle) {
		if (m_phase == Phase::Damage) {
			if (!damageTarget()) {
				return;
			}
			if (const platform::Transform* end = m_end.get()) {
				// Listed even if there was no zombie on it to hurt, so hop cannot choose this unit
				// again.
				m_hit.push_back(end->gameObject().instanceId());
			}
			m_showUntil = platform::gameTime().time() + boltLifetime;
			m_phase = Phase::Show;
			placeBolt();
			return;
		}
		if (platform::gameTime().time() < m_showUntil) {
			// Repeated in each frame of the show time, so both ends follow units that move.
			placeBolt();
			return;
		}
		hop();
	}
}

bool Lightning::damageTarget() {
	platform::Transform* end = m_end.get();
	platform::GameObject* unit = end != nullptr ? &end->gameObject() : nullptr;
	if (!inPvpMode()) {
		ZombieHuman* zombie = unit != nullptr ? unit->getComponent<ZombieHuman>() : nullptr;
		if (zombie == nullptr) {
			// Nothing to hurt: the chain waits a frame, then goes on.
			if (!m_waitedFrame) {
				m_waitedFrame = true;
				return false;
			}
			return true;
		}
		zombie->TakeDamage(damage, isCriticalDamage);
		return true;
	}
	// In PvP a lost target costs no extra frame: the bolt goes on to its show time at once.
	if (unit == nullptr) {
		return true;
	}
	BaseHuman* human = unit->getComponent<BaseHuman>();
	if (human == nullptr) {
		if (PvpLootBoxLink* box = unit->getComponent<PvpLootBoxLink>()) {
			box->TakeDamage();
		}
		return true;
	}
	const float left = human->TakeDamage(damage, isCriticalDamage);
	if (isZombieTagged(*unit)) {
		creditZombieKill(left, pvpIndex);
	}
	return true;
}

void Lightning::placeBolt() {
	platform::BeamRenderer* bolt = m_bolt < bolts.size() ? bolts[m_bolt].get() : nullptr;
	if (bolt == nullptr) {
		return;
	}
	bolt->gameObject().setActive(true);
	platform::Vec3 start = m_startPoint;
	if (const platform::Transform* from = m_start.get()) {
		start = from->position();
	}
	// The first bolt leaves the muzzle at its own height; the hops run at chest height.
	if (m_bolt > 0) {
		start.y = yPosition;
	}
	// Once the target is gone, the end stays at the point the bolt already has.
	platform::Vec3 end = bolt->to.point;
	if (const platform::Transform* to = m_end.get()) {
		const platform::Vec3 at = to->position();
		end = platform::Vec3(at.x, yPosition, at.z);
	}
	bolt->setPoints(start, end);
}

void Lightning::hop() {
	const std::size_t current = m_bolt;
	// With three bolts, index 2 gives 3 >= 3: the last bolt is hidden and no further target is
	// looked for.
	if (current + 1 >= bolts.size()) {
		resetBolt(current);
		endChain();
		return;
	}
	const platform::BeamRenderer* bolt = bolts[current].get();
	// Copied here because resetBolt further down sets the bolt's points to zero.
	const platform::Vec3 boltEnd = bolt != nullptr ? bolt->to.point : m_startPoint;
	// From the target, or from where the bolt ended once the target is gone.
	platform::Transform* from = m_end.get();
	m_start = from;
	m_startPoint = from != nullptr ? from->position() : boltEnd;

	platform::PhysicsSystem& physics = platform::physics();
	platform::LayerMask layers = physics.mask({kZombieLayer});
	if (inPvpMode()) {
		layers |= physics.mask({"Survivor"});
	}
	physics.overlapSphere(m_startPoint, transferDistance, {layers, false}, m_candidates);
	m_choices.clear();
	for (platform::Collider* candidate : m_candidates) {
		platform::GameObject& unit = unitObjectOf(*candidate);
		const platform::ObjectId id = unit.instanceId();
		// The sphere can find one unit through more than one collider; listing it once gives each
		// unit the same chance in the draw. In PvP the own squad is left out as well.
		if (unit.destroyRequested() || std::find(m_hit.begin(), m_hit.end(), id) != m_hit.end() ||
			(inPvpMode() && isInPvpTeam(unit, pvpIndex)) ||
			std::find(m_choices.begin(), m_choices.end(), &unit.transform()) != m_choices.end()) {
			continue;
		}
		m_choices.push_back(&unit.transform());
	}
	platform::Transform* chosen =
		m_choices.empty()
			? nullptr
			: m_choices[static_cast<std::size_t>(platform::random().range(0, static_cast<int>(m_choices.size())))];
	resetBolt(current);
	if (chosen == nullptr || chosen == from) {
		endChain();
		return;
	}
	m_bolt = current + 1;
	m_end = chosen;
	// Cleared for each new target, so each may use the one frame of waiting in damageTarget.
	m_waitedFrame = false;
	m_phase = Phase::Damage;
}

// An index past the end or an empty entry is passed over, so callers need not check first.
void Lightning::resetBolt(std::size_t index) {
	if (platform::BeamRenderer* bolt = index < bolts.size() ? bolts[index].get() : nullptr) {
		bolt->setPoints(platform::Vec3(0.0f), platform::Vec3(0.0f));
		bolt->gameObject().setActive(false);
	}
}

void Lightning::endChain() {
	// Idle is also what ends the loop in CreateLightningBolts after hop returns.
	m_phase = Phase::Idle;
	if (releaseWhenDone) {
		releaseProjectile(gameObject());
	}
}
