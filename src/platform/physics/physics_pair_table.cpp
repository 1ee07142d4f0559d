#include "platform/physics/physics_pair_table.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The table doubles before more than this share of its slots is taken (short probe runs).
constexpr std::size_t kLoadNumerator = 5;
constexpr std::size_t kLoadDenominator = 8;
constexpr std::size_t kFirstCapacity = 64;

} // namespace

std::size_t PairTable::home(const PairKey& key) const {
	std::uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ key.second * 0xC2B2AE3D27D4EB4Full;
	h ^= h >> 29;
	return static_cast<std::size_t>(h) & (m_slots.size() - 1);
}

PairState* PairTable::find(const PairKey& key) {
	if (m_size == 0) {
		return nullptr;
	}
	const std::size_t mask = m_slots.size() - 1;
	for (std::size_t i = home(key);; i = (i + 1) & mask) {
		Slot& slot = m_slots[i];
		if (slot.key == key) {
			return &slot.state;
		}
		if (slot.key.first == 0) {
			return nullptr;
		}
	}
}

void PairTable::insert(const PairKey& key, const PairState& state) {
	if ((m_size + 1) * kLoadDenominator > m_slots.size() * kLoadNumerator) {
		grow();
	}
	const std::size_t mask = m_slots.size() - 1;
	std::size_t i = home(key);
	while (m_slots[i].key.first != 0) {
		i = (i + 1) & mask;
	}
	m_slots[i] = Slot{key, state};
	++m_size;
	if (state.trigger) {
		watch(key);
	}
}

void PairTable::erase(const PairKey& key) {
	if (m_size == 0) {
		return;
	}
	const std::size_t mask = m_slots.size() - 1;
	std::size_t hole = home(key);
	while (m_slots[hole].key != key) {
		if (m_slots[hole].key.first == 0) {
			return;
		}
		hole = (hole + 1) & mask;
	}
	// Close the gap: a later slot of the run moves back when the hole lies between its home and it.
	for (std::size_t i = (hole + 1) & mask; m_slots[i].key.first != 0; i = (i + 1) & mask) {
		const std::size_t wanted = home(m_slots[i].key);
		const bool holeOnItsWay = ((i - wanted) & mask) >= ((i - hole) & mask);
		if (holeOnItsWay) {
			m_slots[hole] = m_slots[i];
			hole = i;
		}
	}
	m_slots[hole] = Slot{};
	--m_size;
}

void PairTable::grow() {
	std::vector<Slot> old(std::max(kFirstCapacity, m_slots.size() * 2));
	old.swap(m_slots);
	const std::size_t mask = m_slots.size() - 1;
	for (const Slot& slot : old) {
		if (slot.key.first == 0) {
			continue;
		}
		std::size_t i = home(slot.key);
		while (m_slots[i].key.first != 0) {
			i = (i + 1) & mask;
		}
		m_slots[i] = slot;
	}
}

void PairTable::mergeNewlyWatched() {
	if (m_newlyWatched.empty()) {
		return;
	}
	std::sort(m_newlyWatched.begin(), m_newlyWatched.end());
	const auto end = std::unique(m_newlyWatched.begin(), m_newlyWatched.end());
	m_merged.clear();
	// The two lists take turns: each grows by doubling, so that a steady battle stops allocating.
	if (const std::size_t most = m_watched.size() + m_newlyWatched.size(); most > m_merged.capacity()) {
		m_merged.reserve(std::max(most, m_merged.capacity() * 2));
	}
	std::set_union(m_watched.begin(), m_watched.end(), m_newlyWatched.begin(), end, std::back_inserter(m_merged));
	m_merged.swap(m_watched);
	m_newlyWatched.clear();
}

} // namespace platform
