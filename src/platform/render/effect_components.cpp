#include "platform/render/effect_components.h"

#include "platform/base/log.h"
#include "platform/render/render.h"
#include "platform/scene/world.h"

#include <algorithm>

namespace platform {

// BeamRenderer

Vec3 BeamEnd::position() const {
	if (const GameObject* o = object.get()) {
		return o->transform().position() + offset;
	}
	return point + offset;
}

void BeamRenderer::setPoints(Vec3 start, Vec3 end) {
	from = BeamEnd{nullptr, start, Vec3(0.0f)};
	to = BeamEnd{nullptr, end, Vec3(0.0f)};
}

void BeamRenderer::lateUpdate() {
	// Remember where followed objects are, so a beam whose end goes away stays where it was.
	for (BeamEnd* end : {&from, &to}) {
		if (const GameObject* o = end->object.get()) {
			end->point = o->transform().position();
		}
	}
}

void BeamRenderer::draw(Renderer& renderer) const {
	BeamDesc beam;
	beam.from = from.position();
	beam.to = to.position();
	beam.style = renderer.style().beam(style);
	beam.alpha = startAlpha;
	beam.endAlpha = endAlpha;
	beam.seed = flicker ? static_cast<std::uint32_t>(world().time().frameCount()) : 0u;
	renderer.drawBeam(beam);
}

// TrailRenderer

void TrailRenderer::lateUpdate() {
	// Most trails wait switched off with nothing left to fade (a hero's speed trail between boosts).
	if (m_points.empty() && !emitting) {
		return;
	}
	const float dt = world().time().deltaTime();
	for (Point& p : m_points) {
		p.age += dt;
	}
	std::erase_if(m_points, [this](const Point& p) { return p.age > time; });
	const Vec3 here = transform().position();
	if (emitting && (m_points.empty() || glm::distance(m_points.back().position, here) >= minVertexDistance)) {
		m_points.push_back({here, 0.0f});
	}
}

void TrailRenderer::draw(Renderer& renderer) const {
	std::vector<Vec3> points;
	points.reserve(m_points.size() + 1);
	for (const Point& p : m_points) {
		points.push_back(p.position);
	}
	const Vec3 here = transform().position();
	if (emitting && (points.empty() || points.back() != here)) {
		points.push_back(here);
	}
	renderer.drawTrail({points, width, head, tail});
}

// ParticleEffect

ParticleEffect::ParticleEffect(std::string effectName) : m_name(std::move(effectName)) {}

ParticleEffect::ParticleEffect(EffectDef def) : m_effectReady(true), m_effect(std::move(def)) {}

void ParticleEffect::setEffectName(std::string effectName) {
	m_name = std::move(effectName);
	m_effectReady = false;
	m_effect = Effect();
}

const Effect& ParticleEffect::effect() const {
	if (!m_effectReady) {
		// Seeded by the component, so effects never draw on the game's random source.
		const auto seed = static_cast<std::uint32_t>(instanceId() * 2654435761u) | 1u;
		// Every copy of a named effect reads the library's one definition.
		std::shared_ptr<const EffectDef> def = world().system<RenderSystem>().effects().share(m_name);
		if (def == nullptr) {
			logWarning("ParticleEffect: no effect named \"" + m_name + "\"");
		}
		m_effect = Effect(std::move(def), seed);
		m_effectReady = true;
	}
	return m_effect;
}

Effect& ParticleEffect::effect() {
	return const_cast<Effect&>(static_cast<const ParticleEffect*>(this)->effect());
}

void ParticleEffect::awake() {
	effect().setPosition(transform().position());
	if (playOnAwake) {
		play();
	}
}

void ParticleEffect::update() {
	Effect& e = effect();
	// An idle effect has nothing to move or emit, and most effects of a world idle: it leaves the update
	// calls until play() places it again.
	if (!e.isAlive()) {
		setFrameHookIdle(FrameHook::Update, true);
		return;
	}
	// The position is only read by emission: a finished cycle's particles fly on without it.
	if (e.mayEmit()) {
		e.setPosition(transform().position());
	}
	// The world stepping this frame is this component's own: reached without a trip to the object.
	e.update(World::current().time().deltaTime());
}

void ParticleEffect::draw(Renderer& renderer) const {
	effect().draw(renderer);
}

void ParticleEffect::play() {
	setFrameHookIdle(FrameHook::Update, false);
	Effect& e = effect();
	e.setPosition(transform().position());
	e.play();
}

void ParticleEffect::stop() {
	effect().stop();
}

void ParticleEffect::clear() {
	effect().clear();
}

bool ParticleEffect::isPlaying() const {
	return effect().isPlaying();
}

bool ParticleEffect::isAlive() const {
	return effect().isAlive();
}

float ParticleEffect::duration() const {
	return effect().duration();
}

bool ParticleEffect::loop() const {
	return effect().loop();
}

void ParticleEffect::setLoop(bool loop) {
	effect().setLoop(loop);
}

void ParticleEffect::setDirection(Vec3 direction) {
	effect().setDirection(direction);
}

std::size_t ParticleEffect::particleCount() const {
	return effect().particleCount();
}

} // namespace platform
