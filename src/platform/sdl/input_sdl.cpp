/*
 * Drains SDL's event queue and hands the events it knows to the matching feed method of Input.
 * pump is the entry point and switches on the event type; the helpers translate scancodes, button
 * numbers and window events into the platform's own terms. Nothing is kept between calls, so the
 * resulting state lives in Input. Other event types are dropped.
 */
#include "platform/sdl/input_sdl.h"

#include "platform/input/input.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace platform {

namespace {

// Scancodes name physical key positions, so the result does not follow the keyboard layout. Ranges
// are mapped by offset, which needs Key's letters, Num1 to Num9 and F1 to F12 to be consecutive:
// SDL_SCANCODE_C is 2 past A and gives Key::A + 2. A key with no mapping gives Key::Unknown.
Key keyFor(SDL_Scancode code) {
	if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
		return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
	}
	if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
		return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
	}
	if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
		return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
	}
	// SDL numbers the 0 key after 9, so it falls outside the digit range above and is listed here.
	static constexpr std::array<std::pair<SDL_Scancode, Key>, 20> kOthers{{
		{SDL_SCANCODE_0, Key::Num0},
		{SDL_SCANCODE_UP, Key::Up},
		{SDL_SCANCODE_DOWN, Key::Down},
		{SDL_SCANCODE_LEFT, Key::Left},
		{SDL_SCANCODE_RIGHT, Key::Right},
		{SDL_SCANCODE_SPACE, Key::Space},
		{SDL_SCANCODE_RETURN, Key::Return},
		{SDL_SCANCODE_ESCAPE, Key::Escape},
		{SDL_SCANCODE_BACKSPACE, Key::Backspace},
		{SDL_SCANCODE_TAB, Key::Tab},
		{SDL_SCANCODE_DELETE, Key::Delete},
		{SDL_SCANCODE_HOME, Key::Home},
		{SDL_SCANCODE_END, Key::End},
		{SDL_SCANCODE_GRAVE, Key::BackQuote},
		{SDL_SCANCODE_LSHIFT, Key::LeftShift},
		{SDL_SCANCODE_RSHIFT, Key::RightShift},
		{SDL_SCANCODE_LCTRL, Key::LeftControl},
		{SDL_SCANCODE_RCTRL, Key::RightControl},
		{SDL_SCANCODE_LALT, Key::LeftAlt},
		{SDL_SCANCODE_RALT, Key::RightAlt},
	}};
	for (const auto& [sdl, key] : kOthers) {
		if (sdl == code) {
			return key;
		}
	}
	return Key::Unknown;
}

std::optional<MouseButton> buttonFor(Uint8 button) {
	switch (button) {
		case SDL_BUTTON_LEFT:
			return MouseButton::Left;
		case SDL_BUTTON_RIGHT:
			return MouseButton::Right;
		case SDL_BUTTON_MIDDLE:
			return MouseButton::Middle;
		default:
			return std::nullopt;
	}
}

void handleWindowEvent(const SDL_WindowEvent& event, Input& input) {
	switch (event.event) {
		case SDL_WINDOWEVENT_FOCUS_LOST:
			input.feedFocus(false);
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
			input.feedFocus(true);
			break;
		case SDL_WINDOWEVENT_MINIMIZED:
			input.feedMinimised(true);
			break;
		// A minimised window can come back through either event, so both end the minimised state.
		case SDL_WINDOWEVENT_RESTORED:
		case SDL_WINDOWEVENT_MAXIMIZED:
			input.feedMinimised(false);
			break;
		case SDL_WINDOWEVENT_CLOSE:
			input.feedQuit();
			break;
		default:
			break;
	}
}

} // namespace

void InputSdl::pump(Input& input) {
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0) {
		switch (event.type) {
			case SDL_QUIT:
				input.feedQuit();
				break;
			case SDL_WINDOWEVENT:
				handleWindowEvent(event.window, input);
				break;
			case SDL_KEYDOWN:
			case SDL_KEYUP:
				// SDL repeats SDL_KEYDOWN while a key is held; only the first press and the
				// release pass.
				if (event.key.repeat == 0) {
					input.feedKey(keyFor(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
				}
				break;
			case SDL_TEXTINPUT:
				input.feedText(event.text.text);
				break;
			case SDL_MOUSEMOTION:
				input.feedMouseMove(Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
				break;
			case SDL_MOUSEBUTTONDOWN:
			case SDL_MOUSEBUTTONUP:
				// Buttons beyond the three known ones, such as side buttons, are ignored.
				if (const auto button = buttonFor(event.button.button)) {
					input.feedMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN,
										  Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
				}
				break;
			case SDL_MOUSEWHEEL:
				input.feedWheel(Vec2(event.wheel.preciseX, event.wheel.preciseY));
				break;
			default:
				break;
		}
	}
}

} // namespace platform
