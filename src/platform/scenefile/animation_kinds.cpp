/*
 * Turns the JSON of clips and state machines into the runtime AnimationClip and
 * AnimatorController, and adds the two component kinds that use them. The tables at the top pair
 * enum values with the words content writes, and JSON keys with struct members. A codec reads the
 * whole value into a local, then checks the rules that span several fields, and hands the result
 * out only if both steps pass. The kinds registered at the end convert it with toClip and
 * toController, which check nothing themselves, so a new rule belongs in the check functions.
 */
#include "platform/scenefile/animation_kinds.h"

#include "platform/animation/clip_player.h"
#include "platform/scenefile/kind_registry.h"

#include <algorithm>
#include <set>

namespace platform {

// The array size is given by hand and must grow with a new row: too many rows do not compile, and
// too few leave a last entry with an empty name.
template <> struct EnumNames<ClipProperty> {
	static constexpr std::array<std::pair<ClipProperty, std::string_view>, 8> values = {{
		{ClipProperty::Active, "Active"},
		{ClipProperty::AnchoredX, "AnchoredX"},
		{ClipProperty::AnchoredY, "AnchoredY"},
		{ClipProperty::Scale, "Scale"},
		{ClipProperty::ScaleX, "ScaleX"},
		{ClipProperty::ScaleY, "ScaleY"},
		{ClipProperty::RotationZ, "RotationZ"},
		{ClipProperty::Alpha, "Alpha"},
	}};
};
template <> struct EnumNames<AnimatorParameterType> {
	static constexpr std::array<std::pair<AnimatorParameterType, std::string_view>, 4> values = {{
		{AnimatorParameterType::Bool, "Bool"},
		{AnimatorParameterType::Int, "Int"},
		{AnimatorParameterType::Float, "Float"},
		{AnimatorParameterType::Trigger, "Trigger"},
	}};
};
template <> struct EnumNames<ConditionMode> {
	static constexpr std::array<std::pair<ConditionMode, std::string_view>, 6> values = {{
		{ConditionMode::If, "If"},
		{ConditionMode::IfNot, "IfNot"},
		{ConditionMode::Greater, "Greater"},
		{ConditionMode::Less, "Less"},
		{ConditionMode::Equals, "Equals"},
		{ConditionMode::NotEqual, "NotEqual"},
	}};
};
template <> struct EnumNames<AnimatorUpdateMode> {
	static constexpr std::array<std::pair<AnimatorUpdateMode, std::string_view>, 2> values = {
		{{AnimatorUpdateMode::Normal, "Normal"}, {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}}};
};

template <> struct RecordFields<ClipTrackContent> {
	static std::vector<FieldDecl> fields() {
		return {field("path", &ClipTrackContent::path), field("property", &ClipTrackContent::property),
				field("keys", &ClipTrackContent::keys)};
	}
};
template <> struct RecordFields<ClipContent> {
	static std::vector<FieldDecl> fields() {
		return {field("name", &ClipContent::name), field("length", &ClipContent::length),
				field("loop", &ClipContent::loop), field("tracks", &ClipContent::tracks)};
	}
};
template <> struct RecordFields<AnimatorParameterContent> {
	static std::vector<FieldDecl> fields() {
		return {field("name", &AnimatorParameterContent::name), field("type", &AnimatorParameterContent::type)};
	}
};
// States have no content twin: they are read straight into the runtime type, and toController
// copies the list unchanged.
template <> struct RecordFields<AnimatorState> {
	static std::vector<FieldDecl> fields() {
		return {field("name", &AnimatorState::name), field("clip", &AnimatorState::clip),
				field("speed", &AnimatorState::speed)};
	}
};
template <> struct RecordFields<AnimatorCondition> {
	static std::vector<FieldDecl> fields() {
		return {field("parameter", &AnimatorCondition::parameter), field("mode", &AnimatorCondition::mode),
				field("threshold", &AnimatorCondition::threshold)};
	}
};
// The ends of a transition are state names, not indices, which is why checkController has to look
// them up after the read.
template <> struct RecordFields<AnimatorTransition> {
	static std::vector<FieldDecl> fields() {
		return {field("from", &AnimatorTransition::from), field("to", &AnimatorTransition::to),
				field("conditions", &AnimatorTransition::conditions), field("exitTime", &AnimatorTransition::exitTime),
				field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)};
	}
};

