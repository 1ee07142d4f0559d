#pragma once

#include "platform/base/math.h"
#include "platform/physics/layer_table.h"
#include "platform/scene/object.h"

#include <array>
#include <vector>

namespace platform {
class CameraComponent;
}

/// Finds a free spot for a boss inside the camera view: candidates in rows and columns across the view's
/// ground corners, each free of obstacles within 0.5 m and in sight of the manager, which stands with the
/// squad (its position is the squad-side end of the sight line and the centre of the 2.5 m minimum).
/// One lives in the main scene.
class BossSpawnManager : public platform::Component {
public:
	/// The manager of the main scene, set when it wakes.
	static inline platform::Ref<BossSpawnManager> instance;

	/// A free spot; false (and `position` left alone) when no candidate passes. At most 100 candidates,
	/// each one sphere overlap and at most one ray.
	bool GetSpawnPosition(platform::Vec3& position) const;
	/// The ground point seen at viewport (x, y); the origin, with "Cant find Ground" logged, when the view
	/// there does not reach ground within 100 m.
	platform::Vec3 GetViewportPoint(float x, float y) const;
	/// Corner `a`'s coordinate plus the distance a-b times `fraction` (both axes use the diagonal).
	static float GetXPercentage(float fraction, platform::Vec3 a, platform::Vec3 b);
	static float GetZPercentage(float fraction, platform::Vec3 a, platform::Vec3 b);
	/// The boss arrival effect at `position`, removed after 3 s.
	void SpawnFx(platform::Vec3 position) const;

	/// The candidate rows (fractions of the diagonal along z) and columns (along x), in test order.
	static std::vector<float> CandidateRows();
	static std::vector<float> CandidateColumns();

	void awake() override;
	void start() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The game camera; the main camera when none is set.
	platform::Ref<platform::CameraComponent> cam;
	/// Set when it starts: ground, and obstacles with water.
	platform::LayerMask groundLayerMask = 0;
	platform::LayerMask obstacleLayerMask = 0;
	/// The view's corners in viewport space; [0][0] (bottom-left) and [1][1] (top-right) are used.
	std::array<std::array<platform::Vec2, 2>, 2> viewportPoints = {
		{{platform::Vec2(0, 0), platform::Vec2(0, 1)}, {platform::Vec2(1, 0), platform::Vec2(1, 1)}}};
	platform::Ref<platform::GameObject> bossSpawnFxTemplate;
	/// Shows the arrival effect at the spot found, every 0.5 s.
	bool testMode = false;

private:
	platform::Routine TestSpots();
	/// Whether `candidate` is free of obstacles, in sight and far enough from the manager.
	bool IsFree(platform::Vec3 candidate) const;
};
