/*
 * Keeps a HUD marker on the nearest entry of targets, placing it once per fixed step. start()
 * finds the marker image through the arrow's parent and measures it; fixedUpdate() then sorts the
 * targets, decides whether the marker is seen, projects the front target onto the canvas and sets
 * the image there or pushes it to the edge. The targets must be filled before fixedUpdate() runs,
 * and the sort must come before anything that reads the front entry.
 */
#include "arena_pvp/markers/base_pointer.h"

#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "core/data/static_constants.h"
#include "platform/animation/clip_player.h"
#include "platform/render/camera_components.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

void BasePointer::start() {
	if (platform::RectTransform* arrowRect = arrow.get()) {
		pointerImage = arrowRect->parentRect();
	}
	if (platform::RectTransform* image = pointerImage.get()) {
		const platform::Vec2 size = image->size();
		// Half the larger side keeps the image inside the canvas on both axes: an 80 by 120 image
		// gives 60. It is measured once, so a later resize is not noticed.
		borderSpace = std::max(size.x, size.y) / 2.0f;
		showPointerAnim = image->getComponent<platform::ClipPlayer>();
	}
}

void BasePointer::fixedUpdate() {
	platform::RectTransform* image = pointerImage.get();
	const platform::RectTransform* canvas = CanvasRect.get();
	if (targets.empty()) {
		hideMarker();
		return;
	}
	SortTargets();
	const platform::Vec3 centre = squadCentre();
	const platform::Vec3 target = targets.front();
	if (image == nullptr || canvas == nullptr || glm::distance(centre, target) > showDistance) {
		if (image != nullptr) {
			image->gameObject().setActive(false);
		}
		return;
	}
	// mayShow() is asked only while the image is hidden; a marker already showing stays when the
	// answer turns false.
	if (!image->gameObject().activeSelf() && mayShow()) {
		image->gameObject().setActive(true);
		if (platform::ClipPlayer* appear = showPointerAnim.get(); appear != nullptr && appear->hasClip(appearClip)) {
			appear->play(appearClip);
		}
		invoke(kShowDistanceCall, distanceDelay, [this] { ShowDistance(); });
	}
	platform::CameraComponent* camera = platform::CameraComponent::main(world());
	if (camera == nullptr) {
		return;
	}
	const platform::Vec2 canvasSize = canvas->size();
	const platform::Vec3 viewport = camera->worldToViewport(target);
	// Viewport 0..1 becomes an offset from the canvas centre: x 0.75 on a canvas 1000 wide gives
	// 250.
	platform::Vec2 p((viewport.x - 0.5f) * canvasSize.x, (viewport.y - 0.5f) * canvasSize.y);
	// Behind the squad a target can project into the upper half; it belongs to the lower one.
	if (target.z < centre.z && p.y > 0.0f) {
		p = -p;
	}
	// m and n bound the image's centre. A 1080 by 1920 canvas with borderSpace 50 gives m 490, and
	// n 910 in the upper half or 710 in the lower one with a bottomOffset of 200.
	const float m = canvasSize.x / 2.0f - borderSpace;
	const float n = canvasSize.y / 2.0f - borderSpace - (p.y < 0.0f ? bottomOffset : topOffset);
	platform::RectTransform* arrowRect = arrow.get();
	if (std::abs(p.x) <= m && std::abs(p.y) <= n) {
		if (arrowRect != nullptr) {
			arrowRect->gameObject().setActive(false);
		}
		image->setAnchoredPosition(p);
		return;
	}
	// Onto the edge, keeping the direction.
	if (std::abs(p.x / m) > std::abs(p.y / n)) {
		// The axis that overshoots more is set to its limit and the other shrinks by the same
		// factor: with m 490 and n 910, (980, 300) becomes (490, 150).
		const float x = std::copysign(m, p.x);
		p = platform::Vec2(x, p.y * std::abs(x / p.x));
	} else {
		const float y = std::copysign(n, p.y);
		p = platform::Vec2(p.x * std::abs(y / p.y), y);
	}
	if (arrowRect != nullptr) {
		arrowRect->gameObject().setActive(showArrow);
		if (showArrow) {
			// The angle is 0 for a target to the right and 90 for one straight up.
			arrowRect->setRotationDegrees(std::atan2(p.y, p.x) * platform::kRadToDeg);
			SetDistanceText();
		}
	}
	image->setAnchoredPosition(p);
}

void BasePointer::SortTargets() {
	const platform::Vec3 centre = squadCentre();
	// A stable sort keeps equally distant targets in the order they were filled in.
	std::stable_sort(targets.begin(), targets.end(), [&](const platform::Vec3& a, const platform::Vec3& b) {
		return glm::distance(a, centre) < glm::distance(b, centre);
	});
}

void BasePointer::SetDistanceText() {
	if (platform::Text* text = distanceText.get(); text != nullptr && !targets.empty()) {
		// The cast drops the fraction, so 12.9 reads "12m".
		const auto metres = static_cast<long long>(glm::distance(squadCentre(), targets.front()));
		text->setText(std::to_string(metres) + "m");
	}
}

void BasePointer::ShowDistance() {
	if (platform::Text* text = distanceText.get()) {
		text->setEnabled(true);
	}
}

// Falls back from the marker's own target to the shared camera target, then to the world origin,
// so callers need no null check.
platform::Vec3 BasePointer::squadCentre() const {
	if (const platform::Transform* target = cameraTarget.get()) {
		return target->position();
	}
	const CameraTarget* shared = CameraTarget::instance.get();
	return shared != nullptr ? shared->transform().position() : platform::Vec3(0.0f);
}

bool BasePointer::mayShow() const {
	const GameManager* flow = GameManager::instance.get();
	return platform::prefs().hasKey(StaticConstants::AbilityTutorialCompleted) ||
		   (flow != nullptr && flow->isTutorialNow);
}

void BasePointer::hideMarker() {
	if (platform::RectTransform* image = pointerImage.get()) {
		image->gameObject().setActive(false);
	}
	if (platform::Text* text = distanceText.get()) {
		text->setEnabled(false);
	}
}

namespace {

const platform::RegisterKind<BasePointer> kBasePointer("BasePointer",
													   {platform::field("arrow", &BasePointer::arrow),
														platform::field("CanvasRect", &BasePointer::CanvasRect),
														platform::field("distanceText", &BasePointer::distanceText),
														platform::field("showDistance", &BasePointer::showDistance),
														platform::field("showArrow", &BasePointer::showArrow),
														platform::field("distanceDelay", &BasePointer::distanceDelay),
														platform::field("appearClip", &BasePointer::appearClip)});

} // namespace
