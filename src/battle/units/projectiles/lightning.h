#pragma once

#include "battle/units/projectiles/base_bullet.h"

#include <cstdint>
#include <vector>

namespace platform {
class BeamRenderer;
class Collider;
} // namespace platform

/// A chain lightning: from the muzzle to a first target, then from target to target. Each bolt hurts its
/// target and shows for `boltLifetime` s; the next hops to a zombie within `transferDistance` of where the
/// bolt ended that no bolt of this chain hit yet, chosen at random. The chain ends after its last bolt or
/// where no zombie is left to hop to. Its healer keeps it for life; it never flies.
class Lightning : public BaseBullet {
public:
	/// Starts a chain from `bulletSpawn` (the muzzle) to `firstTarget`; a running chain ends first.
	void DoIt(platform::Transform* firstTarget, platform::Transform* bulletSpawn);
	/// A lightning never flies.
	void Prepare() override {}
	/// The chain stepped once per frame: hurt the target, show the bolt, hop on.
	void CreateLightningBolts();

	/// Every bolt starts hidden.
	void awake() override;
	void update() override;
	void onCollisionEnter(const platform::Collision& collision) override {}
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Metres a bolt may hop.
	float transferDistance = 2.5f;
	/// Seconds each bolt shows.
	float boltLifetime = 0.1f;
	/// Height of the bolts' ends after the first, metres.
	float yPosition = 1.0f;
	/// One bolt per hop.
	std::vector<platform::Ref<platform::BeamRenderer>> bolts;
	std::int32_t pvpIndex = 0;
	/// Back to its pool when a chain ends (the car turret fires one copy per shot).
	bool releaseWhenDone = false;

	/// Whether a chain is running.
	bool chainRunning() const { return m_phase != Phase::Idle; }

private:
	enum class Phase { Idle, Damage, Show };

	/// Hurts the bolt's target; false when it must wait a frame first (no zombie on it).
	bool damageTarget();
	/// Moves the shown bolt's ends.
	void placeBolt();
	/// After a bolt: the next target, or the end of the chain.
	void hop();
	void resetBolt(std::size_t index);
	void endChain();

	Phase m_phase = Phase::Idle;
	std::size_t m_bolt = 0;
	/// The bolt's start: a transform while it lives, else the point it left.
	platform::Ref<platform::Transform> m_start;
	platform::Vec3 m_startPoint{0.0f};
	platform::Ref<platform::Transform> m_end;
	double m_showUntil = 0.0;
	bool m_waitedFrame = false;
	std::int64_t m_stepFrame = -1;
	std::vector<platform::ObjectId> m_hit;
	std::vector<platform::Collider*> m_candidates;
	std::vector<platform::Transform*> m_choices;
};
