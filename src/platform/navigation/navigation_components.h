#pragma once

// Navigation as components. The NavMeshSystem builds the mesh at scene load, from given shapes or
// from the scene's ground and obstacle colliders; NavMeshAgents move along it. Each physics step,
// after the physics world has stepped, every agent reads where its body stands and gets the
// velocity it wants for the next step (its Rigidbody's velocity, or its transform moved directly
// when it has none). NavMeshArea marks a wall whose footprint opens while the wall is inactive.

#include "platform/navigation/navigation.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class PhysicsSystem;
class Rigidbody;

/// How to read a scene's colliders into a navigation mesh.
struct NavSceneDef {
	/// Box, polygon and circle colliders on these layers are walkable ground.
	LayerMask groundLayers = 0;
	/// Solid, non-moving colliders on these layers block.
	LayerMask obstacleLayers = 0;
	float agentRadius = 0.5f;
	float cellSize = 0.25f;
};

/// A wall footprint that blocks agents while its object is active and the component enabled.
class NavMeshArea : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	/// Footprint (x and z, metres) centred on the object; a box Collider on the object gives its own.
	Vec2 size{1.0f, 1.0f};

	/// Its index among the mesh's switchable areas; none before a build took it in.
	std::optional<int> areaIndex() const { return m_area; }

	void onEnable() override;
	void onDisable() override;

private:
	friend class NavMeshSystem;
	std::optional<int> m_area;
};

/// Moves its object over the navigation mesh toward a destination.
class NavMeshAgent : public Component {
public:
	std::unique_ptr<Component> clone() const override;

	/// Turns the object to face its motion.
	bool updateRotation = true;

	/// Plans toward `point`; false when there is no mesh, the agent is disabled, the point is not
	/// finite or no path could be found.
	bool setDestination(Vec3 point);
	std::optional<Vec3> destination() const;
	/// Forgets the destination and path; the agent brakes.
	void resetPath();
	/// Brakes and holds; the path is kept for resuming.
	void setStopped(bool stopped);
	bool isStopped() const { return m_stopped; }
	/// Metres per second (>= 0).
	void setSpeed(float metresPerSecond);
	float speed() const { return m_def.speed; }
	void setAcceleration(float metresPerSecondSquared);
	float acceleration() const { return m_def.acceleration; }
	/// Stops this far from the destination, metres.
	void setStoppingDistance(float metres);
	float stoppingDistance() const { return m_def.stoppingDistance; }
	/// Moves the agent and its object at once (the path is replanned from there).
	void warp(Vec3 position);

	bool hasPath() const;
	/// Metres along the path left to the end; 0 without a path.
	float remainingDistance() const;
	/// The velocity the agent wants (y = 0).
	Vec3 desiredVelocity() const;
	/// Whether the agent stands on a built mesh.
	bool isOnNavMesh() const;

	void onEnable() override;
	void onDisable() override;
	void onDestroy() override;

private:
	friend class NavMeshSystem;
	NavAgentDef m_def;
	NavAgentId m_id;
	bool m_stopped = false;
	/// Whether the last velocity it gave its body was not zero (it brakes its body once to rest).
	bool m_driving = false;
	std::optional<Vec3> m_destination;
	static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
	/// Its place in the system's agent list, so that joining and leaving it costs no search.
	std::size_t m_listIndex = kNotListed;
};

/// The world's navigation mesh and agents: one per World (World::system<NavMeshSystem>()).
class NavMeshSystem final : public WorldSystem {
public:
	explicit NavMeshSystem(World& world);

	/// Builds from given shapes; the scene's NavMeshAreas (inactive ones too) are added as switchable
	/// areas after those given. False (logged) when the build fails; the old mesh is gone either way.
	bool build(NavMeshDef def);
	/// Builds from the active colliders of the loaded scenes as `scene` says.
	bool buildFromColliders(const NavSceneDef& scene);
	/// The usual reading: "Ground" is ground, "Obstacle" and "Water" block.
	NavSceneDef defaultSceneDef() const;
	/// Drops the mesh; agents wait for the next build.
	void clear();

	NavMesh* mesh() { return m_mesh ? &*m_mesh : nullptr; }
	const NavMesh* mesh() const { return m_mesh ? &*m_mesh : nullptr; }

	/// Opens or closes a switchable area by index (nothing without a mesh).
	void setAreaWalkable(int area, bool walkable);
	bool isAreaWalkable(int area) const;
	std::optional<NavPath> findPath(Vec3 from, Vec3 to) const;

	/// Steps the agents by one physics step (the physics phase calls it).
	void stepAgents();

	// Called by the components.
	void addAgent(NavMeshAgent& agent);
	void removeAgent(NavMeshAgent& agent);

private:
	void attach(NavMeshAgent& agent);
	/// Closes the gaps left by agents that went, keeping the others in the order they came.
	void compactAgents();

	World& m_world;
	std::optional<NavMesh> m_mesh;
	/// A listed agent, its transform and the Rigidbody it drives. The agent's own removeAgent (on disable and
	/// destroy) clears its entry, so that the steps reach it without a trip through its handle; the handles
	/// beside check that in debug builds.
	struct AgentEntry {
		NavMeshAgent* agent = nullptr;
		Transform* transform = nullptr;
		/// The object's first Rigidbody as last looked up, and its body then: kept while that body lives and
		/// the component was not asked to be destroyed. Without one, looked up again once another Rigidbody
		/// woke in the world (one asleep has no body and counts as none).
		Rigidbody* rigidbody = nullptr;
		BodyId body;
		std::uint64_t wakesSeen = 0;
		bool looked = false;
	};
	/// The Rigidbody the agent drives, as getComponent<Rigidbody>() finds it, with a set body; else nullptr.
	Rigidbody* rigidbodyOf(AgentEntry& entry, const PhysicsSystem& physics);
	// In the order the agents came (their steps run in it); a leaving agent leaves an empty entry.
	std::vector<AgentEntry> m_agents;
	std::vector<Ref<NavMeshAgent>> m_agentHandles;
	std::size_t m_agentGaps = 0;
};

/// Short form: the navigation of the current world.
NavMeshSystem& navigation();

} // namespace platform
