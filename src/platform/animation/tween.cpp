/*
 * Changes values over time by calling a function with an eased share that goes from 0 to 1. Each
 * tween function captures the value at the start and a Ref to its target, and start packs them
 * into a Tween for the TweenRunner on the host object, adding that runner on first use. The
 * runner's update then advances its list each frame and takes out what has finished. Handles hold
 * the runner and an id that it does not give out twice, so a handle to an ended tween finds
 * nothing.
 */
#include "platform/animation/tween.h"

#include "platform/animation/easing.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_rect.h"

#include <algorithm>

namespace platform {

namespace {

// Half of the replacement key: a position and a scale tween of one transform share its address but
// differ here, so both can run.
enum class Property { Custom, AnchoredPosition, LocalPosition, Scale, Alpha };

TweenRunner& runnerOf(GameObject& object) {
	if (auto* runner = object.getComponent<TweenRunner>()) {
		return *runner;
	}
	return object.addComponent<TweenRunner>();
}

TweenHandle start(GameObject& host, const void* target, Property property, float seconds,
				  std::function<void(float)> apply, TweenOptions options) {
	TweenRunner::Tween tween;
	// The address serves as an identity and is not read through. A null target gives 0, so custom
	// tweens do not replace each other.
	tween.key = reinterpret_cast<std::uintptr_t>(target);
	tween.property = static_cast<int>(property);
	tween.seconds = seconds;
	tween.clock = options.clock;
	tween.apply = std::move(apply);
	tween.onComplete = std::move(options.onComplete);
	return runnerOf(host).add(std::move(tween));
}

} // namespace

TweenHandle TweenRunner::add(Tween tween) {
	// The replaced tween is dropped without a last apply or its onComplete. The new one has
	// already read its start value: a fade to 1 replaced at alpha 0.6 by a fade to 0 goes on from
	// 0.6.
	if (tween.key != 0) {
		std::erase_if(m_tweens, [&](const Tween& t) { return t.key == tween.key && t.property == tween.property; });
	}
	tween.id = m_nextId++;
	const TweenHandle handle{Ref<TweenRunner>(this), tween.id};
	// Both callbacks run before the caller has the handle, and the tween never joins the list, so
	// update does not divide by a zero duration.
	if (tween.seconds <= 0.0f) {
		tween.apply(1.0f);
		if (tween.onComplete) {
			tween.onComplete();
		}
		return handle;
	}
	m_tweens.push_back(std::move(tween));
	return handle;
}

void TweenRunner::kill(std::uint64_t id, bool complete) {
	const auto it = std::find_if(m_tweens.begin(), m_tweens.end(), [id](const Tween& t) { return t.id == id; });
	if (it == m_tweens.end()) {
		return;
	}
	// Moved out and erased before the callbacks run, as they may change the list; running is
	// already false for this id by then.
	Tween tween = std::move(*it);
	m_tweens.erase(it);
	if (complete) {
		tween.apply(1.0f);
		if (tween.onComplete) {
			tween.onComplete();
		}
	}
}

bool TweenRunner::running(std::uint64_t id) const {
	return std::any_of(m_tweens.begin(), m_tweens.end(), [id](const Tween& t) { return t.id == id; });
}

void TweenRunner::update() {
	const Time& time = world().time();
	// Steps may start or kill tweens; finished ones are collected first and completed after.
	std::vector<std::uint64_t> ids;
	// Going by a copy of the ids means that a tween started by a callback gets its first step in
	// the next update.
	ids.reserve(m_tweens.size());
	for (const Tween& t : m_tweens) {
		ids.push_back(t.id);
	}
	for (const std::uint64_t id : ids) {
		// Looked up afresh for each id, since an earlier callback may have erased this tween or
		// moved the elements.
		auto it = std::find_if(m_tweens.begin(), m_tweens.end(), [id](const Tween& t) { return t.id == id; });
		if (it == m_tweens.end()) {
			continue;
		}
		it->elapsed += it->clock == TweenClock::Game ? time.deltaTime() : time.unscaledDeltaTime();
		// Capped at 1, so the last call gets exactly the end value. With 0.25 of 0.5 seconds gone
		// the share is 0.5, which easeOut turns into 0.75.
		const float share = std::min(1.0f, it->elapsed / it->seconds);
		// A copy is called because apply may kill or replace its own tween, which would destroy
		// the stored function while it runs.
		const auto apply = it->apply;
		apply(easeOut(share));
		if (share < 1.0f) {
			continue;
		}
		// Taken off the list before its callback runs, so the callback may start a new tween.
		auto done = std::find_if(m_tweens.begin(), m_tweens.end(), [id](const Tween& t) { return t.id == id; });
		// When apply has removed its own tween, onComplete does not run.
		if (done == m_tweens.end()) {
			continue;
		}
		auto onComplete = std::move(done->onComplete);
		m_tweens.erase(done);
		if (onComplete) {
			onComplete();
		}
	}
}

TweenHandle tweenAnchoredPosition(RectTransform& rect, Vec2 to, float seconds, TweenOptions options) {
	const Vec2 from = rect.anchoredPosition();
	Ref<RectTransform> target(&rect);
	return start(
		rect.gameObject(), &rect, Property::AnchoredPosition, seconds,
		[target, from, to](float t) {
			if (RectTransform* r = target.get()) {
				r->setAnchoredPosition(from + (to - from) * t);
			}
		},
		std::move(options));
}

TweenHandle tweenLocalPosition(Transform& transform, Vec3 to, float seconds, TweenOptions options) {
	const Vec3 from = transform.localPosition();
	// The Ref is to the object, and the transform is fetched from it at each step; once the object
	// is gone the step does nothing.
	Ref<GameObject> target(&transform.gameObject());
	return start(
		transform.gameObject(), &transform, Property::LocalPosition, seconds,
		[target, from, to](float t) {
			if (GameObject* o = target.get()) {
				o->transform().setLocalPosition(from + (to - from) * t);
			}
		},
		std::move(options));
}

TweenHandle tweenScale(Transform& transform, Vec3 to, float seconds, TweenOptions options) {
	const Vec3 from = transform.localScale();
	Ref<GameObject> target(&transform.gameObject());
	return start(
		transform.gameObject(), &transform, Property::Scale, seconds,
		[target, from, to](float t) {
			if (GameObject* o = target.get()) {
				o->transform().setLocalScale(from + (to - from) * t);
			}
		},
		std::move(options));
}

TweenHandle tweenAlpha(Graphic& graphic, float to, float seconds, TweenOptions options) {
	const float from = graphic.alpha();
	Ref<Graphic> target(&graphic);
	return start(
		graphic.gameObject(), &graphic, Property::Alpha, seconds,
		[target, from, to](float t) {
			if (Graphic* g = target.get()) {
				g->setAlpha(from + (to - from) * t);
			}
		},
		std::move(options));
}

TweenHandle tweenAlpha(CanvasGroup& group, float to, float seconds, TweenOptions options) {
	const float from = group.alpha();
	Ref<CanvasGroup> target(&group);
	return start(
		group.gameObject(), &group, Property::Alpha, seconds,
		[target, from, to](float t) {
			if (CanvasGroup* g = target.get()) {
				g->setAlpha(from + (to - from) * t);
			}
		},
		std::move(options));
}

TweenHandle tweenCustom(GameObject& host, float seconds, std::function<void(float)> apply, TweenOptions options) {
	return start(host, nullptr, Property::Custom, seconds, std::move(apply), std::move(options));
}

void killTween(const TweenHandle& handle, bool complete) {
	if (TweenRunner* runner = handle.runner.get()) {
		runner->kill(handle.id, complete);
	}
}

bool isTweening(const TweenHandle& handle) {
	const TweenRunner* runner = handle.runner.get();
	return runner != nullptr && runner->running(handle.id);
}

void killTweens(GameObject& object) {
	if (auto* runner = object.getComponent<TweenRunner>()) {
		runner->killAll();
	}
}

} // namespace platform
