#pragma once

#include "platform/scene/object.h"

#include <algorithm>
#include <memory>

namespace platform {

/// Alpha and input switches for an object and everything below it.
class CanvasGroup final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	/// Multiplies the alpha of everything below, clamped to [0, 1].
	float alpha() const { return m_alpha; }
	void setAlpha(float alpha) { m_alpha = std::clamp(alpha, 0.0f, 1.0f); }
	/// Off: the selectables below ignore the pointer and show their disabled look.
	bool interactable() const { return m_interactable; }
	void setInteractable(bool on) { m_interactable = on; }
	/// Off: nothing below can be hit by the pointer (clicks pass through to what lies beneath).
	bool blocksRaycasts() const { return m_blocksRaycasts; }
	void setBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
	/// On: the groups above this one have no effect here.
	bool ignoreParentGroups() const { return m_ignoreParentGroups; }
	void setIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

private:
	float m_alpha = 1.0f;
	bool m_interactable = true;
	bool m_blocksRaycasts = true;
	bool m_ignoreParentGroups = false;
};

/// Whether the enabled canvas groups on `object` and above it let its selectables be used.
bool groupsAllowInteraction(const GameObject& object);

/// Clips the drawing and the hit tests of the object's children to its rectangle (scroll view ports).
/// Rotation is not followed: the clip is the screen box around the rectangle.
class RectMask final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
};

/// While active, the pointer reaches only this object, its children and what is drawn after them:
/// everything drawn before it (beneath it) is out of reach, even outside its rectangle.
class ModalBlocker final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
};

} // namespace platform
