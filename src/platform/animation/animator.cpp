#include "platform/animation/animator.h"

#include "platform/base/log.h"
#include "platform/scene/world.h"

#include <cmath>

namespace platform {

AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParameterType type) {
	parameters.emplace_back(std::move(name), type);
	return *this;
}

AnimatorController& AnimatorController::addState(std::string name, std::string clipName, float speed) {
	states.push_back({std::move(name), std::move(clipName), speed});
	return *this;
}

AnimatorController& AnimatorController::addClip(AnimationClip clip) {
	clips.push_back(std::move(clip));
	return *this;
}

AnimatorController& AnimatorController::addTransition(AnimatorTransition transition) {
	transitions.push_back(std::move(transition));
	return *this;
}

AnimatorController& AnimatorController::addTriggerTransition(std::string trigger, std::string to) {
	AnimatorTransition t;
	t.to = std::move(to);
	t.conditions.push_back({std::move(trigger), ConditionMode::If, 0.0f});
	return addTransition(std::move(t));
}

void Animator::setController(AnimatorController controller) {
	m_controller = std::move(controller);
	m_parameters.clear();
	for (const auto& [name, type] : m_controller.parameters) {
		m_parameters.insert_or_assign(name, Value{type, 0.0f});
	}
	m_state.clear();
	m_time = 0.0f;
	std::string first = m_controller.defaultState;
	if (first.empty() && !m_controller.states.empty()) {
		first = m_controller.states.front().name;
	}
	if (!first.empty()) {
		enter(first, 0.0f);
	}
}

Animator::Value* Animator::parameter(std::string_view name, std::string_view use) {
	const auto it = m_parameters.find(name);
	if (it == m_parameters.end()) {
		logWarning("Animator on " + gameObject().name() + ": no parameter named \"" + std::string(name) + "\" (" +
				   std::string(use) + ")");
		return nullptr;
	}
	return &it->second;
}

const Animator::Value* Animator::parameter(std::string_view name) const {
	const auto it = m_parameters.find(name);
	return it == m_parameters.end() ? nullptr : &it->second;
}

void Animator::setTrigger(std::string_view name) {
	if (Value* v = parameter(name, "setTrigger")) {
		v->number = 1.0f;
	}
}

void Animator::resetTrigger(std::string_view name) {
	if (Value* v = parameter(name, "resetTrigger")) {
		v->number = 0.0f;
	}
}

bool Animator::isTriggerSet(std::string_view name) const {
	const Value* v = parameter(name);
	return v != nullptr && v->number != 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
	if (Value* v = parameter(name, "setBool")) {
		v->number = value ? 1.0f : 0.0f;
	}
}

bool Animator::getBool(std::string_view name) const {
	const Value* v = parameter(name);
	return v != nullptr && v->number != 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
	if (Value* v = parameter(name, "setInteger")) {
		v->number = static_cast<float>(value);
	}
}

int Animator::getInteger(std::string_view name) const {
	const Value* v = parameter(name);
	return v == nullptr ? 0 : static_cast<int>(std::lround(v->number));
}

void Animator::setFloat(std::string_view name, float value) {
	if (Value* v = parameter(name, "setFloat")) {
		v->number = value;
	}
}

float Animator::getFloat(std::string_view name) const {
	const Value* v = parameter(name);
	return v == nullptr ? 0.0f : v->number;
}

bool Animator::hasParameter(std::string_view name) const {
	return parameter(name) != nullptr;
}

const AnimatorState* Animator::state(std::string_view name) const {
	for (const AnimatorState& s : m_controller.states) {
		if (s.name == name) {
			return &s;
		}
	}
	return nullptr;
}

const AnimationClip* Animator::clip(std::string_view name) const {
	if (name.empty()) {
		return nullptr;
	}
	for (const AnimationClip& c : m_controller.clips) {
		if (c.name == name) {
			return &c;
		}
	}
	return nullptr;
}

