#pragma once

#include "platform/scene/object.h"

/// Keeps chosen local axes turned against the parent's world rotation, so a label or marker keeps
/// facing the same way while its parent turns.
class NoRotatable : public platform::Component {
public:
	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	bool x = false;
	bool y = true;
	bool z = false;
};
