#pragma once

// input/: keys, the pointer as the one touch, virtual axes, the back key and scripted input.

#include "platform/base/math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Keys the game reads. Letters and digits are contiguous so they can be indexed.
enum class Key : std::uint8_t {
	Unknown,
	A,
	B,
	C,
	D,
	E,
	F,
	G,
	H,
	I,
	J,
	K,
	L,
	M,
	N,
	O,
	P,
	Q,
	R,
	S,
	T,
	U,
	V,
	W,
	X,
	Y,
	Z,
	Num0,
	Num1,
	Num2,
	Num3,
	Num4,
	Num5,
	Num6,
	Num7,
	Num8,
	Num9,
	Up,
	Down,
	Left,
	Right,
	Space,
	Return,
	Escape,
	Backspace,
	Tab,
	Delete,
	Home,
	End,
	BackQuote,
	LeftShift,
	RightShift,
	LeftControl,
	RightControl,
	LeftAlt,
	RightAlt,
	F1,
	F2,
	F3,
	F4,
	F5,
	F6,
	F7,
	F8,
	F9,
	F10,
	F11,
	F12,
	Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

/// The stages of the one touch (the left mouse button), frame by frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
	/// Window pixels, y down.
	Vec2 position{0.0f};
	/// Movement since the previous frame, pixels.
	Vec2 deltaPosition{0.0f};
	TouchPhase phase = TouchPhase::Began;
	int fingerId = 0;
};

/// What the window asks of the application; at most one of Pause/Resume per change of state.
enum class AppEvent { Pause, Resume, Quit };

/// The frame's input state. Fed by the SDL translator or by tests; read by the game.
/// Call beginFrame() once per frame before feeding the frame's events.
class Input {
public:
	// Frame.
	/// Clears this frame's edges (pressed, released, deltas, text, wheel, app events).
	void beginFrame();

	// Keyboard.
	/// Held now.
	bool keyDown(Key key) const;
	/// Went down during this frame (auto-repeat does not count).
	bool keyPressed(Key key) const;
	/// Went up during this frame.
	bool keyReleased(Key key) const;
	/// Escape went down this frame: true on exactly one frame per press.
	bool backPressed() const { return keyPressed(Key::Escape); }
	/// UTF-8 text typed this frame, for input fields.
	std::string_view textInput() const { return m_text; }

	// Mouse and the one touch.
	/// Last known pointer position in window pixels (y down).
	Vec2 mousePosition() const { return m_mousePosition; }
	/// Pointer movement during this frame, pixels.
	Vec2 mouseDelta() const { return m_mousePosition - m_mouseAtFrameStart; }
	bool mouseDown(MouseButton button) const;
	bool mousePressed(MouseButton button) const;
	bool mouseReleased(MouseButton button) const;
	/// Wheel movement this frame (y positive away from the user).
	Vec2 wheel() const { return m_wheel; }
	/// 1 while the left button is held or was released this frame, else 0.
	int touchCount() const { return touch().has_value() ? 1 : 0; }
	/// The left button as a touch; nullopt when there is none this frame.
	std::optional<Touch> touch() const;

	// Virtual axes.
	/// "Horizontal" or "Vertical" in [-1, 1]; keys and the joystick combined, length at most 1.
	/// Any other name logs a warning and reads 0.
	float axis(std::string_view name) const;
	/// Both axes as (Horizontal, Vertical), length at most 1.
	Vec2 axes() const;
	/// The on-screen joystick's value; kept until written again. Each component is clamped to [-1, 1].
	void setJoystickAxes(Vec2 value);
	/// Writes one axis of the joystick by name ("Horizontal" or "Vertical").
	void setAxis(std::string_view name, float value);

	// Application.
	/// Pause, Resume and Quit requests of this frame, in order.
	std::span<const AppEvent> appEvents() const { return m_appEvents; }
	/// The window has lost focus or is minimised.
	bool paused() const { return m_unfocused || m_minimised; }
	/// Closing the window was asked for (stays true).
	bool quitRequested() const { return m_quit; }

	// Feeding (the SDL translator and tests).
	void feedKey(Key key, bool down);
	void feedMouseMove(Vec2 position);
	void feedMouseButton(MouseButton button, bool down, Vec2 position);
	void feedWheel(Vec2 amount) { m_wheel += amount; }
	void feedText(std::string_view utf8) { m_text += utf8; }
	void feedFocus(bool focused);
	void feedMinimised(bool minimised);
	void feedQuit();

private:
	static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
	static constexpr std::size_t kButtonCount = static_cast<std::size_t>(MouseButton::Count);

	struct Edge {
		bool down = false;
		bool pressed = false;
		bool released = false;
	};

	void setPaused(bool wasPaused);
	Vec2 keyAxes() const;

	std::array<Edge, kKeyCount> m_keys{};
	std::array<Edge, kButtonCount> m_buttons{};
	// A click that starts and ends within one frame still shows Began, then Ended on the next frame.
	bool m_touchReleasePending = false;
	Vec2 m_mousePosition{0.0f};
	Vec2 m_mouseAtFrameStart{0.0f};
	Vec2 m_wheel{0.0f};
	std::string m_text;
	Vec2 m_joystick{0.0f};
	std::vector<AppEvent> m_appEvents;
	bool m_unfocused = false;
	bool m_minimised = false;
	bool m_quit = false;
};

} // namespace platform
