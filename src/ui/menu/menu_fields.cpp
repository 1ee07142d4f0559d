/*
 * Lists by name the menu controller's fields that content fills and the methods that scene buttons
 * call. Each entry ties a text name to a pointer to a member of GUI, so the two tables are the
 * link between names in content and the C++ class. They hold no state: each call builds a new list
 * and returns it by value. TutorialFigures, a record nested in GUI, gets its own small table
 * through a RecordFields specialization.
 */
#include "ui/menu/menu_fields.h"

#include "battle/loading/loading.h"
#include "platform/animation/animator.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "ui/menu/gui.h"
#include "ui/menu/on_level_up_fx.h"
#include "ui/panels/pop_ups_panel.h"
#include "ui/widgets/moved_fill_bar.h"

// An explicit specialization has to be declared before the first use that would instantiate the
// general template, so it stands ahead of guiFields.
template <> struct platform::RecordFields<Dazuzi::GUI::TutorialFigures> {
	static std::vector<FieldDecl> fields() {
		using F = Dazuzi::GUI::TutorialFigures;
		// No using declaration is needed for field here: the body belongs to a class of namespace
		// platform, so the name is found there. guiFields lives in Dazuzi and has to bring it in.
		return {field("gold", &F::gold), field("newSurvivors", &F::newSurvivors), field("experience", &F::experience),
				field("score", &F::score)};
	}
};

