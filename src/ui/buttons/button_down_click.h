#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Button;
}

/// A row of buttons whose pressed one stands out: it is wider than the others. The third button
/// starts selected.
class ButtonDownClick : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void start() override;

	/// Every listed button takes the normal size and `button` the selected one.
	void OnButtonClick(const platform::Button& button);
	/// The same for the button at `index` of btnList (what content binds a click to).
	void OnButtonClick(std::int32_t index);

	std::vector<platform::Ref<platform::Button>> btnList;
	/// The index selected at the start.
	std::int32_t startSelected = 2;
	platform::Vec2 selectedSize{300.0f, 270.0f};
	platform::Vec2 normalSize{195.0f, 270.0f};
};
