#include "platform/scenefile/template_instance.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"

namespace platform {

void TemplateInstance::awake() {
	const GameObject* original = templateObject.get();
	if (original == nullptr) {
		logError(gameObject().name() + ": TemplateInstance has no template to copy");
		return;
	}
	if (instance) {
		return;
	}
	GameObject& copy = world().instantiate(*original);
	copy.setName(original->name());
	// A root copy would go to whichever scene is active; it belongs to this object's scene.
	if (Scene* own = gameObject().scene()) {
		world().moveToScene(copy, *own);
	}
	instance = &copy;
}

void registerPlacementKinds(KindRegistry& registry) {
	addKind<TemplateInstance>(registry, "TemplateInstance", {}, {field("template", &TemplateInstance::templateObject)});
	addKind<OnClick>(registry, "OnClick", {}, {field("calls", &OnClick::calls)});
}

} // namespace platform
