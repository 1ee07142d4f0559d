#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_event_list.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// How a condition compares its parameter: If / IfNot for bools and triggers, the rest for numbers.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
	std::string parameter;
	ConditionMode mode = ConditionMode::If;
	float threshold = 0.0f;
};

struct AnimatorState {
	std::string name;
	/// The clip the state plays (its length is the state's length); empty for a state of length 0.
	std::string clip;
	float speed = 1.0f;
};

/// A move from one state (or from any state, with `from` empty) to another. It fires once every
/// condition holds and, with an exit time, once the state's normalised time has reached it. Triggers
/// it tests are used up when it fires.
struct AnimatorTransition {
	std::string from;
	std::string to;
	std::vector<AnimatorCondition> conditions;
	std::optional<float> exitTime;
	/// Any-state transitions only: whether it may restart the state it would leave.
	bool canTransitionToSelf = false;
};

/// States, parameters, transitions and clips, authored in code.
struct AnimatorController {
	std::vector<std::pair<std::string, AnimatorParameterType>> parameters;
	std::vector<AnimatorState> states;
	/// The state entered first; the first state when empty.
	std::string defaultState;
	/// Evaluated in this order each step, any-state transitions before those of the current state.
	std::vector<AnimatorTransition> transitions;
	std::vector<AnimationClip> clips;

	AnimatorController& addParameter(std::string name, AnimatorParameterType type);
	AnimatorController& addState(std::string name, std::string clip = {}, float speed = 1.0f);
	AnimatorController& addClip(AnimationClip clip);
	AnimatorController& addTransition(AnimatorTransition transition);
	/// Any-state transition on one trigger.
	AnimatorController& addTriggerTransition(std::string trigger, std::string to);
};

/// Where the animator is now.
struct AnimatorStateInfo {
	std::string name;
	/// Time in the state over its length (grows past 1 in a looping or finished state; 1 for a state of length 0).
	float normalizedTime = 0.0f;
	/// Seconds of the state's clip.
	float length = 0.0f;
	bool loop = false;
	bool isName(std::string_view state) const { return name == state; }
};

enum class AnimatorUpdateMode {
	/// Game time: stands still at time scale 0.
	Normal,
	/// Real time.
	UnscaledTime
};

/// A parameter name that remembers where an animator keeps it, so that a value set or read every frame is
/// looked up by name once per parameter list instead of on every call. One name may serve many animators.
class AnimatorParameterName {
public:
	explicit AnimatorParameterName(std::string name) : m_name(std::move(name)) {}
	const std::string& name() const { return m_name; }

private:
	friend class Animator;
	std::string m_name;
	// The parameter list the place was found in (0: none yet) and the place (-1: no such parameter).
	mutable std::uint64_t m_layout = 0;
	mutable int m_index = -1;
};

/// A component that keeps what it read from an animator: the animator tells it each time anything it could
/// read may have changed (a parameter's value, the state, the controller) and when it goes away, so that the
/// listener need not look at the animator in the frames between.
class AnimatorListener : public Component {
public:
	/// Runs inside the call that changed the animator (or destroys it); keep it to noting the change.
	virtual void animatorChanged() = 0;
};

/// A state machine over named parameters. It steps in its late update, so parameters set during the
/// frame's updates, routines and delayed calls are seen in the same frame; at most one transition
/// fires per step. A trigger stays set until a transition uses it or it is reset. While a step could do
/// nothing (no clip to play, transitions failed on unchanged values) it is off the late update calls
/// until its next change, and back in its place for it.
class Animator final : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }

	/// Replaces the controller, clears the parameters and enters the default state.
	void setController(AnimatorController controller);
	const AnimatorController& controller() const { return m_controller; }

	// Parameters. Unknown names log a warning and change nothing (reads give false / 0).
	void setTrigger(std::string_view name);
	void resetTrigger(std::string_view name);
	bool isTriggerSet(std::string_view name) const;
	void setBool(std::string_view name, bool value);
	bool getBool(std::string_view name) const;
	void setInteger(std::string_view name, int value);
	int getInteger(std::string_view name) const;
	void setFloat(std::string_view name, float value);
	float getFloat(std::string_view name) const;
	bool hasParameter(std::string_view name) const;
	// The same by a remembered name (for values set or read every frame).
	void setTrigger(const AnimatorParameterName& name);
	void setBool(const AnimatorParameterName& name, bool value);
	bool getBool(const AnimatorParameterName& name) const;
	void setFloat(const AnimatorParameterName& name, float value);
	float getFloat(const AnimatorParameterName& name) const;

	// States.
	/// Jumps to a state at a normalised time, without transitions; false (with a warning) for an unknown state.
	bool play(std::string_view state, float normalizedTime = 0.0f);
	AnimatorStateInfo currentState() const;
	/// The name of the current state (currentState().name without the copy).
	const std::string& currentStateName() const { return m_state; }
	/// Differs from every earlier reading once a parameter's value, the state or the controller changed.
	std::uint64_t changes() const { return m_changes; }
	/// Tells `listener` of every later change and of the animator's end (once per listener; copies of the
	/// animator start without listeners).
	void addListener(AnimatorListener& listener);
	/// Length of a clip of the controller by name; nullopt when there is none.
	std::optional<float> clipLength(std::string_view clip) const;
	/// Runs with the state's name each time a state is entered (also by play and at setController).
	UiEvent<const std::string&>& onStateEntered() { return m_onStateEntered; }

	AnimatorUpdateMode updateMode() const { return m_updateMode; }
	void setUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
	/// Advances time by `seconds` (>= 0), fires at most one transition and samples the state's clip.
	void step(float seconds);

	void lateUpdate() override;
	void onDestroy() override;
	~Animator() override;

