#pragma once

// Private to the physics .cpp files: the touching collider pairs. Box2D reports begins and ends in no order a
// caller could rely on; the end of a step visits the pairs that can have something to say (triggers stay or
// exit, pairs carried over a fixture rebuild exit) in key order. A battle holds thousands of solid crowd
// pairs that never speak at the step's end, so the pairs live in a flat hashed table (found without a
// search, no allocation per pair) and only those that speak are kept in key order, in a sorted list that
// takes a step's newcomers in one merge.

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

/// A touching collider pair, keyed by the two serials (lower first: that collider is A). Serials start at 1.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PairState {
	std::uint32_t colliderA = 0;
	std::uint32_t colliderB = 0;
	/// The table's step count when the pair began (a trigger gives no stay in the step it entered).
	std::uint32_t enteredAt = 0;
	bool trigger = false;
	// Its fixture is being rebuilt (radius or body type change): the pair survives when Box2D reports it
	// again within the next step, and exits otherwise.
	bool carried = false;
};

class PairTable {
public:
	/// The pair, or nullptr; valid until the next insert or erase.
	PairState* find(const PairKey& key);
	/// Adds a pair that is not in the table; triggers join the step-end walk at once.
	void insert(const PairKey& key, const PairState& state);
	void erase(const PairKey& key);
	/// Has the pair visited by the next walk (it was carried).
	void watch(const PairKey& key) { m_newlyWatched.push_back(key); }
	std::size_t size() const { return m_size; }
	/// Steps finished so far (walk() counts them).
	std::uint32_t steps() const { return m_steps; }

	/// Visits the watched pairs still in the table in key order, then counts a step. `visit(key, state)` may
	/// erase the pair it is given (and nothing else), and answers whether the pair stays watched; a pair that
	/// is neither a trigger nor carried leaves the walk either way.
	template <class Visit> void walk(Visit&& visit);

private:
	struct Slot {
		PairKey key{0, 0}; // first == 0: empty
		PairState state;
	};
	std::size_t home(const PairKey& key) const;
	void grow();
	/// Merges this step's newcomers into the sorted watched keys (duplicates once).
	void mergeNewlyWatched();

	std::vector<Slot> m_slots;
	std::size_t m_size = 0;
	std::uint32_t m_steps = 0;
	std::vector<PairKey> m_watched; // sorted, unique
	std::vector<PairKey> m_newlyWatched;
	std::vector<PairKey> m_merged;
};

template <class Visit> void PairTable::walk(Visit&& visit) {
	mergeNewlyWatched();
	std::size_t kept = 0;
	for (std::size_t i = 0; i < m_watched.size(); ++i) {
		const PairKey key = m_watched[i]; // the kept keys are written behind the reading
		PairState* state = find(key);
		if (state == nullptr || !(state->trigger || state->carried)) {
			continue;
		}
		if (visit(key, *state)) {
			m_watched[kept++] = key;
		}
	}
	m_watched.resize(kept);
	++m_steps;
}

} // namespace platform
