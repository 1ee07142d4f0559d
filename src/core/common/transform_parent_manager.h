#pragma once

#include "platform/scene/object.h"

/// The scene's parent objects under which spawned things are placed. Not kept across scenes; the last
/// one to wake is the instance.
class TransformParentManager : public platform::Component {
public:
	/// The manager that woke last, or nullptr once it is gone.
	static TransformParentManager* Instance() { return s_instance.get(); }

	void awake() override { s_instance = this; }
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	// Parents set in the editor.
	/// Hero portrait cameras.
	platform::Ref<platform::Transform> upgradePanelCams;
	platform::Ref<platform::Transform> heroes;
	platform::Ref<platform::Transform> moneyBox;
	platform::Ref<platform::Transform> zombies;
	platform::Ref<platform::Transform> bullets;
	/// Effects and floating texts.
	platform::Ref<platform::Transform> fx;
	/// Boss portraits.
	platform::Ref<platform::Transform> bossList;

private:
	static inline platform::Ref<TransformParentManager> s_instance;
};
