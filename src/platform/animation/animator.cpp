/*
 * Runs a state machine that picks which clip poses the objects below its own. setController turns
 * the controller's names into indices, so that stepping compares numbers and not strings. Each
 * late update calls step(), which advances the state's time, tests the transitions and either
 * samples the current clip or enters a new state. Parameter writes and state changes all go
 * through changed(), which counts them, wakes the late-update hook and tells the listeners. That
 * counter lets step() skip transitions that cannot have a new result, and lets the animator go
 * idle.
 */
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

namespace {

/// The parameter lists seen so far; a list's number (from 1) is the layout of every animator with it, so
/// that a name remembered once serves all the units sharing a controller and never another one's.
std::vector<std::vector<std::string>>& knownLayouts() {
	static std::vector<std::vector<std::string>> layouts;
	return layouts;
}

// Lists match by content and order. The first list gets 1, a different one 2, and a later list
// equal to the first gets 1 again. Lists are not removed, so a number keeps its meaning for the
// whole run.
std::uint64_t layoutOf(const std::vector<std::string>& names) {
	std::vector<std::vector<std::string>>& layouts = knownLayouts();
	for (std::size_t i = 0; i < layouts.size(); ++i) {
		if (layouts[i] == names) {
			return i + 1;
		}
	}
	layouts.push_back(names);
	return layouts.size();
}

} // namespace

void Animator::setController(AnimatorController controller) {
	m_controller = std::move(controller);
	m_parameterNames.clear();
	m_values.clear();
	for (const auto& [name, type] : m_controller.parameters) {
		// A name given twice is one parameter, of the type given last.
		if (const int known = parameterIndex(name); known >= 0) {
			m_values[static_cast<std::size_t>(known)] = Value{type, 0.0f};
			continue;
		}
		m_parameterNames.push_back(name);
		m_values.push_back(Value{type, 0.0f});
	}
	m_layout = layoutOf(m_parameterNames);
	// Needed here as well as in enter(), because a controller without any state enters none and
	// the hook must still wake to see that.
	changed();
	m_stateNames.clear();
	m_stateSlots.clear();
	for (std::size_t i = 0; i < m_controller.states.size(); ++i) {
		const AnimatorState& s = m_controller.states[i];
		// The name is interned before the reference is taken, since adding a slot can move the
		// storage of m_stateSlots.
		StateSlot& slot = m_stateSlots[static_cast<std::size_t>(internStateName(s.name))];
		if (slot.state >= 0) {
			continue; // the first state of a name is the one found by it
		}
		slot.state = static_cast<int>(i);
		slot.clip = clipIndex(s.clip);
		if (slot.clip >= 0) {
			const AnimationClip& c = m_controller.clips[static_cast<std::size_t>(slot.clip)];
			slot.length = c.length;
			slot.loop = c.loop;
		}
	}
	m_transitions.clear();
	m_conditions.clear();
	// Parameters must already be in place, because conditions are stored by index here. A
	// condition on an unknown parameter gets -1, and holds() then refuses the transition.
	for (const AnimatorTransition& t : m_controller.transitions) {
		Transition compiled;
		compiled.anyState = t.from.empty();
		compiled.from = compiled.anyState ? -1 : internStateName(t.from);
		// A target that names no state still gets an id, with a slot whose state stays -1.
		// Entering it is possible, but it has no clip and its time stands still.
		compiled.to = internStateName(t.to);
		compiled.firstCondition = m_conditions.size();
		compiled.conditionCount = t.conditions.size();
		compiled.exitTime = t.exitTime;
		compiled.canTransitionToSelf = t.canTransitionToSelf;
		for (const AnimatorCondition& c : t.conditions) {
			m_conditions.push_back({parameterIndex(c.parameter), c.mode, c.threshold});
		}
		m_transitions.push_back(compiled);
	}
	m_state.clear();
	m_stateId = -1;
	m_steps = false;
	m_timedState = false;
	m_stateSpeed = 0.0f;
	m_stateClip = -1;
	m_time = 0.0f;
	std::string first = m_controller.defaultState;
	// Without a named default, the first state in the list is the starting one.
	if (first.empty() && !m_controller.states.empty()) {
		first = m_controller.states.front().name;
	}
	if (!first.empty()) {
		enter(internStateName(first), 0.0f);
	}
}

