#pragma once

#include "battle/units/zombies/zombie_template_data.h"
#include "core/common/link_ref.h"
#include "core/data/achievements.h"
#include "core/data/date_time.h"
#include "core/data/game_tables.h"
#include "core/data/hub_content.h"
#include "core/data/hub_links.h"
#include "core/data/survivors.h"
#include "core/save/killed_zombies.h"
#include "core/save/save_data.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The game's one data hub: the save record, the game tables and every operation that changes
/// progress. It wakes in the loading scene, stays across scene changes and runs the start-up once;
/// a later copy destroys its object. Operations say whether they write the save file at once; the
/// others leave the change in the record until the next save.
class DataLoader : public platform::Component {
public:
	using HeroType = SaveData::HeroData::HeroType;
	using ZombieType = SaveData::ZombieData::ZombieType;
	using BoosterType = SaveData::BoostersData::BoosterType;

	// Shared by everyone.
	/// The hub, or nullptr while none exists.
	static DataLoader* Instance() { return s_instance.get(); }
	/// The save record; none before the start-up and after the developer panel drops it.
	static inline std::optional<SaveData> playerData;
	/// The main menu and HUD controller, set by SetGui.
	static inline LinkRef<MenuLink> gui;
	/// The offline-income and multiplier manager, found at start.
	static inline LinkRef<IncomeUpdateLink> dataUpdateManager;
	/// False until the main menu calls SetGui.
	static inline bool initialized = false;

	// Start-up (data_loader.cpp).
	/// Loads the content lists, then runs Initialize; a copy that wakes after the hub destroys its object.
	void awake() override;
	/// Record, save, tables, then the loading screen. A broken table stops the game (exit code 1)
	/// with one error line naming it; the game never runs on half-read tables.
	void Initialize();
	/// Loads and migrates the save file, or with none readable clears every preference and starts a
	/// fresh record.
	void InitializePlayerData();
	/// Writes the record when one exists.
	void SavePlayerData();
	/// The main menu registers itself; the hub counts as initialised from then on.
	static void SetGui(MenuLink& menu);

	// Gold, gems and experience (data_loader_currency.cpp).
	/// Refused (false, nothing changed or shown) unless gold + amount is at least 0.
	bool RefreshMoney(double amount, bool save);
	/// Refused unless gems + amount is at least 0; the count stops at the largest 32-bit value.
	bool RefreshGems(std::int32_t amount, bool save);
	/// Gold for an idle kill: x 1.5; an amount below 1 becomes 1 when more than 3 s of the game clock
	/// passed since the last such raise.
	void RefreshIdleZombieGold(double amount, bool save);
	/// Adds to the run's gold counter and shows the total; not saved.
	void UpdateInGameMoneyCounter(double amount);
	void ResetInGameMoneyCounter();
	/// The level whose threshold span holds the saved experience; the top level outside every span,
	/// 1 with no table.
	std::int32_t GetCurrentPlayerLevel() const;
	/// Experience = the threshold of `level` (1 to the table length), then saves.
	void SetPlayerLevel(std::int32_t level);

	// Heroes (data_loader_heroes.cpp). A level counts from 1; lookups outside the tables give 0.
	std::int32_t GetHeroLevel(HeroType kind) const;
	float GetHeroDamageByLevel(HeroType kind, std::int32_t level) const;
	float GetHeroDamage(HeroType kind) const;
	float GetHeroHPByLevel(HeroType kind, std::int32_t level) const;
	float GetHeroHP(HeroType kind) const;
	/// The shown power (table power / 10); 0 for a hero that is not opened.
	float GetHeroPowerByLevel(HeroType kind, std::int32_t level) const;
	float GetHeroPower(HeroType kind) const;
	bool IsHeroOpened(HeroType kind) const;
	/// Opens every hero whose rule is met (level, or days since the first entry once the clock knows
	/// the time) and returns the opened records in opening order, the starting hero left out. Not saved.
	std::vector<SaveData::HeroData> GetNewOpenedHeroes();
	/// Opens one hero, saves and refreshes the menu and the world; false when it was open already.
	bool OpenHero(HeroType kind);
	/// The name of the hero's template object; nullopt without a definition.
	std::optional<std::string> GetSurvivorTemplate(HeroType kind) const;
	/// Idle gold earned in that many seconds, in 32-bit floats.
	float GetTimeWarpGoldCount(std::int32_t seconds) const;
	/// Hero units of that kind take their damage anew and the upgrade effect plays on the last one.
	void UpdateIdleHero(HeroType kind);
	/// Every hero unit takes its damage anew (not in PvP).
	void UpdateIdleHeroDamage();
	/// Every hero unit recomputes its shot delay (not in PvP).
	void UpdateIdleHeroShootDelay();

