/*
 * Finds the survivor nearest to a point without measuring every one. Within a physics step the
 * survivors are filed once by square ground cell into a sorted list, and each query reads the
 * cells ring by ring outward until no closer one can remain. Outside a physics step, or when a
 * position cannot be filed, it walks the whole list instead. Both ways follow the same choice
 * rule, so a change to one must be made in the other.
 */
#include "battle/units/zombies/survivor_board.h"

#include "battle/flow/game_manager.h"
#include "battle/units/survivor_human.h"
#include "platform/scene/world.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

/// Metres: a few cells hold a squad, so a zombie near it reads a handful.
constexpr float kCellSize = 8.0f;
/// Cells are filed in float: a point may sit this far across its cell's edge.
constexpr float kEdgeSlack = 0.05f;
/// Cell numbers beyond this are not filed (the list is walked instead).
constexpr float kMaxCell = 1.0e6f;

} // namespace

// With no survivor to choose from, the caller's current target comes back unchanged; only a
// missing GameManager gives null.
SurvivorHuman* SurvivorBoard::nearest(platform::Vec3 here, SurvivorHuman* current) {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return nullptr;
	}
	const SurvivorBoard* board = SurvivorBoard::current(*flow);
	// Beyond 8 million metres, or for a position that is not finite, the cell number is not
	// computed, which keeps the cast to a 32-bit integer and the ring arithmetic in range.
	const bool fileable = std::isfinite(here.x) && std::isfinite(here.z) && std::abs(here.x) < kMaxCell * kCellSize &&
						  std::abs(here.z) < kMaxCell * kCellSize;
	if (board == nullptr || board->m_unfiled || !fileable) {
		return walk(*flow, here, current);
	}
	return board->search(*flow, here, current);
}

SurvivorHuman* SurvivorBoard::walk(const GameManager& flow, platform::Vec3 here, SurvivorHuman* current) {
	SurvivorHuman* best = current;
	float bestDistance = best != nullptr ? glm::length(here - best->transform().position()) : 0.0f;
	for (const auto& entry : flow.survivors) {
		SurvivorHuman* survivor = entry.get();
		if (survivor == nullptr) {
			continue;
		}
		const float distance = glm::length(here - survivor->transform().position());
		// The nearest wins; on equal distance the one found first stays.
		if (best == nullptr || bestDistance > distance) {
			best = survivor;
			bestDistance = distance;
		}
	}
	return best;
}

SurvivorBoard* SurvivorBoard::current(const GameManager& flow) {
	// One board serves all callers, so the first query of a step pays for the filing and the later
	// ones reuse it.
	static SurvivorBoard board;
	const platform::World& world = flow.world();
	if (!world.time().inFixedStep()) {
		return nullptr;
	}
	// Filed positions hold for one physics step, and filed indices only while the survivor list is
	// unchanged; a change of either, or of the GameManager, forces a rebuild.
	if (board.m_flow.get() != &flow || board.m_step != world.physicsStepCount() ||
		board.m_listChanges != flow.survivorListChanges()) {
		board.m_flow = &flow;
		board.m_step = world.physicsStepCount();
		board.m_listChanges = flow.survivorListChanges();
		board.rebuild(flow);
	}
	return &board;
}

std::int32_t SurvivorBoard::cellOf(float coordinate) {
	// floor keeps cells equally wide around zero: 4 falls in cell 0 and -4 in cell -1, where plain
	// truncation would put both in cell 0.
	return static_cast<std::int32_t>(std::floor(coordinate / kCellSize));
}

