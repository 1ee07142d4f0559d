#pragma once

#include "platform/scene/object.h"

/// The point the follow camera trails: the centre of the squad. It is also the reference point of
/// zombie waking distances, spawn distances and idle-wave placement. The scene places it at the world
/// origin; the game flow disables it during scene changes and enables it when it places a squad.
class CameraTarget : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The scene's camera target, set when it wakes; none before.
	static inline platform::Ref<CameraTarget> instance;

	void awake() override;
	/// Stands on the centre of the live listed heroes (in PvP: of the player's squad); stays put without one.
	void update() override;
};
