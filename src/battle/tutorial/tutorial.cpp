/*
 * Plays a scripted first run as a stage number that update moves forward, while routines handle
 * the waiting. Once the scene load is done the references are gathered, and from then on each
 * frame checks the current stage's condition: squad placed, distance walked, zombies gone,
 * survivor collected. Entering stages 1 and 2 also starts a pause, which freezes game time and
 * counts down on a button; the stage checks are held back until that button calls Continue. The
 * last stage pays the reward, ends the run and destroys the object.
 */
#include "battle/tutorial/tutorial.h"

#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/survivors/new_survivor_pointer.h"
#include "battle/survivors/spawn_manager.h"
#include "battle/survivors/survivor_spawn.h"
#include "battle/waves/waves_manager.h"
#include "core/common/link_ref.h"
#include "core/data/data_loader.h"
#include "core/language/language_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_calls.h"
#include "platform/ui/text/ui_text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"

#include <algorithm>
#include <string>

namespace {

// The pause's rhythm, in real seconds (the game stands still meanwhile).
constexpr float kPauseLeadSeconds = 1.5f;
constexpr float kCountStepSeconds = 0.2f;
constexpr float kShrinkStepSeconds = 0.02f;
// Each shrink step lowers a value by this from pauseTime until it is a whole second lower, moving the
// digit's scale this share of the way toward zero.
constexpr float kShrinkValueStep = 0.08f;
// With pauseTime 3 the value runs 3.00, 2.92 and so on to 2.04, which is 13 steps; each keeps 95%
// of the scale, so a digit ends at about 0.51 of its size.
constexpr float kShrinkShare = 0.05f;
constexpr float kCountingAlphaDrop = 0.5f;
constexpr const char* kHandTrigger = "Joystick";

void setShown(const platform::Ref<platform::GameObject>& object, bool shown) {
	if (platform::GameObject* o = object.get()) {
		o->setActive(shown);
	}
}

// Looks at every listed point, not just the tutorial's. Points that are gone are skipped, and
// without a spawner nobody counts as waiting.
bool anySurvivorWaiting() {
	const SpawnManager* spawner = SpawnManager::instance.get();
	if (spawner == nullptr) {
		return false;
	}
	return std::any_of(spawner->survivorSpawns.begin(), spawner->survivorSpawns.end(),
					   [](const auto& point) { return point && point->newSurvivor; });
}

} // namespace

void Tutorial::start() {
	const GameManager* flow = GameManager::instance.get();
	if (flow == nullptr || !flow->isTutorialNow) {
		// Not a first run: the tutorial and its interface go.
		world().destroy(gameObject());
		return;
	}
	startRoutine(WaitForScene());
}

platform::Routine Tutorial::WaitForScene() {
	// Polled rather than awaited directly, because the flow or its load operation may not exist
	// yet when the tutorial starts.
	co_await platform::WaitUntil{[] {
		const GameManager* flow = GameManager::instance.get();
		return flow != nullptr && flow->operation && flow->operation->isDone();
	}};
	StartTutorial();
}

void Tutorial::StartTutorial() {
	platform::logWarning(kCameraTargetWarning);
	if (const CameraTarget* target = CameraTarget::instance.get()) {
		cameraTarget = &target->transform();
	}
	setShown(firstMoveUI, true);
	// The marker lives with the pick-ups, outside the tutorial's own content.
	if (!survivorPointer) {
		survivorPointer = world().findObjectOfType<NewSurvivorPointer>();
	}
	if (const NewSurvivorPointer* pointer = survivorPointer.get()) {
		// Kept because stage 2 overwrites the marker's reach; finish puts this value back.
		defaultPointerDistance = pointer->showDistance;
	}
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->ResetLocalInfo();
	}
	if (platform::Animator* hand = handAnim.get()) {
		hand->setTrigger(kHandTrigger);
	}
	if (const platform::Button* button = buttonOK.get()) {
		buttonOkText = button->gameObject().getComponentInChildren<platform::Text>(true);
	}
	// Set last: update does nothing before it, so no stage runs on half-gathered references.
	tutorPrepared = true;
}

