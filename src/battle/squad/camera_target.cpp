#include "battle/squad/camera_target.h"

#include "platform/scenefile/kind_registry.h"

void CameraTarget::awake() {
	instance = this;
}

namespace {

const platform::RegisterKind<CameraTarget> kCameraTarget("CameraTarget", {});

} // namespace
