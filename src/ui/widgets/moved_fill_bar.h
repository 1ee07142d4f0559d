#pragma once

#include "platform/scene/object.h"

#include <memory>

namespace platform {
class RectTransform;
}

/// A bar shown by sliding it: at the start it sits at x 0 and its end position is its width; FillBar(p)
/// puts it at start + (end - start) × p.
class MovedFillBar : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void start() override;

	/// `share` from 0 (empty) to 1 (full).
	void FillBar(float share);

	platform::Ref<platform::RectTransform> bar;
	float startPosition = 0.0f;
	float endPosition = 0.0f;
};
