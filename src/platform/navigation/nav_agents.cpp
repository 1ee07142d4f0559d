// The agents of NavMesh: each follows the straight corners of its planned path and reports the velocity
// it wants; the glue applies that velocity to the agent's rigid body, and Box2D resolves the crowding.

#include "platform/base/log.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_impl.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A chasing agent replans at least this often, so pushes by other bodies and a moving target stay followed.
constexpr float kReplanSeconds = 0.5f;
// A destination that moved farther than this (metres) from the planned one is replanned at once.
constexpr float kReplanDistance = 0.5f;
// A corner counts as passed within this many metres.
constexpr float kCornerReachDistance = 0.15f;
// Remaining metres below which the agent has arrived.
constexpr float kArrivedDistance = 0.02f;

bool finite(Vec2 v) {
	return std::isfinite(v.x) && std::isfinite(v.y);
}

// Steps towards the target by at most maxDelta and lands exactly on it once it is that near. From
// (0, 0) to (3, 4) with maxDelta 1 the length is 5, so the result is (0.6, 0.8).
Vec2 moveTowards(Vec2 from, Vec2 to, float maxDelta) {
	const Vec2 delta = to - from;
	const float length = glm::length(delta);
	return length <= maxDelta || length == 0.0f ? to : from + delta * (maxDelta / length);
}

} // namespace

