#pragma once

#include "platform/animation/animator.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class FigureRenderer;
}

/// Poses a fighter's figure from its animator, both on the body model's object: the figure walks while
/// the speed (or run) parameter is on and lies on the ground once the animator is in the death state.
/// A detached dead body keeps lying until it is removed.
class FigurePose : public platform::AnimatorListener {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void lateUpdate() override;
	void animatorChanged() override { m_found.stale = true; }

	/// A float parameter: walking while it is above 0.5; empty for none.
	std::string speedParameter = "Speed_f";
	/// A bool parameter: walking while it is set; empty for none.
	std::string runParameter;
	/// The state in which the figure lies on the ground.
	std::string deathState = "Death";
	/// Walk swing, radians of stride per second at full pace.
	float strideRate = 11.0f;
	/// Share of the way from standing to walking (and back) per second.
	float blendRate = 6.0f;

private:
	/// Found on first use, since the pose runs every frame for every unit; a copy finds its own.
	struct Found {
		Found() = default;
		Found(const Found&) {}
		Found& operator=(const Found&) { return *this; }
		platform::Ref<platform::Animator> animator;
		platform::Ref<platform::FigureRenderer> figure;
		std::optional<platform::AnimatorParameterName> speed;
		std::optional<platform::AnimatorParameterName> run;
		/// The animator tells of its changes (and its end): until it does, what was read from it holds and
		/// it is not looked at (a crowd's poses would each read two far-off cache lines a frame).
		bool listening = false;
		bool stale = true;
		bool walking = false;
		bool fallen = false;
	};
	Found m_found;
};
