/*
 * Places this object ahead of the camera target in the joystick's direction, using the assigned
 * target first and the shared CameraTarget otherwise. With neither it stays where it is, though
 * joystickDirection is still refreshed.
 */
#include "battle/squad/test.h"

#include "battle/squad/camera_target.h"
#include "platform/input/input_system.h"
#include "platform/scenefile/kind_registry.h"

void Test::RefreshJoystickDirection() {
	const platform::Vec2 axes = world().system<platform::InputSystem>().input().axes();
	joystickDirection = platform::Vec3(axes.x, 0.0f, axes.y);
}

void Test::update() {
	RefreshJoystickDirection();
	const platform::Transform* target = cameraTarget.get();
	if (target == nullptr) {
		if (const CameraTarget* shared = CameraTarget::instance.get()) {
			target = &shared->transform();
		}
	}
	if (target == nullptr) {
		return;
	}
	// Axes (0, 1) and a lead of 10 put it 10 along z from the target.
	transform().setPosition(target->position() + joystickDirection * leadDistance);
}

namespace {

const platform::RegisterKind<Test> kTest("Test", {platform::field("cameraTarget", &Test::cameraTarget),
												  platform::field("leadDistance", &Test::leadDistance)});

} // namespace
