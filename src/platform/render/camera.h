#pragma once

#include "platform/base/math.h"

#include <optional>

namespace platform {

/// A half-line in world space; `direction` has length 1.
struct Ray {
	Vec3 origin{0.0f};
	Vec3 direction{0.0f, 0.0f, 1.0f};

	/// The point `distance` metres along the ray.
	Vec3 at(float distance) const { return origin + direction * distance; }
};

/// Where a ray meets the horizontal plane y = `groundY`; nullopt when it runs parallel to it or
/// meets it only behind its origin.
std::optional<Vec3> intersectGround(const Ray& ray, float groundY = 0.0f);

/// Tuned view numbers, from content/render/camera.json.
struct CameraSettings {
	/// Vertical field of view in degrees, (0, 180).
	float fieldOfViewDegrees = 60.0f;
	/// How far the view looks down from the horizon, degrees (90 = straight down).
	float pitchDegrees = 55.0f;
	/// Height of the camera above the point it looks at, metres.
	float height = 18.0f;
	/// Extra offset of the camera from its rig, metres (a mode may add its own).
	Vec3 offset{0.0f};
	/// Per-frame fraction of the remaining distance the follow rig covers, (0, 1].
	float followLerp = 0.1f;
	/// Clip distances along the view axis, metres.
	float nearClip = 0.3f;
	float farClip = 300.0f;
};

/// Reads content/render/camera.json; the defaults above (with one error line) when it is missing or wrong.
CameraSettings loadCameraSettings();

/// A perspective camera. Viewport coordinates run 0..1 from the bottom-left corner (y up); screen
/// coordinates are window pixels from the top-left corner (y down), as the mouse reports them.
class Camera {
public:
	// Lens.
	/// Vertical field of view in degrees, clamped to [1, 179].
	void setFieldOfView(float degrees);
	float fieldOfView() const { return m_fieldOfViewDegrees; }
	/// Output size in pixels (each >= 1); sets the aspect ratio.
	void setViewportSize(int widthPixels, int heightPixels);
	int viewportWidth() const { return m_widthPixels; }
	int viewportHeight() const { return m_heightPixels; }
	/// Width over height.
	float aspect() const { return static_cast<float>(m_widthPixels) / static_cast<float>(m_heightPixels); }
	/// Near and far clip distances along the view axis, metres (0 < near < far).
	void setClipPlanes(float nearDistance, float farDistance);
	float nearClip() const { return m_near; }
	float farClip() const { return m_far; }

	// Placement.
	void setPosition(Vec3 position) { m_position = position; }
	Vec3 position() const { return m_position; }
	void setRotation(Quat rotation);
	Quat rotation() const { return m_rotation; }
	/// Yaw 0 (looking toward +z), tilted down by `pitchDegrees`.
	void setPitch(float pitchDegrees);
	/// Places the camera `height` above `point` and back along -z so that, at `pitchDegrees`, the
	/// centre of the view falls on `point`.
	void lookAtGround(Vec3 point, float pitchDegrees, float height);
	/// Applies fov, pitch, clip planes and the look-at placement of `settings` around `point` (plus its offset).
	void configure(const CameraSettings& settings, Vec3 point);
	Vec3 forward() const { return m_rotation * Vec3(0.0f, 0.0f, 1.0f); }
	Vec3 right() const { return m_rotation * Vec3(1.0f, 0.0f, 0.0f); }
	Vec3 up() const { return m_rotation * Vec3(0.0f, 1.0f, 0.0f); }

	// Projection.
	/// World point to camera space: x right, y up, z the distance along the view axis.
	Vec3 worldToCamera(Vec3 world) const;
	/// x, y in 0..1 across the view (y up); z is the distance in front of the camera, negative behind it.
	/// Points behind the camera come out mirrored through the centre.
	Vec3 worldToViewport(Vec3 world) const;
	/// Window pixels (y down); z as in worldToViewport.
	Vec3 worldToScreen(Vec3 world) const;
	/// Whether `world` lies in front of the camera's near plane.
	bool isInFront(Vec3 world) const { return worldToCamera(world).z > m_near; }
	/// Whether `world` is in front and projects inside the 0..1 viewport.
	bool isInView(Vec3 world) const;
	Vec2 viewportToScreen(Vec2 viewport) const;
	Vec2 screenToViewport(Vec2 screen) const;

	// Rays.
	/// The ray from the near plane through a viewport point (0..1, y up).
	Ray viewportPointToRay(Vec2 viewport) const;
	/// The ray through a window pixel (y down).
	Ray screenPointToRay(Vec2 screen) const { return viewportPointToRay(screenToViewport(screen)); }
	/// The ground point (y = `groundY`) seen at a viewport point, if the ray meets it.
	std::optional<Vec3> viewportToGround(Vec2 viewport, float groundY = 0.0f) const;

private:
	float tanHalfFov() const;

	float m_fieldOfViewDegrees = 60.0f;
	int m_widthPixels = 540;
	int m_heightPixels = 960;
	float m_near = 0.3f;
	float m_far = 300.0f;
	Vec3 m_position{0.0f};
	Quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace platform
