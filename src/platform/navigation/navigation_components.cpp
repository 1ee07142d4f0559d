/*
 * Turns scene objects into input for the navigation mesh and carries its answers back to them. A
 * build reads colliders and wall areas as footprints on the ground plane, makes the mesh, then
 * gives the taken areas their indices and the listed agents their ids. Agents keep speed, stop and
 * destination themselves and pass changes on while they hold an id, so that these survive a
 * rebuild. A physics step runs in three parts: positions go into the mesh, the mesh steers its
 * agents together, and the wanted velocities go out to bodies or transforms.
 */
#include "platform/navigation/navigation_components.h"

#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/plane.h"
#include "platform/scene/time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// Below this speed (metres per second) an agent keeps its facing.
constexpr float kTurnSpeed = 0.1f;
// Circles read as ground become polygons with this many corners.
constexpr int kGroundCircleCorners = 16;

bool finite(Vec3 v) {
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The object's layer is a bit position in the mask: layer 3 matches a mask that contains 8.
bool onLayers(const GameObject& object, LayerMask mask) {
	return (mask & (LayerMask(1) << object.layer())) != 0;
}

float yawRadiansOf(const Transform& t) {
	return yawDegrees(t.rotation()) * kDegToRad;
}

// The local height is dropped before the transform, so that on a tilted object an offset in y does
// not shift the footprint sideways.
Vec2 planePoint(const Transform& t, Vec3 local) {
	return toPlane(t.transformPoint(Vec3(local.x, 0.0f, local.z)));
}

// `size.y` is the extent along z. Mirrored scales count by magnitude, as half extents must not
// turn negative: size (4, 2) under scale (-1, 1, 3) gives (2, 3).
Vec2 scaledHalf(const Transform& t, Vec2 size) {
	const Vec3 s = t.lossyScale();
	return Vec2(size.x * std::abs(s.x), size.y * std::abs(s.z)) * 0.5f;
}

// The corners run round the box, so that neighbours in the list share an edge. Centre (5, 5), half
// (2, 1) and no yaw give (3, 4), (7, 4), (7, 6), (3, 6).
std::vector<Vec2> boxOutline(Vec2 centre, Vec2 half, float yaw) {
	std::vector<Vec2> outline;
	for (const Vec2 corner :
		 {Vec2(-half.x, -half.y), Vec2(half.x, -half.y), Vec2(half.x, half.y), Vec2(-half.x, half.y)}) {
		outline.push_back(centre + rotateOnPlane(corner, yaw));
	}
	return outline;
}

/// The collider's footprint on the plane as an obstacle.
NavObstacle obstacleOf(const Collider& c) {
	const Transform& t = c.transform();
	const Vec3 s = t.lossyScale();
	NavObstacle o;
	o.center = planePoint(t, c.center);
	o.yaw = yawRadiansOf(t);
	switch (c.shape) {
		case ShapeType::Circle:
			o.shape = NavShape::Circle;
			// An unevenly scaled circle takes the larger axis, so that the obstacle is never too
			// small: radius 0.5 under scale x 2, z 3 becomes 1.5.
			o.radius = c.radius * std::max(std::abs(s.x), std::abs(s.z));
			break;
		case ShapeType::Box:
			o.shape = NavShape::Box;
			o.halfExtents = scaledHalf(t, Vec2(c.size.x, c.size.z));
			break;
		case ShapeType::Polygon:
			o.shape = NavShape::Polygon;
			for (const Vec2 p : c.points) {
				// Each point goes through the whole transform, so rotation and scale are already
				// in it and `yaw` need not be applied again.
				o.points.push_back(planePoint(t, Vec3(p.x, 0.0f, p.y)));
			}
			break;
	}
	return o;
}

/// The collider's footprint as a convex ground polygon.
std::vector<Vec2> groundOf(const Collider& c) {
	const NavObstacle o = obstacleOf(c);
	switch (o.shape) {
		case NavShape::Box:
			return boxOutline(o.center, o.halfExtents, o.yaw);
		case NavShape::Polygon:
			return o.points;
		case NavShape::Circle:
			break;
	}
	std::vector<Vec2> outline;
	for (int i = 0; i < kGroundCircleCorners; ++i) {
		// The corners lie on the circle, so the edges between them run slightly inside it, by
		// about 2% of the radius at their middles. Corner 4 of 16 is a quarter turn, at (0,
		// radius) from the centre.
		const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kGroundCircleCorners);
		outline.push_back(o.center + Vec2(std::cos(a), std::sin(a)) * o.radius);
	}
	return outline;
}

