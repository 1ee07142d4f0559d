/*
 * Starts a switch-off timer on enable and cancels it on disable, so no old timer cuts a later
 * activation short.
 */
#include "core/common/object_disabler.h"

void ObjectDisabler::DisableSelf() {
	gameObject().setActive(false);
}

void ObjectDisabler::onEnable() {
	invoke("DisableSelf", time, [this] { DisableSelf(); });
}

void ObjectDisabler::onDisable() {
	cancelInvoke();
}
