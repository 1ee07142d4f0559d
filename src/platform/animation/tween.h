#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class CanvasGroup;
class Graphic;
class RectTransform;

/// Which clock a tween runs on: game time stands still at time scale 0, real time does not.
enum class TweenClock { Game, Real };

struct TweenOptions {
	TweenClock clock = TweenClock::Game;
	/// Runs once when the tween reaches its end (not when it is killed without completing).
	std::function<void()> onComplete;
};

class TweenRunner;

/// Names a started tween; reads as finished once it ends, is killed or its object is destroyed.
struct TweenHandle {
	Ref<TweenRunner> runner;
	std::uint64_t id = 0;
};

// Tweens follow the one curve `easeOut` (easing.h) from the value at the start to `to` over `seconds`.
// They run in their object's frame steps (from the next frame on), so they pause while it is inactive.
// A new tween of the same property of the same target replaces the running one. `seconds` <= 0 jumps
// to the end at once (onComplete included).

/// Moves a rectangle's anchored position.
TweenHandle tweenAnchoredPosition(RectTransform& rect, Vec2 to, float seconds, TweenOptions options = {});
/// Moves a transform's local position.
TweenHandle tweenLocalPosition(Transform& transform, Vec3 to, float seconds, TweenOptions options = {});
/// Scales a transform's local scale.
TweenHandle tweenScale(Transform& transform, Vec3 to, float seconds, TweenOptions options = {});
/// Fades a graphic's alpha.
TweenHandle tweenAlpha(Graphic& graphic, float to, float seconds, TweenOptions options = {});
/// Fades a canvas group's alpha.
TweenHandle tweenAlpha(CanvasGroup& group, float to, float seconds, TweenOptions options = {});
/// Calls `apply` each step with the eased share in [0, 1] (1 on the last call). Hosted by `host`.
TweenHandle tweenCustom(GameObject& host, float seconds, std::function<void(float)> apply, TweenOptions options = {});

/// Stops a tween; with `complete` it first jumps to its end and runs onComplete.
void killTween(const TweenHandle& handle, bool complete = false);
bool isTweening(const TweenHandle& handle);
/// Stops every tween hosted by the object, without completing them.
void killTweens(GameObject& object);

/// Runs the tweens of one object; added by the tween functions when needed.
class TweenRunner final : public Component {
public:
	/// Copies of an object do not copy its running tweens.
	TweenRunner() = default;
	TweenRunner(const TweenRunner& other) : Component(other) {}
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	struct Tween {
		std::uint64_t id = 0;
		/// Target and property; a new tween with the same key replaces the old one (0 never replaces).
		std::uintptr_t key = 0;
		int property = 0;
		float seconds = 0.0f;
		float elapsed = 0.0f;
		TweenClock clock = TweenClock::Game;
		std::function<void(float)> apply;
		std::function<void()> onComplete;
	};

	TweenHandle add(Tween tween);
	void kill(std::uint64_t id, bool complete);
	void killAll() { m_tweens.clear(); }
	bool running(std::uint64_t id) const;
	std::size_t count() const { return m_tweens.size(); }

	void update() override;

private:
	std::vector<Tween> m_tweens;
	std::uint64_t m_nextId = 1;
};

} // namespace platform
