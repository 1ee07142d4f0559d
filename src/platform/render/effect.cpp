/*
 * Loads named effect definitions from JSON, then spawns, ages and draws their particles. Each
 * effect keeps two parallel arrays, m_particles and m_starts, split into consecutive runs, one per
 * emitter, with a stream's end marking where its run stops; every insertion or removal must keep
 * both arrays and the ends in step. play and update add particles through emit, and update removes
 * the spent ones. Positions are not stored as they change: draw has place work them out from the
 * start values and the age.
 */
#include "platform/render/effect.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr const char* kEffectsFile = "render/effects.json";

// A missing name keeps the shape already set and counts as success. An unknown one is also
// recorded in the reader, which is how load learns of it.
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
	// A positive life matters later, as draw divides the age by it.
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
	// Without a usable file the library is empty, so lookups return null.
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
		// find is called only on an object; the test below checks is_object again before it looks
		// at the iterator.
		const auto emitters = entry.is_object() ? entry.find("emitters") : entry.end();
		if (!entry.is_object() || emitters == entry.end() || !emitters->is_array()) {
			reader.fail("emitters", "must be a list of emitters");
		} else {
			for (std::size_t i = 0; i < emitters->size(); ++i) {
				ContentReader emitterReader((*emitters)[i], reader.where() + " emitter " + std::to_string(i));
				def.emitters.push_back(readEmitter(emitterReader));
				// Each emitter has its own reader, so its failure must be passed up to the
				// effect's. One wrong emitter drops that effect, but the loop goes on to check the
				// rest, and other effects still load.
				if (!emitterReader.ok()) {
					reader.fail("emitters", "has a wrong emitter");
				}
			}
		}
		if (reader.ok()) {
			library.add(name, std::move(def));
		}
	}
	return library;
}

// The pointer is borrowed from the library; share() gives a holder its own claim on the
// definition.
const EffectDef* EffectLibrary::find(std::string_view name) const {
	const auto it = m_defs.find(name);
	return it == m_defs.end() ? nullptr : it->second.get();
}

std::shared_ptr<const EffectDef> EffectLibrary::share(std::string_view name) const {
	const auto it = m_defs.find(name);
	return it == m_defs.end() ? nullptr : it->second;
}

Effect::Effect(EffectDef def, std::uint32_t seed) : Effect(std::make_shared<const EffectDef>(std::move(def)), seed) {}

namespace {

// Replaces a null definition with one shared empty one, so the other methods can use m_def without
// a test.
std::shared_ptr<const EffectDef> orNone(std::shared_ptr<const EffectDef> def) {
	static const std::shared_ptr<const EffectDef> none = std::make_shared<const EffectDef>();
	return def != nullptr ? std::move(def) : none;
}

} // namespace

// A seed of 0 becomes 1 because xorshift never leaves the state 0.
Effect::Effect(std::shared_ptr<const EffectDef> def, std::uint32_t seed)
	: m_def(orNone(std::move(def))), m_random(seed == 0 ? 1u : seed) {
	m_loop = m_def->loop;
	// Definitions can also be passed in directly, without load's checks, and update takes fmod by
	// this duration.
	m_duration = m_def->duration <= 0.0f ? 1.0f : m_def->duration;
	m_streamCount = static_cast<std::uint32_t>(m_def->emitters.size());
	if (m_streamCount > kInlineStreams) {
		m_moreStreams.resize(m_streamCount);
	}
	// Room for one cycle's particles at once, so that playing the effect again and again allocates nothing.
	std::size_t expected = 0;
	for (const EmitterDef& emitter : m_def->emitters) {
		// Burst 20, rate 10 and lifeMax 1.5 reserve 20 + 15 = 35. Negative values are raised to 0
		// before the cast to an unsigned type.
		expected += static_cast<std::size_t>(std::max(0, emitter.burst)) +
					static_cast<std::size_t>(std::ceil(std::max(0.0f, emitter.rate) * std::max(0.0f, emitter.lifeMax)));
	}
	m_particles.reserve(std::min(expected, kMaxParticles));
	m_starts.reserve(m_particles.capacity());
}

void Effect::clear() {
	m_particles.clear();
	m_starts.clear();
	// The ends must drop to 0 with the arrays, or the next emit would insert past their end.
	for (Stream& stream : streams()) {
		stream.end = 0;
	}
}

// Restarts the clock and the emission debts but leaves living particles in place; call clear()
// first for an empty start.
void Effect::play() {
	m_playing = true;
	m_time = 0.0f;
	for (Stream& stream : streams()) {
		stream.emitDebt = 0.0f;
	}
	for (std::size_t i = 0; i < m_streamCount; ++i) {
		emit(i, m_def->emitters[i].burst);
	}
}

