#include "platform/render/camera_components.h"

#include "platform/scene/world.h"

namespace platform {

// CameraComponent

CameraComponent::CameraComponent() : m_settings(loadCameraSettings()) {
	m_camera.setFieldOfView(m_settings.fieldOfViewDegrees);
	m_camera.setClipPlanes(m_settings.nearClip, m_settings.farClip);
}

CameraComponent* CameraComponent::main(const World& world) {
	CameraComponent* first = nullptr;
	for (CameraComponent* c : world.findObjectsOfType<CameraComponent>()) {
		if (!c->enabled()) {
			continue;
		}
		if (c->gameObject().compareTag(kMainCameraTag)) {
			return c;
		}
		if (first == nullptr) {
			first = c;
		}
	}
	return first;
}

CameraComponent* CameraComponent::main() {
	return main(World::current());
}

const Camera& CameraComponent::camera() {
	m_camera.lookAtGround(transform().position(), m_settings.pitchDegrees, m_settings.height);
	m_camera.setPosition(m_camera.position() + m_settings.offset);
	return m_camera;
}

void CameraComponent::setFieldOfView(float degrees) {
	m_camera.setFieldOfView(degrees);
	m_settings.fieldOfViewDegrees = m_camera.fieldOfView();
}

void CameraComponent::setView(float pitchDegrees, float height) {
	m_settings.pitchDegrees = pitchDegrees;
	m_settings.height = height;
}

// FollowCamera

FollowCamera::FollowCamera() : m_rig(loadCameraSettings()) {}

void FollowCamera::awake() {
	m_rig.setPosition(transform().position());
	m_rig.setTarget(transform().position());
	m_written = transform().position();
}

void FollowCamera::adoptTransform() {
	const Vec3 here = transform().position();
	if (here != m_written) {
		m_rig.setPosition(here);
		m_written = here;
	}
}

void FollowCamera::write() {
	transform().setPosition(m_rig.position());
	m_written = transform().position();
}

void FollowCamera::moveAtOnce(Vec3 point) {
	adoptTransform();
	m_rig.moveAtOnce(point);
	write();
}

void FollowCamera::moveToTargetAtOnce() {
	if (GameObject* t = target.get()) {
		moveAtOnce(t->transform().position());
	}
}

void FollowCamera::fixedUpdate() {
	adoptTransform();
	m_rig.recordPhysicsStep();
}

void FollowCamera::lateUpdate() {
	adoptTransform();
	GameObject* t = target.get();
	if (t == nullptr) {
		return;
	}
	if (smooth) {
		m_rig.setTarget(t->transform().position());
		m_rig.update();
	} else {
		m_rig.moveAtOnce(t->transform().position());
	}
	write();
}

} // namespace platform
