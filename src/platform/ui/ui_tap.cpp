/*
 * Turns a slash-separated path of object names into the window point where a tap on that object
 * lands, or into a reason why none can. tapPoint resolves the path with findByRootPath, rules out
 * hidden objects, then asks UiSystem::raycast what a press at the centre would hit. Nothing is
 * kept between calls.
 */
#include "platform/ui/ui_tap.h"

#include "platform/scene/world.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Below this a canvas group shows nothing a player could aim at.
constexpr float kInvisibleAlpha = 0.01f;

// Multiplies the alphas of enabled groups from the object up to its root: 0.1 under 0.05 gives
// 0.005, below the limit, so the object counts as hidden.
bool fadedOut(const GameObject& object) {
	float alpha = 1.0f;
	for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
		for (const CanvasGroup* group : t->gameObject().getComponents<CanvasGroup>()) {
			if (!group->enabled()) {
				continue;
			}
			alpha *= group->alpha();
			// This group's own alpha is already in the product; groups not yet visited are left
			// out.
			if (group->ignoreParentGroups()) {
				return alpha < kInvisibleAlpha;
			}
		}
	}
	return alpha < kInvisibleAlpha;
}

bool onShownCanvas(const RectTransform& rect) {
	const Canvas* canvas = rect.rootCanvas();
	return canvas != nullptr && canvas->enabled();
}

} // namespace

GameObject* findByRootPath(const World& world, std::string_view path) {
	const auto slash = path.find('/');
	const std::string_view rootName = path.substr(0, slash);
	for (const auto& object : world.objects()) {
		if (object->transform().parent() != nullptr || object->name() != rootName || object->destroyRequested()) {
			continue;
		}
		if (slash == std::string_view::npos) {
			return object.get();
		}
		// For "Canvas/MainMenu/Play" this looks up "MainMenu/Play" under a root named "Canvas".
		// When it is not there, the loop goes on to the next root of that name.
		if (Transform* found = object->transform().find(path.substr(slash + 1))) {
			return &found->gameObject();
		}
	}
	return nullptr;
}

// Writes `problem` only on failure, as a phrase that reads on after the path.
std::optional<Vec2> tapPoint(const World& world, const UiSystem& ui, std::string_view path, std::string& problem) {
	GameObject* object = findByRootPath(world, path);
	if (object == nullptr) {
		problem = "names no object";
		return std::nullopt;
	}
	const RectTransform* rect = object->getComponent<RectTransform>();
	if (rect == nullptr) {
		problem = "is not an interface object";
		return std::nullopt;
	}
	if (!object->activeInHierarchy() || !onShownCanvas(*rect) || fadedOut(*object)) {
		problem = "is hidden";
		return std::nullopt;
	}
	const Vec2 centre = rect->screenCentre();
	GameObject* top = ui.raycast(centre);
	if (top == nullptr) {
		problem = "takes no press at its centre";
		return std::nullopt;
	}
	// A press on a button's label lands on the button: what is inside the object, or what it is inside, counts.
	const bool lands = top == object || top->transform().isChildOf(object->transform()) ||
					   object->transform().isChildOf(top->transform());
	if (!lands) {
		problem = "is covered by " + top->name();
		return std::nullopt;
	}
	return centre;
}

} // namespace platform