std::int64_t SurvivorBoard::cellKey(std::int32_t x, std::int32_t z) {
	// x fills the upper 32 bits and z the lower. Without the unsigned cast a negative z would
	// extend its sign over x's half and spoil the key.
	return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void SurvivorBoard::rebuild(const GameManager& flow) {
	m_entries.clear();
	m_unfiled = false;
	m_minX = m_minZ = 0;
	// A maximum below the minimum marks empty bounds; the first survivor filed replaces them.
	m_maxX = m_maxZ = -1;
	for (std::size_t i = 0; i < flow.survivors.size(); ++i) {
		SurvivorHuman* survivor = flow.survivors[i].get();
		if (survivor == nullptr) {
			continue;
		}
		const platform::Vec3 at = survivor->transform().position();
		if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
			std::abs(at.x) >= kMaxCell * kCellSize || std::abs(at.z) >= kMaxCell * kCellSize) {
			// The entries are left incomplete and unsorted here, so the board must not be searched
			// while this flag is set.
			m_unfiled = true;
			return;
		}
		const std::int32_t x = cellOf(at.x);
		const std::int32_t z = cellOf(at.z);
		if (m_entries.empty()) {
			m_minX = m_maxX = x;
			m_minZ = m_maxZ = z;
		}
		m_minX = std::min(m_minX, x);
		m_maxX = std::max(m_maxX, x);
		m_minZ = std::min(m_minZ, z);
		m_maxZ = std::max(m_maxZ, z);
		m_entries.push_back({cellKey(x, z), static_cast<std::uint32_t>(i), at});
	}
	// Sorting by cell lets a query find a cell by binary search; list order inside a cell keeps
	// the result repeatable.
	std::sort(m_entries.begin(), m_entries.end(),
			  [](const Entry& a, const Entry& b) { return a.cell != b.cell ? a.cell < b.cell : a.order < b.order; });
}

SurvivorHuman* SurvivorBoard::search(const GameManager& flow, platform::Vec3 here, SurvivorHuman* current) const {
	SurvivorHuman* best = current;
	float bestDistance = best != nullptr ? glm::length(here - best->transform().position()) : 0.0f;
	// The walk's choice as a rule: the current target first (order -1), then by distance and list order.
	std::int64_t bestOrder = -1;
	if (m_entries.empty()) {
		return best;
	}
	const std::int32_t cx = cellOf(here.x);
	const std::int32_t cz = cellOf(here.z);
	auto read = [&](std::int32_t x, std::int32_t z) {
		const std::int64_t key = cellKey(x, z);
		auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
								   [](const Entry& e, std::int64_t k) { return e.cell < k; });
		for (; it != m_entries.end() && it->cell == key; ++it) {
			SurvivorHuman* survivor = it->order < flow.survivors.size() ? flow.survivors[it->order].get() : nullptr;
			if (survivor == nullptr) {
				continue;
			}
			const float distance = glm::length(here - it->position);
			// On equal distance the lower list index wins, whichever cell was read first. A
			// current target has order -1, so a tie never displaces it.
			if (best == nullptr || distance < bestDistance ||
				(distance == bestDistance && bestOrder >= 0 && it->order < bestOrder)) {
				best = survivor;
				bestDistance = distance;
				bestOrder = it->order;
			}
		}
	};
	// With the best at 10 metres, ring 2 is still read, as its limit is 8 - 0.05 = 7.95; ring 3
	// has 15.95 and ends the search. The strict comparison lets a survivor at equal distance still
	// be read for the tie rule.
	for (std::int32_t ring = 0;; ++ring) {
		// Every survivor outside the rings read so far is at least (ring - 1) cells away.
		if (best != nullptr && bestDistance < static_cast<float>(ring - 1) * kCellSize - kEdgeSlack) {
			break;
		}
		// Once the ring lies outside the filed bounds on all four sides nothing is left to read.
		// This also ends the search when no survivor was found.
		if (cx - ring < m_minX && cx + ring > m_maxX && cz - ring < m_minZ && cz + ring > m_maxZ) {
			break;
		}
		const std::int32_t z0 = std::max(cz - ring, m_minZ);
		const std::int32_t z1 = std::min(cz + ring, m_maxZ);
		for (std::int32_t x = std::max(cx - ring, m_minX); x <= std::min(cx + ring, m_maxX); ++x) {
			// The ring's first and last columns are read in full. At ring 0 both are the same
			// column, so the centre cell is read once.
			if (x == cx - ring || x == cx + ring) {
				for (std::int32_t z = z0; z <= z1; ++z) {
					read(x, z);
				}
				continue;
			}
			// Columns inside the ring: only its two edge cells are new.
			if (cz - ring >= m_minZ) {
				read(x, cz - ring);
			}
			if (cz + ring <= m_maxZ) {
				read(x, cz + ring);
			}
		}
	}
	return best;
}