	// Runs (data_loader_runs.cpp). The run state lives here only; its results go to the record.
	/// Clears the run's counters at every run start.
	void ResetLocalInfo();
	/// Counts a kill (grouped by kind and power) and adds its gold to the run counter; returns the gold.
	double SaveDeadZombie(ZombieType kind, float power);
	void AddPickedUpCount(HeroType kind);
	void SaveDeadByCapsule(ZombieType kind);
	/// Counts a boss kill, saves at once and returns the bounty.
	double SaveKilledBoss(float power, const std::string& bossName);
	/// Every record of zombieTemplateData gets power = health / 53 and writes its values into its templates.
	void SetZombieTemplateData();
	/// The end-of-run credit; saves. Runs once per run: a second call before the next run start is refused.
	void SaveEndMatchInfo();

	// Boosters, multiplier, money box, world and streak (data_loader_rewards.cpp).
	/// Every record of that kind gains the charges; saves.
	void BuyBoosters(BoosterType kind, std::int32_t amount);
	/// Spends one charge; false without a record or without charges left. Not saved.
	bool UseBoosters(BoosterType kind);
	std::int32_t GetBoostersCount(BoosterType kind) const;
	/// Grants a gold multiplier for `durationSeconds` more; saves. Nothing while the clock does not know
	/// the time.
	void SetNewMultiplier(std::int32_t multiplier, std::int32_t durationSeconds);
	/// The multiplier's time left by the game clock; zero when none is stored or it has ended.
	TimeSpan GetMultiplierTime() const;
	/// The daily secret money box was picked; saves. Nothing while the clock does not know the time.
	void SavePickedMoneyBox(platform::Vec3 position);
	/// Hands the player level to every closed wall and hiding object.
	void CheckClosedWalls();
	void GetHidingObjects();
	void UpdateClosedWallsText();
	void SetTotalDays(std::int32_t count, bool save);

	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
	void onDestroy() override;

	// Content the game ships (loaded from content when the hub wakes).
	std::vector<Survivors> survivors;
	std::vector<Achievements> achievements;
	std::vector<ZombieTemplateEntry> zombiesTemplates;
	LinkRef<PassiveAbilitiesLink> passiveAbilitiesManager;

	// Filled at start.
	BotsTable botsData;
	/// Cumulative experience at which level n + 1 begins.
	std::vector<double> levelExperience;
	/// Gold of money box n + 1.
	std::vector<float> moneyBoxGold;
	/// What the zombie table gave each entry of zombiesTemplates, for the templates to take; empty when
	/// the table did not match them.
	std::vector<ZombieInfoRow> zombieTemplateValues;
	/// Kind values for the zombie templates, used only by SetZombieTemplateData.
	std::vector<ZombieTemplateData> zombieTemplateData;

	// Run state and working values.
	std::int32_t moneyMultiplier = 1;
	std::int32_t currentDayInRow = -1;
	std::vector<KilledZombies> killedZombies;
	/// Survivors freed in this run, per hero kind.
	std::vector<std::int32_t> pickedSurvivors = std::vector<std::int32_t>(kHeroKindCount, 0);
	/// The squad at the start of the run, per hero kind.
	std::vector<std::int32_t> startSquad = std::vector<std::int32_t>(kHeroKindCount, 0);
	/// Kills by bombardment, per zombie kind.
	std::vector<std::int32_t> killedZombieCapsule = std::vector<std::int32_t>(kZombieKindCount, 0);
	double inGameMoneyCounter = 0.0;
	bool secretPicked = false;
	std::vector<LinkRef<HidingObjectLink>> hidingObjects;
	/// The last time a small idle gold amount was raised to 1.
	DateTime lastCheatDt = DateTime::MinValue();

private:
	bool loadContent();
	bool fillTables();
	void startFailed(const std::string& problem);

	const Survivors* definition(HeroType kind) const;
	const Survivors::SurvivorLevels* levelEntry(HeroType kind, std::int32_t level) const;
	static SaveData::HeroData* heroRecord(HeroType kind);
	static SaveData::BoostersData* boosterRecord(BoosterType kind);

	// The passive-ability bonuses; without the manager every ability gives 0.
	float goldBonus() const;
	float damageBonus() const;
	float attackSpeedBonus() const;
	float criticalHitChance() const;

	static inline platform::Ref<DataLoader> s_instance;
	/// Set by the end-of-run credit, cleared at the next run start.
	bool m_runCredited = false;
};
