#pragma once

#include "core/common/singleton_component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SurviviorContent;

namespace platform {
class Image;
class Text;
} // namespace platform

/// The detail panel of the heroes screen: the selected hero's name, shooting style, power and the next
/// level's gain, level, story, and the upgrade of the selected cell.
class HeroPanel : public SingletonComponent<HeroPanel> {
public:
	static constexpr std::string_view kTypeName = "HeroPanel";
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;

	/// `power` is the cell's power text: its part before "+" is the power, the rest the gain.
	void UpdatePanelElements(const std::string& heroname, const std::string& power, const std::string& styleshoot,
							 const std::string& Level, std::int32_t index, const std::string& cost);
	void UpdatePanelElementsMaxLevel(const std::string& heroname, const std::string& power,
									 const std::string& styleshoot, const std::string& Level, std::int32_t index);
	/// The paid upgrade of the selected cell, whatever the flag; nothing without a selection.
	void OnUpgrade(bool rewarded);
	void TakeIt(SurviviorContent& cell);
	void OnLockedClick(std::int32_t index, bool isLocked);

	platform::Ref<platform::Text> HeroNameTxt;
	platform::Ref<platform::Text> StyleShootTxt;
	platform::Ref<platform::Text> PowerTxt;
	platform::Ref<platform::Text> LevelTxt;
	platform::Ref<platform::Text> BonusPowerTxt;
	platform::Ref<platform::Text> Descriptiontext;
	platform::Ref<platform::Text> lockedText;
	platform::Ref<SurviviorContent> survivior;
	platform::Ref<platform::GameObject> BtnUpgrade;
	platform::Ref<platform::GameObject> LockedTextParent;
	platform::Ref<platform::Image> avt;
	platform::Ref<platform::Text> upgradeCost;
	std::int32_t index = 0;
};