/// What the agent drives, looked up: its object's first Rigidbody when that has its body.
[[maybe_unused]] const Rigidbody* drivableRigidbody(const NavMeshAgent& agent) {
	const Rigidbody* found = agent.getComponent<Rigidbody>();
	return found != nullptr && found->body().isSet() ? found : nullptr;
}

// A collider with no attached body counts as fixed, like one on a static body.
bool isMoving(const Collider& c) {
	const Rigidbody* body = c.attachedRigidbody();
	return body != nullptr && body->bodyType != BodyType::Static;
}

} // namespace

NavMeshSystem& navigation() {
	return World::current().system<NavMeshSystem>();
}

// NavMeshArea

void NavMeshArea::onEnable() {
	// Before a build has taken the area in there is no index to switch; the build then reads the
	// enabled state itself.
	if (m_area) {
		world().system<NavMeshSystem>().setAreaWalkable(*m_area, false);
	}
}

void NavMeshArea::onDisable() {
	if (m_area) {
		world().system<NavMeshSystem>().setAreaWalkable(*m_area, true);
	}
}

// NavMeshAgent

std::unique_ptr<Component> NavMeshAgent::clone() const {
	// The copy keeps the settings, the stop and the destination, so it heads for the same place
	// once enabled. The id must go: with one set, addAgent would skip attach and both components
	// would steer the same mesh agent.
	auto copy = std::make_unique<NavMeshAgent>(*this);
	copy->m_id = {};
	copy->m_driving = false;
	copy->m_listIndex = kNotListed;
	return copy;
}

void NavMeshAgent::onEnable() {
	m_def.position = toPlane(transform().position());
	world().system<NavMeshSystem>().addAgent(*this);
}

void NavMeshAgent::onDisable() {
	// A disabled agent forgets its path, as it does on the mesh, and does not leave its body coasting.
	m_destination.reset();
	// Only a body this agent was moving is halted; one left to game code keeps its velocity.
	if (m_driving) {
		if (Rigidbody* body = getComponent<Rigidbody>(); body != nullptr && body->body().isSet()) {
			body->setVelocity(Vec3(0.0f));
		}
	}
	m_driving = false;
	world().system<NavMeshSystem>().removeAgent(*this);
}

// Harmless after onDisable: by then the id is unset and the list index is kNotListed, so
// removeAgent finds nothing to take out.
void NavMeshAgent::onDestroy() {
	world().system<NavMeshSystem>().removeAgent(*this);
}

bool NavMeshAgent::setDestination(Vec3 point) {
	NavMesh* mesh = world().system<NavMeshSystem>().mesh();
	if (!finite(point) || !isActiveAndEnabled() || mesh == nullptr || !m_id.isSet()) {
		return false;
	}
	// Kept whatever the mesh answers, so that attach can ask again after a rebuild. A call refused
	// above leaves the earlier destination in place.
	m_destination = point;
	// The mesh knows the position from the last step or call; refreshing it first makes the plan
	// start where the object stands now.
	mesh->setPosition(m_id, toPlane(transform().position()));
	return mesh->setDestination(m_id, toPlane(point));
}

std::optional<Vec3> NavMeshAgent::destination() const {
	return m_destination;
}

void NavMeshAgent::resetPath() {
	// Forgotten here as well as on the mesh, or the next attach would set it again.
	m_destination.reset();
	if (NavMesh* mesh = world().system<NavMeshSystem>().mesh(); mesh != nullptr && m_id.isSet()) {
		mesh->resetPath(m_id);
	}
}

void NavMeshAgent::setStopped(bool stopped) {
	// Remembered even without a mesh; attach passes it on when there is one.
	m_stopped = stopped;
	if (NavMesh* mesh = world().system<NavMeshSystem>().mesh(); mesh != nullptr && m_id.isSet()) {
		stopped ? mesh->stop(m_id) : mesh->resume(m_id);
	}
}

// NaN or infinity leaves the old speed, and a negative one becomes 0. The value stays in `m_def`,
// from which attach fills each new mesh agent. The two setters below follow the same rules.
void NavMeshAgent::setSpeed(float metresPerSecond) {
	if (!std::isfinite(metresPerSecond)) {
		return;
	}
	m_def.speed = std::max(0.0f, metresPerSecond);
	if (NavMesh* mesh = world().system<NavMeshSystem>().mesh(); mesh != nullptr && m_id.isSet()) {
		mesh->setSpeed(m_id, m_def.speed);
	}
}

