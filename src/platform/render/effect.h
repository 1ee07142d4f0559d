#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/render/render.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One stream of particles of an effect.
struct EmitterDef {
	/// Particles at the start of each cycle.
	int burst = 0;
	/// Particles per second while the effect emits.
	float rate = 0.0f;
	/// Seconds, picked uniformly in [lifeMin, lifeMax].
	float lifeMin = 0.3f;
	float lifeMax = 0.6f;
	/// Metres per second along a direction inside the cone.
	float speedMin = 1.0f;
	float speedMax = 3.0f;
	/// Half-angle of the cone around the effect's direction, degrees (180 = every way).
	float spreadDegrees = 180.0f;
	/// Added to the vertical speed, metres per second.
	float rise = 0.0f;
	/// Pull downward, metres per second squared.
	float gravity = 0.0f;
	/// Share of speed lost per second, [0, 1].
	float drag = 0.0f;
	/// Particles start anywhere inside this radius, metres.
	float radius = 0.0f;
	/// Metres across at birth and at death.
	float sizeStart = 0.2f;
	float sizeEnd = 0.05f;
	Colour colourStart{1.0f, 1.0f, 1.0f, 1.0f};
	Colour colourEnd{1.0f, 1.0f, 1.0f, 0.0f};
	ParticleShape shape = ParticleShape::Square;
	/// Largest spin, radians per second (each particle picks one in [-spin, spin]).
	float spin = 0.0f;
};

struct EffectDef {
	/// Seconds of one cycle of emission, > 0.
	float duration = 1.0f;
	bool loop = false;
	std::vector<EmitterDef> emitters;
};

/// The named effects of content/render/effects.json ("sparks", "blood", "muzzle_flash",
/// "explosion", "smoke", "coin_sparkle", ...).
class EffectLibrary {
public:
	/// Reads the file; entries with a wrong field are left out with an error line naming them.
	static EffectLibrary load();
	/// The named effect; nullptr when there is none.
	const EffectDef* find(std::string_view name) const;
	void add(std::string name, EffectDef def) { m_defs[std::move(name)] = std::move(def); }

private:
	std::map<std::string, EffectDef, std::less<>> m_defs;
};

/// A particle effect: played, stopped, looping or one cycle long; simulated on update, drawn as
/// camera-facing particles. A stopped effect lets its living particles finish.
class Effect {
public:
	/// Most particles one effect keeps alive.
	static constexpr std::size_t kMaxParticles = 1024;

	explicit Effect(EffectDef def, std::uint32_t seed = 1);

	// Playback.
	/// Starts a fresh cycle (bursts fire at once), also when already playing.
	void play();
	/// Stops emitting; particles already out live on.
	void stop();
	/// Removes every particle.
	void clear() { m_particles.clear(); }
	/// True from play() until stop(), or for a one-shot until its cycle has ended and its particles are gone.
	bool isPlaying() const { return m_playing; }
	/// Playing or has particles left.
	bool isAlive() const { return m_playing || !m_particles.empty(); }
	/// Seconds of one cycle.
	float duration() const { return m_def.duration; }
	bool loop() const { return m_def.loop; }
	void setLoop(bool loop) { m_def.loop = loop; }

	// Placement.
	void setPosition(Vec3 position) { m_position = position; }
	Vec3 position() const { return m_position; }
	/// Main direction of emission (need not be normalised; zero means up).
	void setDirection(Vec3 direction);

	/// Advances the simulation by `seconds` (>= 0; a frame's time).
	void update(float seconds);
	void draw(Renderer& renderer) const;
	std::size_t particleCount() const { return m_particles.size(); }

private:
	struct Particle {
		Vec3 position{0.0f};
		Vec3 velocity{0.0f};
		float age = 0.0f;
		float life = 1.0f;
		float rotation = 0.0f;
		float spin = 0.0f;
		std::uint16_t emitter = 0;
	};

	void emit(std::size_t emitterIndex, int count);
	float random01();
	float random(float lo, float hi) { return lo + (hi - lo) * random01(); }

	EffectDef m_def;
	std::uint32_t m_random;
	Vec3 m_position{0.0f};
	Vec3 m_direction{0.0f, 1.0f, 0.0f};
	bool m_playing = false;
	float m_time = 0.0f;
	std::vector<float> m_emitDebt;
	std::vector<Particle> m_particles;
};

} // namespace platform
