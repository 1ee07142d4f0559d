/*
 * Turns components' settings and world transforms into the descriptions that Renderer draws. The
 * draws are const and rebuild their description on each call, so a moved or rescaled object shows
 * up the next time it is drawn. They belong between beginFrame and endWorld, because the renderer
 * only collects world faces until endWorld sorts and draws them.
 */
#include "platform/render/render_components.h"

#include "platform/physics/physics_components.h"
#include "platform/render/render.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float yawOf(const Transform& t) {
	return yawDegrees(t.rotation());
}

// A prism has one radius, so uneven scaling takes the larger magnitude: x 2 and z -3 give 3.
float horizontalScale(const Transform& t) {
	const Vec3 s = t.lossyScale();
	return std::max(std::abs(s.x), std::abs(s.z));
}

} // namespace

void GroundRenderer::draw(Renderer& renderer) const {
	// A copy, so the overrides below leave the shared style untouched.
	GroundDesc ground = renderer.style().ground;
	const Vec3 centre = transform().position();
	ground.min = Vec2(centre.x, centre.z) - halfExtents;
	ground.max = Vec2(centre.x, centre.z) + halfExtents;
	ground.y = centre.y;
	ground.seed = seed;
	ground.colourA = colourA.value_or(ground.colourA);
	ground.colourB = colourB.value_or(ground.colourB);
	renderer.drawGround(ground);
}

void BoxRenderer::draw(Renderer& renderer) const {
	const Transform& t = transform();
	renderer.drawBox({t.position(), size * glm::abs(t.lossyScale()), yawOf(t), colour, castShadow});
}

void PrismRenderer::draw(Renderer& renderer) const {
	const Transform& t = transform();
	const float across = horizontalScale(t);
	PrismDesc prism;
	prism.base = t.position();
	prism.radius = radius * across;
	// The negative "same as radius" marker is passed on unscaled; multiplied by a zero scale it
	// would become -0, which no longer tests as negative.
	prism.topRadius = topRadius < 0.0f ? -1.0f : topRadius * across;
	prism.height = height * std::abs(t.lossyScale().y);
	prism.sides = sides;
	prism.yawDegrees = yawOf(t);
	prism.colour = colour;
	prism.castShadow = castShadow;
	renderer.drawPrism(prism);
}

void FigureRenderer::draw(Renderer& renderer) const {
	const Transform& t = transform();
	FigureDesc figure;
	figure.position = t.position();
	figure.yawDegrees = yawOf(t);
	figure.scale = std::abs(t.lossyScale().y);
	figure.style = renderer.style().figure(kind);
	if (colour) {
		figure.style.body = *colour;
		figure.style.arms = *colour;
	}
	figure.fallen = fallen;
	figure.walkPhase = walkPhase;
	figure.walkAmount = walkAmount;
	renderer.drawFigure(figure);
	// Zero health still draws an empty bar; only unset health or a fallen figure hides it.
	if (health && !fallen) {
		BarDesc bar;
		const float top = figure.style.height * figure.scale;
		// The lift is not scaled: height 1.8 at scale 2 with lift 0.3 puts the bar 3.9 above the
		// feet.
		bar.position = figure.position + Vec3(0.0f, top + renderer.style().bar.lift, 0.0f);
		bar.fraction = *health;
		renderer.drawBar(bar);
	}
}

void ProjectileRenderer::draw(Renderer& renderer) const {
	ProjectileDesc projectile;
	projectile.position = transform().position();
	projectile.direction = transform().right();
	if (const Rigidbody* body = getComponent<Rigidbody>(); body != nullptr && body->body().isSet()) {
		const Vec3 v = body->velocity();
		// Squared speed, so below about 0.0001 the velocity gives no usable direction and the
		// transform's right axis stays.
		if (glm::dot(v, v) > 1e-8f) {
			projectile.direction = v;
		}
	}
	projectile.style = renderer.style().projectile(style);
	renderer.drawProjectile(projectile);
}

void TextMesh::draw(Renderer& renderer) const {
	Text3dDesc desc;
	desc.text = text;
	// The offset is added along world axes, so the object's rotation and scale do not affect it.
	desc.position = transform().position() + offset;
	desc.height = height;
	desc.colour = colour;
	desc.alpha = alpha;
	desc.font = font;
	renderer.drawText3d(desc);
}

} // namespace platform