void NavMeshAgent::setAcceleration(float metresPerSecondSquared) {
	if (!std::isfinite(metresPerSecondSquared)) {
		return;
	}
	m_def.acceleration = std::max(0.0f, metresPerSecondSquared);
	if (NavMesh* mesh = world().system<NavMeshSystem>().mesh(); mesh != nullptr && m_id.isSet()) {
		mesh->setAcceleration(m_id, m_def.acceleration);
	}
}

void NavMeshAgent::setStoppingDistance(float metres) {
	if (!std::isfinite(metres)) {
		return;
	}
	m_def.stoppingDistance = std::max(0.0f, metres);
	if (NavMesh* mesh = world().system<NavMeshSystem>().mesh(); mesh != nullptr && m_id.isSet()) {
		mesh->setStoppingDistance(m_id, m_def.stoppingDistance);
	}
}

void NavMeshAgent::warp(Vec3 position) {
	if (!finite(position)) {
		return;
	}
	// With a live body the move goes through the body, whose velocity is cleared so that it does
	// not coast on from the new place. The mesh is then given `position` itself, not the
	// transform's reading of it.
	if (Rigidbody* body = getComponent<Rigidbody>(); body != nullptr && body->body().isSet()) {
		body->movePosition(position);
		body->setVelocity(Vec3(0.0f));
	} else {
		transform().setPosition(position);
	}
	if (NavMesh* mesh = world().system<NavMeshSystem>().mesh(); mesh != nullptr && m_id.isSet()) {
		mesh->warp(m_id, toPlane(position));
	}
}

bool NavMeshAgent::hasPath() const {
	const NavMesh* mesh = world().system<NavMeshSystem>().mesh();
	return mesh != nullptr && m_id.isSet() && mesh->hasPath(m_id);
}

float NavMeshAgent::remainingDistance() const {
	const NavMesh* mesh = world().system<NavMeshSystem>().mesh();
	return mesh != nullptr && m_id.isSet() ? mesh->remainingDistance(m_id) : 0.0f;
}

Vec3 NavMeshAgent::desiredVelocity() const {
	const NavMesh* mesh = world().system<NavMeshSystem>().mesh();
	return mesh != nullptr && m_id.isSet() ? fromPlane(mesh->desiredVelocity(m_id)) : Vec3(0.0f);
}

// Height plays no part: the position is projected to the plane and must have walkable ground
// within 0.1 m there.
bool NavMeshAgent::isOnNavMesh() const {
	const NavMesh* mesh = world().system<NavMeshSystem>().mesh();
	return mesh != nullptr && m_id.isSet() && mesh->nearestWalkable(toPlane(transform().position()), 0.1f).has_value();
}

// NavMeshSystem

NavMeshSystem::NavMeshSystem(World& world) : m_world(world) {
	// Physics first, so that agents steer from where the step left their bodies.
	world.system<PhysicsSystem>();
	// The hook holds `this`, so the system must stay at its address while the world runs its
	// phases.
	world.addPhaseHook(FramePhase::PhysicsStep, [this] { stepAgents(); });
}

NavSceneDef NavMeshSystem::defaultSceneDef() const {
	const LayerTable& layers = m_world.system<PhysicsSystem>().layers();
	NavSceneDef def;
	def.groundLayers = layers.mask({"Ground"});
	def.obstacleLayers = layers.mask({"Obstacle", "Water"});
	return def;
}

bool NavMeshSystem::build(NavMeshDef def) {
	// Must come before the new mesh is made, so that no agent carries an id of the old one into
	// it.
	clear();
	std::vector<NavMeshArea*> areas = m_world.findObjectsOfType<NavMeshArea>(true);
	for (NavMeshArea* area : areas) {
		// Old indices belong to the dropped mesh. If this build fails the areas stay without one,
		// and enabling or disabling them switches nothing.
		area->m_area.reset();
	}
	const std::size_t given = def.switchableAreas.size();
	std::vector<NavMeshArea*> taken;
	for (NavMeshArea* area : areas) {
		// The limit includes the areas the caller gave: with 60 of those, two from the scene still
		// fit.
		if (def.switchableAreas.size() >= static_cast<std::size_t>(kMaxSwitchableAreas)) {
			logWarning("NavMeshSystem: more wall areas than the mesh can switch; the rest stay walkable");
			break;
		}
		const Transform& t = area->transform();
		NavSwitchableArea s;
		Vec2 size = area->size;
		Vec3 centre(0.0f);
		if (const Collider* box = area->getComponent<Collider>(); box != nullptr && box->shape == ShapeType::Box) {
			size = Vec2(box->size.x, box->size.z);
			centre = box->center;
		}
		s.center = planePoint(t, centre);
		s.halfExtents = scaledHalf(t, size);
		s.yaw = yawRadiansOf(t);
		// The starting state is read from the component, since its onEnable and onDisable had no
		// index to report with.
		s.walkable = !area->isActiveAndEnabled();
		def.switchableAreas.push_back(s);
		taken.push_back(area);
	}
	m_mesh = NavMesh::build(def);
	if (!m_mesh) {
		return false;
	}
	for (std::size_t i = 0; i < taken.size(); ++i) {
		// Scene areas follow the given ones: after 3 given, the first taken gets index 3 and the
		// second 4.
		taken[i]->m_area = static_cast<int>(given + i);
	}
	// Needed before the loop, which dereferences each entry; a gap's agent pointer is null.
	compactAgents();
	for (const AgentEntry& entry : m_agents) {
		attach(*entry.agent);
	}
	return true;
}

