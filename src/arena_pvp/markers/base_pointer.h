#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <vector>

namespace platform {
class ClipPlayer;
class RectTransform;
class Text;
} // namespace platform

/// A HUD marker pointing from the squad at the nearest of its target positions: over the target when it
/// is on screen, else at the screen edge with an arrow and the distance. It shows only while the nearest
/// target is within showDistance of the camera target.
class BasePointer : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void start() override;
	/// One marker step (derived markers fill `targets` first).
	void fixedUpdate() override;

	// Virtual operations, in this order.
	/// Sorts `targets` by distance to the camera target, nearest first.
	virtual void SortTargets();
	/// The whole metres to the nearest target followed by "m".
	virtual void SetDistanceText();

	/// Switches the distance text on (called 0.5 s after the marker shows).
	void ShowDistance();

	// Settings.
	/// The arrow inside the marker image; its parent is the marker image.
	platform::Ref<platform::RectTransform> arrow;
	/// The HUD canvas, whose size sets the edges.
	platform::Ref<platform::RectTransform> CanvasRect;
	platform::Ref<platform::Text> distanceText;
	/// The marker shows only while the nearest target is at most this far from the camera target.
	float showDistance = 20.0f;
	/// Extra margins at the bottom and top edges (the booster buttons); the menu sets them for a run.
	static inline float bottomOffset = 200.0f;
	static inline float topOffset = 0.0f;
	/// Arrow and distance are shown when the marker sits on an edge.
	bool showArrow = true;
	/// Seconds after showing before the distance text comes on.
	float distanceDelay = 0.5f;
	/// The appear clip of the marker image's clip player, when it has one.
	std::string appearClip = "Show";

	// State.
	platform::Ref<platform::ClipPlayer> showPointerAnim;
	platform::Ref<platform::RectTransform> pointerImage;
	/// The squad's centre; CameraTarget::instance when unset.
	platform::Ref<platform::Transform> cameraTarget;
	/// Half the larger side of the marker image.
	float borderSpace = 0.0f;
	/// Candidate positions; entry 0 is the nearest after sorting.
	std::vector<platform::Vec3> targets;

protected:
	platform::Vec3 squadCentre() const;
	/// Whether a hidden marker may show: "AbilityTutorialComplete" exists or the tutorial runs.
	bool mayShow() const;
	void hideMarker();

	static constexpr const char* kShowDistanceCall = "ShowDistance";
};
