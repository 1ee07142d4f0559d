#pragma once

#include "battle/battle_links.h"
#include "core/save/save_data.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class SurvivorSpawn;

/// Grows the squad during a story run: sleeping survivors on free survivor points far enough from the
/// squad at the run's start and then every dropDelay seconds, the tutorial's one survivor, and the
/// new-survivor booster's parachute onto the squad. The hero kind is drawn by weight among the kinds the
/// player has opened, so a run never hands out a hero the player does not own.
class SpawnManager : public platform::Component, public SurvivorSpawnerLink {
public:
	using HeroType = SaveData::HeroData::HeroType;

	/// Sleepers per player level, for one world.
	struct CRSB {
		/// Indexed by player level.
		std::vector<std::int32_t> values;
	};

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// The spawner, set when it wakes.
	static inline platform::Ref<SpawnManager> instance;

	void awake() override;

	// SurvivorSpawnerLink.
	/// Timed drops (every dropDelay seconds) and the world's sleepers for the player level; nothing in the
	/// tutorial run.
	void StartGame() override;
	/// Stops the timed drops.
	void StopIt() override;
	/// Forgets the points of a scene that is going away (the next scene's points add themselves).
	void Reset() override { survivorSpawns.clear(); }

	/// One sleeping survivor on a random ready point farther than minDistance from the squad.
	void OneMoreDrop();
	/// The timed drop: one more, and again after dropDelay.
	void DropCage();
	/// The tutorial's survivor, on the first point of the tutorial area.
	void TutorialDrop();
	/// The new-survivor booster: a parachute over the squad. False (nothing dropped) when no opened hero
	/// kind can be drawn or there is no template.
	bool OneMoreParashute();

	/// An index into `survivors` by weight; 0 when no weight is positive.
	std::int32_t GetNumRandSurv() const;
	/// The template of a drawn kind the player has opened; nullptr (with an error line) when none can be drawn.
	const platform::GameObject* GetNewSurvivor() const;
	/// A drawn kind the player has opened; nullopt (with an error line) when none can be drawn.
	std::optional<HeroType> GetRandomSurvivorType() const;

	// Settings.
	/// Survivor points of the loaded world; each point adds itself when it starts.
	std::vector<platform::Ref<SurvivorSpawn>> survivorSpawns;
	/// Per world (index world - 1).
	std::vector<CRSB> countRecumbentSurvivorsByLevel;
	/// Seconds between timed drops; 0 or less switches them off.
	float dropDelay = 20.0f;
	/// Sleeping-survivor templates, one per hero kind offered.
	std::vector<platform::Ref<platform::GameObject>> survivors;
	/// Weight of each entry of `survivors`.
	std::vector<std::int32_t> chances;
	platform::Ref<platform::GameObject> parashuteTemplate;
	/// The camera target (the squad's centre); none falls back to CameraTarget::instance.
	platform::Ref<platform::Transform> cameraTarget;
	float parashuteStartHeight = 15.0f;
	/// A point must be farther than this from the camera target.
	float minDistance = 20.0f;

	static constexpr const char* kNoPlacesLine = "Compatible places for spawn NewSurvivor Not Found!";
	static constexpr const char* kDropCageCall = "DropCage";

private:
	/// A weighted index among the entries that `eligible` accepts; nullopt when none has a positive weight.
	std::optional<std::size_t> drawIndex(const std::function<bool(std::size_t)>& eligible) const;
	/// The entry's hero kind; nullopt for an entry without a sleeping-survivor template.
	std::optional<HeroType> kindOf(std::size_t entry) const;
	std::optional<std::size_t> drawOpenedEntry() const;
	platform::Vec3 squadCentre() const;
	/// A sleeper on `point`; false when no template can be drawn.
	bool spawnOn(SurvivorSpawn& point);
};
