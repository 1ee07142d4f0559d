#pragma once

// The game camera as components. A CameraComponent views the point its object stands on from the
// tuned pitch and height (content/render/camera.json); a FollowCamera on the same object moves that
// point after a target, so the two together are the follow camera rig.

#include "platform/render/camera.h"
#include "platform/render/follow_rig.h"
#include "platform/scene/object.h"

namespace platform {

class World;

/// A perspective camera looking down at its object's position.
class CameraComponent : public Component {
public:
	/// Tag that marks the main camera when several exist.
	static constexpr const char* kMainCameraTag = "MainCamera";

	/// Settings from content/render/camera.json.
	CameraComponent();
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	/// The main camera: the first active, enabled one tagged "MainCamera", else the first active,
	/// enabled one; nullptr when there is none.
	static CameraComponent* main(const World& world);
	/// The main camera of the current world.
	static CameraComponent* main();

	/// Makes the camera known to main().
	void onEnable() override;

	/// The camera placed above the object's position now (pitch, height and offset applied).
	const Camera& camera();

	/// Vertical field of view in degrees (clamped to [1, 179]).
	void setFieldOfView(float degrees);
	float fieldOfView() const { return m_camera.fieldOfView(); }
	/// Pitch (degrees down from the horizon) and height above the viewed point, metres.
	void setView(float pitchDegrees, float height);
	float pitch() const { return m_settings.pitchDegrees; }
	float height() const { return m_settings.height; }
	/// Extra offset of the camera from the viewed point, metres (a mode raises and pulls back the view with it).
	void setOffset(Vec3 offset) { m_settings.offset = offset; }
	Vec3 offset() const { return m_settings.offset; }
	/// Output size in pixels; the renderer sets it each frame.
	void setViewportSize(int width, int height) { m_camera.setViewportSize(width, height); }

	// Short forms of the camera's projection (placed first).
	Vec3 worldToViewport(Vec3 world) { return camera().worldToViewport(world); }
	Vec3 worldToScreen(Vec3 world) { return camera().worldToScreen(world); }
	Ray viewportPointToRay(Vec2 viewport) { return camera().viewportPointToRay(viewport); }
	Ray screenPointToRay(Vec2 screen) { return camera().screenPointToRay(screen); }

private:
	CameraSettings m_settings;
	Camera m_camera;
};

/// Moves its object after a target as the follow rig does: a fixed share of the remaining way each
/// frame (late update), or straight onto it when not smooth. Keeps the object's own height.
class FollowCamera : public Component {
public:
	/// Follow rate from content/render/camera.json.
	FollowCamera();
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	/// What the rig follows; none leaves the rig where it is.
	Ref<GameObject> target;
	/// False: the rig stands on the target every frame.
	bool smooth = true;

	/// Jumps onto `point` at once (x and z; the rig keeps its height).
	void moveAtOnce(Vec3 point);
	/// Jumps onto the target at once (nothing without one).
	void moveToTargetAtOnce();
	/// Whether the rig moved by more than `tolerance` metres between the last two physics steps.
	bool movedBetweenPhysicsSteps(float tolerance = FollowRig::kSnapDistance) const {
		return m_rig.movedBetweenPhysicsSteps(tolerance);
	}
	/// Fraction of the remaining distance covered per frame, (0, 1].
	void setFollowLerp(float fraction) { m_rig.setFollowLerp(fraction); }
	float followLerp() const { return m_rig.followLerp(); }
	const FollowRig& rig() const { return m_rig; }

	void awake() override;
	void fixedUpdate() override;
	void lateUpdate() override;

private:
	/// Takes over a position that game code gave the transform since the rig last wrote it.
	void adoptTransform();
	void write();

	FollowRig m_rig;
	Vec3 m_written{0.0f};
};

} // namespace platform
