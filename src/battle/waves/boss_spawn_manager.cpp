#include "battle/waves/boss_spawn_manager.h"

#include "battle/waves/wave_context.h"
#include "platform/base/log.h"
#include "platform/physics/physics_components.h"
#include "platform/render/camera_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

const platform::RegisterKind<BossSpawnManager>
	kBossSpawnManager("BossSpawnManager",
					  {
						  platform::field("cam", &BossSpawnManager::cam),
						  platform::field("bossSpawnFxTemplate", &BossSpawnManager::bossSpawnFxTemplate),
						  platform::field("testMode", &BossSpawnManager::testMode),
					  });

constexpr std::string_view kGroundTag = "Ground";
/// How far the view's corner rays look for ground, metres.
constexpr float kGroundRayLength = 100.0f;
/// How near a ground collider must be to the point the ray meets (the ground plane), metres.
constexpr float kGroundProbeRadius = 0.05f;
/// A spot needs this much room around it, metres.
constexpr float kSpotClearance = 0.5f;
/// The sight line runs this high above the ground, metres.
constexpr float kSightHeight = 1.0f;
/// A spot must be farther than this from the manager, metres.
constexpr float kMinSpotDistance = 2.5f;
constexpr float kArrivalFxSeconds = 3.0f;
constexpr float kTestModePeriod = 0.5f;
// Rows start at this fraction and fall by kFractionStep while above 0; those strictly between the two
// skip values are left out. Columns run from 0 by kFractionStep while below 1. Single-precision steps,
// so the row meant as 0.45 falls just below it and goes, and the one meant as 0.05 falls just below it
// and stays.
constexpr float kFirstRow = 0.65f;
constexpr float kFractionStep = 0.05f;
constexpr float kRowSkipLow = 0.05f;
constexpr float kRowSkipHigh = 0.45f;

} // namespace

void BossSpawnManager::awake() {
	instance = this;
}

void BossSpawnManager::onDestroy() {
	if (instance.get() == this) {
		instance = nullptr;
	}
}

void BossSpawnManager::start() {
	const platform::PhysicsSystem& physics = world().system<platform::PhysicsSystem>();
	groundLayerMask = physics.mask({"Ground"});
	obstacleLayerMask = physics.mask({"Water", "Obstacle"});
	if (testMode) {
		startRoutine(TestSpots());
	}
}

std::vector<float> BossSpawnManager::CandidateRows() {
	std::vector<float> rows;
	for (float fz = kFirstRow; fz > 0.0f; fz -= kFractionStep) {
		if (fz > kRowSkipLow && fz < kRowSkipHigh) {
			continue;
		}
		rows.push_back(fz);
	}
	return rows;
}

std::vector<float> BossSpawnManager::CandidateColumns() {
	std::vector<float> columns;
	for (float fx = 0.0f; fx < 1.0f; fx += kFractionStep) {
		columns.push_back(fx);
	}
	return columns;
}

float BossSpawnManager::GetXPercentage(float fraction, platform::Vec3 a, platform::Vec3 b) {
	return a.x + glm::distance(a, b) * fraction;
}

float BossSpawnManager::GetZPercentage(float fraction, platform::Vec3 a, platform::Vec3 b) {
	return a.z + glm::distance(a, b) * fraction;
}

platform::Vec3 BossSpawnManager::GetViewportPoint(float x, float y) const {
	platform::CameraComponent* camera = cam ? cam.get() : platform::CameraComponent::main(world());
	if (camera != nullptr) {
		const platform::Ray ray = camera->viewportPointToRay({x, y});
		if (const auto hit = platform::intersectGround(ray);
			hit && glm::distance(ray.origin, *hit) <= kGroundRayLength) {
			const platform::PhysicsSystem& physics = world().system<platform::PhysicsSystem>();
			for (const platform::Collider* ground :
				 physics.overlapSphere(*hit, kGroundProbeRadius, {groundLayerMask, true})) {
				if (ground->gameObject().compareTag(kGroundTag)) {
					return *hit;
				}
			}
		}
	}
	platform::logError("Cant find Ground");
	return platform::Vec3(0.0f);
}

bool BossSpawnManager::IsFree(platform::Vec3 candidate) const {
	const platform::PhysicsSystem& physics = world().system<platform::PhysicsSystem>();
	if (!physics.overlapSphere(candidate, kSpotClearance, {obstacleLayerMask, true}).empty()) {
		return false;
	}
	const platform::Vec3 own = transform().position();
	const platform::Vec3 from(own.x, kSightHeight, own.z);
	const platform::Vec3 to(candidate.x, kSightHeight, candidate.z);
	const float length = glm::distance(from, to);
	if (length > 0.0f && physics.raycast(from, to - from, length, {obstacleLayerMask, false})) {
		return false;
	}
	return glm::distance(candidate, own) > kMinSpotDistance;
}

bool BossSpawnManager::GetSpawnPosition(platform::Vec3& position) const {
	const platform::Vec3 a = GetViewportPoint(viewportPoints[0][0].x, viewportPoints[0][0].y);
	const platform::Vec3 b = GetViewportPoint(viewportPoints[1][1].x, viewportPoints[1][1].y);
	for (const float fz : CandidateRows()) {
		for (const float fx : CandidateColumns()) {
			const platform::Vec3 candidate(GetXPercentage(fx, a, b), 0.0f, GetZPercentage(fz, a, b));
			if (IsFree(candidate)) {
				position = candidate;
				return true;
			}
		}
	}
	return false;
}

void BossSpawnManager::SpawnFx(platform::Vec3 position) const {
	const platform::GameObject* fxTemplate = bossSpawnFxTemplate.get();
	if (fxTemplate == nullptr) {
		return;
	}
	platform::GameObject& fx =
		world().instantiate(*fxTemplate, position, platform::kIdentityRotation, wave_context::fxParent());
	world().destroy(fx, kArrivalFxSeconds);
}

platform::Routine BossSpawnManager::TestSpots() {
	while (true) {
		co_await platform::WaitSeconds{kTestModePeriod};
		platform::Vec3 spot{0.0f};
		if (GetSpawnPosition(spot)) {
			SpawnFx(spot);
		}
	}
}
