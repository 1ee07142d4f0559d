#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

/// Game physics runs at this fixed step of game time, in seconds.
constexpr float kFixedStep = 0.02f;
/// The longest game-time step one frame may take, so that a stall does not cause a burst of steps.
constexpr float kMaxFrameStep = 1.0f / 3.0f;
/// Frame length of the headless backend and the window's target rate.
constexpr float kFrameStep = 1.0f / 60.0f;

/// A monotonic source of real time in seconds; the window uses the system one, tests a fake.
class Clock {
public:
	virtual ~Clock() = default;
	/// Seconds since an arbitrary start; never decreases.
	virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
	double now() const override;
};

/// Moves only when told to.
class FakeClock final : public Clock {
public:
	double now() const override { return m_now; }
	/// Seconds, >= 0.
	void advance(double seconds) { m_now += seconds; }

private:
	double m_now = 0.0;
};

/// The clocks of the running world. Game time is scaled by timeScale; real time is not.
class Time {
public:
	/// Game seconds since start (stands still at time scale 0).
	double time() const { return m_time; }
	/// Game seconds of this frame; the fixed step inside physics steps; 0 at time scale 0.
	float deltaTime() const { return m_inFixedStep ? kFixedStep : m_deltaTime; }
	/// Real seconds since start.
	double unscaledTime() const { return m_unscaledTime; }
	float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
	float fixedDeltaTime() const { return kFixedStep; }
	/// Game time of the current or last physics step.
	double fixedTime() const { return m_fixedTime; }
	float timeScale() const { return m_timeScale; }
	/// Scale of game time against real time, clamped to >= 0.
	void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
	std::int64_t frameCount() const { return m_frameCount; }
	bool inFixedStep() const { return m_inFixedStep; }

private:
	friend class World;
	double m_time = 0.0;
	float m_deltaTime = 0.0f;
	double m_unscaledTime = 0.0;
	float m_unscaledDeltaTime = 0.0f;
	double m_fixedTime = 0.0;
	double m_physicsAccumulator = 0.0;
	float m_timeScale = 1.0f;
	std::int64_t m_frameCount = 0;
	bool m_inFixedStep = false;
};

} // namespace platform
