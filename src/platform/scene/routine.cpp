#include "platform/scene/routine.h"

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"

#include <exception>

namespace platform {

struct RoutineScheduler::Entry {
	std::uint64_t id = 0;
	std::coroutine_handle<Routine::promise_type> handle;
	std::shared_ptr<detail::Anchor> owner;
	const std::uint64_t* ownerEpoch = nullptr;
	std::uint64_t epoch = 0;
	bool running = false;
	bool finished = false;

	bool ownerGone() const { return !owner->alive || *ownerEpoch != epoch; }
};

void Routine::promise_type::unhandled_exception() {
	try {
		throw;
	} catch (const std::exception& e) {
		logError(std::string("routine stopped by an exception: ") + e.what());
	} catch (...) {
		logError("routine stopped by an unknown exception");
	}
}

// Each wait records what it needs; the scheduler checks it in its phase and never in the frame
// (or physics step) the wait began.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
	wait = WaitKind::GameSeconds;
	until = time->time() + w.seconds;
	afterFrame = time->frameCount();
	return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
	wait = WaitKind::RealSeconds;
	until = time->unscaledTime() + w.seconds;
	afterFrame = time->frameCount();
	return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
	wait = WaitKind::Frame;
	afterFrame = time->frameCount();
	return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextPhysicsStep) {
	wait = WaitKind::PhysicsStep;
	afterStep = *physicsSteps;
	return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
	if (w.condition && w.condition()) {
		return {true};
	}
	wait = WaitKind::Until;
	condition = std::move(w.condition);
	afterFrame = time->frameCount();
	return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
	if (!w.condition || !w.condition()) {
		return {true};
	}
	wait = WaitKind::While;
	condition = std::move(w.condition);
	afterFrame = time->frameCount();
	return {false};
}

RoutineScheduler::RoutineScheduler(const Time& time, const std::int64_t& physicsSteps)
	: m_time(time), m_physicsSteps(physicsSteps) {}

RoutineScheduler::~RoutineScheduler() {
	for (auto& entry : m_routines) {
		if (entry->handle) {
			entry->handle.destroy();
		}
	}
}

RoutineHandle RoutineScheduler::start(Routine routine, std::shared_ptr<detail::Anchor> owner,
									  const std::uint64_t* ownerEpoch) {
	auto entry = std::make_unique<Entry>();
	entry->id = m_nextId++;
	entry->handle = routine.release();
	entry->owner = std::move(owner);
	entry->ownerEpoch = ownerEpoch;
	entry->epoch = *ownerEpoch;
	auto& promise = entry->handle.promise();
	promise.time = &m_time;
	promise.physicsSteps = &m_physicsSteps;
	const RoutineHandle handle{entry->id};
	Entry& ref = *entry;
	m_routines.push_back(std::move(entry));
	resumeOne(ref);
	return handle;
}

bool RoutineScheduler::resumeOne(Entry& entry) {
	entry.handle.promise().wait = WaitKind::None;
	entry.running = true;
	++m_depth;
	entry.handle.resume();
	--m_depth;
	entry.running = false;
	// A routine that stopped its owner's routines (or destroyed it) while running ends here.
	if (entry.handle.done() || entry.ownerGone() || entry.finished) {
		entry.finished = true;
		entry.handle.destroy();
		entry.handle = nullptr;
		return false;
	}
	return true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
	for (auto& entry : m_routines) {
		if (entry->id != handle.id || entry->finished) {
			continue;
		}
		entry->finished = true;
		if (!entry->running) {
			entry->handle.destroy();
			entry->handle = nullptr;
		}
		return;
	}
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
	for (const auto& entry : m_routines) {
		if (entry->id == handle.id) {
			return !entry->finished && !entry->ownerGone();
		}
	}
	return false;
}

void RoutineScheduler::resumeFramePhase() {
	const std::size_t count = m_routines.size();
	const std::int64_t frame = m_time.frameCount();
	for (std::size_t i = 0; i < count; ++i) {
		Entry& entry = *m_routines[i];
		if (entry.finished || entry.running) {
			continue;
		}
		if (entry.ownerGone()) {
			entry.finished = true;
			entry.handle.destroy();
			entry.handle = nullptr;
			continue;
		}
		auto& p = entry.handle.promise();
		if (p.afterFrame >= frame) {
			continue;
		}
		bool due = false;
		switch (p.wait) {
			case WaitKind::Frame:
				due = true;
				break;
			case WaitKind::GameSeconds:
				due = m_time.time() >= p.until;
				break;
			case WaitKind::RealSeconds:
				due = m_time.unscaledTime() >= p.until;
				break;
			case WaitKind::Until:
				due = p.condition();
				break;
			case WaitKind::While:
				due = !p.condition();
				break;
			case WaitKind::PhysicsStep:
			case WaitKind::None:
				break;
		}
		if (due) {
			p.condition = nullptr;
			resumeOne(entry);
		}
	}
	compact();
}

void RoutineScheduler::resumePhysicsPhase() {
	const std::size_t count = m_routines.size();
	for (std::size_t i = 0; i < count; ++i) {
		Entry& entry = *m_routines[i];
		if (entry.finished || entry.running) {
			continue;
		}
		auto& p = entry.handle.promise();
		if (p.wait != WaitKind::PhysicsStep || p.afterStep >= m_physicsSteps) {
			continue;
		}
		if (entry.ownerGone()) {
			entry.finished = true;
			entry.handle.destroy();
			entry.handle = nullptr;
			continue;
		}
		resumeOne(entry);
	}
}

void RoutineScheduler::compact() {
	if (m_depth > 0) {
		return;
	}
	std::erase_if(m_routines, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

} // namespace platform