bool NavMeshSystem::buildFromColliders(const NavSceneDef& scene) {
	NavMeshDef def;
	def.agentRadius = scene.agentRadius;
	def.cellSize = scene.cellSize;
	for (const Collider* c : m_world.findObjectsOfType<Collider>()) {
		if (!c->enabled()) {
			continue;
		}
		const GameObject& object = c->gameObject();
		// Ground is tested first, so a layer in both masks is read as ground.
		if (onLayers(object, scene.groundLayers)) {
			def.ground.push_back(groundOf(*c));
		} else if (onLayers(object, scene.obstacleLayers) && !c->isTrigger && !isMoving(*c) &&
				   object.getComponent<NavMeshArea>() == nullptr) {
			// A wall with a switchable area is carried by the area, so that it can open.
			def.obstacles.push_back(obstacleOf(*c));
		}
	}
	return build(std::move(def));
}

void NavMeshSystem::clear() {
	if (m_mesh) {
		for (const AgentEntry& entry : m_agents) {
			if (entry.agent != nullptr) {
				// A new mesh numbers its agents afresh, so an id left over from the old one could
				// name a different agent there. The agents stay listed, with their destinations,
				// for the next build.
				entry.agent->m_id = {};
			}
		}
	}
	m_mesh.reset();
}

void NavMeshSystem::setAreaWalkable(int area, bool walkable) {
	if (m_mesh) {
		m_mesh->setAreaWalkable(area, walkable);
	}
}

bool NavMeshSystem::isAreaWalkable(int area) const {
	return m_mesh && m_mesh->isAreaWalkable(area);
}

std::optional<NavPath> NavMeshSystem::findPath(Vec3 from, Vec3 to) const {
	if (!m_mesh) {
		return std::nullopt;
	}
	return m_mesh->findPath(toPlane(from), toPlane(to));
}

void NavMeshSystem::attach(NavMeshAgent& agent) {
	if (!m_mesh || !agent.isActiveAndEnabled()) {
		return;
	}
	NavAgentDef def = agent.m_def;
	def.position = toPlane(agent.transform().position());
	def.enabled = true;
	agent.m_id = m_mesh->addAgent(def);
	// The new mesh agent knows nothing of the component's past: the stop and the destination are
	// handed over again here.
	if (agent.m_stopped) {
		m_mesh->stop(agent.m_id);
	}
	if (agent.m_destination) {
		m_mesh->setDestination(agent.m_id, toPlane(*agent.m_destination));
	}
}

void NavMeshSystem::addAgent(NavMeshAgent& agent) {
	// An index counts only if its entry points back at this agent. kNotListed is the largest
	// size_t and so fails the range test.
	const bool known = agent.m_listIndex < m_agents.size() && m_agents[agent.m_listIndex].agent == &agent;
	if (!known) {
		agent.m_listIndex = m_agents.size();
		AgentEntry entry;
		entry.agent = &agent;
		entry.transform = &agent.transform();
		m_agents.push_back(entry);
		// Both lists grow, shrink and clear together: the same index must mean the same agent in
		// each.
		m_agentHandles.emplace_back(&agent);
	}
	if (!agent.m_id.isSet()) {
		attach(agent);
	}
}

void NavMeshSystem::removeAgent(NavMeshAgent& agent) {
	if (m_mesh && agent.m_id.isSet()) {
		m_mesh->removeAgent(agent.m_id);
	}
	agent.m_id = {};
	if (agent.m_listIndex < m_agents.size() && m_agents[agent.m_listIndex].agent == &agent) {
		// The entry is emptied rather than erased, which would shift the agents behind it and make
		// their stored indices wrong.
		m_agents[agent.m_listIndex] = AgentEntry{};
		m_agentHandles[agent.m_listIndex] = nullptr;
		++m_agentGaps;
	}
	agent.m_listIndex = NavMeshAgent::kNotListed;
}

