/*
 * Turns points between world, camera, viewport and screen space, and casts rays from the view onto
 * a horizontal ground plane. Settings read from JSON reach a camera through configure, which sets
 * the lens first and the placement after it. Projection and ray building both start from
 * tanHalfFov, aspect and the same position and rotation, so they stay inverses of each other only
 * while both use the same formulas.
 */
#include "platform/render/camera.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Below this the ray is treated as parallel to the ground.
constexpr float kParallelEpsilon = 1e-6f;
// These limits keep the tangent of the half angle positive and finite: 179 degrees gives
// tan(89.5°), about 115, while 180 would have no usable value.
constexpr float kMinFovDegrees = 1.0f;
constexpr float kMaxFovDegrees = 179.0f;

} // namespace

std::optional<Vec3> intersectGround(const Ray& ray, float groundY) {
	if (std::fabs(ray.direction.y) < kParallelEpsilon) {
		return std::nullopt;
	}
	// Solves origin.y + distance * direction.y = groundY. From y 18 with direction.y -0.6 and
	// ground 0, the distance is -18 / -0.6 = 30.
	const float distance = (groundY - ray.origin.y) / ray.direction.y;
	if (distance < 0.0f) {
		return std::nullopt;
	}
	Vec3 hit = ray.at(distance);
	// Rounding in at() can leave y slightly off the plane, so callers get groundY exactly.
	hit.y = groundY;
	return hit;
}

CameraSettings loadCameraSettings() {
	constexpr const char* kFile = "render/camera.json";
	CameraSettings settings;
	const auto json = loadContentJson(kFile);
	if (!json) {
		return settings;
	}
	// Values go into a copy, so one failed check discards the whole file's values and not just the
	// wrong field.
	CameraSettings read = settings;
	ContentReader reader(*json, kFile);
	reader.read("fieldOfView", read.fieldOfViewDegrees);
	reader.read("pitch", read.pitchDegrees);
	reader.read("height", read.height);
	reader.read("offset", read.offset);
	reader.read("followLerp", read.followLerp);
	reader.read("nearClip", read.nearClip);
	reader.read("farClip", read.farClip);
	if (read.fieldOfViewDegrees <= 0.0f || read.fieldOfViewDegrees >= 180.0f) {
		reader.fail("fieldOfView", "must lie between 0 and 180");
	}
	if (read.pitchDegrees <= 0.0f || read.pitchDegrees > 90.0f) {
		reader.fail("pitch", "must lie in (0, 90]");
	}
	if (read.followLerp <= 0.0f || read.followLerp > 1.0f) {
		reader.fail("followLerp", "must lie in (0, 1]");
	}
	if (read.nearClip <= 0.0f || read.farClip <= read.nearClip) {
		reader.fail("nearClip", "must be > 0 and below farClip");
	}
	return reader.ok() ? read : settings;
}

void Camera::setFieldOfView(float degrees) {
	m_fieldOfViewDegrees = std::clamp(degrees, kMinFovDegrees, kMaxFovDegrees);
}

void Camera::setViewportSize(int widthPixels, int heightPixels) {
	// A size of 0 would make aspect() or screenToViewport divide by zero.
	m_widthPixels = std::max(1, widthPixels);
	m_heightPixels = std::max(1, heightPixels);
}

void Camera::setClipPlanes(float nearDistance, float farDistance) {
	// Both distances are checked before either is stored, so the planes change as a pair or not at
	// all.
	if (nearDistance <= 0.0f || farDistance <= nearDistance) {
		logWarning("Camera::setClipPlanes: need 0 < near < far; kept the old planes");
		return;
	}
	m_near = nearDistance;
	m_far = farDistance;
}

void Camera::setRotation(Quat rotation) {
	// worldToCamera uses the conjugate as the inverse, which holds only for a unit quaternion.
	m_rotation = glm::normalize(rotation);
}

void Camera::setPitch(float pitchDegrees) {
	m_rotation = glm::angleAxis(pitchDegrees * kDegToRad, Vec3(1, 0, 0));
}

void Camera::lookAtGround(Vec3 point, float pitchDegrees, float height) {
	setPitch(pitchDegrees);
	// Pitch 55 and height 18 give 18 / tan(55°), about 12.6 metres back. A pitch of 0 has no such
	// distance, as the view would never meet the ground.
	const float back = height / std::tan(pitchDegrees * kDegToRad);
	m_position = point + Vec3(0.0f, height, -back);
}

void Camera::configure(const CameraSettings& settings, Vec3 point) {
	setFieldOfView(settings.fieldOfViewDegrees);
	setClipPlanes(settings.nearClip, settings.farClip);
	lookAtGround(point, settings.pitchDegrees, settings.height);
	// Added after the look-at without turning the camera, so the centre of the view shifts off the
	// point by the same offset.
	m_position += settings.offset;
}

float Camera::tanHalfFov() const {
	return std::tan(m_fieldOfViewDegrees * 0.5f * kDegToRad);
}

Vec3 Camera::worldToCamera(Vec3 world) const {
	// The inverse rotation takes world axes into the camera's right/up/forward frame.
	return glm::conjugate(m_rotation) * (world - m_position);
}

Vec3 Camera::worldToViewport(Vec3 world) const {
	const Vec3 local = worldToCamera(world);
	const float tanHalf = tanHalfFov();
	// Dividing by a negative depth mirrors points behind the camera, as a projection matrix does.
	const float depth = std::fabs(local.z) < kParallelEpsilon ? kParallelEpsilon : local.z;
	// Only x is divided by the aspect because the field of view is vertical.
	const float x = local.x / (depth * tanHalf * aspect());
	const float y = local.y / (depth * tanHalf);
	return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
	const Vec3 viewport = worldToViewport(world);
	const Vec2 screen = viewportToScreen(Vec2(viewport.x, viewport.y));
	return {screen.x, screen.y, viewport.z};
}

bool Camera::isInView(Vec3 world) const {
	const Vec3 v = worldToViewport(world);
	// The depth test is needed because mirrored points behind the camera can also fall inside
	// 0..1.
	return v.z > m_near && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

Vec2 Camera::viewportToScreen(Vec2 viewport) const {
	return {viewport.x * static_cast<float>(m_widthPixels), (1.0f - viewport.y) * static_cast<float>(m_heightPixels)};
}

Vec2 Camera::screenToViewport(Vec2 screen) const {
	return {screen.x / static_cast<float>(m_widthPixels), 1.0f - screen.y / static_cast<float>(m_heightPixels)};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
	const float tanHalf = tanHalfFov();
	// Undoes worldToViewport at depth 1: the centre (0.5, 0.5) becomes (0, 0, 1), straight ahead.
	const Vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
	// Start on the near plane: local.z is 1, so scaling by near lands there.
	return {m_position + m_rotation * (local * m_near), glm::normalize(m_rotation * local)};
}

std::optional<Vec3> Camera::viewportToGround(Vec2 viewport, float groundY) const {
	return intersectGround(viewportPointToRay(viewport), groundY);
}

} // namespace platform
