/*
 * Reads a text of timed input events and plays it into Input as time passes. parse splits the text
 * into lines, parseEvent checks each one and fills an event, and the first bad line ends the parse
 * with a message naming the source and line. Times may not decrease, which lets feedDue walk the
 * events with a single index. Taps hold a path that is resolved to a point only when they fall
 * due, and a tap that cannot be resolved stops playback with an error.
 */
#include "platform/input/input_script.h"

#include "platform/storage/files.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace platform {

namespace {

using Kind = InputScriptEvent::Kind;

// Letters, digits and F1 to F12 are worked out by keyFromName; only the other names need an entry.
// Matching is case-sensitive.
constexpr std::array<std::pair<std::string_view, Key>, 19> kNamedKeys{{
	{"Up", Key::Up},
	{"Down", Key::Down},
	{"Left", Key::Left},
	{"Right", Key::Right},
	{"Space", Key::Space},
	{"Return", Key::Return},
	{"Escape", Key::Escape},
	{"Backspace", Key::Backspace},
	{"Tab", Key::Tab},
	{"Delete", Key::Delete},
	{"Home", Key::Home},
	{"End", Key::End},
	{"BackQuote", Key::BackQuote},
	{"LeftShift", Key::LeftShift},
	{"RightShift", Key::RightShift},
	{"LeftControl", Key::LeftControl},
	{"RightControl", Key::RightControl},
	{"LeftAlt", Key::LeftAlt},
	{"RightAlt", Key::RightAlt},
}};

// Far past any run or window: a value beyond these is a mistake, not a plan.
constexpr double kMaxSeconds = 1'000'000.0;
constexpr double kMaxPixels = 1'000'000.0;
// A script of events is a few kilobytes; this much is no script.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// A plain decimal number: no hexadecimal, infinity or not-a-number spellings.
std::optional<double> number(const std::string& text) {
	// The character filter comes first because strtod itself accepts "inf", "nan", "0x10" and
	// leading spaces.
	if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) {
		return std::nullopt;
	}
	char* end = nullptr;
	const double value = std::strtod(text.c_str(), &end);
	// The end check refuses text that is only partly a number, such as "1-2" or "1e"; the finite
	// check refuses overflow such as "1e999".
	if (end != text.c_str() + text.size() || !std::isfinite(value)) {
		return std::nullopt;
	}
	return value;
}

