#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <memory>
#include <vector>

namespace platform {
class RectTransform;
}

/// Fits panels to the screen's safe area (on the desktop the whole window) and keeps the screen margin
/// the on-screen markers use.
class SetCanvasBounds : public platform::Component {
public:
	/// A screen rectangle in pixels: x, y, width, height.
	struct Area {
		float x = 0.0f;
		float y = 0.0f;
		float width = 0.0f;
		float height = 0.0f;
		float yMax() const { return y + height; }
		bool operator==(const Area&) const = default;
	};

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	/// Registers itself and applies the safe area when it differs from the last one applied.
	void awake() override;

	/// The whole screen.
	Area GetSafeArea() const;
	/// Anchors every panel to `area` and recomputes `offset`.
	void ApplySafeArea(const Area& area);

	static inline platform::Ref<SetCanvasBounds> Instance;

	bool isBoundsChanged = false;
	/// The screen margin of the on-screen markers (content; recomputed when a safe area is applied).
	float offset = 0.0f;
	platform::Ref<platform::RectTransform> canvas;
	std::vector<platform::Ref<platform::RectTransform>> panels;
	/// The area applied last; the whole screen until then.
	Area lastSafeArea;

private:
	platform::Vec2 screenSize() const;
};
