#pragma once

// Timed input for headless runs and tests. A script is text, one event per line:
//
//   <seconds> key down|up <key>        a key by name: A..Z, 0..9, Up, Down, Left, Right, Space, Return,
//                                      Escape, Backspace, Tab, Delete, Home, End, BackQuote, LeftShift,
//                                      RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F1..F12
//   <seconds> axis Horizontal|Vertical <value>   the joystick's axis, -1..1
//   <seconds> pointer down|up|move <x> <y>       the left button (the touch) at window pixels, y down
//   <seconds> focus lost|gained                  the window's focus (the application pause)
//   <seconds> tap <path>                         a press and release at the centre of the interface
//                                                object at <path> ("Canvas/MainMenu/PlayButton"), the
//                                                rest of the line (names may hold single spaces: "List/
//                                                Cell 0/Upgrade"); a path that names nothing, or an
//                                                object hidden or covered (by a popup layer) at that
//                                                moment, stops the script
//
// Seconds are real time since the run began, at most 1 000 000, and never go back; positions lie
// within 1 000 000 pixels of the origin. Numbers are plain decimals. Blank lines and lines starting
// with '#' are skipped. Events due by a frame are fed in that frame, in file order. A folder, or a
// file over 16 MiB, is not a script.

#include "platform/base/math.h"
#include "platform/input/input.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct InputScriptEvent {
	enum class Kind { KeyDown, KeyUp, Axis, PointerDown, PointerUp, PointerMove, FocusLost, FocusGained, Tap };
	double time = 0.0;
	Kind kind = Kind::KeyDown;
	Key key = Key::Unknown;
	/// "Horizontal" or "Vertical".
	std::string axis;
	float value = 0.0f;
	Vec2 position{0.0f};
	/// The interface object a tap presses, by path of names from a root object.
	std::string path;
	/// Line in the file, from 1.
	int line = 0;
};

struct InputScriptResult;

/// A parsed input script and how far it has been played.
class InputScript {
public:
	/// Parses script text; `source` names it in errors.
	static InputScriptResult parse(std::string_view text, std::string_view source = "input script");
	/// Reads and parses a file.
	static InputScriptResult load(const std::filesystem::path& path);

	/// Where a tap presses: the window point of the object at a path, or nullopt with the reason in
	/// `problem` (it names nothing, is hidden, or something else lies on top of it).
	using TapResolver = std::function<std::optional<Vec2>(std::string_view path, std::string& problem)>;

	const std::vector<InputScriptEvent>& events() const { return m_events; }
	/// Feeds every event due by `seconds` that was not fed yet. A tap that cannot be made stops the
	/// feeding there and sets error().
	void feedDue(double seconds, Input& input);
	/// Events not fed yet.
	std::size_t pending() const { return m_events.size() - m_next; }
	/// Answers taps; without one every tap fails.
	void setTapResolver(TapResolver resolver) { m_tapResolver = std::move(resolver); }
	/// "<source> line <n>: tap <path>: <why>" once a tap failed.
	const std::optional<std::string>& error() const { return m_error; }

private:
	std::vector<InputScriptEvent> m_events;
	std::size_t m_next = 0;
	std::string m_source;
	TapResolver m_tapResolver;
	std::optional<std::string> m_error;
};

struct InputScriptResult {
	std::optional<InputScript> script;
	/// When it failed: "<source> line <n>: <what>" (no line number when the file cannot be read).
	std::string error;
};

/// The key with this name (as listed above), or nullopt.
std::optional<Key> keyFromName(std::string_view name);

} // namespace platform
