#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/render/render.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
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
	/// The named effect for effects to share (every copy of an effect reads the same definition); null
	/// when there is none.
	std::shared_ptr<const EffectDef> share(std::string_view name) const;
	void add(std::string name, EffectDef def) {
		m_defs[std::move(name)] = std::make_shared<const EffectDef>(std::move(def));
	}

private:
	std::map<std::string, std::shared_ptr<const EffectDef>, std::less<>> m_defs;
};

/// A particle effect: played, stopped, looping or one cycle long; simulated on update, drawn as
/// camera-facing particles. A stopped effect lets its living particles finish.
class Effect {
public:
	/// Most particles one effect keeps alive.
	static constexpr std::size_t kMaxParticles = 1024;

	explicit Effect(EffectDef def, std::uint32_t seed = 1);
	/// Null `def`: an effect with nothing to emit.
	explicit Effect(std::shared_ptr<const EffectDef> def = nullptr, std::uint32_t seed = 1);

	// Playback.
	/// Starts a fresh cycle (bursts fire at once), also when already playing.
	void play();
	/// Stops emitting; particles already out live on.
	void stop();
	/// Removes every particle.
	void clear();
	/// True from play() until stop(), or for a one-shot until its cycle has ended and its particles are gone.
	bool isPlaying() const { return m_playing; }
	/// Playing or has particles left.
	bool isAlive() const { return m_playing || !m_particles.empty(); }
	/// Seconds of one cycle.
	float duration() const { return m_duration; }
	bool loop() const { return m_loop; }
	void setLoop(bool loop) { m_loop = loop; }

	// Placement.
	void setPosition(Vec3 position) { m_position = position; }
	Vec3 position() const { return m_position; }
	/// Whether the next update may emit, and so needs the position kept current.
	bool mayEmit() const { return m_playing && (m_loop || m_time < m_duration); }
	/// Main direction of emission (need not be normalised; zero means up).
	void setDirection(Vec3 direction);

	/// Advances the simulation by `seconds` (>= 0; a frame's time).
	void update(float seconds);
	void draw(Renderer& renderer) const;
	std::size_t particleCount() const { return m_particles.size(); }

private:
	/// What a frame reads and writes of a particle: only its age decides whether it is still out. Where it
	/// is follows from how it was born and its age, worked out when it is drawn. Particles of one emitter
	/// lie together, emitter by emitter.
	struct Particle {
		float age = 0.0f;
		float life = 1.0f;
	};
	/// How a particle was born: what only drawing reads.
	struct ParticleStart {
		Vec3 position{0.0f};
		Vec3 velocity{0.0f};
		float rotation = 0.0f;
		float spin = 0.0f;
	};
	struct Stream {
		/// One past this emitter's last particle (its first is the previous stream's end).
		std::uint32_t end = 0;
		float emitDebt = 0.0f;
	};
	/// Runs of this many emitters sit inside the effect; more take a block of their own.
	static constexpr std::size_t kInlineStreams = 4;
	std::span<Stream> streams() {
		return m_moreStreams.empty() ? std::span<Stream>(m_inlineStreams.data(), m_streamCount)
									 : std::span<Stream>(m_moreStreams);
	}
	std::span<const Stream> streams() const {
		return m_moreStreams.empty() ? std::span<const Stream>(m_inlineStreams.data(), m_streamCount)
									 : std::span<const Stream>(m_moreStreams);
	}
	/// Where a particle of `e` born as `start` is, and how fast it goes, `age` seconds later.
	static void place(const EmitterDef& e, const ParticleStart& start, float age, Vec3& position, Vec3& velocity);

	void emit(std::size_t emitterIndex, int count);
	float random01();
	float random(float lo, float hi) { return lo + (hi - lo) * random01(); }

	// What a frame reads first, then what emission adds.
	std::vector<Particle> m_particles;
	std::shared_ptr<const EffectDef> m_def;
	std::uint32_t m_streamCount = 0;
	std::array<Stream, kInlineStreams> m_inlineStreams{};
	bool m_playing = false;
	bool m_loop = false;
	float m_time = 0.0f;
	float m_duration = 1.0f;
	std::uint32_t m_random;
	Vec3 m_position{0.0f};
	Vec3 m_direction{0.0f, 1.0f, 0.0f};
	std::vector<ParticleStart> m_starts; // parallel to m_particles
	std::vector<Stream> m_moreStreams;
};

} // namespace platform
