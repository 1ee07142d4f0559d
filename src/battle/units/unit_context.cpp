/*
 * Answers the fighters' questions about the game around them from the GameManager, the camera
 * target, tags and rigid bodies. Nothing is cached, so each call reflects the current state.
 */
#include "battle/units/unit_context.h"

#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/object.h"

#include <glm/geometric.hpp>

GameFlowLink::GameModes unitGameMode() {
	const GameManager* flow = GameManager::instance.get();
	// Heroes refuse damage in Idle, so without a GameManager they cannot be hurt.
	return flow != nullptr ? flow->currentGameMode : GameFlowLink::GameModes::Idle;
}

bool inPvpMode() {
	return unitGameMode() == GameFlowLink::GameModes::PVP;
}

bool tutorialRunning() {
	const GameManager* flow = GameManager::instance.get();
	return flow != nullptr && flow->isTutorialNow;
}

bool isZombieTagged(const platform::GameObject& object) {
	return object.compareTag(kZombieTag) || object.compareTag(kZombieBossTag);
}

bool nearCameraTarget(platform::Vec3 point, float distance) {
	const CameraTarget* target = CameraTarget::instance.get();
	if (target == nullptr) {
		return true;
	}
	// A point exactly at the distance counts as outside.
	return glm::distance(point, target->transform().position()) < distance;
}

platform::GameObject& unitObjectOf(const platform::Collider& collider) {
	// Several colliders on one rigid body lead to the same unit, which ShadowBullet needs to hit
	// it once.
	const platform::Rigidbody* body = collider.attachedRigidbody();
	return body != nullptr ? body->gameObject() : collider.gameObject();
}
