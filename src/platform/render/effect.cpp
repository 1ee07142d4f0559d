#include "platform/render/effect.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr const char* kEffectsFile = "render/effects.json";

bool readShape(ContentReader& reader, ParticleShape& shape) {
	std::string name;
	reader.read("shape", name);
	if (name.empty()) {
		return true;
	}
	static constexpr std::pair<std::string_view, ParticleShape> kShapes[] = {
		{"square", ParticleShape::Square},
		{"diamond", ParticleShape::Diamond},
		{"streak", ParticleShape::Streak},
		{"puff", ParticleShape::Puff},
	};
	for (const auto& [text, value] : kShapes) {
		if (text == name) {
			shape = value;
			return true;
		}
	}
	reader.fail("shape", "must be square, diamond, streak or puff");
	return false;
}

EmitterDef readEmitter(ContentReader& r) {
	EmitterDef e;
	r.read("burst", e.burst);
	r.read("rate", e.rate);
	r.read("lifeMin", e.lifeMin);
	r.read("lifeMax", e.lifeMax);
	r.read("speedMin", e.speedMin);
	r.read("speedMax", e.speedMax);
	r.read("spread", e.spreadDegrees);
	r.read("rise", e.rise);
	r.read("gravity", e.gravity);
	r.read("drag", e.drag);
	r.read("radius", e.radius);
	r.read("sizeStart", e.sizeStart);
	r.read("sizeEnd", e.sizeEnd);
	r.read("colourStart", e.colourStart);
	r.read("colourEnd", e.colourEnd);
	r.read("spin", e.spin);
	readShape(r, e.shape);
	if (e.lifeMin <= 0.0f || e.lifeMax < e.lifeMin) {
		r.fail("lifeMin", "must be > 0 and not above lifeMax");
	}
	if (e.burst < 0 || e.rate < 0.0f) {
		r.fail("burst", "and rate must be >= 0");
	}
	return e;
}

} // namespace

EffectLibrary EffectLibrary::load() {
	EffectLibrary library;
	const auto json = loadContentJson(kEffectsFile);
	if (!json || !json->is_object()) {
		return library;
	}
	for (const auto& [name, entry] : json->items()) {
		ContentReader reader(entry, std::string(kEffectsFile) + " " + name);
		EffectDef def;
		reader.read("duration", def.duration);
		reader.read("loop", def.loop);
		if (def.duration <= 0.0f) {
			reader.fail("duration", "must be > 0");
		}
		const auto emitters = entry.is_object() ? entry.find("emitters") : entry.end();
		if (!entry.is_object() || emitters == entry.end() || !emitters->is_array()) {
			reader.fail("emitters", "must be a list of emitters");
		} else {
			for (std::size_t i = 0; i < emitters->size(); ++i) {
				ContentReader emitterReader((*emitters)[i], reader.where() + " emitter " + std::to_string(i));
				def.emitters.push_back(readEmitter(emitterReader));
				if (!emitterReader.ok()) {
					reader.fail("emitters", "has a wrong emitter");
				}
			}
		}
		if (reader.ok()) {
			library.m_defs[name] = std::move(def);
		}
	}
	return library;
}

const EffectDef* EffectLibrary::find(std::string_view name) const {
	const auto it = m_defs.find(name);
	return it == m_defs.end() ? nullptr : &it->second;
}

Effect::Effect(EffectDef def, std::uint32_t seed) : m_def(std::move(def)), m_random(seed == 0 ? 1u : seed) {
	if (m_def.duration <= 0.0f) {
		m_def.duration = 1.0f;
	}
	m_emitDebt.assign(m_def.emitters.size(), 0.0f);
	// Room for one cycle's particles at once, so that playing the effect again and again allocates nothing.
	std::size_t expected = 0;
	for (const EmitterDef& emitter : m_def.emitters) {
		expected += static_cast<std::size_t>(std::max(0, emitter.burst)) +
					static_cast<std::size_t>(std::ceil(std::max(0.0f, emitter.rate) * std::max(0.0f, emitter.lifeMax)));
	}
	m_particles.reserve(std::min(expected, kMaxParticles));
}

void Effect::play() {
	m_playing = true;
	m_time = 0.0f;
	std::fill(m_emitDebt.begin(), m_emitDebt.end(), 0.0f);
	for (std::size_t i = 0; i < m_def.emitters.size(); ++i) {
		emit(i, m_def.emitters[i].burst);
	}
}

