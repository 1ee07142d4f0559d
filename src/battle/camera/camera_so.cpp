#include "battle/camera/camera_so.h"

#include "platform/render/camera_components.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <cmath>

namespace {

// The camera clamps its field of view to this range; a target outside it could never be reached.
constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kCloseEnoughDegrees = 0.01f;

} // namespace

void CameraSO::start() {
	if (const platform::CameraComponent* camera = platform::CameraComponent::main(world())) {
		defaultSize = camera->fieldOfView();
	}
	prevOrientation = currentOrientation();
	m_smoothing = startRoutine(Smoothing());
}

void CameraSO::update() {
	const DeviceOrientation now = currentOrientation();
	if (now == prevOrientation) {
		return;
	}
	stopRoutine(m_smoothing);
	prevOrientation = now;
	m_smoothing = startRoutine(Smoothing());
}

platform::Routine CameraSO::Smoothing() {
	const platform::Ref<platform::CameraComponent> camera = platform::CameraComponent::main(world());
	if (!camera) {
		co_return;
	}
	float target = defaultSize;
	if (isLandscape(prevOrientation)) {
		const platform::Camera& view = camera->camera();
		target = defaultSize * static_cast<float>(view.viewportWidth()) / static_cast<float>(view.viewportHeight());
	} else if (!isPortrait(prevOrientation)) {
		co_return;
	}
	target = std::clamp(target, kMinFieldOfView, kMaxFieldOfView);
	while (camera && std::floor(camera->fieldOfView()) != std::floor(target)) {
		const float current = camera->fieldOfView();
		// Easing up toward a whole-number target never crosses it; close enough is there.
		if (std::abs(target - current) < kCloseEnoughDegrees) {
			camera->setFieldOfView(target);
			break;
		}
		camera->setFieldOfView(current + (target - current) * smoothing);
		co_await platform::NextFrame{};
	}
}

DeviceOrientation CameraSO::currentOrientation() const {
	if (orientationSource) {
		return orientationSource();
	}
	platform::CameraComponent* camera = platform::CameraComponent::main(world());
	if (camera == nullptr) {
		return DeviceOrientation::Unknown;
	}
	const platform::Camera& view = camera->camera();
	return orientationOfWindow(
		platform::Vec2(static_cast<float>(view.viewportWidth()), static_cast<float>(view.viewportHeight())));
}

namespace {

const platform::RegisterKind<CameraSO> kCameraSO("CameraSO", {platform::field("smoothing", &CameraSO::smoothing)});

} // namespace