// Moves the remaining agents forward and updates their stored indices: from A, gap, C, agent C
// goes from 2 to 1 and the lists shrink to two. `kept` never passes `i`, so no entry is
// overwritten before it was read.
void NavMeshSystem::compactAgents() {
	if (m_agentGaps == 0) {
		return;
	}
	std::size_t kept = 0;
	for (std::size_t i = 0; i < m_agents.size(); ++i) {
		if (NavMeshAgent* agent = m_agents[i].agent) {
			agent->m_listIndex = kept;
			m_agentHandles[kept] = std::move(m_agentHandles[i]);
			m_agents[kept++] = m_agents[i];
		}
	}
	m_agents.resize(kept);
	m_agentHandles.resize(kept);
	m_agentGaps = 0;
}

Rigidbody* NavMeshSystem::rigidbodyOf(AgentEntry& entry, const PhysicsSystem& physics) {
	bool kept = false;
	if (entry.rigidbody != nullptr) {
		// Its body goes in its onDestroy, before the component is freed: while the body lives it may be read.
		kept = entry.body.isSet() && physics.bodies().exists(entry.body) && !entry.rigidbody->isBeingDestroyed();
	} else {
		// That there is no Rigidbody is remembered too, and holds until the world's wake count
		// changes.
		kept = entry.looked && entry.wakesSeen == physics.rigidbodyWakes();
	}
	if (!kept) {
		entry.rigidbody = entry.agent->getComponent<Rigidbody>();
		// A Rigidbody found without a body is stored with an unset id, which fails the test above,
		// so it is looked up again each step until it has one.
		entry.body = entry.rigidbody != nullptr ? entry.rigidbody->body() : BodyId{};
		entry.wakesSeen = physics.rigidbodyWakes();
		entry.looked = true;
	}
	Rigidbody* const driven = entry.body.isSet() ? entry.rigidbody : nullptr;
	ZG_ASSERT(driven == drivableRigidbody(*entry.agent));
	ZG_ASSERT(driven == nullptr || entry.body == driven->body());
	return driven;
}

void NavMeshSystem::stepAgents() {
	// Gaps are closed once a step, however many agents went since the last.
	compactAgents();
	if (!m_mesh || m_agents.empty()) {
		return;
	}
	// Every position goes in before the one update, and velocities are read only after it.
	for (const AgentEntry& entry : m_agents) {
		if (const NavMeshAgent* agent = entry.agent; agent != nullptr && agent->m_id.isSet()) {
			ZG_ASSERT(m_agentHandles[agent->m_listIndex].get() == agent);
			m_mesh->setPosition(agent->m_id, toPlane(entry.transform->position()));
		}
	}
	m_mesh->updateAgents(kFixedStep);
	PhysicsSystem& physics = m_world.system<PhysicsSystem>();
	PhysicsWorld& bodies = physics.bodies();
	for (AgentEntry& entry : m_agents) {
		NavMeshAgent* agent = entry.agent;
		if (agent == nullptr || !agent->m_id.isSet()) {
			continue;
		}
		const Vec2 v = m_mesh->desiredVelocity(agent->m_id);
		const bool moving = glm::dot(v, v) > 0.0f;
		Transform& t = *entry.transform;
		if (rigidbodyOf(entry, physics) != nullptr) {
			// An idle agent leaves its body to game code; a moving one drives it and brakes it to rest once.
			if (moving || agent->m_driving) {
				// `entry.body` is current here because rigidbodyOf, called in the condition above,
				// has just checked or renewed it.
				bodies.setVelocity(entry.body, v);
			}
		} else if (moving) {
			t.translate(fromPlane(v) * kFixedStep);
		}
		// Set only after the test above has used the previous step's value; that is what lets a
		// single zero velocity through when the agent comes to rest.
		agent->m_driving = moving;
		if (agent->updateRotation && glm::length(v) > kTurnSpeed) {
			const float yaw = yawOfPlaneDirection(v) * kRadToDeg;
			// A turn about y alone (the usual case) keeps no pitch or roll: the Euler round trip is not needed.
			if (const Quat now = t.rotation(); now.x == 0.0f && now.z == 0.0f) {
				t.setRotation(fromYawDegrees(yaw));
			} else {
				// Only the yaw is replaced; the object's pitch and roll are carried over.
				const Vec3 euler = t.eulerAngles();
				t.setRotation(fromEulerDegrees({euler.x, yaw, euler.z}));
			}
		}
	}
}

} // namespace platform
