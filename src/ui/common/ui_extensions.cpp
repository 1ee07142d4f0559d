/*
 * Builds colour-tagged text and replaces the click handler of a button.
 */
#include "ui/common/ui_extensions.h"

#include "platform/ui/ui_selectable.h"

namespace Brackenloft::ZombieGrumblers::UI {

// The tag supplies the #, so hex is passed without one, as in FF0000.
std::string UIExtensions::AddHexColor(std::string_view text, std::string_view hex) {
	std::string tagged = "<color=#";
	tagged.append(hex).append(">").append(text).append("</color>");
	return tagged;
}

void UIExtensions::SetNewOnClickLogic(platform::Button& button, std::function<void()> action) {
	button.onClick().setListener(std::move(action));
}

} // namespace Brackenloft::ZombieGrumblers::UI
