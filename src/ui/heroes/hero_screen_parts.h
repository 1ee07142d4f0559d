#pragma once

#include "core/common/event_dispatcher.h"
#include "core/common/singleton_component.h"
#include "ui/ui_links.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Button;
class Text;
} // namespace platform

/// The squad power of the heroes screen: the opened heroes' base powers, without the passive abilities;
/// redrawn whenever a hero is upgraded.
class TopUI : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onEnable() override;
	void onDisable() override;
	void UpdateText();

	float num3 = 0.0f;
	platform::Ref<platform::Text> powerText;

private:
	void heard(platform::Component* sender, const Morvid::EventParameter& parameter);
};

/// The new-hero popup: once it is hidden, the hero list plays the unlock of the hero it showed.
class UINewHeroOpened : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onDisable() override;
};

/// The heroes screen's switch between its heroes side and its skills side.
class SwitchButtonUpgrade : public SingletonComponent<SwitchButtonUpgrade>, public HeroScreenSwitchLink {
public:
	static constexpr std::string_view kTypeName = "SwitchButtonUpgrade";
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void start() override;

	void HerosBtnClick() override;
	void SkillBtnClick();

	platform::Ref<platform::Button> HerosBtn;
	platform::Ref<platform::Button> SkillBtn;
	/// Sprite names of the chosen and the other tab.
	std::string Clicked;
	std::string UnClicked;
	platform::Ref<platform::GameObject> HeroesPanel;
	platform::Ref<platform::GameObject> SkillPanel;

private:
	void choose(bool heroes);
};
