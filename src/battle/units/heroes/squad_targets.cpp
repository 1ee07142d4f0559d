/*
 * Answers which target of a squad-mate is nearest, using a grid built once per frame and shared by
 * all callers. The first query of a frame collects the survivors' targets, merges those held by
 * several mates and sorts them by cell. Later queries search only the cells around the asking
 * soldier. Positions and holders are a snapshot: a target chosen after the rebuild shows up in the
 * next frame.
 */
#include "battle/units/heroes/squad_targets.h"

#include "battle/flow/game_manager.h"
#include "battle/units/survivor_human.h"
#include "platform/scene/world.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

/// Metres: about the soldiers' reach, so that a search reads a few cells.
constexpr float kCellSize = 10.0f;

} // namespace

SquadTargets& SquadTargets::current() {
	static SquadTargets board;
	platform::World& world = platform::World::current();
	const std::int64_t frame = world.time().frameCount();
	// The world is compared as well as the frame number, since another world may have reached the
	// same count. A rebuild also replaces the raw pointers kept from the last frame.
	if (board.m_frame != frame || board.m_world != &world) {
		board.m_frame = frame;
		board.m_world = &world;
		board.rebuild();
	}
	return board;
}

std::int32_t SquadTargets::cellOf(float coordinate) {
	// Floor keeps cells equally wide across zero: -0.5 falls in cell -1, where a plain cast would
	// put it in cell 0 with 0.5.
	return static_cast<std::int32_t>(std::floor(coordinate / kCellSize));
}

std::int64_t SquadTargets::cellKey(std::int32_t x, std::int32_t z) {
	// x fills the upper 32 bits and z the lower. Without the unsigned cast a negative z would
	// extend its sign and flip the bits of x.
	return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void SquadTargets::rebuild() {
	m_holdings.clear();
	m_entries.clear();
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr) {
		return;
	}
	for (std::size_t i = 0; i < flow->survivors.size(); ++i) {
		const SurvivorHuman* mate = flow->survivors[i].get();
		if (platform::Transform* target = mate != nullptr ? mate->GetTargetShoot() : nullptr) {
			m_holdings.push_back({target, mate, static_cast<int>(i)});
		}
	}
	// One entry per target with its first two holders, in list order.
	std::sort(m_holdings.begin(), m_holdings.end(), [](const Holding& a, const Holding& b) {
		// Equal targets must end up side by side for the merge below, with earlier list positions
		// first.
		return a.target != b.target ? std::less<>()(a.target, b.target) : a.holder < b.holder;
	});
	for (const Holding& holding : m_holdings) {
		if (!m_entries.empty() && m_entries.back().target == holding.target) {
			// Two holders are enough: a query leaves out one soldier at most, so further ones
			// could not change the answer.
			if (m_entries.back().secondHolder < 0) {
				m_entries.back().secondMate = holding.mate;
				m_entries.back().secondHolder = holding.holder;
			}
			continue;
		}
		const platform::Vec3 at = holding.target->position();
		m_entries.push_back({cellKey(cellOf(at.x), cellOf(at.z)), holding.target, at, holding.mate, holding.holder});
	}
	// The binary search in nearestOfMates needs this order.
	std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
}

platform::Transform* SquadTargets::nearestOfMates(const SurvivorHuman& self, float reach) {
	const SquadTargets& board = current();
	if (board.m_entries.empty()) {
		return nullptr;
	}
	const platform::Vec3 here = self.transform().position();
	// Rounded up so the block of cells covers the whole reach: 10 m gives a span of 1 and 3 x 3
	// cells, 12 m gives 2 and 5 x 5.
	const std::int32_t span = static_cast<std::int32_t>(std::ceil(reach / kCellSize));
	const std::int32_t cx = cellOf(here.x);
	const std::int32_t cz = cellOf(here.z);
	platform::Transform* chosen = nullptr;
	float chosenDistance = 0.0f;
	int chosenHolder = 0;
	for (std::int32_t x = cx - span; x <= cx + span; ++x) {
		for (std::int32_t z = cz - span; z <= cz + span; ++z) {
			const std::int64_t key = cellKey(x, z);
			auto it = std::lower_bound(board.m_entries.begin(), board.m_entries.end(), key,
									   [](const Entry& e, std::int64_t k) { return e.cell < k; });
			for (; it != board.m_entries.end() && it->cell == key; ++it) {
				// The soldier's own target counts only when a mate holds it too.
				const int holder = it->firstMate != &self ? it->firstHolder : it->secondHolder;
				if (holder < 0) {
					continue;
				}
				const float distance = glm::distance(here, it->position);
				if (distance >= reach) {
					continue;
				}
				// Cells are not visited in list order, so ties are settled by holder to keep the
				// result independent of the grid.
				if (chosen == nullptr || distance < chosenDistance ||
					(distance == chosenDistance && holder < chosenHolder)) {
					chosen = it->target;
					chosenDistance = distance;
					chosenHolder = holder;
				}
			}
		}
	}
	return chosen;
}
