#pragma once

#include "platform/physics/physics_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/object.h"

#include <string_view>

// Small components of the world scenes that react to the squad walking into them.

/// The tag of the colliders the props react to: the heroes'.
inline constexpr std::string_view kSurvivorTag = "Survivor";

/// A tree (or bush) that shakes its leaves when a hero walks through it.
class TreeFx : public platform::Component {
public:
	void start() override;
	void onTriggerEnter(platform::Collider& other) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The leaves: the particle effect among its children, found when it starts.
	platform::Ref<platform::ParticleEffect> particles;
};

/// A prop that disappears the moment a hero touches it.
class Destroy : public platform::Component {
public:
	void onTriggerEnter(platform::Collider& other) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
};

/// A prop that disappears on the frame after a hero touched it.
class DestroyIdle : public platform::Component {
public:
	void onTriggerEnter(platform::Collider& other) override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

private:
	platform::Routine hideAfterAWait();
};

/// Marks its object to stay when the scenes around it are replaced.
class KeepAcrossScenes : public platform::Component {
public:
	void awake() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
};
