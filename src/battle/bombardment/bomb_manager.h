#pragma once

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <vector>

/// Drops bombs around the camera target: a timed bombardment (after a delay, salvos every few seconds
/// for a while, with a warning sign) and single salvos on demand. Reached only through its own
/// operations, which scene content calls.
class BombManager : public platform::Component {
public:
	static inline platform::Ref<BombManager> instance;

	void awake() override;
	void onDestroy() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// A bombardment begins after bombardmentDelay.
	void StartGame();
	/// One salvo around the camera target at once.
	void OneMoreBomb();
	/// Cancels what is pending, stops running salvos and hides the warning.
	void StopIt();
	/// One bombardment salvo, then the next one or the end of the bombardment.
	void DropBomb();
	void HideWarning();

	platform::Ref<platform::GameObject> bombardmentWarningUI;
	/// The drop-mark template (a DropPlace).
	platform::Ref<platform::GameObject> dropPlace;
	/// Centre of every salvo.
	platform::Ref<platform::Transform> cameraTarget;
	/// Half width of the square in which bombardment marks fall.
	float dropDistance = 5.0f;
	/// The bombardment runs once; false repeats it.
	bool oneTime = true;
	float bombardmentDelay = 20.0f;
	float bombardmentTime = 10.0f;
	/// Seconds between salvos.
	float dropDelay = 2.0f;
	/// Seconds between the bombs of one salvo.
	float delayInOneDrop = 0.5f;
	std::int32_t minCountBombs = 1;
	std::int32_t maxCountBombs = 3;
	float dropAbilityDistance = 5.0f;
	std::int32_t minAbilityCountBombs = 1;
	std::int32_t maxAbilityCountBombs = 3;
	/// After the last salvo the warning stays this long.
	float warningHideDelay = 2.0f;
	/// Game time at which the current bombardment started.
	double startBombardmentTime = 0.0;

private:
	platform::Routine salvo(platform::Vec3 centre, float distance, std::int32_t count);
	void startSalvo(float distance, std::int32_t minCount, std::int32_t maxCount);
	void showWarning(bool show);

	std::vector<platform::RoutineHandle> m_salvos;
};
