/*
 * Switches an object on or off by comparing the player level it is handed with the object's own
 * threshold.
 */
#include "ui/widgets/hiding_object.h"

#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<HidingObject> kHidingObject("HidingObject",
														 {platform::field("showOnLevel", &HidingObject::showOnLevel)});

} // namespace

void HidingObject::UpdateObject(std::int32_t playerLevel) {
	gameObject().setActive(playerLevel >= showOnLevel);
}
