#include "battle/units/figure_pose.h"

#include "platform/animation/animator.h"
#include "platform/render/render_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>

namespace {

using platform::field;

const platform::RegisterKind<FigurePose> kFigurePose("FigurePose",
													 {
														 field("speedParameter", &FigurePose::speedParameter),
														 field("runParameter", &FigurePose::runParameter),
														 field("deathState", &FigurePose::deathState),
														 field("strideRate", &FigurePose::strideRate),
														 field("blendRate", &FigurePose::blendRate),
													 });

} // namespace

void FigurePose::lateUpdate() {
	const platform::Animator* animator = getComponent<platform::Animator>();
	platform::FigureRenderer* figure = getComponent<platform::FigureRenderer>();
	if (animator == nullptr || figure == nullptr) {
		return;
	}
	const bool walking = (!speedParameter.empty() && animator->getFloat(speedParameter) > 0.5f) ||
						 (!runParameter.empty() && animator->getBool(runParameter));
	const float dt = platform::gameTime().deltaTime();
	const float goal = walking ? 1.0f : 0.0f;
	const float step = blendRate * dt;
	figure->walkAmount += std::clamp(goal - figure->walkAmount, -step, step);
	figure->walkPhase += strideRate * dt * figure->walkAmount;
	figure->fallen = animator->currentState().isName(deathState);
}
