#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <vector>

class GameManager;
class SurvivorHuman;

/// The listed survivors as one physics step sees them, filed by place: a zombie that looks for the nearest
/// survivor reads the cells around it, nearest rings first, instead of the whole list. Heroes move only in
/// the physics step itself, so the filing made at the first search of a step holds for the whole step.
class SurvivorBoard {
public:
	/// The listed survivor nearest to `here`, as a walk over GameManager.survivors in list order that starts
	/// from `current` (listed or not) would choose it: the nearest wins, `current` keeps an equal distance,
	/// else the earliest listed. None without a flow or survivors.
	static SurvivorHuman* nearest(platform::Vec3 here, SurvivorHuman* current);

private:
	struct Entry {
		std::int64_t cell = 0;
		std::uint32_t order = 0;
		platform::Vec3 position{0.0f};
	};

	/// The board of this physics step, filed anew when the step, the flow or its list changed; none outside
	/// a physics step (the caller then walks the list itself).
	static SurvivorBoard* current(const GameManager& flow);
	void rebuild(const GameManager& flow);
	SurvivorHuman* search(const GameManager& flow, platform::Vec3 here, SurvivorHuman* current) const;
	static SurvivorHuman* walk(const GameManager& flow, platform::Vec3 here, SurvivorHuman* current);
	static std::int32_t cellOf(float coordinate);
	static std::int64_t cellKey(std::int32_t x, std::int32_t z);

	// A flow of an earlier world may have stood at the same place: the board knows its flow by handle.
	platform::Ref<const GameManager> m_flow;
	std::int64_t m_step = -1;
	std::uint64_t m_listChanges = 0;
	/// A position the cells cannot file (not finite): the list is walked instead.
	bool m_unfiled = false;
	std::int32_t m_minX = 0, m_maxX = -1, m_minZ = 0, m_maxZ = -1;
	std::vector<Entry> m_entries;
};