/// Parses one non-empty line's words into an event, or says what is wrong.
std::optional<std::string> parseEvent(const std::vector<std::string>& words, InputScriptEvent& event) {
	const auto time = number(words[0]);
	if (!time || *time < 0.0 || *time > kMaxSeconds) {
		return "\"" + words[0] + "\" is not a time in seconds (a number from 0 to " +
			   std::to_string(static_cast<long>(kMaxSeconds)) + ")";
	}
	// The event is filled as checks pass, so after an error it may be half set; parse discards it
	// then.
	event.time = *time;
	if (words.size() < 2) {
		return std::string("an event is missing after the time");
	}
	const std::string& what = words[1];
	// The count includes the time: "2.5 key down A" is four words.
	const auto expect = [&](std::size_t count, std::string_view form) -> std::optional<std::string> {
		if (words.size() != count) {
			return "expected \"<seconds> " + std::string(form) + "\"";
		}
		return std::nullopt;
	};
	if (what == "key") {
		// This check has to come before words[2] and words[3] are read, since a short line does
		// not have them.
		if (auto wrong = expect(4, "key down|up <key>")) {
			return wrong;
		}
		if (words[2] != "down" && words[2] != "up") {
			return "a key goes \"down\" or \"up\", not \"" + words[2] + "\"";
		}
		const auto key = keyFromName(words[3]);
		if (!key) {
			return "unknown key \"" + words[3] + "\"";
		}
		event.kind = words[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
		event.key = *key;
		return std::nullopt;
	}
	if (what == "axis") {
		if (auto wrong = expect(4, "axis Horizontal|Vertical <value>")) {
			return wrong;
		}
		if (words[2] != "Horizontal" && words[2] != "Vertical") {
			return "unknown axis \"" + words[2] + "\" (Horizontal or Vertical)";
		}
		const auto value = number(words[3]);
		// Out-of-range values are refused here rather than clamped, although Input::setAxis would
		// clamp them.
		if (!value || *value < -1.0 || *value > 1.0) {
			return "an axis value is a number from -1 to 1, not \"" + words[3] + "\"";
		}
		event.kind = Kind::Axis;
		event.axis = words[2];
		event.value = static_cast<float>(*value);
		return std::nullopt;
	}
	if (what == "pointer") {
		if (auto wrong = expect(5, "pointer down|up|move <x> <y>")) {
			return wrong;
		}
		static constexpr std::array<std::pair<std::string_view, Kind>, 3> kActions{
			{{"down", Kind::PointerDown}, {"up", Kind::PointerUp}, {"move", Kind::PointerMove}}};
		bool known = false;
		for (const auto& [name, kind] : kActions) {
			if (words[2] == name) {
				event.kind = kind;
				known = true;
			}
		}
		if (!known) {
			return "a pointer goes \"down\", \"up\" or \"move\", not \"" + words[2] + "\"";
		}
		const auto x = number(words[3]);
		const auto y = number(words[4]);
		// The limit applies to the magnitude, so negative positions left of or above the window
		// are accepted.
		const auto onScreen = [](std::optional<double> v) { return v && std::fabs(*v) <= kMaxPixels; };
		if (!onScreen(x) || !onScreen(y)) {
			return "a pointer position is two numbers (window pixels, at most " +
				   std::to_string(static_cast<long>(kMaxPixels)) + " either way), not \"" + words[3] + " " + words[4] +
				   "\"";
		}
		event.position = Vec2(static_cast<float>(*x), static_cast<float>(*y));
		return std::nullopt;
	}
	if (what == "focus") {
		if (auto wrong = expect(3, "focus lost|gained")) {
			return wrong;
		}
		if (words[2] != "lost" && words[2] != "gained") {
			return "focus is \"lost\" or \"gained\", not \"" + words[2] + "\"";
		}
		event.kind = words[2] == "lost" ? Kind::FocusLost : Kind::FocusGained;
		return std::nullopt;
	}
	if (what == "tap") {
		if (words.size() < 3) {
			return std::string("expected \"<seconds> tap <path>\"");
		}
		// Names may hold spaces (the copies of a list's cell are "Cell 0", "Cell 1", ...): the path is the
		// rest of the line.
		event.kind = Kind::Tap;
		// The words are joined by single spaces, so a run of spaces or a tab in the line becomes
		// one space in the path.
		event.path = words[2];
		for (std::size_t i = 3; i < words.size(); ++i) {
			event.path += " " + words[i];
		}
		return std::nullopt;
	}
	return "unknown event \"" + what + "\" (key, axis, pointer, focus or tap)";
}

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
	// Adds the offset to the first key of the range, which relies on letters and digits being
	// contiguous in Key: 'C' is A + 2. Lower-case letters are not accepted.
	if (name.size() == 1) {
		const char c = name[0];
		if (c >= 'A' && c <= 'Z') {
			return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
		}
		if (c >= '0' && c <= '9') {
			return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
		}
	}
	// At least two characters are needed, so "F" alone stays the letter key. "F12" gives F1 + 12 -
	// 1; "F13" fails the range and finds no entry in the table either.
	if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
		const auto n = number(std::string(name.substr(1)));
		if (n && *n >= 1.0 && *n <= 12.0 && *n == std::floor(*n)) {
			return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(*n) - 1);
		}
	}
	for (const auto& [keyName, key] : kNamedKeys) {
		if (keyName == name) {
			return key;
		}
	}
	return std::nullopt;
}

