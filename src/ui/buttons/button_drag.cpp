/*
 * Lets a button be moved by a long drag. update counts the time since the drag began, onDrag
 * ignores the pointer until that reaches holdSeconds and then disables and moves the button, and
 * onEndDrag schedules the re-enabling under the name "Interactable".
 */
#include "ui/buttons/button_drag.h"

#include "core/common/link_ref.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "ui/ui_links.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<ButtonDrag> kButtonDrag("ButtonDrag", {
																	   field("holdSeconds", &ButtonDrag::holdSeconds),
																	   field("minPosition", &ButtonDrag::minPosition),
																	   field("maxPosition", &ButtonDrag::maxPosition),
																   });

bool boostersWaiting() {
	const BoosterButtonLink* booster = findLink<BoosterButtonLink>();
	return booster != nullptr && booster->isWait();
}

} // namespace

void ButtonDrag::setInteractable(bool on) const {
	if (auto* button = getComponent<platform::Button>()) {
		button->setInteractable(on);
	}
}

void ButtonDrag::update() {
	if (m_dragging) {
		time += platform::gameTime().deltaTime();
	}
}

void ButtonDrag::onBeginDrag(const platform::PointerEvent&) {
	m_dragging = true;
	time = 0.0f;
	// A re-enable still pending from the previous drag would otherwise fire in the middle of this
	// one.
	cancelInvoke("Interactable");
}

void ButtonDrag::onDrag(const platform::PointerEvent& event) {
	if (time < holdSeconds) {
		return;
	}
	setInteractable(false);
	auto* rect = getComponent<platform::RectTransform>();
	const platform::RectTransform* parent = rect != nullptr ? rect->parentRect() : nullptr;
	if (parent == nullptr) {
		return;
	}
	const auto local = parent->screenPointToLocalPoint(event.position);
	if (!local) {
		return;
	}
	rect->setLocalPosition(*local);
	// The pointer sets the local position but the box is in anchored coordinates, so the position
	// is read back and clamped: with the default box, (620, -1200) becomes (500, -1050).
	const platform::Vec2 clamped = glm::clamp(rect->anchoredPosition(), minPosition, maxPosition);
	rect->setAnchoredPosition(clamped);
}

void ButtonDrag::onEndDrag(const platform::PointerEvent&) {
	m_dragging = false;
	time = 0.0f;
	// The component may be gone when the delayed call runs, so the call holds a Ref and checks it
	// instead of capturing this.
	const platform::Ref<ButtonDrag> self(this);
	invoke("Interactable", holdSeconds, [self] {
		if (const ButtonDrag* drag = self.get(); drag != nullptr && !boostersWaiting()) {
			drag->setInteractable(true);
		}
	});
}
