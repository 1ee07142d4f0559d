/*
 * Keeps one button of a row larger than the rest. start enlarges the initial button, and a click
 * gives every listed button the normal size before enlarging the pressed one. The selection is not
 * stored anywhere; it shows only in the sizes.
 */
#include "ui/buttons/button_down_click.h"

#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"

namespace {

using platform::field;

const platform::RegisterKind<ButtonDownClick>
	kButtonDownClick("ButtonDownClick", {
											field("btnList", &ButtonDownClick::btnList),
											field("startSelected", &ButtonDownClick::startSelected),
											field("selectedSize", &ButtonDownClick::selectedSize),
											field("normalSize", &ButtonDownClick::normalSize),
										});
// OnButtonClick is overloaded, so the cast picks the index version for content to bind.
const platform::RegisterCalls<ButtonDownClick> kButtonDownClickCalls(
	"ButtonDownClick",
	{platform::call<ButtonDownClick>(
		"OnButtonClick", static_cast<void (ButtonDownClick::*)(std::int32_t)>(&ButtonDownClick::OnButtonClick))});

void resize(const platform::Button& button, platform::Vec2 size) {
	if (auto* rect = button.getComponent<platform::RectTransform>()) {
		rect->setSize(size);
	}
}

} // namespace

void ButtonDownClick::start() {
	// A shorter row has no button to start on.
	if (startSelected >= 0 && static_cast<std::size_t>(startSelected) < btnList.size()) {
		if (const platform::Button* first = btnList[static_cast<std::size_t>(startSelected)].get()) {
			resize(*first, selectedSize);
		}
	}
}

void ButtonDownClick::OnButtonClick(const platform::Button& button) {
	for (const auto& listed : btnList) {
		if (const platform::Button* other = listed.get()) {
			resize(*other, normalSize);
		}
	}
	// This has to follow the loop: the pressed button is normally in the list too and would
	// otherwise end at the normal size.
	resize(button, selectedSize);
}

// An index outside the row or an empty entry leaves all sizes as they are; with three buttons, -1
// and 3 do nothing.
void ButtonDownClick::OnButtonClick(std::int32_t index) {
	if (index < 0 || static_cast<std::size_t>(index) >= btnList.size()) {
		return;
	}
	if (const platform::Button* button = btnList[static_cast<std::size_t>(index)].get()) {
		OnButtonClick(*button);
	}
}