InputScriptResult InputScript::parse(std::string_view text, std::string_view source) {
	InputScript script;
	script.m_source = std::string(source);
	std::istringstream lines{std::string(text)};
	std::string line;
	int lineNumber = 0;
	double last = 0.0;
	while (std::getline(lines, line)) {
		// Blank and comment lines count too, so messages give the line as an editor shows it.
		++lineNumber;
		if (!line.empty() && line.back() == '\r') {
			line.pop_back();
		}
		std::istringstream in(line);
		std::vector<std::string> words;
		for (std::string word; in >> word;) {
			words.push_back(word);
		}
		// Only a line whose first word starts with '#' is a comment. A '#' after an event counts
		// as further words: it breaks the word count, or joins the path of a tap.
		if (words.empty() || words[0].starts_with('#')) {
			continue;
		}
		InputScriptEvent event;
		event.line = lineNumber;
		const auto where = std::string(source) + " line " + std::to_string(lineNumber) + ": ";
		if (const auto wrong = parseEvent(words, event)) {
			return {std::nullopt, where + *wrong};
		}
		// Equal times are allowed, and such events are fed in the order of their lines.
		if (event.time < last) {
			return {std::nullopt, where + "the time " + words[0] + " goes back before the line above"};
		}
		last = event.time;
		script.m_events.push_back(std::move(event));
	}
	return {std::move(script), {}};
}

InputScriptResult InputScript::load(const std::filesystem::path& path) {
	// The size limit turns a wrongly chosen huge file into an error before it is parsed.
	const auto text = readText(path, kMaxScriptBytes);
	if (!text.content) {
		return {std::nullopt, "input script: " + text.error};
	}
	return parse(*text.content, "input script " + path.string());
}

void InputScript::feedDue(double seconds, Input& input) {
	// Feeds every event due by now and leaves m_next on the first later one, so no event is fed
	// twice. With times 0.5, 1.0 and 1.2, a call at 1.0 feeds two. Call it after
	// Input::beginFrame, which would otherwise clear the edges just fed. Once m_error is set,
	// nothing more is fed.
	for (; !m_error && m_next < m_events.size() && m_events[m_next].time <= seconds; ++m_next) {
		const InputScriptEvent& e = m_events[m_next];
		switch (e.kind) {
			case Kind::Tap: {
				// This text is the one reported when no resolver is set.
				std::string problem = "there is no interface to tap";
				const auto point = m_tapResolver ? m_tapResolver(e.path, problem) : std::nullopt;
				if (!point) {
					m_error = m_source + " line " + std::to_string(e.line) + ": tap " + e.path + ": " + problem;
					return;
				}
				// Both edges in one frame: the interface takes it as a click, the game sees a short touch.
				input.feedMouseButton(MouseButton::Left, true, *point);
				// If the button was up before, Input holds this release back until its next
				// beginFrame, so touch() shows Began in this frame.
				input.feedMouseButton(MouseButton::Left, false, *point);
				break;
			}
			case Kind::KeyDown:
			case Kind::KeyUp:
				input.feedKey(e.key, e.kind == Kind::KeyDown);
				break;
			case Kind::Axis:
				// This writes the joystick's value, which persists: a script needs a later event
				// with value 0 to let the axis go.
				input.setAxis(e.axis, e.value);
				break;
			case Kind::PointerDown:
			case Kind::PointerUp:
				input.feedMouseButton(MouseButton::Left, e.kind == Kind::PointerDown, e.position);
				break;
			case Kind::PointerMove:
				// Moves leave the button alone, so a drag is a pointer down, some moves and a
				// pointer up.
				input.feedMouseMove(e.position);
				break;
			case Kind::FocusLost:
			case Kind::FocusGained:
				input.feedFocus(e.kind == Kind::FocusGained);
				break;
		}
	}
}

} // namespace platform
