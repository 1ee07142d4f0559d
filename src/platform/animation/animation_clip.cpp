/*
 * Computes the values of keyframed tracks at a given time and writes them to the objects below a
 * root. sample() first brings the time into the clip's range, then finds each track's object by
 * path, and apply() sets the one property the track drives. Nothing is remembered between calls,
 * so a clip can be sampled at any time in any order.
 */
#include "platform/animation/animation_clip.h"

#include "platform/scene/object.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

namespace platform {

float ClipTrack::valueAt(float time) const {
	if (keys.empty()) {
		return 0.0f;
	}
	if (time <= keys.front().time) {
		return keys.front().value;
	}
	for (std::size_t i = 1; i < keys.size(); ++i) {
		if (time <= keys[i].time) {
			const ClipKey& a = keys[i - 1];
			const ClipKey& b = keys[i];
			const float span = b.time - a.time;
			return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (time - a.time) / span;
		}
	}
	return keys.back().value;
}

namespace {

void apply(GameObject& object, ClipProperty property, float value) {
	RectTransform* rect = object.getComponent<RectTransform>();
	Transform& t = object.transform();
	switch (property) {
		case ClipProperty::Active:
			object.setActive(value > 0.5f);
			break;
		case ClipProperty::AnchoredX:
			if (rect != nullptr) {
				// The other coordinate is read back and kept, so separate x and y tracks can drive
				// one object together.
				rect->setAnchoredPosition(Vec2(value, rect->anchoredPosition().y));
			}
			break;
		case ClipProperty::AnchoredY:
			if (rect != nullptr) {
				rect->setAnchoredPosition(Vec2(rect->anchoredPosition().x, value));
			}
			break;
		case ClipProperty::Scale:
			t.setLocalScale(Vec3(value, value, t.localScale().z));
			break;
		case ClipProperty::ScaleX:
			t.setLocalScale(Vec3(value, t.localScale().y, t.localScale().z));
			break;
		case ClipProperty::ScaleY:
			t.setLocalScale(Vec3(t.localScale().x, value, t.localScale().z));
			break;
		case ClipProperty::RotationZ:
			// Replaces the whole local rotation, so any turn about x or y is lost.
			t.setLocalRotation(glm::angleAxis(value * kDegToRad, Vec3(0.0f, 0.0f, 1.0f)));
			break;
		case ClipProperty::Alpha:
			if (auto* group = object.getComponent<CanvasGroup>()) {
				group->setAlpha(value);
			} else if (auto* graphic = object.getComponent<Graphic>()) {
				graphic->setAlpha(value);
			}
			break;
	}
}

} // namespace

void AnimationClip::sample(GameObject& root, float time) const {
	float at = std::max(0.0f, time);
	if (loop && length > 0.0f) {
		// At length 2, time 5 samples at 1. A time equal to the length wraps to 0, so a looping
		// clip shows its start there, not its last key.
		at = std::fmod(at, length);
	} else {
		at = std::min(at, length);
	}
	for (const ClipTrack& track : tracks) {
		Transform* target = track.path.empty() ? &root.transform() : root.transform().find(track.path);
		if (target != nullptr) {
			apply(target->gameObject(), track.property, track.valueAt(at));
		}
	}
}

} // namespace platform
