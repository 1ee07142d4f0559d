/*
 * Copies the target's position to its own object in lateUpdate(); with no target the object is
 * left where it is.
 */
#include "ui/widgets/ui_object_follow.h"

#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<UIObjectFollow> kUIObjectFollow("UIObjectFollow",
															 {platform::field("target", &UIObjectFollow::target)});

} // namespace

void UIObjectFollow::lateUpdate() {
	if (const platform::Transform* followed = target.get()) {
		transform().setPosition(followed->position());
	}
}
