#include "platform/scene/invoke.h"

#include "platform/base/log.h"
#include "platform/scene/object.h"

#include <algorithm>
#include <exception>

namespace platform {

struct InvokeScheduler::Entry {
	float period = -1.0f;
	std::string name;
	OwnerList* owner = nullptr;
	std::size_t ownerIndex = 0; // position in the owner's list, for removal in constant time
	std::shared_ptr<detail::Anchor> anchor;
	std::function<void()> fn;
	InvokeScheduler* scheduler = nullptr;
	bool cancelled = false;
};

namespace {

// Min-heap on (due, sequence): equal due times run in the order they were scheduled.
bool later(const InvokeScheduler::Due& a, const InvokeScheduler::Due& b) {
	if (a.due != b.due) {
		return a.due > b.due;
	}
	return a.sequence > b.sequence;
}

void removeFromOwner(InvokeScheduler::Entry& entry) {
	if (entry.owner == nullptr) {
		return;
	}
	auto& list = *entry.owner;
	InvokeScheduler::Entry* last = list.back();
	list[entry.ownerIndex] = last;
	last->ownerIndex = entry.ownerIndex;
	list.pop_back();
	entry.owner = nullptr;
}

// Drops the owner's entries that match, keeping the positions of the rest right; returns how many went.
template <class Pred> std::size_t removeIf(InvokeScheduler::OwnerList& owner, Pred pred) {
	std::size_t kept = 0;
	for (InvokeScheduler::Entry* entry : owner) {
		if (pred(*entry)) {
			entry->cancelled = true;
			entry->owner = nullptr;
			continue;
		}
		entry->ownerIndex = kept;
		owner[kept++] = entry;
	}
	const std::size_t dropped = owner.size() - kept;
	owner.resize(kept);
	return dropped;
}

} // namespace

InvokeScheduler::InvokeScheduler() = default;

InvokeScheduler::~InvokeScheduler() {
	for (const Due& due : m_heap) {
		removeFromOwner(*due.entry);
	}
}

void InvokeScheduler::schedule(OwnerList& owner, std::shared_ptr<detail::Anchor> anchor, std::string name, double now,
							   float delay, float period, std::function<void()> fn) {
	Entry& entry = takeEntry();
	entry.cancelled = false;
	entry.period = period;
	entry.name = std::move(name);
	entry.owner = &owner;
	entry.ownerIndex = owner.size();
	entry.anchor = std::move(anchor);
	entry.fn = std::move(fn);
	entry.scheduler = this;
	owner.push_back(&entry);
	push(now + std::max(0.0f, delay), entry);
}

void InvokeScheduler::dropCancelled() {
	std::erase_if(m_heap, [this](const Due& due) {
		if (!due.entry->cancelled) {
			return false;
		}
		recycle(*due.entry);
		return true;
	});
	// The order is total on (due, sequence): any heap of the same calls pops them the same way.
	std::make_heap(m_heap.begin(), m_heap.end(), later);
	m_cancelled = 0;
}

void InvokeScheduler::push(double due, Entry& entry) {
	if (m_cancelled > kCancelledSlack && m_cancelled * 2 > m_heap.size()) {
		dropCancelled();
	}
	m_heap.push_back({due, m_sequence++, &entry});
	std::push_heap(m_heap.begin(), m_heap.end(), later);
}

InvokeScheduler::Entry& InvokeScheduler::takeEntry() {
	if (m_spent.empty()) {
		m_entries.push_back(std::make_unique<Entry>());
		return *m_entries.back();
	}
	Entry* entry = m_spent.back();
	m_spent.pop_back();
	return *entry;
}

void InvokeScheduler::recycle(Entry& entry) {
	removeFromOwner(entry);
	// What the call held goes now; the name keeps its storage for the next one.
	entry.fn = nullptr;
	entry.anchor.reset();
	m_spent.push_back(&entry);
}

void InvokeScheduler::cancel(OwnerList& owner, std::string_view name) {
	if (!owner.empty()) {
		InvokeScheduler& scheduler = *owner.front()->scheduler;
		scheduler.m_cancelled += removeIf(owner, [name](const Entry& e) { return e.name == name; });
	}
}

void InvokeScheduler::cancelAll(OwnerList& owner) {
	if (!owner.empty()) {
		InvokeScheduler& scheduler = *owner.front()->scheduler;
		scheduler.m_cancelled += removeIf(owner, [](const Entry&) { return true; });
	}
}

bool InvokeScheduler::isPending(const OwnerList& owner, std::string_view name) {
	return std::any_of(owner.begin(), owner.end(), [name](const Entry* e) { return e->name == name; });
}

void InvokeScheduler::runDue(double now) {
	while (!m_heap.empty() && m_heap.front().due <= now) {
		std::pop_heap(m_heap.begin(), m_heap.end(), later);
		const double due = m_heap.back().due;
		Entry& entry = *m_heap.back().entry;
		m_heap.pop_back();
		if (entry.cancelled || !entry.anchor->alive) {
			m_cancelled -= entry.cancelled ? 1 : 0;
			recycle(entry);
			continue;
		}
		const bool repeating = entry.period >= 0.0f;
		if (!repeating) {
			removeFromOwner(entry);
		}
		try {
			entry.fn();
		} catch (const std::exception& e) {
			logError("delayed call \"" + entry.name + "\" threw: " + e.what());
		} catch (...) {
			logError("delayed call \"" + entry.name + "\" threw");
		}
		if (!repeating || entry.cancelled || !entry.anchor->alive) {
			// A call cancelled while it ran was counted, but it had left the heap already.
			m_cancelled -= entry.cancelled ? 1 : 0;
			recycle(entry);
			continue;
		}
		// A zero period would spin in this loop; it runs once per frame instead.
		push(entry.period > 0.0f ? due + entry.period : now + 1e-9, entry);
	}
}

} // namespace platform