void Effect::stop() {
	// Only emission ends; update goes on ageing the particles that are left.
	m_playing = false;
}

void Effect::setDirection(Vec3 direction) {
	const float length = glm::length(direction);
	// emit needs a unit vector for its cone, so a direction too short to normalise becomes
	// straight up.
	m_direction = length < 1e-6f ? Vec3(0.0f, 1.0f, 0.0f) : direction / length;
}

float Effect::random01() {
	// xorshift32: cheap and reproducible per effect.
	m_random ^= m_random << 13;
	m_random ^= m_random >> 17;
	m_random ^= m_random << 5;
	// The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
	return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

void Effect::emit(std::size_t emitterIndex, int count) {
	// Particles beyond kMaxParticles are dropped, and the inner min keeps the unsigned subtraction
	// from wrapping.
	const std::size_t room = kMaxParticles - std::min(kMaxParticles, m_particles.size());
	const std::size_t n = std::min(static_cast<std::size_t>(std::max(0, count)), room);
	if (n == 0) {
		return;
	}
	const EmitterDef& e = m_def->emitters[emitterIndex];
	// The new particles go at the end of their emitter's run; the later emitters' runs move up.
	const std::size_t at = streams()[emitterIndex].end;
	m_particles.insert(m_particles.begin() + static_cast<std::ptrdiff_t>(at), n, Particle{});
	m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(at), n, ParticleStart{});
	// With runs ending at 5 and 8, three new particles for emitter 0 go in at index 5 and the ends
	// become 8 and 11.
	for (std::size_t s = emitterIndex; s < m_streamCount; ++s) {
		streams()[s].end += static_cast<std::uint32_t>(n);
	}
	// Two axes across the main direction for the cone.
	const Vec3 helper = std::fabs(m_direction.y) > 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
	const Vec3 across = glm::normalize(glm::cross(m_direction, helper));
	const Vec3 across2 = glm::cross(m_direction, across);
	const float maxAngle = std::clamp(e.spreadDegrees, 0.0f, 180.0f) * kDegToRad;
	for (std::size_t k = at; k < at + n; ++k) {
		// Uniform over the spherical cap of the cone.
		const float cosAngle = 1.0f - random01() * (1.0f - std::cos(maxAngle));
		const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
		const float around = random(0.0f, 2.0f * kPi);
		const Vec3 dir =
			m_direction * cosAngle + across * (sinAngle * std::cos(around)) + across2 * (sinAngle * std::sin(around));
		ParticleStart& start = m_starts[k];
		// Start points fill a cube reaching radius to each side along the axes, not a ball.
		start.position = m_position + Vec3(random(-1, 1), random(-1, 1), random(-1, 1)) * e.radius;
		start.velocity = dir * random(e.speedMin, e.speedMax) + Vec3(0.0f, e.rise, 0.0f);
		m_particles[k].life = random(e.lifeMin, e.lifeMax);
		start.rotation = random(0.0f, 2.0f * kPi);
		start.spin = random(-e.spin, e.spin);
	}
}

void Effect::update(float seconds) {
	if (seconds <= 0.0f) {
		return;
	}
	// One pass, emitter by emitter: age each particle; a spent one takes the last of its emitter's, and each
	// emitter's run then closes up on the one before (moving as few as it takes).
	std::size_t kept = 0;
	std::size_t begin = 0;
	for (Stream& stream : streams()) {
		std::size_t end = stream.end;
		for (std::size_t i = begin; i < end;) {
			Particle& p = m_particles[i];
			p.age += seconds;
			if (p.age < p.life) {
				++i;
				continue;
			}
			// i stays put, because the particle moved in from the end has not been aged yet in
			// this pass.
			--end;
			p = m_particles[end];
			m_starts[i] = m_starts[end];
		}
		const std::size_t alive = end - begin;
		// Fills the gap before the run with its last survivors. With kept 3, begin 5 and 10 alive,
		// the two at 13 and 14 move to 3 and 4, and the run becomes 3 to 12. Order within a run is
		// not kept.
		const std::size_t moved = std::min(alive, begin - kept);
		std::copy_n(m_particles.begin() + static_cast<std::ptrdiff_t>(begin + alive - moved), moved,
					m_particles.begin() + static_cast<std::ptrdiff_t>(kept));
		std::copy_n(m_starts.begin() + static_cast<std::ptrdiff_t>(begin + alive - moved), moved,
					m_starts.begin() + static_cast<std::ptrdiff_t>(kept));
		// Takes the old end, where the next run still begins, before the new end overwrites it.
		begin = stream.end;
		kept += alive;
		stream.end = static_cast<std::uint32_t>(kept);
	}
	m_particles.resize(kept);
	m_starts.resize(kept);

	if (!m_playing) {
		return;
	}
	m_time += seconds;
	if (m_time >= m_duration) {
		if (m_loop) {
			// Keeps the overshoot: duration 2 and time 2.2 continue at 0.2. However many cycles
			// one step spans, each emitter bursts once.
			m_time = std::fmod(m_time, m_duration);
			for (std::size_t i = 0; i < m_streamCount; ++i) {
				emit(i, m_def->emitters[i].burst);
			}
		} else if (m_particles.empty()) {
			m_playing = false;
			return;
		} else {
			return;
		}
	}
	for (std::size_t i = 0; i < m_streamCount; ++i) {
		const float rate = m_def->emitters[i].rate;
		if (rate <= 0.0f) {
			continue;
		}
		float& debt = streams()[i].emitDebt;
		debt += rate * seconds;
		// The fraction is carried over: rate 30 at 1/60 second adds 0.5 per update, so one
		// particle appears every second update.
		const int whole = static_cast<int>(debt);
		debt -= static_cast<float>(whole);
		emit(i, whole);
	}
}

