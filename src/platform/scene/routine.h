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

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, PhysicsStep, Until, While };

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

private:
	struct Entry;
	bool resumeOne(Entry& entry);
	void compact();
	const Time& m_time;
	const std::int64_t& m_physicsSteps;
	std::vector<std::unique_ptr<Entry>> m_routines;
	std::uint64_t m_nextId = 1;
	int m_depth = 0;
};

} // namespace platform
