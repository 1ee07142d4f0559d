#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <vector>

class SurvivorHuman;

/// The zombies the squad aims at, as one frame sees them: read from GameManager.survivors once per frame
/// and filed by place, so that a soldier that looks for a squad-mate's target near it reads only its own
/// neighbourhood instead of the whole squad.
class SquadTargets {
public:
	/// The nearest target held by a squad-mate of `self` (any listed survivor but itself) that is nearer
	/// than `reach` to it; on equal distances the target of the earlier mate in the list. None without one.
	static platform::Transform* nearestOfMates(const SurvivorHuman& self, float reach);

private:
	struct Entry {
		std::int64_t cell = 0;
		platform::Transform* target = nullptr;
		platform::Vec3 position{0.0f};
		/// The first two mates holding it, with their list positions (-1: none).
		const SurvivorHuman* firstMate = nullptr;
		int firstHolder = -1;
		const SurvivorHuman* secondMate = nullptr;
		int secondHolder = -1;
	};
	struct Holding {
		platform::Transform* target = nullptr;
		const SurvivorHuman* mate = nullptr;
		int holder = 0;
	};

	static SquadTargets& current();
	void rebuild();
	static std::int64_t cellKey(std::int32_t x, std::int32_t z);
	static std::int32_t cellOf(float coordinate);

	std::int64_t m_frame = -1;
	const void* m_world = nullptr;
	std::vector<Holding> m_holdings;
	std::vector<Entry> m_entries;
};
