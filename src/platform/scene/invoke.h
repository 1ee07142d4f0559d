#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace detail {
struct Anchor;
}

/// Delayed and repeating calls by name, in game time. Scheduling adds (a name scheduled twice runs
/// twice); cancelling a name removes every pending call of that name on that owner.
class InvokeScheduler {
public:
	struct Entry;
	/// The owner's list of its pending calls; kept by the owner, cleared when the owner dies.
	using OwnerList = std::vector<Entry*>;

	InvokeScheduler();
	~InvokeScheduler();
	InvokeScheduler(const InvokeScheduler&) = delete;
	InvokeScheduler& operator=(const InvokeScheduler&) = delete;

	/// Calls `fn` after `delay` game seconds, then every `period` seconds when period > 0.
	void schedule(OwnerList& owner, std::shared_ptr<detail::Anchor> anchor, std::string name, double now, float delay,
				  float period, std::function<void()> fn);
	static void cancel(OwnerList& owner, std::string_view name);
	static void cancelAll(OwnerList& owner);
	static bool isPending(const OwnerList& owner, std::string_view name);

	/// Runs every call due at `now` in due order, including calls that become due while it runs.
	void runDue(double now);
	std::size_t pendingCount() const { return m_heap.size(); }

	/// A pending call in the heap: its time and order kept by value, so that ordering reads no entry.
	struct Due {
		double due = 0.0;
		std::uint64_t sequence = 0;
		Entry* entry = nullptr;
	};

private:
	/// Cancelled calls the heap may hold before it is cleared of them, whatever its size.
	static constexpr std::size_t kCancelledSlack = 64;

	/// An entry for a new call: a spent one when there is one, so that a steady rhythm of calls allocates
	/// nothing once it has run a while.
	Entry& takeEntry();
	void recycle(Entry& entry);
	void push(double due, Entry& entry);

	/// Drops the cancelled calls from the heap once they could outnumber the pending ones.
	void dropCancelled();

	std::vector<Due> m_heap;
	// Cancelled calls still in the heap (they would otherwise wait there until their time came).
	std::size_t m_cancelled = 0;
	std::vector<std::unique_ptr<Entry>> m_entries; // every entry made, pending or spent
	std::vector<Entry*> m_spent;
	std::uint64_t m_sequence = 0;
};

} // namespace platform
