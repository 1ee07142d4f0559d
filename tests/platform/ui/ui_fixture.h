#pragma once

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "support/headless_world.h"
#include "support/ui_driver.h"

#include <memory>
#include <string>

namespace testing_support {

/// A headless world with an interface: one canvas, the UiSystem and a driver feeding Input.
/// The window is the reference size unless a test changes it, so window pixels and canvas units
/// differ only in the direction of y.
class UiTest : public HeadlessWorldTest {
protected:
	UiTest()
		: ui(world(), input), driver(world(), input, ui, [this] { step(); }),
		  canvas(platform::createCanvas(world(), "Canvas")) {}

	platform::RectTransform& canvasRect() { return *canvas.getComponent<platform::RectTransform>(); }

	/// A child rectangle at `position` (anchored at the parent's centre) with an image that catches the pointer.
	platform::Image& addImage(const std::string& name, platform::Vec2 position, platform::Vec2 size,
							  platform::RectTransform* parent = nullptr) {
		platform::RectTransform& rect =
			platform::createUiObject(world(), name, parent != nullptr ? *parent : canvasRect(), size);
		rect.setAnchoredPosition(position);
		return rect.gameObject().addComponent<platform::Image>();
	}

	/// A button with an image, counting its clicks into `clicks`.
	platform::Button& addButton(const std::string& name, platform::Vec2 position, platform::Vec2 size, int& clicks,
								platform::RectTransform* parent = nullptr) {
		platform::Image& image = addImage(name, position, size, parent);
		auto& button = image.gameObject().addComponent<platform::Button>();
		button.onClick().addListener([&clicks] { ++clicks; });
		return button;
	}

	platform::Input input;
	platform::UiSystem ui;
	UiDriver driver;
	platform::Canvas& canvas;
};

} // namespace testing_support
