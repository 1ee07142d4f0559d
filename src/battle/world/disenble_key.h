#pragma once

#include "platform/scene/object.h"
#include "platform/ui/text/ui_text.h"

#include <string>

/// A keyboard test widget: logs the code of every key pressed, swallows the space bar, and keeps an
/// editable text of what was typed, shown in its label.
class DisenbleKey : public platform::Component {
public:
	void update() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	std::string text = "I bet you can't type an A!";
	/// Where the text area is drawn; none keeps the text only.
	platform::Ref<platform::Text> label;
};
