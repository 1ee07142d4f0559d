#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Button;
}

namespace Brackenloft::ZombieGrumblers::UI {

/// Text and button helpers shared by the screens.
class UIExtensions {
public:
	/// `text` wrapped in a colour tag: "<color=#" + hex + ">" + text + "</color>".
	static std::string AddHexColor(std::string_view text, std::string_view hex);
	/// Removes every click handler of `button` and adds `action` as its only one.
	static void SetNewOnClickLogic(platform::Button& button, std::function<void()> action);
};

} // namespace Brackenloft::ZombieGrumblers::UI
