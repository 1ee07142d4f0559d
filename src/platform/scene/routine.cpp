/*
 * Runs coroutines on the game loop. start() takes a coroutine over, gives its promise the clock
 * and step counter, and resumes it at once. A co_await goes through await_transform, which stores
 * the wait in the promise, and resumeOne then copies it into the parallel arrays. The two phase
 * methods read those arrays to pick what is due. Ended routines keep their slot until compact()
 * runs at the end of resumeFramePhase, so the four vectors must stay equally long.
 */
#include "platform/scene/routine.h"

#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/time.h"

#include <algorithm>
#include <exception>

namespace platform {

struct RoutineScheduler::Entry {
	std::uint64_t id = 0;
	std::coroutine_handle<Routine::promise_type> handle;
	// Shared, so `alive` can still be read after the owner has gone.
	std::shared_ptr<detail::Anchor> owner;
	const std::uint64_t* ownerEpoch = nullptr;
	std::uint64_t epoch = 0;
	bool running = false;
	bool finished = false;

	// The epoch pointer is read only while the owner is alive. A routine started at epoch 3 counts
	// as orphaned once the owner's counter reads 4.
	bool ownerGone() const { return !owner->alive || *ownerEpoch != epoch; }
};

// Rethrows the current exception to learn its type. After logging, the coroutine reaches its final
// suspend, so resumeOne sees done() and finishes it like one that returned.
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
	// Asked at time 2.0 in frame 10 for 0.5 seconds, this resumes in the first frame phase from
	// frame 11 on whose time is at least 2.5.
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
	// A condition that already holds does not suspend at all: the routine runs on in the same
	// resume.
	if (w.condition && w.condition()) {
		return {true};
	}
	wait = WaitKind::Until;
	condition = std::move(w.condition);
	afterFrame = time->frameCount();
	return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
	// An empty condition counts as already over.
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
		// Ended routines have a null handle here, their frame being destroyed by finish().
		if (entry->handle) {
			entry->handle.destroy();
		}
	}
}

RoutineHandle RoutineScheduler::start(Routine routine, std::shared_ptr<detail::Anchor> owner,
									  const std::uint64_t* ownerEpoch) {
	auto entry = std::make_unique<Entry>();
	entry->id = m_nextId++;
	// Ownership of the coroutine frame passes to the entry; the emptied Routine destroys nothing
	// when it goes out of scope.
	entry->handle = routine.release();
	entry->owner = std::move(owner);
	entry->ownerEpoch = ownerEpoch;
	entry->epoch = *ownerEpoch;
	auto& promise = entry->handle.promise();
	// Must be set before the first resume, because await_transform reads both pointers.
	promise.time = &m_time;
	promise.physicsSteps = &m_physicsSteps;
	const RoutineHandle handle{entry->id};
	const std::size_t index = m_routines.size();
	m_routines.push_back(std::move(entry));
	m_waitKinds.push_back(WaitKind::None);
	m_waitAfter.push_back(0);
	m_waitUntil.push_back(0.0);
	// All four arrays have their new element by now, since the body may itself call start() and
	// append more.
	resumeOne(index);
	return handle;
}

// Indices stay put while routines run: only the frame phase's end compacts, and never inside a resume.
bool RoutineScheduler::resumeOne(std::size_t index) {
	// The reference survives growth of m_routines during the resume, because entries are held by
	// pointer.
	Entry& entry = *m_routines[index];
	entry.handle.promise().wait = WaitKind::None;
	m_waitKinds[index] = WaitKind::None;
	entry.running = true;
	++m_depth;
	entry.handle.resume();
	--m_depth;
	entry.running = false;
	// A routine that stopped its owner's routines (or destroyed it) while running ends here.
	if (entry.handle.done() || entry.ownerGone() || entry.finished) {
		finish(index);
		return false;
	}
	recordWait(index);
	return true;
}

// Destroys the coroutine frame now but leaves the slot, so indices held by callers stay right.
// `finished` is set first, so a stop() made by the destructor of one of the routine's locals
// passes this entry over.
void RoutineScheduler::finish(std::size_t index) {
	Entry& entry = *m_routines[index];
	entry.finished = true;
	entry.handle.destroy();
	entry.handle = nullptr;
	m_waitKinds[index] = WaitKind::None;
}