namespace Dazuzi {

// Being a free function, this can only list members of GUI that it has access to, so making one of
// them private breaks the build here.
std::vector<platform::FieldDecl> guiFields() {
	using platform::field;
	// The compiler checks the member pointer but not the text beside it. Renaming a member in C++
	// fails to build until its pointer is updated, while a changed or mistyped string still
	// compiles and simply stops matching the name used in content. Keep the string when only the
	// member is renamed, and keep the order of the entries. The tunes at the end are plain
	// settings, such as worldNameDelay, worldNameFadeSpeed and worldNameHold, which time the world
	// name's fade.
	return {
		field("moneyText", &GUI::moneyText),
		field("gemsText", &GUI::gemsText),
		field("textPoints", &GUI::textPoints),
		field("textBestScore", &GUI::textBestScore),
		field("textNewSurvivorsLeft", &GUI::textNewSurvivorsLeft),
		field("noInternetPanel", &GUI::noInternetPanel),
		field("mainMenuAnim", &GUI::mainMenuAnim),
		field("onLevelUpFx", &GUI::onLevelUpFx),
		field("videoAnim", &GUI::videoAnim),
		field("multiplierAnim", &GUI::multiplierAnim),
		field("multiplierPanelImage", &GUI::multiplierPanelImage),
		field("videoMultiplier", &GUI::videoMultiplier),
		field("popUpsPanel", &GUI::popUpsPanel),
		field("levelText", &GUI::levelText),
		field("levelProgress", &GUI::levelProgress),
		field("offlinePanel", &GUI::offlinePanel),
		field("offlineRewardText", &GUI::offlineRewardText),
		field("offlineX2", &GUI::offlineX2),
		field("objButtonOfflineOk", &GUI::objButtonOfflineOk),
		field("PlayUI", &GUI::PlayUI),
		field("PauseUI", &GUI::PauseUI),
		field("GameOverUI", &GUI::GameOverUI),
		field("JoystickUI", &GUI::JoystickUI),
		field("MainMenuUI", &GUI::MainMenuUI),
		field("TutorialUI", &GUI::TutorialUI),
		field("AbilityTutorialUI", &GUI::AbilityTutorialUI),
		field("UpgradeTutorialUI", &GUI::UpgradeTutorialUI),
		field("NextWorldReadyUI", &GUI::NextWorldReadyUI),
		field("musicON", &GUI::musicON),
		field("musicOFF", &GUI::musicOFF),
		field("soundON", &GUI::soundON),
		field("soundOFF", &GUI::soundOFF),
		field("secretHatImage", &GUI::secretHatImage),
		field("secretAnimator", &GUI::secretAnimator),
		field("newSecret", &GUI::newSecret),
		field("FillBossObject", &GUI::FillBossObject),
		field("BossIcon", &GUI::BossIcon),
		field("fillProgressToBoss", &GUI::fillProgressToBoss),
		field("fillBossHealth", &GUI::fillBossHealth),
		field("bossNameText", &GUI::bossNameText),
		field("topPanelAnimator", &GUI::topPanelAnimator),
		field("progressToBossFx", &GUI::progressToBossFx),
		field("textButtonNewLocation", &GUI::textButtonNewLocation),
		field("textCount1", &GUI::textCount1),
		field("textCount2", &GUI::textCount2),
		field("fillFuelTank", &GUI::fillFuelTank),
		field("imageCanister", &GUI::imageCanister),
		field("imageWeight1", &GUI::imageWeight1),
		field("imageWeight2", &GUI::imageWeight2),
		field("carPointer", &GUI::carPointer),
		field("fuelPointer", &GUI::fuelPointer),
		field("animatorApocalypseUI", &GUI::animatorApocalypseUI),
		field("buttonNextWorld", &GUI::buttonNextWorld),
		field("buttonPrevWorld", &GUI::buttonPrevWorld),
		field("textWorldName", &GUI::textWorldName),
		field("loadingScreen", &GUI::loadingScreen),
		field("psSurv", &GUI::psSurv),
		field("psKillAll", &GUI::psKillAll),
		field("delayResumeText", &GUI::delayResumeText),
		field("rawImage", &GUI::rawImage),
		field("devSettings", &GUI::devSettings),
		field("nextWorldReadyHand", &GUI::nextWorldReadyHand),
		field("killAllRect", &GUI::killAllRect),
		field("newSurvivorRect", &GUI::newSurvivorRect),
		field("incSpeedRect", &GUI::incSpeedRect),
		field("gameOverManager", &GUI::gameOverManager),
		field("pvpPointer", &GUI::pvpPointer),
		field("lbl_pvpInGameTimer", &GUI::lbl_pvpInGameTimer),
		field("pvpLevelFillBar", &GUI::pvpLevelFillBar),
		field("lbl_pvpPlayerLevel", &GUI::lbl_pvpPlayerLevel),
		field("pvpScoreBoard", &GUI::pvpScoreBoard),
		field("ButtonOKGameOver", &GUI::ButtonOKGameOver),
		field("HerosInfoPanel", &GUI::HerosInfoPanel),
		field("aaaa", &GUI::aaaa),
		// Tunes.
		field("resumeFrom", &GUI::resumeFrom),
		field("resumeShrinkStep", &GUI::resumeShrinkStep),
		field("resumeShrinkShare", &GUI::resumeShrinkShare),
		field("resumeStepSeconds", &GUI::resumeStepSeconds),
		field("worldNameDelay", &GUI::worldNameDelay),
		field("worldNameFadeSpeed", &GUI::worldNameFadeSpeed),
		field("worldNameHold", &GUI::worldNameHold),
		field("newHeroDelay", &GUI::newHeroDelay),
		field("okStoryPosition", &GUI::okStoryPosition),
		field("okPvpPosition", &GUI::okPvpPosition),
		field("tutorialGameOver", &GUI::tutorialGameOver),
	};
}

// A GUI method is absent from this table unless added by hand: GoToNextWorld and GoToPrevWorld are
// here, while CheckForNewWorld and ResetTrigger are left to C++ callers.
std::vector<platform::CallDecl> guiCalls() {
	using platform::call;
	// As with the fields, the string is the name a button uses and may outlive a rename of the
	// method. Removing an entry takes that name away from the scene even though the method itself
	// still exists.
	return {
		call("Go", &GUI::Go),
		call("GoArena", &GUI::GoArena),
		call("GoPVP", &GUI::GoPVP),
		call("GoToDailyBoss", &GUI::GoToDailyBoss),
		call("GoToNextWorld", &GUI::GoToNextWorld),
		call("GoToPrevWorld", &GUI::GoToPrevWorld),
		call("StartTutorial", &GUI::StartTutorial),
		call("StartTutorialAfterReset", &GUI::StartTutorialAfterReset),
		call("PopUpsClosed", &GUI::PopUpsClosed),
		call("AbilityTutorialComplete", &GUI::AbilityTutorialComplete),
		call("LogClickEvent", &GUI::LogClickEvent),
		call("Resume", &GUI::Resume),
		call("ApplyPause", &GUI::ApplyPause),
		call("MainMenu", &GUI::MainMenu),
		call<GUI>("ChangeAnimationState", &GUI::ChangeAnimationState),
	};
}

} // namespace Dazuzi