// The id is an index into both m_stateNames and m_stateSlots, so the two must grow together.
int Animator::internStateName(const std::string& name) {
	if (const int known = stateNameId(name); known >= 0) {
		return known;
	}
	m_stateNames.push_back(name);
	m_stateSlots.emplace_back();
	return static_cast<int>(m_stateNames.size() - 1);
}

int Animator::stateNameId(std::string_view name) const {
	for (std::size_t i = 0; i < m_stateNames.size(); ++i) {
		if (m_stateNames[i] == name) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

int Animator::parameterIndex(std::string_view name) const {
	for (std::size_t i = 0; i < m_parameterNames.size(); ++i) {
		if (m_parameterNames[i] == name) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

// Refreshes the place remembered in the name object when it was last used with another parameter
// list. Sharing one name object between different controllers stays correct but repeats the search
// at each switch. A missing name is remembered too, as -1.
int Animator::placeOf(const AnimatorParameterName& name) const {
	if (name.m_layout != m_layout) {
		name.m_index = parameterIndex(name.m_name);
		name.m_layout = m_layout;
	}
	return name.m_index;
}

// Used by the setters, which warn about an unknown name and then do nothing. The getters use the
// const overload, which returns nullptr without a word, and fall back to false or 0.
Animator::Value* Animator::parameterAt(int index, std::string_view name, std::string_view use) {
	if (index < 0) {
		logWarning("Animator on " + gameObject().name() + ": no parameter named \"" + std::string(name) + "\" (" +
				   std::string(use) + ")");
		return nullptr;
	}
	// The pointer goes into m_values and is good until setController rebuilds that list.
	return &m_values[static_cast<std::size_t>(index)];
}

void Animator::write(Value& value, float number) {
	// Writing the value already held is no change, so code that sets the same bool every frame
	// neither wakes an idle animator nor calls the listeners.
	const bool differs = value.number != number;
	value.number = number;
	if (differs) {
		changed();
	}
}

void Animator::changed() {
	// Makes m_quietSince out of date, so the next step tests the transitions again.
	++m_changes;
	setFrameHookIdle(FrameHook::LateUpdate, false);
	if (!m_listeners.refs.empty()) {
		tellListeners();
	}
}

void Animator::tellListeners() {
	// A listener may add another while it is told: walk by place.
	for (std::size_t i = 0; i < m_listeners.refs.size(); ++i) {
		if (AnimatorListener* listener = m_listeners.refs[i].get()) {
			listener->animatorChanged();
		}
	}
	// Dead references are dropped after the loop, since erasing inside it would shift the places
	// still to be visited.
	std::erase_if(m_listeners.refs, [](const Ref<AnimatorListener>& ref) { return !ref; });
}

void Animator::addListener(AnimatorListener& listener) {
	// A listener added twice is kept once, so it is told once per change.
	for (const Ref<AnimatorListener>& ref : m_listeners.refs) {
		if (ref.get() == &listener) {
			return;
		}
	}
	m_listeners.refs.emplace_back(&listener);
}

// Listeners hear of the end through the same animatorChanged() as any change, so the call alone
// does not tell them which it was.
void Animator::onDestroy() {
	tellListeners();
}

Animator::~Animator() {
	tellListeners();
}

const Animator::Value* Animator::parameterAt(int index) const {
	return index < 0 ? nullptr : &m_values[static_cast<std::size_t>(index)];
}

Animator::Value* Animator::parameter(std::string_view name, std::string_view use) {
	return parameterAt(parameterIndex(name), name, use);
}

const Animator::Value* Animator::parameter(std::string_view name) const {
	return parameterAt(parameterIndex(name));
}

// All parameter types share one float; a set trigger is 1 and stays so until a transition that
// tests it fires or resetTrigger clears it.
void Animator::setTrigger(std::string_view name) {
	if (Value* v = parameter(name, "setTrigger")) {
		write(*v, 1.0f);
	}
}

void Animator::setTrigger(const AnimatorParameterName& name) {
	if (Value* v = parameterAt(placeOf(name), name.name(), "setTrigger")) {
		write(*v, 1.0f);
	}
}

void Animator::resetTrigger(std::string_view name) {
	if (Value* v = parameter(name, "resetTrigger")) {
		write(*v, 0.0f);
	}
}

bool Animator::isTriggerSet(std::string_view name) const {
	const Value* v = parameter(name);
	return v != nullptr && v->number != 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
	if (Value* v = parameter(name, "setBool")) {
		write(*v, value ? 1.0f : 0.0f);
	}
}

void Animator::setBool(const AnimatorParameterName& name, bool value) {
	if (Value* v = parameterAt(placeOf(name), name.name(), "setBool")) {
		write(*v, value ? 1.0f : 0.0f);
	}
}

bool Animator::getBool(std::string_view name) const {
	const Value* v = parameter(name);
	return v != nullptr && v->number != 0.0f;
}

bool Animator::getBool(const AnimatorParameterName& name) const {
	const Value* v = parameterAt(placeOf(name));
	return v != nullptr && v->number != 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
	if (Value* v = parameter(name, "setInteger")) {
		// Stored as a float, which holds whole numbers exactly up to 16,777,216 in size.
		write(*v, static_cast<float>(value));
	}
}

int Animator::getInteger(std::string_view name) const {
	const Value* v = parameter(name);
	// Rounds to the nearest whole number, so a parameter last set to 2.6 by setFloat reads as 3.
	return v == nullptr ? 0 : static_cast<int>(std::lround(v->number));
}

void Animator::setFloat(std::string_view name, float value) {
	if (Value* v = parameter(name, "setFloat")) {
		write(*v, value);
	}
}

void Animator::setFloat(const AnimatorParameterName& name, float value) {
	if (Value* v = parameterAt(placeOf(name), name.name(), "setFloat")) {
		write(*v, value);
	}
}

float Animator::getFloat(std::string_view name) const {
	const Value* v = parameter(name);
	return v == nullptr ? 0.0f : v->number;
}

float Animator::getFloat(const AnimatorParameterName& name) const {
	const Value* v = parameterAt(placeOf(name));
	return v == nullptr ? 0.0f : v->number;
}

bool Animator::hasParameter(std::string_view name) const {
	return parameter(name) != nullptr;
}

// Gives nullptr both for an unknown name and for one that just a transition mentions. play() tests
// this and not the id, so it refuses such names, although a transition may enter them.
const AnimatorState* Animator::state(std::string_view name) const {
	const int id = stateNameId(name);
	const int index = id < 0 ? -1 : m_stateSlots[static_cast<std::size_t>(id)].state;
	return index < 0 ? nullptr : &m_controller.states[static_cast<std::size_t>(index)];
}

int Animator::clipIndex(std::string_view name) const {
	if (name.empty()) {
		return -1;
	}
	for (std::size_t i = 0; i < m_controller.clips.size(); ++i) {
		if (m_controller.clips[i].name == name) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

const AnimationClip* Animator::clip(std::string_view name) const {
	const int index = clipIndex(name);
	return index < 0 ? nullptr : &m_controller.clips[static_cast<std::size_t>(index)];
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
	enter(stateNameId(name), normalizedTime);
	return true;
}

// Not wrapped for looping clips: length 2 and time 5 give 2.5. A state of no length counts as
// finished at 1, so an exit time up to 1 is met at once.
float Animator::normalizedTime() const {
	if (m_stateId < 0 || m_stateSlots[static_cast<std::size_t>(m_stateId)].state < 0) {
		return 0.0f;
	}
	const float length = m_stateSlots[static_cast<std::size_t>(m_stateId)].length;
	return length > 0.0f ? m_time / length : 1.0f;
}

AnimatorStateInfo Animator::currentState() const {
	AnimatorStateInfo info;
	info.name = m_state;
	if (m_stateId < 0 || m_stateSlots[static_cast<std::size_t>(m_stateId)].state < 0) {
		return info;
	}
	const StateSlot& slot = m_stateSlots[static_cast<std::size_t>(m_stateId)];
	info.length = slot.length;
	info.loop = slot.loop;
	info.normalizedTime = normalizedTime();
	return info;
}

// Every condition must hold, and the exit time, if given, must have been reached. A transition
// with neither holds at the first test. As the time is not wrapped, an exit time of 0.75 stays met
// through all later loops.
bool Animator::holds(const Transition& transition) const {
	for (std::size_t i = 0; i < transition.conditionCount; ++i) {
		const Condition& condition = m_conditions[transition.firstCondition + i];
		const Value* v = parameterAt(condition.parameter);
		// A missing parameter fails the transition whatever the mode, even IfNot, which a value of
		// 0 would satisfy.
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
	if (transition.exitTime && normalizedTime() < *transition.exitTime) {
		return false;
	}
	return true;
}

void Animator::enter(int nameId, float normalizedTime) {
	changed();
	m_stateId = nameId;
	m_state = m_stateNames[static_cast<std::size_t>(nameId)];
	m_steps = !m_state.empty();
	const StateSlot& slot = m_stateSlots[static_cast<std::size_t>(nameId)];
	m_timedState = slot.state >= 0;
	m_stateSpeed = m_timedState ? m_controller.states[static_cast<std::size_t>(slot.state)].speed : 0.0f;
	m_stateClip = m_timedState ? slot.clip : -1;
	m_time = slot.state >= 0 ? std::max(0.0f, normalizedTime) * slot.length : 0.0f;
	// Poses the objects before the event goes out, so handlers see the new state's first pose and
	// complete state fields.
	sampleCurrent();
	m_onStateEntered.invoke(m_state);
}

void Animator::sampleCurrent() {
	if (m_stateClip >= 0) {
		m_controller.clips[static_cast<std::size_t>(m_stateClip)].sample(gameObject(), m_time);
	}
}

void Animator::step(float seconds) {
	if (!m_steps) {
		return;
	}
	if (m_timedState) {
		// Time moves before the transitions are tested, so an exit time reached in this step can
		// fire in this step.
		m_time += std::max(0.0f, seconds) * m_stateSpeed;
	}
	// Nothing that the transitions read changed since they last all failed: they fail again.
	if (m_quietSince == m_changes) {
		// The transitions are skipped, but the time has moved, so the pose must still be brought
		// up to date.
		sampleCurrent();
		return;
	}
	// Any-state transitions first, then those leaving the current state; the first that holds fires.
	const Transition* chosen = nullptr;
	bool timed = false;
	for (const bool anyState : {true, false}) {
		for (const Transition& t : m_transitions) {
			if (t.anyState != anyState || (!anyState && t.from != m_stateId)) {
				continue;
			}
			// Without this test, an any-state transition on a bool that stays true would restart
			// its own target at every step.
			if (anyState && t.to == m_stateId && !t.canTransitionToSelf) {
				continue;
			}
			// Noted before the test, so a candidate with an exit time counts even when it fails on
			// a parameter.
			timed = timed || t.exitTime.has_value();
			if (holds(t)) {
				chosen = &t;
				break;
			}
		}
		if (chosen != nullptr) {
			break;
		}
	}
	// With m_changes at 7, storing 7 makes the next step skip the search, while storing 6 keeps
	// the two unequal, so the search runs again.
	if (chosen == nullptr) {
		// A transition waiting for its exit time may hold later without any change.
		m_quietSince = timed ? m_changes - 1 : m_changes;
		sampleCurrent();
		return;
	}
	// A copy, because write() and enter() call listeners and handlers, and one that sets a new
	// controller rebuilds the list that chosen points into.
	const Transition fired = *chosen;
	// Clears the triggers this transition tested; bools and numbers keep their values, and
	// triggers it did not test stay pending. This comes before enter(), so a trigger set by a
	// state handler is kept for the next step.
	for (std::size_t i = 0; i < fired.conditionCount; ++i) {
		const int index = m_conditions[fired.firstCondition + i].parameter;
		if (index >= 0 && m_values[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger) {
			write(m_values[static_cast<std::size_t>(index)], 0.0f);
		}
	}
	// One transition fires per step; those leaving the new state are tested at the next one.
	enter(fired.to, 0.0f);
}

void Animator::lateUpdate() {
	const Time& t = world().time();
	// In any mode but Normal the unscaled time is used, so the animation goes on while game time
	// is slowed or stopped.
	step(m_updateMode == AnimatorUpdateMode::Normal ? t.deltaTime() : t.unscaledDeltaTime());
	// Until its next change it has nothing to do: no state, or no clip to sample (the time of a state
	// without one is read nowhere) and transitions that all failed on what they read.
	if (!m_steps || (m_stateClip < 0 && m_quietSince == m_changes)) {
		setFrameHookIdle(FrameHook::LateUpdate, true);
	}
}

} // namespace platform