void RoutineScheduler::recordWait(std::size_t index) {
	const auto& p = m_routines[index]->handle.promise();
	m_waitKinds[index] = p.wait;
	// Steps and frames share one array; the wait kind tells which counter the number belongs to.
	m_waitAfter[index] = p.wait == WaitKind::PhysicsStep ? p.afterStep : p.afterFrame;
	m_waitUntil[index] = p.until;
}

void RoutineScheduler::stop(RoutineHandle handle) {
	for (std::size_t i = 0; i < m_routines.size(); ++i) {
		Entry& entry = *m_routines[i];
		if (entry.id != handle.id || entry.finished) {
			continue;
		}
		if (entry.running) {
			// It ends when it next waits (see resumeOne).
			entry.finished = true;
		} else {
			finish(i);
		}
		return;
	}
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
	for (const auto& entry : m_routines) {
		if (entry->id == handle.id) {
			// Reads false as soon as the owner is gone, even before a phase has ended the routine.
			return !entry->finished && !entry->ownerGone();
		}
	}
	return false;
}

void RoutineScheduler::resumeFramePhase() {
	// Routines started during this walk land past `count` and are first looked at in the next one.
	const std::size_t count = m_routines.size();
	const std::int64_t frame = m_time.frameCount();
	// Owners are looked at only when one may have gone since they last were, from there to the end of this
	// walk and through all of the next; a routine whose owner went still ends in the walk that first meets it.
	const bool everyOwner = m_ownerStopped;
	m_ownerStopped = false;
	for (std::size_t i = 0; i < count; ++i) {
		const WaitKind kind = m_waitKinds[i];
		if (kind == WaitKind::None) {
			continue;
		}
		if ((everyOwner || m_ownerStopped) && m_routines[i]->ownerGone()) {
			finish(i);
			continue;
		}
		// A wait begun in frame 10 is skipped while the frame is still 10 and considered from 11.
		if (m_waitAfter[i] >= frame) {
			continue;
		}
		bool due = false;
		switch (kind) {
			case WaitKind::Frame:
				due = true;
				break;
			case WaitKind::GameSeconds:
				due = m_time.time() >= m_waitUntil[i];
				break;
			case WaitKind::RealSeconds:
				due = m_time.unscaledTime() >= m_waitUntil[i];
				break;
			case WaitKind::Until:
				due = m_routines[i]->handle.promise().condition();
				break;
			case WaitKind::While:
				due = !m_routines[i]->handle.promise().condition();
				break;
			// Physics waits are never due here, whatever the comparison of their step number with
			// the frame gave above.
			case WaitKind::PhysicsStep:
			case WaitKind::None:
				break;
		}
		if (due) {
			// Frees the condition and what it captured before the routine goes on.
			m_routines[i]->handle.promise().condition = nullptr;
			resumeOne(i);
		}
	}
	compact();
}

// Runs the waits begun before the current step: one begun at step 5 resumes once the counter reads
// 6. Owners are checked for each due routine, without the m_ownerStopped shortcut. Slots ended
// here wait for the frame phase to be compacted.
void RoutineScheduler::resumePhysicsPhase() {
	const std::size_t count = m_routines.size();
	for (std::size_t i = 0; i < count; ++i) {
		if (m_waitKinds[i] != WaitKind::PhysicsStep || m_waitAfter[i] >= m_physicsSteps) {
			continue;
		}
		if (m_routines[i]->ownerGone()) {
			finish(i);
			continue;
		}
		resumeOne(i);
	}
}

void RoutineScheduler::compact() {
	// Outside a resume a routine waits for something exactly while it has not ended.
	if (m_depth > 0 || std::find(m_waitKinds.begin(), m_waitKinds.end(), WaitKind::None) == m_waitKinds.end()) {
		return;
	}
	// Slides live slots down in start order: kinds None, Frame, None, Until keep slots 1 and 3 as
	// 0 and 1, and the resize drops the rest.
	std::size_t kept = 0;
	for (std::size_t i = 0; i < m_routines.size(); ++i) {
		if (m_waitKinds[i] == WaitKind::None) {
			continue;
		}
		if (kept != i) {
			m_routines[kept] = std::move(m_routines[i]);
			m_waitKinds[kept] = m_waitKinds[i];
			m_waitAfter[kept] = m_waitAfter[i];
			m_waitUntil[kept] = m_waitUntil[i];
		}
		++kept;
	}
	m_routines.resize(kept);
	m_waitKinds.resize(kept);
	m_waitAfter.resize(kept);
	m_waitUntil.resize(kept);
}

} // namespace platform
