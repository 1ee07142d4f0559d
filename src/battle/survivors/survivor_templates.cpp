/*
 * Builds heroes that wait inert in the world and later turns them into squad members. A hero kind
 * is resolved to a template name through the data hub, copied under a parent and switched off part
 * by part; waking reverses each of those switches, moves the hero to the squad's parent and hands
 * it to the game flow. Creation and waking share one helper for the parts, so a part added there
 * is covered in both directions.
 */
#include "battle/survivors/survivor_templates.h"

#include "battle/flow/game_manager.h"
#include "battle/units/figure_pose.h"
#include "battle/units/survivor_human.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"

#include <string>

namespace {

constexpr std::string_view kHeroTemplateFolder = "heroes/";

// The kinematic flag and the fallen figure are not handled here; createDormantHero and wakeHero
// set those themselves, and the two must stay mirror images.
void setParts(SurvivorHuman& hero, bool on) {
	hero.setEnabled(on);
	// The pose follows the animator once the hero runs; until then the figure keeps the pose given here.
	if (FigurePose* pose = hero.gameObject().getComponentInChildren<FigurePose>(true)) {
		pose->setEnabled(on);
	}
	for (platform::Collider* collider : hero.gameObject().getComponents<platform::Collider>()) {
		collider->setEnabled(on);
	}
	if (platform::NavMeshAgent* agent = hero.getComponent<platform::NavMeshAgent>()) {
		agent->setEnabled(on);
	}
}

} // namespace

const platform::GameObject* survivorTemplate(SaveData::HeroData::HeroType kind) {
	const DataLoader* hub = DataLoader::Instance();
	// No hub and no name for the kind end the same way, as an empty optional and then nullptr.
	const auto name = hub != nullptr ? hub->GetSurvivorTemplate(kind) : std::nullopt;
	return name ? platform::loadTemplate(std::string(kHeroTemplateFolder) + *name) : nullptr;
}

SurvivorHuman* createDormantHero(SaveData::HeroData::HeroType kind, platform::Transform& parent, bool lying) {
	const platform::GameObject* original = survivorTemplate(kind);
	if (original == nullptr) {
		return nullptr;
	}
	platform::World& world = parent.gameObject().world();
	platform::GameObject& made = world.instantiate(*original, parent.position(), platform::kIdentityRotation, &parent);
	// Pins the copy to the parent's own origin, whatever offset the template's root carries.
	made.transform().setLocalPosition(platform::Vec3(0.0f));
	SurvivorHuman* hero = made.getComponent<SurvivorHuman>();
	if (hero == nullptr) {
		// A template without the hero component is useless here; the copy goes again so that no
		// stray figure stays under the parent.
		world.destroy(made);
		return nullptr;
	}
	setParts(*hero, false);
	if (platform::Rigidbody* body = hero->getComponent<platform::Rigidbody>()) {
		// Kinematic, so that gravity and pushes do not move the sleeper away from its parent.
		body->setKinematic(true);
	}
	if (auto* figure = hero->gameObject().getComponentInChildren<platform::FigureRenderer>(true)) {
		figure->fallen = lying;
	}
	return hero;
}

void wakeHero(SurvivorHuman& hero) {
	platform::Transform& transform = hero.transform();
	// Read before the parent changes, so the landing place does not depend on what setParent does
	// to the position. A hero at (4, 1.5, -2) ends at (4, 0, -2).
	const platform::Vec3 at = transform.position();
	// With the rest of the squad, so that it stays when the world scene it was found in goes.
	const TransformParentManager* parents = TransformParentManager::Instance();
	transform.setParent(parents != nullptr ? parents->heroes.get() : nullptr);
	// The squad walks on the ground.
	transform.setPosition(platform::Vec3(at.x, 0.0f, at.z));
	transform.setRotation(platform::kIdentityRotation);
	if (platform::Rigidbody* body = hero.getComponent<platform::Rigidbody>()) {
		body->setKinematic(false);
	}
	if (auto* figure = hero.gameObject().getComponentInChildren<platform::FigureRenderer>(true)) {
		figure->fallen = false;
	}
	// Switched on only after the move, so that the collider and the navigation agent start at the
	// final place on the ground.
	setParts(hero, true);
	if (GameManager* flow = GameManager::instance.get()) {
		flow->AddSurvivor(hero);
	}
}
