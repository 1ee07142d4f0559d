/*
 * Turns animator state into the walk and fall pose of a figure, once per frame after the updates.
 * The animator is read only when it has reported a change; the reading is kept in m_found. The
 * second half runs every frame and eases the figure toward that reading.
 */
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
	// Without news from the animator it is alive and unchanged since the last reading.
	if (!m_found.listening || m_found.stale) {
		// An empty reference means none was found yet or the old one is gone, so the listener must
		// be added anew.
		if (!m_found.animator) {
			m_found.animator = getComponent<platform::Animator>();
			m_found.listening = false;
		}
		platform::Animator* animator = m_found.animator.get();
		if (animator == nullptr) {
			return;
		}
		if (!m_found.listening) {
			animator->addListener(*this);
			m_found.listening = true;
		}
		if (!m_found.speed) {
			// Made once from the strings; renaming a parameter after this has no effect on this
			// pose.
			m_found.speed.emplace(speedParameter);
			m_found.run.emplace(runParameter);
		}
		m_found.stale = false;
		m_found.walking = (!speedParameter.empty() && animator->getFloat(*m_found.speed) > 0.5f) ||
						  (!runParameter.empty() && animator->getBool(*m_found.run));
		m_found.fallen = animator->currentStateName() == deathState;
	}
	if (!m_found.figure) {
		m_found.figure = getComponent<platform::FigureRenderer>();
	}
	platform::FigureRenderer* figure = m_found.figure.get();
	if (figure == nullptr) {
		return;
	}
	const float dt = platform::gameTime().deltaTime();
	const float goal = m_found.walking ? 1.0f : 0.0f;
	const float step = blendRate * dt;
	// The clamp limits the change per frame and stops at the goal: at 60 frames per second the
	// step is 6 / 60 = 0.1, so a full change takes about ten frames.
	figure->walkAmount += std::clamp(goal - figure->walkAmount, -step, step);
	// Scaled by the blend, so the stride slows down with it and halts when the figure stands.
	figure->walkPhase += strideRate * dt * figure->walkAmount;
	figure->fallen = m_found.fallen;
}
