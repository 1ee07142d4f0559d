#pragma once

#include "battle/units/projectiles/base_bullet.h"

#include <cstdint>
#include <vector>

class BaseHuman;

namespace platform {
class BeamRenderer;
class ParticleEffect;
} // namespace platform

/// A laser beam held on one target: it fades in, hurts its target every `damageFrequency` s while the
/// target lives, and fades out once the target is gone, out of reach (`shootDistance`) or behind an
/// obstacle or a car. Its laser hero keeps it for life; it hides between uses and never flies.
///
/// A fade moves the far end's alpha by `dampingSpeed` per second (0.5 s with the defaults). A stop asked
/// for while it fades in waits for the next frame's check; one asked for while it fades out is ignored.
class Laser : public BaseBullet {
public:
	/// Holds the beam from `bulletSpawn` (the muzzle) on `firstTarget` and starts hurting it.
	void DoIt(float damageFrequency, float shootDistance, platform::Transform* firstTarget,
			  platform::Transform* bulletSpawn);
	/// Ends the beam: the damage stops and the fade-out starts (not during a fade).
	void StopIt();
	/// A laser never flies.
	void Prepare() override {}

	/// The beam starts out faded.
	void awake() override;
	void update() override;
	void onCollisionEnter(const platform::Collision& collision) override {}
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Height of the beam's far end, metres.
	float yPosition = 1.35f;
	/// The beam between its two ends.
	platform::Ref<platform::BeamRenderer> bolt;
	/// Effects at the two ends; they loop while the beam fades in.
	std::vector<platform::Ref<platform::ParticleEffect>> startEndParticles;
	/// Alpha per second of a fade.
	float dampingSpeed = 2.0f;
	platform::Ref<platform::Transform> currentStartTransform;
	platform::Ref<platform::Transform> currentEndTransform;
	float damageFrequency = 0.3f;
	float shootDistance = 10.0f;
	bool startInProgress = false;
	bool endInProgress = false;
	std::int32_t pvpIndex = 0;

	/// Whether the beam is shown (fading in, held or fading out).
	bool shown() const { return gameObject().activeSelf(); }

private:
	enum class Fade { None, In, Out };

	/// Ends follow their transforms; a beam out of reach or blocked stops.
	void frameStep();
	/// The fade toward shown (true) or hidden (false).
	void StartEnd(bool isStart);
	void stepFade();
	/// One hit on the target, or the stop once it is gone.
	void stepDamage();
	void hitTarget(BaseHuman& unit);
	void placeEnds(platform::Vec3 start, platform::Vec3 end);

	Fade m_fade = Fade::None;
	float m_targetAlpha = 0.0f;
	bool m_damaging = false;
	bool m_stopNextFrame = false;
	std::int64_t m_damageFrame = 0;
	std::int64_t m_fadeFrame = -1;
	double m_nextDamageAt = 0.0;
	platform::Ref<BaseHuman> m_target;
};