namespace {

/// A clip's own rules: a length of at least 0 and keys in time order inside it.
bool checkClip(const ClipContent& clip, FieldContext& ctx, const std::string& path) {
	if (clip.name.empty()) {
		return ctx.fail(detail::childPath(path, "name"), "a clip needs a name");
	}
	// A length of exactly 0 passes.
	if (clip.length < 0.0f) {
		return ctx.fail(detail::childPath(path, "length"), "must be 0 or more");
	}
	for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
		const auto& keys = clip.tracks[t].keys;
		// Starts at 1 because each key is compared with the one before it, so a track with no key
		// or one key passes. Equal times are allowed. Times 0, 0.3, 0.2 fail at k = 2, and the
		// error points at that later key.
		for (std::size_t k = 1; k < keys.size(); ++k) {
			if (keys[k].x < keys[k - 1].x) {
				return ctx.fail(
					detail::indexPath(
						detail::childPath(detail::indexPath(detail::childPath(path, "tracks"), t), "keys"), k),
					"keys must be in time order");
			}
		}
	}
	return true;
}

// Names must be unique within one list, because states refer to clips by name. The first error
// ends the check.
bool checkClips(const std::vector<ClipContent>& clips, FieldContext& ctx, const std::string& path) {
	std::set<std::string> names;
	for (std::size_t i = 0; i < clips.size(); ++i) {
		const std::string at = detail::indexPath(path, i);
		// The clip's own check runs first, so an empty name is reported as missing and never
		// reaches the set as a duplicate.
		if (!checkClip(clips[i], ctx, at)) {
			return false;
		}
		// insert gives false in second when the name is already there. With the names Show, Hide,
		// Show the error lands on index 2, the repeat, not on the first Show.
		if (!names.insert(clips[i].name).second) {
			return ctx.fail(detail::childPath(at, "name"), "a second clip is named '" + clips[i].name + "'");
		}
	}
	return true;
}

/// The names a state machine uses must exist in it.
bool checkController(const AnimatorControllerContent& c, FieldContext& ctx, const std::string& path) {
	if (!checkClips(c.clips, ctx, detail::childPath(path, "clips"))) {
		return false;
	}
	const auto hasState = [&](const std::string& name) {
		return std::any_of(c.states.begin(), c.states.end(), [&](const AnimatorState& s) { return s.name == name; });
	};
	const auto hasParameter = [&](const std::string& name) {
		return std::any_of(c.parameters.begin(), c.parameters.end(),
						   [&](const AnimatorParameterContent& p) { return p.name == name; });
	};
	// Without this, a machine with no states, no default and no transitions would pass everything
	// below, as there would be no name left to look up.
	if (c.states.empty()) {
		return ctx.fail(detail::childPath(path, "states"), "a state machine needs at least one state");
	}
	for (std::size_t i = 0; i < c.states.size(); ++i) {
		const AnimatorState& state = c.states[i];
		// An empty clip name is accepted as a state without a clip; any other name must match a
		// clip of this same controller.
		const bool clipKnown = state.clip.empty() || std::any_of(c.clips.begin(), c.clips.end(), [&](const auto& clip) {
								   return clip.name == state.clip;
							   });
		if (!clipKnown) {
			return ctx.fail(detail::childPath(detail::indexPath(detail::childPath(path, "states"), i), "clip"),
							"names the clip '" + state.clip + "', which is not among the clips");
		}
	}
	// An empty default is let through here, and toController passes it on as it is.
	if (!c.defaultState.empty() && !hasState(c.defaultState)) {
		return ctx.fail(detail::childPath(path, "defaultState"), "names no state: '" + c.defaultState + "'");
	}
	for (std::size_t i = 0; i < c.transitions.size(); ++i) {
		const AnimatorTransition& t = c.transitions[i];
		const std::string at = detail::indexPath(detail::childPath(path, "transitions"), i);
		// An empty from stands for any state, so only a written name is looked up.
		if (!t.from.empty() && !hasState(t.from)) {
			return ctx.fail(detail::childPath(at, "from"), "names no state: '" + t.from + "'");
		}
		// The target gets no such exception: it is looked up even when empty.
		if (!hasState(t.to)) {
			return ctx.fail(detail::childPath(at, "to"), "names no state: '" + t.to + "'");
		}
		for (std::size_t k = 0; k < t.conditions.size(); ++k) {
			if (!hasParameter(t.conditions[k].parameter)) {
				return ctx.fail(detail::indexPath(detail::childPath(at, "conditions"), k),
								"names no parameter: '" + t.conditions[k].parameter + "'");
			}
		}
	}
	return true;
}

} // namespace