float Animator::stateLength(const AnimatorState& s) const {
	const AnimationClip* c = clip(s.clip);
	return c == nullptr ? 0.0f : c->length;
}

std::optional<float> Animator::clipLength(std::string_view name) const {
	if (const AnimationClip* c = clip(name)) {
		return c->length;
	}
	return std::nullopt;
}

bool Animator::play(std::string_view name, float normalizedTime) {
	if (state(name) == nullptr) {
		logWarning("Animator on " + gameObject().name() + ": no state named \"" + std::string(name) + "\"");
		return false;
	}
	enter(std::string(name), normalizedTime);
	return true;
}

AnimatorStateInfo Animator::currentState() const {
	AnimatorStateInfo info;
	info.name = m_state;
	const AnimatorState* s = state(m_state);
	if (s == nullptr) {
		return info;
	}
	info.length = stateLength(*s);
	const AnimationClip* c = clip(s->clip);
	info.loop = c != nullptr && c->loop;
	info.normalizedTime = info.length > 0.0f ? m_time / info.length : 1.0f;
	return info;
}

bool Animator::holds(const AnimatorTransition& transition) const {
	for (const AnimatorCondition& condition : transition.conditions) {
		const Value* v = parameter(condition.parameter);
		if (v == nullptr) {
			return false;
		}
		bool ok = false;
		switch (condition.mode) {
			case ConditionMode::If:
				ok = v->number != 0.0f;
				break;
			case ConditionMode::IfNot:
				ok = v->number == 0.0f;
				break;
			case ConditionMode::Greater:
				ok = v->number > condition.threshold;
				break;
			case ConditionMode::Less:
				ok = v->number < condition.threshold;
				break;
			case ConditionMode::Equals:
				ok = v->number == condition.threshold;
				break;
			case ConditionMode::NotEqual:
				ok = v->number != condition.threshold;
				break;
		}
		if (!ok) {
			return false;
		}
	}
	if (transition.exitTime && currentState().normalizedTime < *transition.exitTime) {
		return false;
	}
	return true;
}

void Animator::enter(const std::string& name, float normalizedTime) {
	m_state = name;
	const AnimatorState* s = state(name);
	m_time = s != nullptr ? std::max(0.0f, normalizedTime) * stateLength(*s) : 0.0f;
	sampleCurrent();
	m_onStateEntered.invoke(m_state);
}

void Animator::sampleCurrent() {
	const AnimatorState* s = state(m_state);
	if (s == nullptr) {
		return;
	}
	if (const AnimationClip* c = clip(s->clip)) {
		c->sample(gameObject(), m_time);
	}
}

void Animator::step(float seconds) {
	if (m_state.empty()) {
		return;
	}
	if (const AnimatorState* s = state(m_state)) {
		m_time += std::max(0.0f, seconds) * s->speed;
	}
	// Any-state transitions first, then those leaving the current state; the first that holds fires.
	const AnimatorTransition* chosen = nullptr;
	for (const bool anyState : {true, false}) {
		for (const AnimatorTransition& t : m_controller.transitions) {
			if (t.from.empty() != anyState || (!anyState && t.from != m_state)) {
				continue;
			}
			if (anyState && t.to == m_state && !t.canTransitionToSelf) {
				continue;
			}
			if (holds(t)) {
				chosen = &t;
				break;
			}
		}
		if (chosen != nullptr) {
			break;
		}
	}
	if (chosen == nullptr) {
		sampleCurrent();
		return;
	}
	const AnimatorTransition fired = *chosen;
	for (const AnimatorCondition& condition : fired.conditions) {
		const auto it = m_parameters.find(condition.parameter);
		if (it != m_parameters.end() && it->second.type == AnimatorParameterType::Trigger) {
			it->second.number = 0.0f;
		}
	}
	enter(fired.to, 0.0f);
}

void Animator::lateUpdate() {
	const Time& t = world().time();
	step(m_updateMode == AnimatorUpdateMode::Normal ? t.deltaTime() : t.unscaledDeltaTime());
}

} // namespace platform