void Tutorial::update() {
	const platform::Transform* target = cameraTarget.get();
	if (!tutorPrepared || target == nullptr) {
		return;
	}
	const GameManager* flow = GameManager::instance.get();
	// Covers both the running pause and the wait for the OK press after it, so a stage cannot
	// change in either.
	const bool paused = m_pauseRunning || m_waitingForOk;
	switch (tutorialStage) {
		case -1:
			if (squadPlaced()) {
				tutorialStage = 0;
				// The walk is measured from the placed squad; otherwise the jump from the origin
				// to the tutorial point would count as walking.
				prevSurvPos = target->position();
				startRun();
			}
			break;
		case 0:
			// Tested before this frame's step is added, so the stage changes one frame after the
			// distance is passed. With the default settings the hint goes and the survivor drops
			// beyond 0.35, and the wave comes beyond 7.
			if (movedDistance > walkDistance && !paused) {
				// The stage moves on before the pause starts, because showStageExplanation chooses
				// its panel by the stage.
				tutorialStage = 1;
				m_pause = startRoutine(Pause());
				if (WavesManager* waves = WavesManager::instance.get()) {
					waves->SpawnTutorialWave(tutorialWavePower, 0);
				}
				return;
			}
			if (movedDistance > dropAfterDistance) {
				setShown(firstMoveUI, false);
				if (!grumblerSpawned) {
					// This branch runs again each frame until the stage ends; the flag keeps it to
					// one drop. It is set before the spawner is looked up, so a missing spawner is
					// not tried again later.
					grumblerSpawned = true;
					if (SpawnManager* spawner = SpawnManager::instance.get()) {
						spawner->TutorialDrop();
					}
				}
			}
			// Summed frame by frame: walking back and forth counts too.
			movedDistance += glm::distance(prevSurvPos, target->position());
			prevSurvPos = target->position();
			break;
		case 1:
			if (flow != nullptr && flow->zombies.empty() && !paused) {
				tutorialStage = 2;
				m_pause = startRoutine(Pause());
			}
			break;
		case 2:
			// Zombies are checked again, so the stage lasts until the map is clear and no point
			// holds a sleeper. If the survivor was already collected during the walk or the fight,
			// it ends soon after OK is pressed.
			if (!anySurvivorWaiting() && flow != nullptr && flow->zombies.empty() && !paused) {
				tutorialStage = 3;
			} else if (NewSurvivorPointer* pointer = survivorPointer.get()) {
				// Written each frame while the stage lasts, also during its pause.
				pointer->showDistance = pointerDistanceWhileRescuing;
			}
			break;
		case 3:
			finish();
			break;
		default:
			break;
	}
}

bool Tutorial::squadPlaced() const {
	const GameManager* flow = GameManager::instance.get();
	const platform::Transform* target = cameraTarget.get();
	if (flow == nullptr || target == nullptr || flow->sceneChangeInProgress()) {
		return false;
	}
	// The camera target stands at the origin until the squad is placed; a tutorial point at the origin
	// itself is seen by the listed squad.
	return target->position() != platform::Vec3(0.0f) || !flow->survivors.empty();
}

void Tutorial::startRun() {
	// The menu, when there is one, both shows its tutorial state and starts the run; the flow is
	// started directly only without it.
	if (TutorialMenuLink* menu = findLink<TutorialMenuLink>()) {
		menu->StartTutorial();
		menu->Go();
	} else if (GameManager* flow = GameManager::instance.get()) {
		flow->Go();
	}
	// A run starts its story waves; here only the tutorial's own wave comes, or the fight and the
	// rescue would never be over.
	if (WavesManager* waves = WavesManager::instance.get()) {
		// Must follow Go, which is what sets the story waves going.
		waves->StopIt();
	}
}