template <> struct FieldCodec<AnimatorControllerContent> {
	static std::string typeName() { return "a state machine {parameters, states, defaultState, transitions, clips}"; }
	static bool read(const nlohmann::json& node, AnimatorControllerContent* out, FieldContext& ctx,
					 const std::string& path) {
		// Built once, on the first read, and shared by later ones.
		static const std::vector<FieldDecl> fields = {
			field("parameters", &AnimatorControllerContent::parameters),
			field("states", &AnimatorControllerContent::states),
			field("defaultState", &AnimatorControllerContent::defaultState),
			field("transitions", &AnimatorControllerContent::transitions),
			field("clips", &AnimatorControllerContent::clips),
		};
		// Read into a value of its own even while checking, so that the names can be compared.
		AnimatorControllerContent content;
		// The order matters: the names are compared only after the whole record has been read,
		// since a transition may name a state that stands later in the JSON.
		if (!detail::readRecord(node, &content, fields, ctx, path) || !checkController(content, ctx, path)) {
			return false;
		}
		// A null out means the caller only wants the check. Otherwise it is written only here,
		// after both steps, so a failed read leaves the caller's value as it was.
		if (out != nullptr) {
			*out = std::move(content);
		}
		return true;
	}
};

/// The clips of a ClipPlayer, checked as a whole (unique names).
struct ClipListContent {
	std::vector<ClipContent> clips;
};

// A type of its own gives this list a codec that also runs checkClips over the clips together, so
// ClipPlayer content keeps the same unique-name rule as a controller's clips.
template <> struct FieldCodec<ClipListContent> {
	static std::string typeName() { return "a list of clips"; }
	static bool read(const nlohmann::json& node, ClipListContent* out, FieldContext& ctx, const std::string& path) {
		ClipListContent content;
		if (!FieldCodec<std::vector<ClipContent>>::read(node, &content.clips, ctx, path) ||
			!checkClips(content.clips, ctx, path)) {
			return false;
		}
		if (out != nullptr) {
			*out = std::move(content);
		}
		return true;
	}
};

// Makes an independent copy, so the content value can be converted again or dropped afterwards. A
// key's x becomes its time and its y the value: [0.3, 1] is the value 1 at 0.3 seconds.
AnimationClip ClipContent::toClip() const {
	AnimationClip clip;
	clip.name = name;
	clip.length = length;
	clip.loop = loop;
	for (const ClipTrackContent& track : tracks) {
		ClipTrack converted;
		converted.path = track.path;
		converted.property = track.property;
		for (const Vec2 key : track.keys) {
			converted.keys.push_back({key.x, key.y});
		}
		clip.tracks.push_back(std::move(converted));
	}
	return clip;
}

// Relies on checkController having run: names are copied over without being looked up. Parameters
// and clips go in one by one through the controller's own methods, while states and transitions
// are assigned as whole lists.
AnimatorController AnimatorControllerContent::toController() const {
	AnimatorController controller;
	for (const AnimatorParameterContent& p : parameters) {
		controller.addParameter(p.name, p.type);
	}
	controller.states = states;
	controller.defaultState = defaultState;
	controller.transitions = transitions;
	for (const ClipContent& clip : clips) {
		controller.addClip(clip.toClip());
	}
	return controller;
}

// Both lambdas get content that has passed its codec. The Animator receives one finished
// controller, whereas a ClipPlayer has its clips added one at a time, in the order content lists
// them.
void registerAnimationKinds(KindRegistry& registry) {
	addKind<Animator>(
		registry, "Animator", {},
		{property("updateMode", &Animator::updateMode, &Animator::setUpdateMode),
		 custom<Animator, AnimatorControllerContent>("controller", [](Animator& a, const AnimatorControllerContent& c) {
			 a.setController(c.toController());
		 })});
	addKind<ClipPlayer>(
		registry, "ClipPlayer", {},
		{custom<ClipPlayer, ClipListContent>("clips", [](ClipPlayer& player, const ClipListContent& list) {
			for (const ClipContent& clip : list.clips) {
				player.addClip(clip.toClip());
			}
		})});
}

} // namespace platform
