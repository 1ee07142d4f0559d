#include "battle/squad/camera_target.h"

void CameraTarget::awake() {
	instance = this;
}
