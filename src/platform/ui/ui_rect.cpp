/*
 * Works out where an interface rectangle lies, from its anchors, pivot and offset up to window
 * pixels. Nothing is cached: size, position and matrices are computed on each call by walking up
 * the ancestors, so a change to a parent shows at once, and deep trees cost more per query. Points
 * go from local space through canvasMatrix() to the canvas and through the canvas mapping to the
 * window; hit tests take the same path backwards.
 */
#include "platform/ui/ui_rect.h"

#include "platform/scene/world.h"
#include "platform/ui/ui_canvas.h"

#include <cmath>

namespace platform {

RectTransform* RectTransform::parentRect() const {
	for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
		if (auto* rect = t->gameObject().getComponent<RectTransform>()) {
			return rect;
		}
	}
	return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
	Canvas* found = nullptr;
	for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
		if (auto* canvas = t->gameObject().getComponent<Canvas>()) {
			// The walk goes on after a match, so the outermost canvas wins over nested ones.
			found = canvas;
		}
	}
	return found;
}

Vec2 RectTransform::parentSize() const {
	if (const RectTransform* parent = parentRect()) {
		return parent->size();
	}
	return kCanvasReferenceSize;
}

Vec2 RectTransform::anchorReference() const {
	// The parent's rectangle in its own local space; a rectangle with no parent sits on the canvas itself.
	const RectTransform* parent = parentRect();
	const UiRect parentRectangle = parent != nullptr ? parent->rect() : UiRect{Vec2(0.0f), kCanvasReferenceSize};
	// The pivot picks the point between the anchors. In a parent 200 wide with a centred pivot,
	// anchors 0 and 1 with an own pivot of 0.25 give -100 + 200 * 0.25 = -50.
	const Vec2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
	return parentRectangle.position + parentRectangle.size * anchor;
}

Vec2 RectTransform::size() const {
	return parentSize() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

void RectTransform::setWidth(float width) {
	// Solves size() for the delta: in a parent 400 wide with anchors 0.25 and 0.75, a width of 260
	// leaves a delta of 60.
	m_sizeDelta.x = width - parentSize().x * (m_anchorMax.x - m_anchorMin.x);
}

void RectTransform::setHeight(float height) {
	m_sizeDelta.y = height - parentSize().y * (m_anchorMax.y - m_anchorMin.y);
}

UiRect RectTransform::rect() const {
	const Vec2 s = size();
	return UiRect{-m_pivot * s, s};
}

void RectTransform::setPivotKeepingPlace(Vec2 pivot) {
	// Rotation is left out: the lower-left corner stays put for unrotated rectangles.
	const Vec2 target = localPosition() + (pivot - m_pivot) * size() * scale();
	// The target uses the old pivot, so it is computed first. The offset must be set after the
	// change, because anchorReference() depends on the pivot when the anchors differ.
	m_pivot = pivot;
	setLocalPosition(target);
}

Vec2 RectTransform::localPosition() const {
	return anchorReference() + m_anchoredPosition;
}

void RectTransform::setLocalPosition(Vec2 position) {
	m_anchoredPosition = position - anchorReference();
}

float RectTransform::rotationDegrees() const {
	const Quat q = transform().localRotation();
	// The quaternion holds half the angle, so doubling can reach 360 either way; 270 is brought
	// back to -90. Reading just z and w assumes a turn about z alone.
	float degrees = 2.0f * std::atan2(q.z, q.w) * kRadToDeg;
	if (degrees > 180.0f) {
		degrees -= 360.0f;
	} else if (degrees <= -180.0f) {
		degrees += 360.0f;
	}
	return degrees;
}

void RectTransform::setRotationDegrees(float degrees) {
	transform().setLocalRotation(glm::angleAxis(degrees * kDegToRad, Vec3(0.0f, 0.0f, 1.0f)));
}

Vec2 RectTransform::scale() const {
	const Vec3 s = transform().localScale();
	return {s.x, s.y};
}

void RectTransform::setScale(Vec2 s) {
	transform().setLocalScale(Vec3(s, transform().localScale().z));
}

UiMatrix RectTransform::localMatrix() const {
	return makeUiMatrix(localPosition(), rotationDegrees(), scale());
}

UiMatrix RectTransform::canvasMatrix() const {
	const UiMatrix local = localMatrix();
	if (const RectTransform* parent = parentRect()) {
		// The own matrix applies first, then the parent's. Ancestors without a RectTransform are
		// skipped, so their scale and rotation have no effect here.
		return parent->canvasMatrix() * local;
	}
	return local;
}

std::array<Vec2, 4> RectTransform::canvasCorners() const {
	const UiMatrix m = canvasMatrix();
	const UiRect r = rect();
	return {applyMatrix(m, r.min()), applyMatrix(m, Vec2(r.min().x, r.max().y)), applyMatrix(m, r.max()),
			applyMatrix(m, Vec2(r.max().x, r.min().y))};
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
	const Canvas* canvas = rootCanvas();
	// Without a canvas the corners are still mapped, as if the window had the reference size,
	// whereas screenPointToLocalPoint() gives no result.
	const CanvasMapping mapping =
		canvas != nullptr ? canvas->mapping() : CanvasMapping::letterbox(kCanvasReferenceSize);
	auto corners = canvasCorners();
	for (Vec2& c : corners) {
		c = mapping.toScreen(c);
	}
	return corners;
}

Vec2 RectTransform::screenCentre() const {
	const auto c = screenCorners();
	// Corners 0 and 2 are opposite, so their midpoint is the centre under any rotation or scale.
	return (c[0] + c[2]) * 0.5f;
}

std::optional<Vec2> RectTransform::screenPointToLocalPoint(Vec2 screenPoint) const {
	const Canvas* canvas = rootCanvas();
	if (canvas == nullptr) {
		return std::nullopt;
	}
	const UiMatrix m = canvasMatrix();
	// The determinant is the area scale, and near zero the matrix has no usable inverse. A scale
	// of 0.001 on both axes gives about 1e-6 and still passes.
	if (std::abs(glm::determinant(m)) < 1e-12f) {
		return std::nullopt;
	}
	return applyMatrix(glm::inverse(m), canvas->mapping().toCanvas(screenPoint));
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint) const {
	const auto local = screenPointToLocalPoint(screenPoint);
	return local.has_value() && rect().contains(*local);
}

RectTransform& rectOf(GameObject& object) {
	if (auto* rect = object.getComponent<RectTransform>()) {
		return *rect;
	}
	return object.addComponent<RectTransform>();
}

RectTransform& createUiObject(World& world, std::string name, RectTransform& parent, Vec2 size) {
	GameObject& object = world.createObject(std::move(name), &parent.transform());
	RectTransform& rect = object.addComponent<RectTransform>();
	// The new rectangle's anchors coincide, so the delta is its whole size whatever the parent
	// measures.
	rect.setSizeDelta(size);
	return rect;
}

} // namespace platform
