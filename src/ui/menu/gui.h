#pragma once

#include "battle/battle_links.h"
#include "core/data/game_kinds.h"
#include "core/data/hub_links.h"
#include "core/sound/sound_toggle_display.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"
#include "platform/ui/ui_events.h"
#include "ui/ui_links.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Loading;
class MovedFillBar;
class OnLevelUpFx;
class PopUpsPanel;
struct Survivors;

namespace platform {
class Animator;
class Button;
class Canvas;
class Image;
class RawImage;
class RectTransform;
class Text;
} // namespace platform

namespace Dazuzi {

/// The controller of the main scene's interface: the menu's state machine, the world buttons, the
/// new-hero popups, the play buttons of every mode, the hand-offs at the end of a run, pause with its
/// resume countdown, and the back key. Every other part reaches it through the data hub (DataLoader.gui)
/// or the battle's menu link. It lives on the menu canvas, whose state machine is `mainMenuAnim`.
class GUI : public platform::Component,
			public MenuLink,
			public MenuFlowLink,
			public TutorialMenuLink,
			public SoundToggleDisplay,
			public platform::BackKeyHandler {
public:
	using HeroType = HeroKind;

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void awake() override;
	/// The launch sequence (gui.cpp).
	void start() override;
	/// Points and survivors of the run HUD (gui.cpp).
	void update() override;
	void onDestroy() override;
	/// The application paused (true) or came back (false).
	void onApplicationPause(bool paused) override;

	/// The controller of the loaded main scene, set when it wakes.
	static inline platform::Ref<GUI> instance;
	/// Set false at launch; the hero panel sets it each time it is shown.
	static inline bool isOpenHerosPanel = false;

	// Menu states (gui_states.cpp).
	/// Sets a trigger of the menu's state machine (and the canvas's render mode for it) and remembers it.
	void ChangeAnimationState(std::string_view trigger) override;
	/// Clears a trigger of the menu's state machine.
	void ResetTrigger(const std::string& trigger);
	/// Runs `call` once the menu has been switched to `triggerName` (now, or at any time after this
	/// call) and then the clip `clipName` has had its length of real time. The handle stops it.
	platform::RoutineHandle OnAnimationCompleted(const std::string& triggerName, const std::string& clipName,
												 std::function<void()> call);
	/// Seconds of the menu's clip of that name; 0 when there is none.
	float GetAnimationClipTime(const std::string& clipName) const;
	/// How many times `trigger` was set through ChangeAnimationState.
	std::int32_t triggerCount(const std::string& trigger) const;

	// Worlds (gui_worlds.cpp).
	/// Shows the next-world hint when the next world is open and the hint was not shown for this one.
	void CheckForNewWorld();
	/// The world buttons, the boss kills still missing and the world name.
	void RefreshWorldsButtons();
	void GoToNextWorld();
	void GoToPrevWorld();

	// New heroes (gui_heroes.cpp).
	/// Opens the heroes whose rule is met and queues a popup for each.
	void CheckOpenedHeroes() override;
	/// The heroes waiting for their popup, in the order they opened.
	const std::vector<HeroType>& heroesInQueueOrder() const { return heroesInQueue; }

	// Play buttons and the ends of runs (gui_play.cpp).
	void Go() override;
	void GoArena();
	void GoPVP();
	void GoToDailyBoss();
	void StartTutorial() override;
	void StartTutorialAfterReset();
	void AbilityTutorialComplete();
	void UpgradeTutorialComplete();
	void PopUpsClosed();
	/// The booster buttons of the current mode.
	void PrepareBoosters();
	void StartArena() override;
	void StartPVP() override;
	void GameOver() override;
	void WinArena() override { GameOver(); }
	void DailyBossComplete() override;
	/// Back from a game-over screen to the menu.
	void MainMenu();
	/// Logs the event it is given, without parameters.
	void LogClickEvent(const std::string& eventName);

	// Pause (gui_pause.cpp).
	/// Pauses a run that may be paused (true), or lets a PvP match resume (false).
	void ApplyPause(bool pause);
	/// Hides the pause popup and counts 3-2-1 in real time before the game goes on.
	void Resume();
	/// The no-connection panel, shown while there is no connection.
	void NoInternetPanel(bool isConnected);
	void Loading(bool show) override;
	/// The back key's menu rules: pause or resume during a run, the exit question in the menu.
	bool onBackKey() override;
	int backKeyPriority() const override;

	// Numbers of the menu (gui_currency.cpp).
	void UpdateMenuContent() override;
	void UpdateMoney() override;
	void UpdateMoney(double amount) override;
	void UpdateGems() override;
	void UpdateExperience();
	void RefreshBossUI();
	void RefreshProgressToBoss() override;

	// The run HUD: the boss panel's state and bar, the car mode's fuel bar and canisters (gui_run_hud.cpp).
	void SetTopPanelAnimationState(bool bossInDaHause) override;
	void RefreshBossHealth(float maxCountHealth, float countHealth, const std::string& name);
	void RefreshArenaTimeRemaining(std::int32_t seconds, bool setFull);
	void InitCanistersUI(std::int32_t countCanisters);
	void RefreshCarCaravanProgress();
	/// Nothing: the fuel bar follows the car mode's timer.
	void RefreshFuelTankFill(std::int32_t, std::int32_t) {}

	// Idle income (gui_offline.cpp).
	/// Pays the gold earned while the player was away (in the menu only) and stamps the time.
	void GetOfflineMoney();
	/// The idle-income popup's video: twice the paid gold more, once per opening.
	void OfflineVideo();

	// The rest of the hub's menu link (gui.cpp).
	void SetGameOverMenu(double newcoins, std::int32_t newGrumblers, std::int32_t exp, std::int64_t score,
						 std::int32_t time) override;
	void SetRandomVideo() override;
	void UpdateBoosters() override;
	void SetIsLocked(bool isLocked) override;
	void hideNewSecret() override;
	void SetMusic(bool muted) override;
	void SetSound(bool muted) override;

	// Scene references and state, in the order the controller has always had them.
	platform::Ref<platform::Text> moneyText;
	platform::Ref<platform::Text> gemsText;
	platform::Ref<platform::Text> textPoints;
	platform::Ref<platform::Text> textBestScore;
	platform::Ref<platform::Text> textNewSurvivorsLeft;
	platform::Ref<platform::GameObject> noInternetPanel;
	platform::Ref<platform::Animator> mainMenuAnim;
	platform::Ref<OnLevelUpFx> onLevelUpFx;
	platform::Ref<platform::Animator> videoAnim;
	platform::Ref<platform::Animator> multiplierAnim;
	platform::Ref<platform::Image> multiplierPanelImage;
	platform::Ref<platform::GameObject> videoMultiplier;
	platform::Ref<PopUpsPanel> popUpsPanel;
	platform::Ref<platform::Text> levelText;
	platform::Ref<platform::Image> levelProgress;
	platform::Ref<platform::GameObject> offlinePanel;
	platform::Ref<platform::Text> offlineRewardText;
	platform::Ref<platform::Button> offlineX2;
	platform::Ref<platform::RectTransform> objButtonOfflineOk;
	platform::Ref<platform::GameObject> PlayUI;
	platform::Ref<platform::GameObject> PauseUI;
	platform::Ref<platform::GameObject> GameOverUI;
	platform::Ref<platform::GameObject> JoystickUI;
	platform::Ref<platform::GameObject> MainMenuUI;
	platform::Ref<platform::GameObject> TutorialUI;
	platform::Ref<platform::GameObject> AbilityTutorialUI;
	platform::Ref<platform::GameObject> UpgradeTutorialUI;
	platform::Ref<platform::GameObject> NextWorldReadyUI;
	platform::Ref<platform::GameObject> musicON;
	platform::Ref<platform::GameObject> musicOFF;
	platform::Ref<platform::GameObject> soundON;
	platform::Ref<platform::GameObject> soundOFF;
	platform::Ref<platform::Image> secretHatImage;
	platform::Ref<platform::Animator> secretAnimator;
	platform::Ref<platform::GameObject> newSecret;
	platform::Ref<platform::GameObject> FillBossObject;
	platform::Ref<platform::GameObject> BossIcon;
	platform::Ref<platform::Image> fillProgressToBoss;
	platform::Ref<platform::Image> fillBossHealth;
	platform::Ref<platform::Text> bossNameText;
	platform::Ref<platform::Animator> topPanelAnimator;
	platform::Ref<platform::GameObject> progressToBossFx;
	platform::Ref<platform::Text> textButtonNewLocation;
	platform::Ref<platform::Text> textCount1;
	platform::Ref<platform::Text> textCount2;
	float maxWidthProgressToBoss = 0.0f;
	float maxWidthBossHealth = 0.0f;
	platform::Ref<platform::Image> fillFuelTank;
	platform::Ref<platform::Image> imageCanister;
	platform::Ref<platform::Image> imageWeight1;
	platform::Ref<platform::Image> imageWeight2;
	platform::Ref<platform::GameObject> carPointer;
	platform::Ref<platform::GameObject> fuelPointer;
	platform::Ref<platform::Animator> animatorApocalypseUI;
	float maxWidthFuelTank = 0.0f;
	std::vector<platform::Ref<platform::Image>> imageCanisters;
	platform::Ref<platform::GameObject> buttonNextWorld;
	platform::Ref<platform::GameObject> buttonPrevWorld;
	platform::Ref<platform::Text> textWorldName;
	platform::Ref<::Loading> loadingScreen;
	platform::Ref<platform::GameObject> psSurv;
	platform::Ref<platform::GameObject> psKillAll;
	platform::Ref<platform::Text> delayResumeText;
	/// A run is under way and may be paused; the booster buttons work only while it is set.
	bool pauseReady = false;
	bool MoneyFxRoutineInProgress = false;
	platform::Ref<platform::RawImage> rawImage;
	platform::Ref<platform::GameObject> devSettings;
	/// The player level the experience display last saw (0 = not read yet).
	std::int32_t cachedPlayerLevel = 0;
	bool isNewWorldOpened = false;
	platform::RoutineHandle showWorldName;
	platform::Ref<platform::Animator> nextWorldReadyHand;
	platform::Ref<platform::RectTransform> killAllRect;
	platform::Ref<platform::RectTransform> newSurvivorRect;
	platform::Ref<platform::RectTransform> incSpeedRect;
	platform::Ref<platform::GameObject> gameOverManager;
	platform::Ref<platform::GameObject> pvpPointer;
	platform::Ref<platform::Text> lbl_pvpInGameTimer;
	platform::Ref<MovedFillBar> pvpLevelFillBar;
	platform::Ref<platform::Text> lbl_pvpPlayerLevel;
	platform::Ref<platform::GameObject> pvpScoreBoard;
	std::string currentAnimationTrigger;
	/// Hero kinds waiting for their new-hero popup, each once, in the order they opened.
	std::vector<HeroType> heroesInQueue;
	platform::RoutineHandle showLastHeroCor;
	platform::RoutineHandle resume;
	platform::Vec3 defaultResumeScale{1.0f};
	platform::Ref<platform::GameObject> ButtonOKGameOver;
	platform::Ref<platform::GameObject> HerosInfoPanel;
	platform::Ref<platform::GameObject> aaaa;

	// Settings content tunes.
	/// The resume countdown: its first digit, each digit's shrink steps and the step's real seconds.
	std::int32_t resumeFrom = 3;
	float resumeShrinkStep = 0.08f;
	float resumeShrinkShare = 0.05f;
	float resumeStepSeconds = 0.02f;
	/// The world name's fade: wait before it, alpha per second, and the time it stays.
	float worldNameDelay = 1.0f;
	float worldNameFadeSpeed = 1.0f;
	float worldNameHold = 0.5f;
	/// Game seconds after a return to the menu before the first new-hero popup.
	float newHeroDelay = 0.6f;
	/// Where the game-over OK button goes for the story and PvP runs (anchored x, y).
	platform::Vec2 okStoryPosition{-200.0f, 0.0f};
	platform::Vec2 okPvpPosition{0.0f, 0.0f};
	/// What the tutorial run's game-over screen shows, whatever happened in the run.
	struct TutorialFigures {
		double gold = 200.0;
		std::int32_t newSurvivors = 1;
		std::int32_t experience = 5;
		std::int64_t score = 1;
	};
	TutorialFigures tutorialGameOver;
	/// The gold label's pulse: its speed, the growth per unit of it, and the seconds it takes to settle.
	float goldPulseSpeed = 8.0f;
	float goldPulseGrowth = 0.5f;
	float goldPulseSettleSeconds = 1.0f;
	/// The canister row: the gap between icons, the half-gap the row is shifted by, an icon's alpha while
	/// not carried, the speeds at which dropped icons shrink and the others close up, and the squad's
	/// slow-down per canister carried beyond the first.
	float canisterSpacing = 80.0f;
	float canisterShift = 40.0f;
	float canisterIdleAlpha = 0.3f;
	float canisterShrinkSpeed = 8.0f;
	float canisterMoveSpeed = 100.0f;
	float canisterSlowdown = 0.12f;
	/// The fuel bar's width at the start of the car mode's countdown.
	float fuelStartWidth = 5.0f;
	/// Where the idle-income popup's OK and video buttons stand (x), and OK once the video was watched.
	float offlineOkX = -200.0f;
	float offlineVideoX = 200.0f;
	float offlineOkAloneX = 0.0f;
	/// Game seconds from the watched video to its count-up, and between two steps of the count-up.
	float offlineBonusDelay = 0.5f;
	float offlineCountUpStepSeconds = 0.05f;
	/// Real seconds between two stamps of the time while the game runs.
	float onlineStampSeconds = 5.0f;

private:
	// Launch steps and the loops that run on their own.
	void localizeOwnTexts() const;
	platform::Routine worldNameFade(std::string name);
	platform::Routine newHeroPopups();
	platform::Routine resumeCountdown();
	platform::Routine animationWait(std::string triggerName, std::int32_t countAtRequest, std::string clipName,
									std::function<void()> call);
	platform::Routine goldPulse();
	platform::Routine dropCanisters();
	platform::Routine offlineVideoBonus(double gold);
	platform::Routine onlineStamps();
	platform::Routine offlineCheck();
	/// Looks at the time away once the clock knows the time, unless the scene's income keeper does.
	void checkOfflineIncome();
	void startOnlineStamps();

	// Helpers.
	GameFlowLink::GameModes mode() const;
	/// The game-over screens: on gameOverManager, or anywhere in the scenes; nullptr without them.
	GameOverScreensLink* gameOverScreens() const;
	bool popupsLayerOpen() const;
	bool pauseAllowed() const;
	void setShown(const platform::Ref<platform::GameObject>& object, bool shown) const;
	void placeOkButton(platform::Vec2 position) const;
	void setTimeScale(float scale) const;
	bool prefKey(std::string_view key) const;
	void writePrefKey(std::string_view key) const;
	void logEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {}) const;

	std::map<std::string, std::int32_t, std::less<>> m_triggerCounts;
	/// Heroes announced since launch.
	std::vector<HeroType> m_announced;
	float m_timeScaleBeforeNoConnection = 1.0f;
	/// Canister icons of delivered or lost canisters, shrinking away.
	std::vector<platform::Ref<platform::Image>> m_droppedCanisters;
	platform::RoutineHandle m_canisterDrop;
	/// The gold the open idle-income popup paid, and whether its video bonus was paid.
	double m_offlineGold = 0.0;
	bool m_offlineVideoPaid = true;
	/// The time away was looked at since launch: from then on the time is stamped while the game runs.
	bool m_offlineChecked = false;
	platform::RoutineHandle m_onlineStamps;
};

} // namespace Dazuzi
