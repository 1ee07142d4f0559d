// The hero screens' content kinds and the calls their buttons may be bound to.
#include "platform/animation/animator.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "ui/heroes/hero_info.h"
#include "ui/heroes/hero_panel.h"
#include "ui/heroes/hero_screen_parts.h"
#include "ui/heroes/survivior_content.h"
#include "ui/heroes/ui_hero_info_perk.h"
#include "ui/heroes/ui_not_enough_money.h"
#include "ui/heroes/ui_survivor_upgrade_panel.h"

namespace {

using platform::call;
using platform::field;

// Puts the fields of scrollPanelFields<T>() first and the kind's own fields after them, so a
// scrolling panel below lists just what it adds. T has to be the panel's own class, and `own` must
// not repeat a shared name, since the two lists are joined without a check for duplicates.
template <class T> std::vector<platform::FieldDecl> withList(std::vector<platform::FieldDecl> own) {
	std::vector<platform::FieldDecl> fields = scrollPanelFields<T>();
	fields.insert(fields.end(), own.begin(), own.end());
	return fields;
}

using S = SurviviorContent;
// Each entry pairs a text name with a member pointer, and nothing else ties the two: renaming the
// C++ member leaves the text as it was, while changing the text cuts off data written with the old
// name. These constants do their work in their constructors during static initialization and are
// not referred to again here, so this object file has to be linked into the program.
const platform::RegisterKind<S> kSurviviorContent("SurviviorContent", "UIScrollCell",
												  {field("heroInfo", &S::heroInfo),
												   field("heroIcon", &S::heroIcon),
												   field("heroNameText", &S::heroNameText),
												   field("costText", &S::costText),
												   field("levelText", &S::levelText),
												   field("upgradeButton", &S::upgradeButton),
												   field("rawImage", &S::rawImage),
												   field("upgradeFX", &S::upgradeFX),
												   field("upgradeButtonAnimator", &S::upgradeButtonAnimator),
												   field("imageLevel", &S::imageLevel),
												   field("imagePerkFillBar", &S::imagePerkFillBar),
												   field("imagePerk", &S::imagePerk),
												   field("imageUpgradeButton", &S::imageUpgradeButton),
												   field("newLevelPowerText", &S::newLevelPowerText),
												   field("newLevelPower", &S::newLevelPower),
												   field("fakeVideoUpgrade", &S::fakeVideoUpgrade),
												   field("levelRequiredText", &S::levelRequiredText),
												   field("levelRequired", &S::levelRequired),
												   field("lockObj", &S::lockObj),
												   field("lockedName", &S::lockedName),
												   field("lockedNameText", &S::lockedNameText),
												   field("currentlevel", &S::currentlevel),
												   field("infoButton", &S::infoButton),
												   field("ava", &S::ava),
												   field("unlockFX", &S::unlockFX),
												   field("ButtonShowInfor", &S::ButtonShowInfor),
												   field("levelsPerPerk", &S::levelsPerPerk),
												   field("perkBarStart", &S::perkBarStart),
												   field("perkBarStep", &S::perkBarStep),
												   field("offerHideDelay", &S::offerHideDelay)});
// Calls are registered apart from the fields, so the kind name must be spelled the same in both. A
// method left out of this list is still callable from C++.
const platform::RegisterCalls<S>
	kSurviviorContentCalls("SurviviorContent", {call("Upgrade", &S::Upgrade), call("OpenHeroInfo", &S::OpenHeroInfo),
												call("OnContentClick", &S::OnContentClick)});

using L = UISurvivorUpgradePanel;
const platform::RegisterKind<L>
	kUISurvivorUpgradePanel("UISurvivorUpgradePanel",
							withList<L>({field("content", &L::content), field("scrollSpeed", &L::scrollSpeed),
										 field("offerAbovePlayerLevel", &L::offerAbovePlayerLevel),
										 field("unlockSettleSeconds", &L::unlockSettleSeconds)}));
// UINewHeroOpened runs a method of this name through HeroListLink when its popup is hidden; the
// entry here also lets a binding start it by name.
const platform::RegisterCalls<L>
	kUISurvivorUpgradePanelCalls("UISurvivorUpgradePanel", {call("AnimateLastheroOpened", &L::AnimateLastheroOpened)});

using H = HeroInfo;
// Three public members stay out of the list: surviviorContent, opensInTranslate and survivorIndex.
// SetContent receives the cell and the index at run time. The last three entries are layout
// numbers, which the header starts at 262, 340 and 200.
const platform::RegisterKind<H> kHeroInfo("HeroInfo", {field("DescriptionText", &H::DescriptionText),
													   field("shortDescriptionText", &H::shortDescriptionText),
													   field("rawImage", &H::rawImage),
													   field("currentPowerText", &H::currentPowerText),
													   field("currentPowerTextInactive", &H::currentPowerTextInactive),
													   field("activePowerPlashka", &H::activePowerPlashka),
													   field("inactivePowerPlashka", &H::inactivePowerPlashka),
													   field("costText", &H::costText),
													   field("newPower", &H::newPower),
													   field("lockedStripe", &H::lockedStripe),
													   field("lockedStripeText", &H::lockedStripeText),
													   field("buttonUpgrade", &H::buttonUpgrade),
													   field("buttonVideoUpgrade", &H::buttonVideoUpgrade),
													   field("levelText", &H::levelText),
													   field("heroname", &H::heroname),
													   field("popupImage", &H::popupImage),
													   field("imageVideoUpgradeButton", &H::imageVideoUpgradeButton),
													   field("imageVideo", &H::imageVideo),
													   field("upgradeButtonFx", &H::upgradeButtonFx),
													   field("videoUpgradeButtonFx", &H::videoUpgradeButtonFx),
													   field("upgradeFx", &H::upgradeFx),
													   field("descriptionRect", &H::descriptionRect),
													   field("imageUpgradeButton", &H::imageUpgradeButton),
													   field("perks", &H::perks),
													   field("layer", &H::layer),
													   field("lockedStoryHeight", &H::lockedStoryHeight),
													   field("openedStoryHeight", &H::openedStoryHeight),
													   field("offerButtonsX", &H::offerButtonsX)});
// Upgrade takes a `rewarded` flag, so one entry can serve both the paid and the video button, with
// the argument telling them apart.
const platform::RegisterCalls<H> kHeroInfoCalls("HeroInfo", {call("Upgrade", &H::Upgrade), call("Close", &H::Close)});

using P = HeroPanel;
// `survivior` and `index` are left out because they describe the current selection: TakeIt stores
// the cell and UpdatePanelElements the index.
const platform::RegisterKind<P>
	kHeroPanel("HeroPanel", {field("HeroNameTxt", &P::HeroNameTxt), field("StyleShootTxt", &P::StyleShootTxt),
							 field("PowerTxt", &P::PowerTxt), field("LevelTxt", &P::LevelTxt),
							 field("BonusPowerTxt", &P::BonusPowerTxt), field("Descriptiontext", &P::Descriptiontext),
							 field("lockedText", &P::lockedText), field("BtnUpgrade", &P::BtnUpgrade),
							 field("LockedTextParent", &P::LockedTextParent), field("avt", &P::avt),
							 field("upgradeCost", &P::upgradeCost)});
// OnUpgrade ignores its argument and passes false to the cell, so a binding with true still asks
// for the paid step.
const platform::RegisterCalls<P> kHeroPanelCalls("HeroPanel", {call("OnUpgrade", &P::OnUpgrade)});

using R = UIHeroInfoPerk;
// The cells name "UIScrollCell" as a second kind before their fields, while the scrolling panels
// get their shared fields from withList.
const platform::RegisterKind<R> kUIHeroInfoPerk("UIHeroInfoPerk", "UIScrollCell",
												{field("imagePerk", &R::imagePerk), field("textLevel", &R::textLevel),
												 field("textPower", &R::textPower), field("active", &R::active),
												 field("inactive", &R::inactive)});
using PC = UIHeroInfoPerkController;
// levelsPerPerk is separate from the field of the same name on SurviviorContent, so a change to
// one leaves the other as it was. followFromRow, rowHeight and rowOffset line up with the last
// three parameters of perkListOffset.
const platform::RegisterKind<PC> kUIHeroInfoPerkController(
	"UIHeroInfoPerkController",
	withList<PC>({field("content", &PC::content), field("heroInfo", &PC::heroInfo),
				  field("levelsPerPerk", &PC::levelsPerPerk), field("followFromRow", &PC::followFromRow),
				  field("rowHeight", &PC::rowHeight), field("rowOffset", &PC::rowOffset)}));

using N = UINotEnoughMoney;
const platform::RegisterKind<N> kUINotEnoughMoney("UINotEnoughMoney", {field("lbl_coinsCount", &N::lbl_coinsCount),
																	   field("lbl_gemsCount", &N::lbl_gemsCount),
																	   field("btn_trade", &N::btn_trade),
																	   field("secondsPerGem", &N::secondsPerGem)});
const platform::RegisterCalls<N> kUINotEnoughMoneyCalls("UINotEnoughMoney", {call("Trade", &N::Trade)});

// num3 is not registered, because UpdateText works it out again from the saved heroes on every
// redraw.
const platform::RegisterKind<TopUI> kTopUI("TopUI", {field("powerText", &TopUI::powerText)});
// The field list is empty because the component has no data of its own; it does its work in
// onDisable.
const platform::RegisterKind<UINewHeroOpened> kUINewHeroOpened("UINewHeroOpened", {});

using W = SwitchButtonUpgrade;
// Clicked and UnClicked hold sprite names, and an empty one leaves the button's current picture in
// place.
const platform::RegisterKind<W> kSwitchButtonUpgrade("SwitchButtonUpgrade",
													 {field("HerosBtn", &W::HerosBtn), field("SkillBtn", &W::SkillBtn),
													  field("Clicked", &W::Clicked), field("UnClicked", &W::UnClicked),
													  field("HeroesPanel", &W::HeroesPanel),
													  field("SkillPanel", &W::SkillPanel)});
// start() runs HerosBtnClick too, so a change to that method also changes how the screen opens.
const platform::RegisterCalls<W> kSwitchButtonUpgradeCalls("SwitchButtonUpgrade",
														   {call("HerosBtnClick", &W::HerosBtnClick),
															call("SkillBtnClick", &W::SkillBtnClick)});

} // namespace