void Effect::stop() {
	m_playing = false;
}

void Effect::setDirection(Vec3 direction) {
	const float length = glm::length(direction);
	m_direction = length < 1e-6f ? Vec3(0.0f, 1.0f, 0.0f) : direction / length;
}

float Effect::random01() {
	// xorshift32: cheap and reproducible per effect.
	m_random ^= m_random << 13;
	m_random ^= m_random >> 17;
	m_random ^= m_random << 5;
	return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

void Effect::emit(std::size_t emitterIndex, int count) {
	const EmitterDef& e = m_def.emitters[emitterIndex];
	// Two axes across the main direction for the cone.
	const Vec3 helper = std::fabs(m_direction.y) > 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
	const Vec3 across = glm::normalize(glm::cross(m_direction, helper));
	const Vec3 across2 = glm::cross(m_direction, across);
	const float maxAngle = std::clamp(e.spreadDegrees, 0.0f, 180.0f) * kDegToRad;
	for (int n = 0; n < count && m_particles.size() < kMaxParticles; ++n) {
		// Uniform over the spherical cap of the cone.
		const float cosAngle = 1.0f - random01() * (1.0f - std::cos(maxAngle));
		const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
		const float around = random(0.0f, 2.0f * kPi);
		const Vec3 dir =
			m_direction * cosAngle + across * (sinAngle * std::cos(around)) + across2 * (sinAngle * std::sin(around));
		Particle p;
		p.position = m_position + Vec3(random(-1, 1), random(-1, 1), random(-1, 1)) * e.radius;
		p.velocity = dir * random(e.speedMin, e.speedMax) + Vec3(0.0f, e.rise, 0.0f);
		p.life = random(e.lifeMin, e.lifeMax);
		p.rotation = random(0.0f, 2.0f * kPi);
		p.spin = random(-e.spin, e.spin);
		p.emitter = static_cast<std::uint16_t>(emitterIndex);
		m_particles.push_back(p);
	}
}

void Effect::update(float seconds) {
	if (seconds <= 0.0f) {
		return;
	}
	// One pass: move each particle and close up over the spent ones, in order.
	std::size_t kept = 0;
	for (std::size_t i = 0; i < m_particles.size(); ++i) {
		Particle& p = m_particles[i];
		const EmitterDef& e = m_def.emitters[p.emitter];
		p.age += seconds;
		if (p.age >= p.life) {
			continue;
		}
		p.velocity.y -= e.gravity * seconds;
		p.velocity *= std::max(0.0f, 1.0f - e.drag * seconds);
		p.position += p.velocity * seconds;
		p.rotation += p.spin * seconds;
		if (p.position.y < 0.0f && e.gravity > 0.0f) {
			// Heavy particles come to rest on the ground instead of sinking through it.
			p.position.y = 0.0f;
			p.velocity = Vec3(0.0f);
		}
		if (kept != i) {
			m_particles[kept] = p;
		}
		++kept;
	}
	m_particles.resize(kept);

	if (!m_playing) {
		return;
	}
	m_time += seconds;
	if (m_time >= m_def.duration) {
		if (m_def.loop) {
			m_time = std::fmod(m_time, m_def.duration);
			for (std::size_t i = 0; i < m_def.emitters.size(); ++i) {
				emit(i, m_def.emitters[i].burst);
			}
		} else if (m_particles.empty()) {
			m_playing = false;
			return;
		} else {
			return;
		}
	}
	for (std::size_t i = 0; i < m_def.emitters.size(); ++i) {
		m_emitDebt[i] += m_def.emitters[i].rate * seconds;
		const int whole = static_cast<int>(m_emitDebt[i]);
		m_emitDebt[i] -= static_cast<float>(whole);
		emit(i, whole);
	}
}

void Effect::draw(Renderer& renderer) const {
	for (const Particle& p : m_particles) {
		const EmitterDef& e = m_def.emitters[p.emitter];
		const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
		ParticleDesc desc;
		desc.position = p.position;
		desc.size = e.sizeStart + (e.sizeEnd - e.sizeStart) * t;
		desc.colour = e.colourStart.lerp(e.colourEnd, t);
		desc.shape = e.shape;
		desc.rotation = p.rotation;
		desc.velocity = p.velocity;
		renderer.drawParticle(desc);
	}
}

} // namespace platform
