#pragma once

#include "platform/base/math.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

/// Drives an interface the way a player does: through Input, one frame per event, so clicks, drags
/// and the back key take the same path as real input. Widgets are found by path from a root object
/// ("Canvas/Popup/OkButton") or by a bare object name.
class UiDriver {
public:
	/// `stepFrame` runs one frame of the world (e.g. a HeadlessWorldTest's step()).
	UiDriver(platform::World& world, platform::Input& input, platform::UiSystem& ui, std::function<void()> stepFrame);

	/// The object at a path (first part: a root object's name) or with a bare name; inactive ones too. nullptr if none.
	platform::GameObject* find(std::string_view pathOrName) const;
	/// The text of the first label on the object or below it; nullopt without one.
	std::optional<std::string> text(std::string_view pathOrName) const;
	/// Active in the hierarchy and not faded out by a canvas group.
	bool isVisible(std::string_view pathOrName) const;
	/// The object's centre in window pixels; nullopt without a rectangle.
	std::optional<platform::Vec2> screenCentre(std::string_view pathOrName) const;

	/// Presses and releases at the widget's centre. False when it is missing or something else lies on top there.
	bool click(std::string_view pathOrName);
	void clickAt(platform::Vec2 screenPoint);
	/// Presses at the widget's centre, moves by `screenDelta` in `steps` frames and releases.
	bool drag(std::string_view pathOrName, platform::Vec2 screenDelta, int steps = 5);
	void dragAt(platform::Vec2 from, platform::Vec2 to, int steps = 5);
	/// One wheel turn of `notches` at a point.
	void scrollAt(platform::Vec2 screenPoint, float notches);
	/// Presses and releases Escape.
	void pressBack();
	/// Types UTF-8 text in one frame.
	void type(std::string_view utf8);
	/// One frame with no new input.
	void idle(int frames = 1);

private:
	void frame(const std::function<void(platform::Input&)>& feed);

	platform::World& m_world;
	platform::Input& m_input;
	platform::UiSystem& m_ui;
	std::function<void()> m_stepFrame;
};

} // namespace testing_support