// Gives null when the index is out of range, the agent was removed, or its slot has since gone to
// another agent. The generation tells the last case apart, because removal changes it.
NavMesh::Impl::AgentSlot* NavMesh::Impl::live(NavAgentId id) {
	if (id.index >= agents.size()) {
		return nullptr;
	}
	AgentSlot& slot = agents[id.index];
	return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const NavMesh::Impl::AgentSlot* NavMesh::Impl::live(NavAgentId id) const {
	return const_cast<Impl*>(this)->live(id);
}

// Plans from the agent's present position and restarts its replan timer. The old corners go first,
// so a failed search leaves the agent without a path, and steer() then brakes it.
void NavMesh::Impl::plan(AgentSlot& agent) const {
	agent.needsPlan = false;
	agent.secondsSincePlan = 0.0f;
	agent.corners.clear();
	agent.nextCorner = 0;
	if (!agent.destination) {
		return;
	}
	agent.plannedDestination = *agent.destination;
	if (std::optional<NavPath> found = path(agent.position, *agent.destination)) {
		agent.corners = std::move(found->corners);
	}
}

void NavMesh::Impl::planOrQueue(std::uint32_t index) {
	AgentSlot& agent = agents[index];
	// An agent without corners plans at once even when the budget is spent, since it has nothing
	// to follow; others keep their old path while they wait. The max stops the count from going
	// below zero in that case.
	if (plansLeft > 0 || agent.corners.empty()) {
		plansLeft = std::max(0, plansLeft - 1);
		plan(agent);
		return;
	}
	agent.needsPlan = true;
	if (!agent.queued) {
		agent.queued = true;
		planQueue.push_back(NavAgentId{index, agent.generation});
	}
}

void NavMesh::Impl::planQueued() {
	while (plansLeft > 0 && !planQueue.empty()) {
		const NavAgentId id = planQueue.front();
		planQueue.pop_front();
		AgentSlot* agent = live(id);
		if (agent == nullptr) {
			continue;
		}
		agent->queued = false;
		// An entry can be stale: the agent may have planned meanwhile or had its path reset, and
		// then it costs no budget.
		if (agent->needsPlan && agent->def.enabled) {
			--plansLeft;
			plan(*agent);
		}
	}
}

void NavMesh::Impl::steer(AgentSlot& agent, float seconds) const {
	Vec2 target(0.0f);
	agent.remaining = 0.0f;
	if (!agent.corners.empty()) {
		// The first corner is the start snapped to the mesh, so an agent standing off the mesh
		// heads back to it first. The last corner is not skipped, so nextCorner stays a valid
		// index.
		while (agent.nextCorner + 1 < agent.corners.size() &&
			   glm::distance(agent.position, agent.corners[agent.nextCorner]) <= kCornerReachDistance) {
			++agent.nextCorner;
		}
		agent.remaining = glm::distance(agent.position, agent.corners[agent.nextCorner]);
		for (std::size_t i = agent.nextCorner + 1; i < agent.corners.size(); ++i) {
			agent.remaining += glm::distance(agent.corners[i - 1], agent.corners[i]);
		}
		const float toStop = agent.remaining - agent.def.stoppingDistance;
		const Vec2 toCorner = agent.corners[agent.nextCorner] - agent.position;
		const float cornerDistance = glm::length(toCorner);
		if (!agent.stopped && toStop > kArrivedDistance && cornerDistance > 0.0f) {
			// Brake in time for the end, and never overshoot it within one step.
			const float brakingSpeed = std::sqrt(2.0f * agent.def.acceleration * toStop);
			// The braking speed is sqrt(2ad): with acceleration 8 and 1 m to go it is 4 m/s. The
			// last term caps the final step: 0.05 m in a 0.02 s step allows at most 2.5 m/s.
			const float speed = std::min({agent.def.speed, brakingSpeed, toStop / seconds});
			target = toCorner * (speed / cornerDistance);
		}
	}
	// Stopped and pathless agents get here with a zero target, so they slow down at their
	// acceleration instead of halting at once.
	agent.velocity = moveTowards(agent.velocity, target, agent.def.acceleration * seconds);
}

NavAgentId NavMesh::addAgent(const NavAgentDef& def) {
	std::uint32_t index = 0;
	if (!m_impl->freeAgents.empty()) {
		index = m_impl->freeAgents.back();
		m_impl->freeAgents.pop_back();
	} else {
		index = static_cast<std::uint32_t>(m_impl->agents.size());
		m_impl->agents.emplace_back();
	}
	Impl::AgentSlot& slot = m_impl->agents[index];
	const std::uint32_t generation = slot.generation;
	// A reused slot is wiped so that nothing of its former agent, such as the queued mark,
	// survives. Only the generation is carried over, which keeps old ids invalid.
	slot = Impl::AgentSlot();
	slot.generation = generation;
	slot.alive = true;
	slot.def = def;
	// With 0 as the first argument std::max also turns NaN into 0, since comparisons with NaN are
	// false.
	slot.def.speed = std::max(0.0f, def.speed);
	slot.def.acceleration = std::max(0.0f, def.acceleration);
	slot.def.stoppingDistance = std::max(0.0f, def.stoppingDistance);
	slot.position = finite(def.position) ? def.position : Vec2(0.0f);
	return NavAgentId{index, generation};
}

void NavMesh::removeAgent(NavAgentId id) {
	Impl::AgentSlot* slot = m_impl->live(id);
	if (slot == nullptr) {
		return;
	}
	slot->alive = false;
	slot->corners.clear();
	// The new generation invalidates copies of the id, including one still waiting in planQueue.
	// On wrapping round it skips 0.
	slot->generation = slot->generation + 1 == 0 ? 1 : slot->generation + 1;
	m_impl->freeAgents.push_back(id.index);
}

bool NavMesh::exists(NavAgentId id) const {
	return m_impl->live(id) != nullptr;
}

bool NavMesh::setDestination(NavAgentId id, Vec2 point) {
	Impl::AgentSlot* slot = m_impl->live(id);
	if (slot == nullptr || !finite(point) || !slot->def.enabled) {
		return false;
	}
	slot->destination = point;
	// The distance is taken from the destination last planned for, not the last one set, so small
	// moves add up: two steps of 0.3 m the same way make 0.6 and trigger a plan. Smaller drift
	// waits for the timed replan.
	if (slot->needsPlan || slot->corners.empty() || glm::distance(point, slot->plannedDestination) > kReplanDistance) {
		m_impl->planOrQueue(id.index);
	}
	return !slot->corners.empty();
}

void NavMesh::resetPath(NavAgentId id) {
	if (Impl::AgentSlot* slot = m_impl->live(id)) {
		slot->destination.reset();
		slot->corners.clear();
		slot->nextCorner = 0;
		slot->needsPlan = false;
	}
}

void NavMesh::stop(NavAgentId id) {
	if (Impl::AgentSlot* slot = m_impl->live(id)) {
		slot->stopped = true;
	}
}

void NavMesh::resume(NavAgentId id) {
	if (Impl::AgentSlot* slot = m_impl->live(id)) {
		slot->stopped = false;
	}
}

bool NavMesh::isStopped(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr && slot->stopped;
}

void NavMesh::setEnabled(NavAgentId id, bool enabled) {
	Impl::AgentSlot* slot = m_impl->live(id);
	if (slot == nullptr || slot->def.enabled == enabled) {
		return;
	}
	slot->def.enabled = enabled;
	slot->velocity = Vec2(0.0f);
	// Both switching on and switching off drop the destination, so an enabled agent stands still
	// until setDestination() is called again.
	resetPath(id);
}

bool NavMesh::isEnabled(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr && slot->def.enabled;
}

void NavMesh::setSpeed(NavAgentId id, float metresPerSecond) {
	if (Impl::AgentSlot* slot = m_impl->live(id); slot != nullptr && std::isfinite(metresPerSecond)) {
		slot->def.speed = std::max(0.0f, metresPerSecond);
	}
}

float NavMesh::speed(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr ? slot->def.speed : 0.0f;
}

void NavMesh::setAcceleration(NavAgentId id, float metresPerSecondSquared) {
	if (Impl::AgentSlot* slot = m_impl->live(id); slot != nullptr && std::isfinite(metresPerSecondSquared)) {
		slot->def.acceleration = std::max(0.0f, metresPerSecondSquared);
	}
}

void NavMesh::setStoppingDistance(NavAgentId id, float metres) {
	if (Impl::AgentSlot* slot = m_impl->live(id); slot != nullptr && std::isfinite(metres)) {
		slot->def.stoppingDistance = std::max(0.0f, metres);
	}
}

void NavMesh::setPosition(NavAgentId id, Vec2 position) {
	if (Impl::AgentSlot* slot = m_impl->live(id); slot != nullptr && finite(position)) {
		slot->position = position;
	}
}

void NavMesh::warp(NavAgentId id, Vec2 position) {
	Impl::AgentSlot* slot = m_impl->live(id);
	if (slot == nullptr || !finite(position)) {
		return;
	}
	slot->position = position;
	slot->velocity = Vec2(0.0f);
	// Only marks the path as outdated; updateAgents() plans from the new position. setPosition()
	// leaves the path as it is.
	slot->needsPlan = slot->destination.has_value();
}

bool NavMesh::hasPath(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr && !slot->corners.empty();
}

std::optional<Vec2> NavMesh::destination(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr ? slot->destination : std::nullopt;
}

float NavMesh::remainingDistance(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr ? slot->remaining : 0.0f;
}

Vec2 NavMesh::desiredVelocity(NavAgentId id) const {
	const Impl::AgentSlot* slot = m_impl->live(id);
	return slot != nullptr ? slot->velocity : Vec2(0.0f);
}

void NavMesh::updateAgents(float seconds) {
	if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
		logWarning("NavMesh::updateAgents: the step must be > 0 seconds; agents unchanged");
		return;
	}
	// The budget is renewed first, then waiting agents spend it, and what is left goes to agents
	// that ask during this step. Any remainder serves setDestination() until the next step.
	m_impl->plansLeft = kMaxPlansPerStep;
	m_impl->planQueued();
	for (std::uint32_t index = 0; index < m_impl->agents.size(); ++index) {
		Impl::AgentSlot& agent = m_impl->agents[index];
		if (!agent.alive) {
			continue;
		}
		if (!agent.def.enabled) {
			agent.velocity = Vec2(0.0f);
			continue;
		}
		if (agent.destination) {
			agent.secondsSincePlan += seconds;
			// A queued agent keeps its place until its timer runs out. Then it asks again, plans
			// at once if budget is left, and its old queue entry is later skipped.
			if ((agent.needsPlan && !agent.queued) || agent.secondsSincePlan >= kReplanSeconds) {
				m_impl->planOrQueue(index);
			}
		}
		m_impl->steer(agent, seconds);
	}
}

} // namespace platform
