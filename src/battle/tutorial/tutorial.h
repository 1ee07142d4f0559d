#pragma once

#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>

class NewSurvivorPointer;

namespace platform {
class Animator;
class Button;
class Text;
} // namespace platform

/// The first-run tutorial: one short scripted story run at the tutorial point of world 1 that teaches
/// walking, fighting and rescuing a survivor, then pays a fixed reward and ends the run. It runs when the
/// game flow says a tutorial run is due (the preference "GameplayTutorialComplete" is absent); otherwise
/// it does nothing. Stages:
///   -1 waiting for the squad; 0 walk 7 m; 1 kill the tutorial wave (paused once); 2 collect the dropped
///   survivor (paused once); 3 reward and game over; 4 done (the object removes itself).
/// Each pause stops the game and shows an explanation with an OK button that counts down in real time
/// first. A stage changes only while no pause runs.
class Tutorial : public platform::Component {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Starts WaitForScene when a tutorial run is due.
	void start() override;
	void update() override;

	/// Each frame until the game flow's current load is done, then StartTutorial.
	platform::Routine WaitForScene();
	/// Prepares the tutorial: the first hint, the pointing hand, the run's counters.
	void StartTutorial();
	/// The pause: after 1.5 s of real time the game stops, the explanation of the stage and the OK button
	/// show, and the button counts pauseTime seconds down before it can be pressed.
	platform::Routine Pause();
	/// The OK button: the explanation goes and the game runs on.
	void Continue();

	// Settings.
	platform::Ref<platform::GameObject> firstMoveUI;
	platform::Ref<platform::GameObject> KillZombiesUI;
	platform::Ref<platform::GameObject> FindSurvUI;
	/// The new-survivor marker; found in the loaded scenes when unset.
	platform::Ref<NewSurvivorPointer> survivorPointer;
	float tutorialWavePower = 0.4f;
	/// Seconds the OK button counts down.
	std::int32_t pauseTime = 3;
	platform::Ref<platform::Button> buttonOK;
	platform::Ref<platform::Animator> handAnim;
	/// Metres of walking that end the walking stage, and after which the survivor is dropped.
	float walkDistance = 7.0f;
	float dropAfterDistance = 0.35f;
	/// What the end of the tutorial gives: this player level and this much gold.
	std::int32_t rewardLevel = 2;
	double rewardGold = 200.0;
	/// The survivor marker's reach while the dropped survivor waits (anywhere on the map).
	float pointerDistanceWhileRescuing = 10000.0f;

	// State.
	platform::Ref<platform::Text> buttonOkText;
	platform::Ref<platform::Transform> cameraTarget;
	float movedDistance = 0.0f;
	platform::Vec3 prevSurvPos{0.0f};
	std::int32_t tutorialStage = -1;
	/// The tutorial survivor was dropped.
	bool grumblerSpawned = false;
	float defaultPointerDistance = 20.0f;
	bool tutorPrepared = false;

	static constexpr const char* kCameraTargetWarning = "DON'T CHANGE DEFAULT POSITION OF CameraTarget ON MAIN SCENE";

private:
	/// The squad stands at the tutorial point: the camera target left the origin, or the flow has
	/// placed a squad and is not changing scenes any more.
	bool squadPlaced() const;
	/// The menu's tutorial state and the story run, then the story waves off: only the tutorial's own
	/// wave comes.
	void startRun();
	void showStageExplanation(bool shown);
	void finish();

	bool m_pauseRunning = false;
	bool m_waitingForOk = false;
	platform::RoutineHandle m_pause;
};
