#pragma once

#include "platform/base/colour.h"
#include "platform/scene/object.h"

#include <vector>

namespace platform {
class Drawable;
}

/// A trigger volume between the camera and the squad: obstacles ("Obstacle") inside it fade to
/// `transp` so the squad stays in sight, and fade back once every collider of theirs has left. Each
/// renderer (the obstacle's own and its parts') has at most one fade running; fading back ends on its own
/// authored colour.
class Transparent : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	void onTriggerEnter(platform::Collider& other) override;
	void onTriggerExit(platform::Collider& other) override;
	/// Puts every faded obstacle back to its own colour.
	void onDisable() override;

	/// Whether any collider of `object` is still inside.
	bool ContainsObject(const platform::GameObject& object) const;
	/// Fades the renderer from `startValue`: exactly 1 fades out to transp, anything else back to 1.
	void SmoothRenderer(platform::Drawable& renderer, float startValue);

	/// The alpha share of a faded obstacle.
	float transp = 0.25f;
	/// Alpha share per second.
	float fadeSpeed = 3.0f;
	/// One entry per collider inside.
	std::vector<platform::Ref<platform::GameObject>> objects;

private:
	struct Fade {
		platform::Ref<platform::Drawable> renderer;
		platform::Colour original;
		/// Share of the original alpha shown now.
		float value = 1.0f;
		platform::RoutineHandle routine;
	};

	Fade* fadeOf(const platform::Drawable& renderer);
	platform::Routine fade(platform::Ref<platform::Drawable> renderer, bool out);
	void restoreAll();

	std::vector<Fade> m_fades;
};
