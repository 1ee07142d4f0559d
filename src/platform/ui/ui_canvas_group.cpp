/*
 * Walks from an object to its root: an enabled group that is not interactable refuses, and one
 * ignoring its parents ends the walk with true.
 */
#include "platform/ui/ui_canvas_group.h"

namespace platform {

bool groupsAllowInteraction(const GameObject& object) {
	for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
		for (const CanvasGroup* group : t->gameObject().getComponents<CanvasGroup>()) {
			if (!group->enabled()) {
				continue;
			}
			if (!group->interactable()) {
				return false;
			}
			if (group->ignoreParentGroups()) {
				return true;
			}
		}
	}
	return true;
}

} // namespace platform