// Computes the state directly from the age, so the path does not depend on the frame rate.
void Effect::place(const EmitterDef& e, const ParticleStart& start, float age, Vec3& position, Vec3& velocity) {
	const float g = e.gravity;
	const float d = e.drag;
	// Under gravity and drag (drag takes the same share of the speed every moment).
	const auto at = [&](float t, Vec3& p, Vec3& v) {
		// Drag 0 needs its own formula, as the one below divides by d.
		if (d <= 0.0f) {
			v = start.velocity - Vec3(0.0f, g * t, 0.0f);
			p = start.position + start.velocity * t - Vec3(0.0f, 0.5f * g * t * t, 0.0f);
			return;
		}
		const float fade = std::exp(-d * t);
		// The speed relative to the final fall speed g / d fades away; with g 10 and d 2, the
		// particle settles at 5 downwards.
		const Vec3 drift = start.velocity + Vec3(0.0f, g / d, 0.0f);
		v = drift * fade - Vec3(0.0f, g / d, 0.0f);
		p = start.position + drift * ((1.0f - fade) / d) - Vec3(0.0f, g / d * t, 0.0f);
	};
	const bool heavy = g > 0.0f;
	if (heavy && start.position.y < 0.0f) {
		// Born under the ground: it rests where it is, on the ground.
		position = Vec3(start.position.x, 0.0f, start.position.z);
		velocity = Vec3(0.0f);
		return;
	}
	at(age, position, velocity);
	if (!heavy || position.y >= 0.0f) {
		return;
	}
	// Heavy particles come to rest where they reach the ground instead of sinking through it.
	float landed = 0.0f;
	if (d <= 0.0f) {
		const float up = start.velocity.y;
		// The later root of height over time: from y 5 with no upward speed and g 10, sqrt(100) /
		// 10 = 1 second.
		landed = (up + std::sqrt(up * up + 2.0f * g * start.position.y)) / g;
	} else {
		float below = age;
		// Halves the interval between a time at or above the ground and one below it. Sixteen
		// steps narrow it to age / 65536; a heavy particle crosses the ground only once, so the
		// search cannot settle on a wrong crossing.
		for (int step = 0; step < 16; ++step) {
			const float mid = 0.5f * (landed + below);
			Vec3 p;
			Vec3 v;
			at(mid, p, v);
			(p.y < 0.0f ? below : landed) = mid;
		}
	}
	at(landed, position, velocity);
	position.y = 0.0f;
	velocity = Vec3(0.0f);
}

void Effect::draw(Renderer& renderer) const {
	std::size_t begin = 0;
	for (std::size_t s = 0; s < m_streamCount; ++s) {
		const EmitterDef& e = m_def->emitters[s];
		const std::size_t end = streams()[s].end;
		for (std::size_t i = begin; i < end; ++i) {
			const Particle& p = m_particles[i];
			const ParticleStart& start = m_starts[i];
			const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
			ParticleDesc desc;
			place(e, start, p.age, desc.position, desc.velocity);
			desc.size = e.sizeStart + (e.sizeEnd - e.sizeStart) * t;
			desc.colour = e.colourStart.lerp(e.colourEnd, t);
			desc.shape = e.shape;
			// Follows the age alone, so a particle lying on the ground keeps turning.
			desc.rotation = start.rotation + start.spin * p.age;
			renderer.drawParticle(desc);
		}
		begin = end;
	}
}

} // namespace platform
