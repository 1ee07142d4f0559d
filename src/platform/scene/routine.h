#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Time;

/// Waits a routine can `co_await`.
struct WaitSeconds {
	float seconds; ///< game seconds; stands still at time scale 0
};
struct WaitRealSeconds {
	float seconds; ///< real seconds; runs at any time scale
};
struct NextFrame {};
struct NextPhysicsStep {};
struct WaitUntil {
	std::function<bool()> condition; ///< polled once per frame after the updates
};
struct WaitWhile {
	std::function<bool()> condition;
};

enum class WaitKind : std::uint8_t { None, Frame, GameSeconds, RealSeconds, PhysicsStep, Until, While };

/// A resumable routine: a coroutine returning Routine, started by Component::startRoutine.
/// It runs at once up to its first wait. Locals kept across a wait must be values or Refs.
class Routine {
public:
	struct promise_type {
		WaitKind wait = WaitKind::None;
		double until = 0.0;
		std::int64_t afterFrame = 0;
		std::int64_t afterStep = 0;
		std::function<bool()> condition;
		const Time* time = nullptr;
		const std::int64_t* physicsSteps = nullptr;

		Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
		std::suspend_always initial_suspend() noexcept { return {}; }
		std::suspend_always final_suspend() noexcept { return {}; }
		void return_void() {}
		void unhandled_exception();

		struct Awaiter {
			bool ready;
			bool await_ready() const noexcept { return ready; }
			void await_suspend(std::coroutine_handle<>) const noexcept {}
			void await_resume() const noexcept {}
		};
		Awaiter await_transform(WaitSeconds w);
		Awaiter await_transform(WaitRealSeconds w);
		Awaiter await_transform(NextFrame);
		Awaiter await_transform(NextPhysicsStep);
		Awaiter await_transform(WaitUntil w);
		Awaiter await_transform(WaitWhile w);
	};

	Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
	Routine& operator=(Routine&&) = delete;
	~Routine() {
		if (m_handle) {
			m_handle.destroy();
		}
	}

	/// Gives the coroutine to its scheduler.
	std::coroutine_handle<promise_type> release() {
		auto h = m_handle;
		m_handle = nullptr;
		return h;
	}

private:
	explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
	std::coroutine_handle<promise_type> m_handle;
};

/// Names a started routine; stays valid (reading as not running) after it ends.
struct RoutineHandle {
	std::uint64_t id = 0;
	explicit operator bool() const { return id != 0; }
};

namespace detail {
struct Anchor;
}

/// Owns and resumes every routine of a world.
class RoutineScheduler {
public:
	RoutineScheduler(const Time& time, const std::int64_t& physicsSteps);
	~RoutineScheduler();

	/// Starts `routine` for an owner whose liveness and epoch are given; runs it up to its first wait.
	RoutineHandle start(Routine routine, std::shared_ptr<detail::Anchor> owner, const std::uint64_t* ownerEpoch);
	void stop(RoutineHandle handle);
	bool isRunning(RoutineHandle handle) const;
	/// Resumes routines whose time, frame or condition wait is over (the frame phase).
	void resumeFramePhase();
	/// Resumes routines waiting for the physics step that just ran.
	void resumePhysicsPhase();
	std::size_t count() const { return m_routines.size(); }
	/// Told when an owner that started routines stopped them all or went: the next phase looks at the owners.
	void ownerStopped() { m_ownerStopped = true; }

private:
	struct Entry;
	bool resumeOne(std::size_t index);
	void finish(std::size_t index);
	/// Keeps the wait the routine at `index` now has where the phases read it.
	void recordWait(std::size_t index);
	void compact();
	const Time& m_time;
	const std::int64_t& m_physicsSteps;
	// In start order, side by side: what each routine waits for (None while it runs or once it ended), after
	// which frame or physics step, and until when. A phase decides most routines from these alone, without
	// a trip to a routine's entry, frame or owner.
	std::vector<std::unique_ptr<Entry>> m_routines;
	std::vector<WaitKind> m_waitKinds;
	std::vector<std::int64_t> m_waitAfter;
	std::vector<double> m_waitUntil;
	std::uint64_t m_nextId = 1;
	int m_depth = 0;
	// Set when an owner may have gone since the frame phase last looked at every owner.
	bool m_ownerStopped = false;
};

} // namespace platform
