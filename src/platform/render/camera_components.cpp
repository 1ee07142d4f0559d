/*
 * Places a camera over its object whenever it is asked for, picks the main camera of a world, and
 * moves an object after a target through a follow rig. Enabled cameras enter one list shared by
 * all worlds, which main() filters on each call. The follow side keeps the transform and the rig
 * in step: it first adopts outside moves, then advances the rig, then writes the result back.
 */
#include "platform/render/camera_components.h"

#include "platform/scene/world.h"

#include <algorithm>
#include <vector>

namespace platform {

// CameraComponent

CameraComponent::CameraComponent() : m_settings(loadCameraSettings()) {
	m_camera.setFieldOfView(m_settings.fieldOfViewDegrees);
	m_camera.setClipPlanes(m_settings.nearClip, m_settings.farClip);
}

namespace {

/// Every camera that was ever enabled and still lives, in any world. Asked for the main camera several
/// times a frame, so it is kept small instead of searching every component of the world.
std::vector<Ref<CameraComponent>>& knownCameras() {
	static std::vector<Ref<CameraComponent>> cameras;
	return cameras;
}

} // namespace

void CameraComponent::onEnable() {
	auto& cameras = knownCameras();
	// Dead entries are dropped here, while main() merely skips them. The search below keeps a
	// camera that is enabled again from being listed twice.
	std::erase_if(cameras, [](const Ref<CameraComponent>& c) { return !c; });
	if (std::find(cameras.begin(), cameras.end(), Ref<CameraComponent>(this)) == cameras.end()) {
		cameras.emplace_back(this);
	}
}

CameraComponent* CameraComponent::main(const World& world) {
	// Among equals the one made first wins, as in the world's own order of components.
	CameraComponent* tagged = nullptr;
	CameraComponent* first = nullptr;
	for (const Ref<CameraComponent>& ref : knownCameras()) {
		CameraComponent* c = ref.get();
		// Disabling a camera does not take it off the list, so its state and world are checked on
		// each call, after the null test.
		if (c == nullptr || &c->world() != &world || !c->enabled() || !c->gameObject().activeInHierarchy() ||
			c->isBeingDestroyed()) {
			continue;
		}
		// The list is in order of first enabling, so ids decide instead. A tagged camera with id 9
		// still beats an untagged one with id 4.
		if (c->gameObject().compareTag(kMainCameraTag) &&
			(tagged == nullptr || c->instanceId() < tagged->instanceId())) {
			tagged = c;
		}
		if (first == nullptr || c->instanceId() < first->instanceId()) {
			first = c;
		}
	}
	return tagged != nullptr ? tagged : first;
}

CameraComponent* CameraComponent::main() {
	return main(World::current());
}

const Camera& CameraComponent::camera() {
	// lookAtGround overwrites the position, so adding the offset on each call does not build up.
	// The returned reference is to the member that the next call places again.
	m_camera.lookAtGround(transform().position(), m_settings.pitchDegrees, m_settings.height);
	m_camera.setPosition(m_camera.position() + m_settings.offset);
	return m_camera;
}

void CameraComponent::setFieldOfView(float degrees) {
	m_camera.setFieldOfView(degrees);
	// Reads the clamped value back so both copies agree: a request for 200 stores 179.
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
	// An exact comparison is enough because m_written is read back from the transform after each
	// write, not copied from the rig.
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
	// Adopting first lets the recorded step include a move made by game code.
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