private:
	/// Listeners belong to this animator, not to its copies.
	struct Listeners {
		Listeners() = default;
		Listeners(const Listeners&) {}
		Listeners& operator=(const Listeners&) { return *this; }
		std::vector<Ref<AnimatorListener>> refs;
	};

	struct Value {
		AnimatorParameterType type = AnimatorParameterType::Bool;
		float number = 0.0f; // bools and triggers: 0 or 1
	};
	/// The parameters' values by place. A unit's few live inside the animator, next to its layout, so that
	/// setting one each step reads no other cache line; a longer list lives apart.
	class ParameterValues {
	public:
		std::size_t size() const { return m_count; }
		void clear() {
			m_count = 0;
			m_isApart = false;
			m_apart.clear();
		}
		void push_back(Value value) {
			if (!m_isApart && m_count < kInside) {
				m_inside[m_count++] = value;
				return;
			}
			if (!m_isApart) {
				m_apart.assign(m_inside.begin(), m_inside.begin() + static_cast<std::ptrdiff_t>(m_count));
				m_isApart = true;
			}
			m_apart.push_back(value);
			++m_count;
		}
		Value& operator[](std::size_t i) { return m_isApart ? m_apart[i] : m_inside[i]; }
		const Value& operator[](std::size_t i) const { return m_isApart ? m_apart[i] : m_inside[i]; }

	private:
		static constexpr std::size_t kInside = 12;
		std::uint32_t m_count = 0;
		bool m_isApart = false; // every value in m_apart, once there are more than kInside
		std::array<Value, kInside> m_inside{};
		std::vector<Value> m_apart;
	};
	// The controller resolved to places once, at setController: names of states (and of the states the
	// transitions name) become numbers, parameters and clips places in the lists below.
	struct StateSlot {
		int state = -1; // first state of that name in the controller, -1 for none
		int clip = -1;
		float length = 0.0f;
		bool loop = false;
	};
	struct Condition {
		int parameter = -1;
		ConditionMode mode = ConditionMode::If;
		float threshold = 0.0f;
	};
	struct Transition {
		bool anyState = false;
		int from = -1;
		int to = -1;
		std::size_t firstCondition = 0;
		std::size_t conditionCount = 0;
		std::optional<float> exitTime;
		bool canTransitionToSelf = false;
	};

	int parameterIndex(std::string_view name) const;
	/// Sets a parameter's value, counting a change when it differs.
	void write(Value& value, float number);
	/// Counts a change and tells the listeners.
	void changed();
	void tellListeners();
	int placeOf(const AnimatorParameterName& name) const;
	Value* parameterAt(int index, std::string_view name, std::string_view use);
	const Value* parameterAt(int index) const;
	Value* parameter(std::string_view name, std::string_view use);
	const Value* parameter(std::string_view name) const;
	/// The number of a state name; -1 for a name no state or transition of the controller uses.
	int stateNameId(std::string_view name) const;
	int internStateName(const std::string& name);
	const AnimatorState* state(std::string_view name) const;
	const AnimationClip* clip(std::string_view name) const;
	int clipIndex(std::string_view name) const;
	float normalizedTime() const;
	bool holds(const Transition& transition) const;
	void enter(int nameId, float normalizedTime);
	void sampleCurrent();

	// What every step and parameter write reads, side by side at the front: a crowd's animators step each
	// frame, and each one read should cost as few cache lines as it can.
	std::uint64_t m_changes = 0;
	/// m_changes when the transitions last all failed without waiting on time; another value when not.
	std::uint64_t m_quietSince = ~std::uint64_t{0};
	float m_time = 0.0f;
	/// The current state's speed and clip, kept from its slot when it is entered.
	float m_stateSpeed = 0.0f;
	int m_stateClip = -1;
	int m_stateId = -1;
	bool m_steps = false; // a state of a non-empty name is current
	bool m_timedState = false; // the current state has a controller state, so its time runs
	AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
	// A value set every step is found through the layout, then read beside it.
	std::uint64_t m_layout = 0;
	ParameterValues m_values;

	AnimatorController m_controller;
	std::vector<std::string> m_parameterNames;
	std::vector<std::string> m_stateNames;
	std::vector<StateSlot> m_stateSlots; // per state name number
	std::vector<Transition> m_transitions;
	std::vector<Condition> m_conditions;
	std::string m_state;
	UiEvent<const std::string&> m_onStateEntered;
	Listeners m_listeners;
};

} // namespace platform