// All waits here use real time: with the time scale at 0, a wait in game time would never end.
// Objects are fetched again after each wait, since they may have gone meanwhile.
platform::Routine Tutorial::Pause() {
	m_pauseRunning = true;
	co_await platform::WaitRealSeconds{kPauseLeadSeconds};
	showStageExplanation(true);
	if (SoundManager* sounds = SoundManager::Instance()) {
		sounds->PlayStepsSound(false);
	}
	world().time().setTimeScale(0.0f);
	std::int32_t remaining = pauseTime;
	if (platform::Button* button = buttonOK.get()) {
		button->gameObject().setActive(true);
		// Visible but not pressable during the countdown, so the game cannot be resumed before the
		// explanation had its time.
		button->setInteractable(false);
	}
	if (platform::Text* text = buttonOkText.get()) {
		// Lowered relative to the current alpha and raised by the same amount afterwards, so a
		// second pause starts from the original look: 1.0 becomes 0.5 and then 1.0 again.
		text->setAlpha(text->alpha() - kCountingAlphaDrop);
		text->setText(std::to_string(remaining));
	}
	co_await platform::WaitRealSeconds{kCountStepSeconds};
	// One count takes at least 0.2 s plus 13 shrink steps of 0.02 s, about 0.46 s; with pauseTime
	// 3 the button is ready roughly 1.6 s after the freeze. A pauseTime of 0 skips the loop.
	while (remaining > 0) {
		if (platform::Text* text = buttonOkText.get()) {
			text->setText(std::to_string(remaining));
		}
		co_await platform::WaitRealSeconds{kCountStepSeconds};
		// Starts from pauseTime for each digit, not from the remaining count, so that all digits
		// shrink alike.
		for (float value = static_cast<float>(pauseTime); value > static_cast<float>(pauseTime - 1);
			 value -= kShrinkValueStep) {
			if (platform::Text* text = buttonOkText.get()) {
				platform::Transform& digit = text->transform();
				digit.setLocalScale(digit.localScale() * (1.0f - kShrinkShare));
			}
			co_await platform::WaitRealSeconds{kShrinkStepSeconds};
		}
		remaining -= 1;
		if (platform::Text* text = buttonOkText.get()) {
			// The shrinking multiplies the scale, so without this reset the next digit would start
			// at about half size.
			text->transform().setLocalScale(platform::Vec3(1.0f));
		}
	}
	if (platform::Text* text = buttonOkText.get()) {
		text->setAlpha(text->alpha() + kCountingAlphaDrop);
		const LanguageManager* language = LanguageManager::instance.get();
		text->setText(language != nullptr ? language->GetLocalizedText(LanguageKeysEnum::Ok) : "OK");
	}
	if (platform::Button* button = buttonOK.get()) {
		button->setInteractable(true);
	}
	// Both flags change without a wait in between, so update never sees a moment that looks
	// unpaused before OK is pressed.
	m_pauseRunning = false;
	m_waitingForOk = true;
}

void Tutorial::Continue() {
	if (platform::Button* button = buttonOK.get()) {
		button->gameObject().setActive(false);
	}
	// Hides the panel that Pause showed: the stage is still the same, because m_waitingForOk is
	// cleared only below.
	showStageExplanation(false);
	world().time().setTimeScale(1.0f);
	m_waitingForOk = false;
}

void Tutorial::showStageExplanation(bool shown) {
	if (tutorialStage == 2) {
		setShown(FindSurvUI, shown);
	} else if (tutorialStage == 1) {
		setShown(KillZombiesUI, shown);
	}
}

// Pays the reward and restores the marker before the run is ended, so GameOver already finds the
// new level and gold.
void Tutorial::finish() {
	if (DataLoader* hub = DataLoader::Instance()) {
		hub->SetPlayerLevel(rewardLevel);
		hub->RefreshMoney(rewardGold, true);
	}
	if (NewSurvivorPointer* pointer = survivorPointer.get()) {
		pointer->showDistance = defaultPointerDistance;
	}
	// A stage that update ignores, so a further frame before the object is gone cannot pay the
	// reward twice.
	tutorialStage = 4;
	// Hidden directly, since showStageExplanation does nothing at stage 4.
	setShown(FindSurvUI, false);
	if (GameManager* flow = GameManager::instance.get()) {
		flow->GameOver();
	}
	world().destroy(gameObject());
}

namespace {

const platform::RegisterKind<Tutorial> kTutorial(
	"Tutorial",
	{platform::field("firstMoveUI", &Tutorial::firstMoveUI), platform::field("KillZombiesUI", &Tutorial::KillZombiesUI),
	 platform::field("FindSurvUI", &Tutorial::FindSurvUI),
	 platform::field("survivorPointer", &Tutorial::survivorPointer),
	 platform::field("tutorialWavePower", &Tutorial::tutorialWavePower),
	 platform::field("pauseTime", &Tutorial::pauseTime), platform::field("buttonOK", &Tutorial::buttonOK),
	 platform::field("handAnim", &Tutorial::handAnim), platform::field("walkDistance", &Tutorial::walkDistance),
	 platform::field("dropAfterDistance", &Tutorial::dropAfterDistance),
	 platform::field("rewardLevel", &Tutorial::rewardLevel), platform::field("rewardGold", &Tutorial::rewardGold),
	 platform::field("pointerDistanceWhileRescuing", &Tutorial::pointerDistanceWhileRescuing)});
// Makes Continue callable by name from scene data; renaming the string would cut off the OK button
// bound to it.
const platform::RegisterCalls<Tutorial> kTutorialCalls("Tutorial", {platform::call("Continue", &Tutorial::Continue)});

} // namespace
