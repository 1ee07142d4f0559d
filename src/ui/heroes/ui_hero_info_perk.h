#pragma once

#include "platform/base/colour.h"
#include "ui/list/ui_base_scroll_panel.h"
#include "ui/list/ui_scroll_cell.h"

#include <cstdint>
#include <memory>

class HeroInfo;

namespace platform {
class Image;
class Text;
} // namespace platform

/// One perk row of the hero card: the perk of level 25 x (row + 1), reached or not.
class UIHeroInfoPerk : public UIScrollCell {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void UpdateContent(bool active);

	platform::Ref<platform::Image> imagePerk;
	platform::Ref<platform::Text> textLevel;
	platform::Ref<platform::Text> textPower;
	platform::Ref<platform::GameObject> active;
	platform::Ref<platform::GameObject> inactive;
	std::int32_t levelsPerPerk = 25;

	static constexpr platform::Colour ActiveTextColor{1.0f, 1.0f, 1.0f, 1.0f};
	static constexpr platform::Colour InactiveTextColor{0.0f, 84.0f / 255.0f, 121.0f / 255.0f, 1.0f};
};

/// The card's perk rows, one per perk up to the top level; the list follows the last reached row.
class UIHeroInfoPerkController : public UIBaseScrollPanel<UIHeroInfoPerk> {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void UpdateAllContent() override;
	std::int32_t GetCellCount() override;

	void CreateCells() override;

	/// The rows' scroll content (see UISurvivorUpgradePanel::content).
	platform::Ref<platform::RectTransform> content;
	platform::Ref<HeroInfo> heroInfo;
	std::int32_t levelsPerPerk = 25;
	/// From this reached row on the list content sits at rowHeight x row - rowOffset.
	std::int32_t followFromRow = 3;
	float rowHeight = 104.0f;
	float rowOffset = 208.0f;
};
