/*
 * Looks widgets up in the world's objects and plays mouse, wheel, key and text input at them.
 * Every input method ends up in frame, which begins an input frame, feeds the events and then
 * steps the world once, so a press and its release fall in different frames. Names are resolved
 * afresh on each call and no object pointer is kept, so widgets may come and go between calls.
 */
#include "support/ui_driver.h"

#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_rect.h"

namespace testing_support {

using platform::GameObject;
using platform::Input;
using platform::MouseButton;
using platform::Vec2;

UiDriver::UiDriver(platform::World& world, Input& input, platform::UiSystem& ui, std::function<void()> stepFrame)
	: m_world(world), m_input(input), m_ui(ui), m_stepFrame(std::move(stepFrame)) {}

GameObject* UiDriver::find(std::string_view pathOrName) const {
	// "Canvas/Popup/OkButton" gives the head "Canvas", and "Popup/OkButton" is looked up below it.
	// Without a slash the head is the whole name.
	const auto slash = pathOrName.find('/');
	const std::string_view head = pathOrName.substr(0, slash);
	GameObject* fallback = nullptr;
	for (const auto& object : m_world.objects()) {
		if (object->destroyRequested() || object->name() != head) {
			continue;
		}
		if (slash == std::string_view::npos) {
			if (object->activeInHierarchy()) {
				return object.get();
			}
			// The first inactive match is remembered while the search goes on, so a hidden object
			// does not win over an active one of the same name later in the list.
			fallback = fallback != nullptr ? fallback : object.get();
			continue;
		}
		// A path starts at a root object only. When one root lacks the rest of the path, the loop
		// goes on to others with the same name.
		if (object->transform().parent() != nullptr) {
			continue;
		}
		if (platform::Transform* t = object->transform().find(pathOrName.substr(slash + 1))) {
			return &t->gameObject();
		}
	}
	return fallback;
}

std::optional<std::string> UiDriver::text(std::string_view pathOrName) const {
	const GameObject* object = find(pathOrName);
	if (object == nullptr) {
		return std::nullopt;
	}
	if (const auto* label = object->getComponentInChildren<platform::Text>(true)) {
		return label->text();
	}
	return std::nullopt;
}

bool UiDriver::isVisible(std::string_view pathOrName) const {
	const GameObject* object = find(pathOrName);
	if (object == nullptr || !object->activeInHierarchy()) {
		return false;
	}
	// The walk starts at the object itself and goes up to the root, so a faded parent hides what
	// is below it. An alpha of 0.01 still counts as visible.
	for (const platform::Transform* t = &object->transform(); t != nullptr; t = t->parent()) {
		for (const auto* group : t->gameObject().getComponents<platform::CanvasGroup>()) {
			if (group->enabled() && group->alpha() <= 0.0f) {
				return false;
			}
		}
	}
	return true;
}

std::optional<Vec2> UiDriver::screenCentre(std::string_view pathOrName) const {
	const GameObject* object = find(pathOrName);
	const auto* rect = object != nullptr ? object->getComponent<platform::RectTransform>() : nullptr;
	if (rect == nullptr) {
		return std::nullopt;
	}
	return rect->screenCentre();
}

void UiDriver::frame(const std::function<void(Input&)>& feed) {
	m_input.beginFrame();
	feed(m_input);
	m_stepFrame();
}

bool UiDriver::click(std::string_view pathOrName) {
	const GameObject* object = find(pathOrName);
	const auto centre = screenCentre(pathOrName);
	if (object == nullptr || !centre) {
		return false;
	}
	// The hit is worked out before the click, which may close or move the widget. A hit on a
	// child, such as a button's label, or on a parent counts as reaching it. The click is sent
	// even when something else is on top.
	const GameObject* top = m_ui.raycast(*centre);
	const bool reachable = top != nullptr && (top == object || top->transform().isChildOf(object->transform()) ||
											  object->transform().isChildOf(top->transform()));
	clickAt(*centre);
	return reachable;
}

void UiDriver::clickAt(Vec2 p) {
	frame([p](Input& in) {
		in.feedMouseMove(p);
		in.feedMouseButton(MouseButton::Left, true, p);
	});
	frame([p](Input& in) { in.feedMouseButton(MouseButton::Left, false, p); });
	// One more frame without events, so the world takes a further step after the release before
	// the test looks at it.
	frame([](Input&) {});
}

bool UiDriver::drag(std::string_view pathOrName, Vec2 screenDelta, int steps) {
	const auto centre = screenCentre(pathOrName);
	if (!centre) {
		return false;
	}
	dragAt(*centre, *centre + screenDelta, steps);
	return true;
}

void UiDriver::dragAt(Vec2 from, Vec2 to, int steps) {
	// At least one move is made, so the pointer has reached the end point before the button is
	// released there.
	steps = std::max(1, steps);
	frame([from](Input& in) {
		in.feedMouseMove(from);
		in.feedMouseButton(MouseButton::Left, true, from);
	});
	for (int i = 1; i <= steps; ++i) {
		// From x = 100 to x = 200 in 5 steps the pointer visits 120, 140, 160, 180 and 200. With
		// the press, the release and the closing empty frame, that drag takes 8 frames.
		const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
		frame([p](Input& in) { in.feedMouseMove(p); });
	}
	frame([to](Input& in) { in.feedMouseButton(MouseButton::Left, false, to); });
	frame([](Input&) {});
}

void UiDriver::scrollAt(Vec2 p, float notches) {
	// The pointer is moved in the same frame, ahead of the wheel event, so the turn belongs to
	// this point and not to where the mouse was left.
	frame([p, notches](Input& in) {
		in.feedMouseMove(p);
		in.feedWheel(Vec2(0.0f, notches));
	});
}

void UiDriver::pressBack() {
	frame([](Input& in) { in.feedKey(platform::Key::Escape, true); });
	frame([](Input& in) { in.feedKey(platform::Key::Escape, false); });
}

void UiDriver::type(std::string_view utf8) {
	frame([utf8](Input& in) { in.feedText(utf8); });
}

void UiDriver::idle(int frames) {
	for (int i = 0; i < frames; ++i) {
		frame([](Input&) {});
	}
}

} // namespace testing_support
