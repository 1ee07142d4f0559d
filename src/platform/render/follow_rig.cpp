/*
 * Eases a ground point toward its target in x and z frame by frame and hangs the camera from it;
 * the positions noted at physics steps tell whether the point has moved between them.
 */
#include "platform/render/follow_rig.h"

#include <algorithm>

namespace platform {

FollowRig::FollowRig(const CameraSettings& settings)
	: m_offset(settings.offset), m_pitchDegrees(settings.pitchDegrees), m_height(settings.height) {
	setFollowLerp(settings.followLerp);
}

void FollowRig::moveAtOnce(Vec3 target) {
	m_target = target;
	// The recorded steps stay as they were, so a large enough jump counts as movement at the next
	// recorded step.
	m_position = Vec3(target.x, m_position.y, target.z);
}

void FollowRig::update() {
	const Vec2 here(m_position.x, m_position.z);
	const Vec2 there(m_target.x, m_target.z);
	Vec2 next = here + (there - here) * m_followLerp;
	if (glm::length(there - next) < kSnapDistance) {
		next = there;
	}
	m_position = Vec3(next.x, m_position.y, next.y);
}

void FollowRig::setPosition(Vec3 position) {
	m_position = position;
	// Both records take the new place, so being placed does not count as movement.
	m_previousStep = position;
	m_lastStep = position;
}

void FollowRig::setFollowLerp(float fraction) {
	m_followLerp = std::clamp(fraction, 1e-4f, 1.0f);
}

void FollowRig::apply(Camera& camera) const {
	camera.lookAtGround(m_position, m_pitchDegrees, m_height);
	camera.setPosition(camera.position() + m_offset);
}

void FollowRig::recordPhysicsStep() {
	m_previousStep = m_lastStep;
	m_lastStep = m_position;
}

bool FollowRig::movedBetweenPhysicsSteps(float tolerance) const {
	return glm::length(m_lastStep - m_previousStep) > tolerance;
}

} // namespace platform
