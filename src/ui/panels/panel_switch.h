#pragma once

#include "core/common/singleton_component.h"
#include "platform/base/colour.h"
#include "platform/base/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class RectTransform;
class Text;
} // namespace platform

/// The five main panels of the menu, side by side, and the tab bar that slides between them. A tab or
/// a horizontal swipe longer than a tenth of the screen height moves the next panel in; panel 0 is the
/// shop, 1 the heroes, 2 the start panel with the play buttons.
class PanelSwitch : public SingletonComponent<PanelSwitch> {
public:
	static constexpr std::string_view kTypeName = "PanelSwitch";

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override;
	/// Panel 2 on screen with its tab selected.
	void onEnable() override;
	void start() override;
	/// The swipe.
	void update() override;

	/// A tab was tapped: moves to its panel and closes the side panels and the popup.
	void OnButtonClick(std::int32_t index);
	/// Moves panel `index` onto the screen (while switching is allowed) and restyles the tabs.
	void MovePanel(std::int32_t index);

	std::vector<platform::Ref<platform::RectTransform>> Panel;
	/// The tab buttons, by panel.
	std::vector<platform::Ref<platform::RectTransform>> Buttons;
	/// Hidden on every tab click.
	std::vector<platform::Ref<platform::GameObject>> LeftRightPanel;
	/// The tabs' icons, by panel.
	std::vector<platform::Ref<platform::RectTransform>> imgList;
	/// Where panels stand: pos2 on screen, pos1 and pos3 beside it on either side.
	platform::Ref<platform::RectTransform> pos1;
	platform::Ref<platform::RectTransform> pos2;
	platform::Ref<platform::RectTransform> pos3;
	/// The header picture shared by the panels (hidden on panels 2 and 3).
	platform::Ref<platform::GameObject> Image;
	/// The hero list's content.
	platform::Ref<platform::RectTransform> heroscontent;
	/// The tabs' titles, by panel.
	std::vector<platform::Ref<platform::Text>> buttonTittle;
	/// The selected tab's sprite.
	std::string btnBG;
	/// The other tabs' sprite; none when empty.
	std::string btnNormalBG;
	/// False during a story or PvP run and while the PvP lobby is open.
	bool canSwitch = true;
	platform::Ref<platform::GameObject> btnPlayPvP;
	/// Hidden on every tab click.
	platform::Ref<platform::GameObject> Popup;
	/// The panel on screen.
	std::int32_t lastIndex = 2;
	platform::Vec3 fp{0.0f};
	platform::Vec3 lp{0.0f};
	/// Pixels a swipe must exceed.
	float dragDistance = 0.0f;

	// The look of the tabs and the feel of the moves (content tunes).
	platform::Vec2 selectedTabSize{285.0f, 165.0f};
	platform::Vec2 tabSize{195.0f, 160.0f};
	platform::Colour selectedTabColour{1.0f, 1.0f, 1.0f, 1.0f};
	platform::Colour tabColour{70.0f / 255.0f, 70.0f / 255.0f, 70.0f / 255.0f, 1.0f};
	float selectedIconScale = 1.3f;
	float selectedIconRise = 50.0f;
	std::string startTitle = "PvP";
	float moveSeconds = 0.3f;
	/// Where the hero list's content goes back to on every move.
	float heroContentX = -500.0f;
	/// A swipe must be longer than this share of the screen height.
	float swipeShare = 0.1f;

private:
	void restyle(std::int32_t selected);
	void layOutTabs();
	void swipe();
	std::string titleOf(std::int32_t index) const;
	platform::RectTransform* panel(std::int32_t index) const;

	// Each icon's own scale and place, so that selecting is a look, not a growth.
	std::vector<platform::Vec2> m_iconScale;
	std::vector<platform::Vec2> m_iconPosition;
	bool m_touchCounts = false;
};
