/*
 * Turns fed key, pointer and window events into per-frame state that the game can query at any
 * time in the frame. Feeding sets a held flag plus pressed and released edges, and beginFrame
 * clears the edges, so it has to run before the frame's events are fed. The left button doubles as
 * the single touch, and keys and joystick are summed into one pair of axes. Loss of focus and
 * minimising merge into one paused state, whose changes become app events.
 */
#include "platform/input/input.h"

#include "platform/base/log.h"

#include <algorithm>

namespace platform {

namespace {

std::size_t index(Key key) {
	return static_cast<std::size_t>(key);
}
std::size_t index(MouseButton button) {
	return static_cast<std::size_t>(button);
}

// Only vectors longer than 1 are divided, so a zero vector never causes a division by zero.
Vec2 clampLength(Vec2 v) {
	const float length = glm::length(v);
	return length > 1.0f ? v / length : v;
}

} // namespace

void Input::beginFrame() {
	for (auto& key : m_keys) {
		key.pressed = false;
		key.released = false;
	}
	for (auto& button : m_buttons) {
		button.pressed = false;
		button.released = false;
	}
	// This must come after the loop above, which would otherwise wipe the released edge set here.
	if (m_touchReleasePending) {
		auto& left = m_buttons[index(MouseButton::Left)];
		left.down = false;
		left.released = true;
		m_touchReleasePending = false;
	}
	// mouseDelta measures from this point, so it sums all moves fed during the frame.
	m_mouseAtFrameStart = m_mousePosition;
	m_wheel = Vec2(0.0f);
	m_text.clear();
	m_appEvents.clear();
}

bool Input::keyDown(Key key) const {
	// The bound check keeps Count and larger values from indexing past the array.
	return key < Key::Count && m_keys[index(key)].down;
}
bool Input::keyPressed(Key key) const {
	return key < Key::Count && m_keys[index(key)].pressed;
}
bool Input::keyReleased(Key key) const {
	return key < Key::Count && m_keys[index(key)].released;
}

bool Input::mouseDown(MouseButton button) const {
	return button < MouseButton::Count && m_buttons[index(button)].down;
}
bool Input::mousePressed(MouseButton button) const {
	return button < MouseButton::Count && m_buttons[index(button)].pressed;
}
bool Input::mouseReleased(MouseButton button) const {
	return button < MouseButton::Count && m_buttons[index(button)].released;
}

std::optional<Touch> Input::touch() const {
	const auto& left = m_buttons[index(MouseButton::Left)];
	// The released edge keeps the touch alive for one more frame, so that Ended can be seen.
	if (!left.down && !left.released) {
		return std::nullopt;
	}
	Touch touch;
	touch.position = m_mousePosition;
	touch.deltaPosition = mouseDelta();
	// Began wins when a release and a new press fall in the same frame.
	if (left.pressed) {
		touch.phase = TouchPhase::Began;
	} else if (left.released) {
		touch.phase = TouchPhase::Ended;
	} else if (touch.deltaPosition != Vec2(0.0f)) {
		touch.phase = TouchPhase::Moved;
	} else {
		touch.phase = TouchPhase::Stationary;
	}
	return touch;
}

Vec2 Input::keyAxes() const {
	// Either key of a pair counts once, and opposite directions cancel to 0.
	const auto held = [this](Key a, Key b) { return keyDown(a) || keyDown(b); };
	Vec2 v(0.0f);
	v.x += held(Key::D, Key::Right) ? 1.0f : 0.0f;
	v.x -= held(Key::A, Key::Left) ? 1.0f : 0.0f;
	v.y += held(Key::W, Key::Up) ? 1.0f : 0.0f;
	v.y -= held(Key::S, Key::Down) ? 1.0f : 0.0f;
	return v;
}

Vec2 Input::axes() const {
	// Holding D and W gives (1, 1), cut to about (0.71, 0.71), so diagonals are no stronger than
	// straight directions.
	return clampLength(keyAxes() + m_joystick);
}

float Input::axis(std::string_view name) const {
	if (name == "Horizontal") {
		return axes().x;
	}
	if (name == "Vertical") {
		return axes().y;
	}
	logWarning("Input::axis: no axis named \"" + std::string(name) + "\"; use \"Horizontal\" or \"Vertical\"");
	return 0.0f;
}

void Input::setJoystickAxes(Vec2 value) {
	m_joystick = glm::clamp(value, Vec2(-1.0f), Vec2(1.0f));
}

void Input::setAxis(std::string_view name, float value) {
	const float clamped = std::clamp(value, -1.0f, 1.0f);
	if (name == "Horizontal") {
		m_joystick.x = clamped;
	} else if (name == "Vertical") {
		m_joystick.y = clamped;
	} else {
		logWarning("Input::setAxis: no axis named \"" + std::string(name) + "\"; use \"Horizontal\" or \"Vertical\"");
	}
}

void Input::feedKey(Key key, bool down) {
	if (key >= Key::Count) {
		return;
	}
	auto& edge = m_keys[index(key)];
	// Repeated down events while the key is held change nothing, which keeps auto-repeat out of
	// pressed.
	if (down && !edge.down) {
		edge.pressed = true;
	} else if (!down && edge.down) {
		edge.released = true;
	}
	edge.down = down;
}

void Input::feedMouseMove(Vec2 position) {
	m_mousePosition = position;
}

void Input::feedMouseButton(MouseButton button, bool down, Vec2 position) {
	if (button >= MouseButton::Count) {
		return;
	}
	m_mousePosition = position;
	auto& edge = m_buttons[index(button)];
	if (down && !edge.down) {
		edge.pressed = true;
		edge.down = true;
		m_touchReleasePending = false;
	} else if (!down && edge.down) {
		if (button == MouseButton::Left && edge.pressed) {
			// Pressed and released in the same frame: keep Began now, end on the next frame.
			m_touchReleasePending = true;
			return;
		}
		edge.released = true;
		edge.down = false;
	}
}

void Input::setPaused(bool wasPaused) {
	// wasPaused must be read before a flag changes. Minimising and then losing focus gives one
	// Pause; Resume comes only when both flags are clear again.
	if (wasPaused != paused()) {
		m_appEvents.push_back(paused() ? AppEvent::Pause : AppEvent::Resume);
	}
}

void Input::feedFocus(bool focused) {
	const bool wasPaused = paused();
	m_unfocused = !focused;
	setPaused(wasPaused);
}

void Input::feedMinimised(bool minimised) {
	const bool wasPaused = paused();
	m_minimised = minimised;
	setPaused(wasPaused);
}

void Input::feedQuit() {
	// Repeated close requests queue a single Quit event.
	if (!m_quit) {
		m_appEvents.push_back(AppEvent::Quit);
	}
	m_quit = true;
}

} // namespace platform
