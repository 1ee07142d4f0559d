#pragma once

namespace platform {

class Input;

/// Turns SDL's window, keyboard, mouse and text events into Input state. Losing focus or being
/// minimised becomes the application pause; closing the window becomes quit.
class InputSdl {
public:
	/// Handles every pending SDL event; call once per frame after Input::beginFrame().
	void pump(Input& input);
};

} // namespace platform
