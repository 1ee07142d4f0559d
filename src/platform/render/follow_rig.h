#pragma once

#include "platform/base/math.h"
#include "platform/render/camera.h"

namespace platform {

/// The point the game camera follows (the "camera target") and the camera hung above it. The rig
/// moves in x and z only and keeps its own height; it covers a fixed fraction of the remaining way
/// each frame and snaps onto the target once within `kSnapDistance`, so "has it stopped" is exact.
class FollowRig {
public:
	/// Closer than this (metres) to its target, the rig snaps onto it.
	static constexpr float kSnapDistance = 0.001f;

	FollowRig() = default;
	/// Pitch, height, offset and follow rate from `settings`.
	explicit FollowRig(const CameraSettings& settings);

	// Target and movement.
	/// Where the rig heads; only x and z are used.
	void setTarget(Vec3 target) { m_target = target; }
	Vec3 target() const { return m_target; }
	/// Jumps onto `target` at once, keeping the rig's own height.
	void moveAtOnce(Vec3 target);
	/// One frame of smooth following: covers `followLerp` of the remaining horizontal distance.
	void update();
	/// The rig's point (its own height in y).
	Vec3 position() const { return m_position; }
	/// Places the rig itself, height included (a scene's authored start).
	void setPosition(Vec3 position);
	/// Fraction of the remaining distance per frame, clamped to (0, 1].
	void setFollowLerp(float fraction);
	float followLerp() const { return m_followLerp; }

	// Camera placement.
	/// Extra camera offset from the rig, metres (PvP raises and pulls back the view with it).
	void setOffset(Vec3 offset) { m_offset = offset; }
	Vec3 offset() const { return m_offset; }
	/// Puts `camera` above the rig at the rig's pitch and height, plus the offset.
	void apply(Camera& camera) const;

	// Physics-step bookkeeping.
	/// Remembers the rig's position at a physics step (call once per step).
	void recordPhysicsStep();
	/// Whether the rig moved by more than `tolerance` metres between the last two recorded steps.
	bool movedBetweenPhysicsSteps(float tolerance = kSnapDistance) const;

private:
	Vec3 m_position{0.0f};
	Vec3 m_target{0.0f};
	Vec3 m_offset{0.0f};
	float m_followLerp = 0.1f;
	float m_pitchDegrees = 55.0f;
	float m_height = 18.0f;
	Vec3 m_previousStep{0.0f};
	Vec3 m_lastStep{0.0f};
};

} // namespace platform
