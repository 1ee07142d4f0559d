#pragma once

#include "platform/scene/object.h"

#include <memory>

namespace platform {

class KindRegistry;

/// Places a copy of a template file in its scene when it wakes: a root object of the same scene, named
/// as the template's root. A scene keeps a large tree that has its own file (the menu's interface) in
/// that file this way.
///
///     {"name": "Menu", "components": [{"component": "TemplateInstance", "template": {"template": "ui/MainMenu"}}]}
class TemplateInstance final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	void awake() override;

	/// The template to copy.
	Ref<GameObject> templateObject;
	/// The copy, once made.
	Ref<GameObject> instance;
};

/// Adds the TemplateInstance and OnClick kinds.
void registerPlacementKinds(KindRegistry& registry);

} // namespace platform
