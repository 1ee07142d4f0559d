/*
 * Copies the game flow's reward text template into the current world and starts the animation on
 * the first component of the copy that implements FloatingTextLink.
 */
#include "core/common/floating_text.h"

#include "core/common/link_ref.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/hub_links.h"
#include "platform/scene/world.h"

void showFloatingText(platform::Vec3 position, const std::string& text) {
	const GameFlowLink* flow = findLink<GameFlowLink>();
	const platform::GameObject* floating = flow != nullptr ? flow->floatingTextTemplateObject() : nullptr;
	if (floating == nullptr) {
		return;
	}
	const TransformParentManager* parents = TransformParentManager::Instance();
	// Without a manager or its effects transform the parent is null, and the text is still
	// created.
	platform::Transform* parent = parents != nullptr ? parents->fx.get() : nullptr;
	// A current world is certain here: findLink gives nullptr without one, and that case has
	// already returned.
	platform::GameObject& created =
		platform::World::current().instantiate(*floating, position, platform::kIdentityRotation, parent);
	for (const auto& component : created.components()) {
		if (auto* animation = dynamic_cast<FloatingTextLink*>(component.get())) {
			animation->StartBaseAnimation(text);
			return;
		}
	}
}
