#pragma once

// Drawable effects: beams between two ends (the laser, chain lightning), trails behind moving
// objects and particle effects. Trails and particles move with game time: they stand still while
// the time scale is 0.

#include "platform/base/colour.h"
#include "platform/base/math.h"
#include "platform/render/effect.h"
#include "platform/render/render_system.h"

#include <string>
#include <vector>

namespace platform {

/// One end of a beam: an object's position, or a fixed point once there is no object; plus an offset.
struct BeamEnd {
	/// Followed while it lives; its last position stays as `point` when it goes.
	Ref<GameObject> object;
	Vec3 point{0.0f};
	/// Added to the object's position or the point (a muzzle or chest height), metres.
	Vec3 offset{0.0f};

	/// Where the end is now.
	Vec3 position() const;
};

/// A line or bolt between two ends with an alpha at each end (faded in and out by game code).
class BeamRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;
	void lateUpdate() override;

	/// Beam style name ("laser", "lightning").
	std::string style = "laser";
	BeamEnd from;
	BeamEnd to;
	/// Alpha multipliers at the two ends, [0, 1].
	float startAlpha = 1.0f;
	float endAlpha = 1.0f;
	/// Jagged beams change their zig-zag every frame.
	bool flicker = false;

	/// Both ends as fixed points.
	void setPoints(Vec3 start, Vec3 end);
};

/// A ribbon through the positions its object passed in the last `time` seconds.
class TrailRenderer : public Drawable {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;
	void lateUpdate() override;

	/// Seconds of game time each point lasts.
	float time = 0.5f;
	/// A new point once the object moved this far from the last one, metres.
	float minVertexDistance = 0.1f;
	float width = 0.25f;
	Colour head{1.0f, 0.9f, 0.6f, 0.8f};
	Colour tail{1.0f, 0.5f, 0.1f, 0.0f};
	/// Whether new points are added; old ones fade out either way.
	bool emitting = true;

	/// Forgets every point.
	void clear() { m_points.clear(); }
	std::size_t pointCount() const { return m_points.size(); }

private:
	struct Point {
		Vec3 position{0.0f};
		float age = 0.0f;
	};
	std::vector<Point> m_points; // oldest first
};

/// A particle effect at its object's position: a named effect of content/render/effects.json or a
/// given definition. Stepped each frame with game time.
class ParticleEffect : public Drawable {
public:
	/// The named effect (looked up when first used; an unknown name logs a warning and shows nothing).
	explicit ParticleEffect(std::string effectName = {});
	explicit ParticleEffect(EffectDef def);
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void draw(Renderer& renderer) const override;
	void awake() override;
	void update() override;

	/// Plays when the object first wakes.
	bool playOnAwake = false;

	/// Starts a fresh cycle (also when playing).
	void play();
	/// Stops emitting; living particles finish.
	void stop();
	/// Removes every particle.
	void clear();
	/// From play() until stop(), or until a one-shot's cycle ended and its particles are gone.
	bool isPlaying() const;
	/// Playing or has particles left.
	bool isAlive() const;
	/// Seconds of one cycle.
	float duration() const;
	bool loop() const;
	void setLoop(bool loop);
	/// Main direction of emission (zero means up).
	void setDirection(Vec3 direction);
	std::size_t particleCount() const;
	const std::string& effectName() const { return m_name; }
	/// Switches to another named effect; the running one and its particles are dropped.
	void setEffectName(std::string effectName);

private:
	Effect& effect();
	const Effect& effect() const;

	// What a frame reads, ahead of the name.
	mutable bool m_effectReady = false;
	mutable Effect m_effect;
	std::string m_name;
};

} // namespace platform
