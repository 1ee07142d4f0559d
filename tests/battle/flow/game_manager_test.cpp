/*
 * Drives the battle flow through fakes and checks what it leaves behind: mode, world or arena
 * number, unit lists, stored preferences, loaded scenes and analytics events. Calls to the menu,
 * waves, arena and other parts are read from the log in `parts->calls`, which several tests clear
 * after start-up so that their counts cover one action. Preferences and boss kills that affect
 * start-up are set before `startedFlow()`. Scene changes finish over later frames, so a test looks
 * at the immediate state first and calls `settle()` before it checks scenes or the new squad.
 */
#include "flow_fixture.h"

#include "platform/scenefile/template_library.h"
#include "services/analytics_events.h"

#include <set>

namespace {

using flow_test::FlowTest;
using flow_test::TestZombie;
using GameModes = GameManager::GameModes;
using ZombieType = SaveData::ZombieData::ZombieType;
using testing_support::AnalyticsRecorder;

// Start-up and worlds.

struct StartWorldCase {
	const char* name;
	// World number put into the preferences before start-up; `nullopt` leaves the key unset.
	std::optional<int> stored;
	int bossKills;
	int expected;
};

class StartWorld : public FlowTest, public ::testing::WithParamInterface<StartWorldCase> {};

// The preference and the boss kills must be in place before `startedFlow()`, because start-up
// picks the world from them. A stored world that is closed falls back to world 1: with 3 stored
// and 4 kills, world 3 is still one kill short of its threshold of 5.
TEST_P(StartWorld, LoadsTheStoredWorldOnlyWhileItIsOpen) {
	const StartWorldCase& c = GetParam();
	if (c.stored) {
		platform::prefs().setInt(StaticConstants::currentWorld, *c.stored);
	}
	setBossKills(c.bossKills);
	startedFlow();
	EXPECT_EQ(flow->currentWorldNumber, c.expected);
	EXPECT_TRUE(sceneLoaded("World" + std::to_string(c.expected)));
	EXPECT_EQ(flow->currentGameMode, GameModes::Idle);
}

// The last two rows use 50 kills, enough to open all four worlds, so the fallback to world 1 can
// only come from the stored number lying outside 1 to 4.
INSTANTIATE_TEST_SUITE_P(Cases, StartWorld,
						 ::testing::Values(StartWorldCase{"NothingStored", std::nullopt, 0, 1},
										   StartWorldCase{"StoredAndOpen", 2, 2, 2},
										   StartWorldCase{"StoredButClosed", 3, 4, 1},
										   StartWorldCase{"StoredZero", 0, 50, 1},
										   StartWorldCase{"StoredBeyondTheWorlds", 9, 50, 1}),
						 [](const ::testing::TestParamInfo<StartWorldCase>& param) { return param.param.name; });

TEST_F(FlowTest, StartUpPlacesOneHeroPerOpenedHeroAtAStartPointOfTheWorldAndLevel) {
	startedFlow();
	const auto squad = heroes();
	ASSERT_EQ(squad.size(), 1u) << "only the starting hero is open";
	// Start-up may put the hero slightly off the start point, hence the tolerance of half a unit
	// on both ground axes.
	const platform::Vec3 at = squad[0]->transform().position();
	EXPECT_NEAR(at.x, kWorld1Start.x, 0.5f);
	EXPECT_NEAR(at.z, kWorld1Start.z, 0.5f);
	EXPECT_EQ(hub->startSquad[0], 1);
	// Placed on the start point, then the camera target follows the squad's centre.
	EXPECT_EQ(cameraTarget->transform().position(), squad[0]->transform().position());
	EXPECT_TRUE(cameraTarget->enabled());
	EXPECT_TRUE(dome->activeSelf());
	EXPECT_EQ(dome->transform().position(), kWorld1Start);
	EXPECT_EQ(parts->calls.count("waves.StartIdle"), 1);
	EXPECT_EQ(flow->tutorialStartPoint->position(), kTutorialStart);
	EXPECT_EQ(flow->startPoint->transform().position(), kWorld1Start);
}

// The missing key must be gone before start-up, since that is when the flow decides between the
// tutorial point and the world's own start point. Ending the first run clears the tutorial flag
// and writes the key, so a later start-up finds the tutorial completed.
TEST_F(FlowTest, ARunWithoutACompletedTutorialStartsAtTheTutorialPointWithoutDomeOrIdleWaves) {
	platform::prefs().deleteKey(StaticConstants::TutorialCompleted);
	startedFlow();
	EXPECT_TRUE(flow->isTutorialNow);
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_NEAR(heroes()[0]->transform().position().x, kTutorialStart.x, 0.5f);
	EXPECT_FALSE(dome->activeSelf());
	EXPECT_EQ(parts->calls.count("waves.StartIdle"), 0);

	flow->Go();
	flow->GameOver();
	EXPECT_FALSE(flow->isTutorialNow);
	EXPECT_TRUE(platform::prefs().hasKey(StaticConstants::TutorialCompleted));
}

// The thresholds are 2, 5 and 9 kills for worlds 2, 3 and 4, and world 1 needs none. Eight kills
// still leave world 4 closed. The vectors are indexed from 0 and the worlds from 1, so world 3
// reads entry 2.
TEST_F(FlowTest, WorldsOpenAtTheirBossKillThresholds) {
	startFlow();
	const std::pair<int, std::vector<bool>> cases[] = {
		{0, {true, false, false, false}}, {1, {true, false, false, false}}, {2, {true, true, false, false}},
		{5, {true, true, true, false}},	  {8, {true, true, true, false}},	{9, {true, true, true, true}}};
	for (const auto& [kills, open] : cases) {
		setBossKills(kills);
		for (int world = 1; world <= 4; ++world) {
			EXPECT_EQ(flow->IsWorldOpen(world), open[static_cast<std::size_t>(world - 1)])
				<< "kills " << kills << ", world " << world;
		}
		// Numbers on either side of the valid range count as closed for any kill count in the
		// table.
		EXPECT_FALSE(flow->IsWorldOpen(0));
		EXPECT_FALSE(flow->IsWorldOpen(5));
	}
}

// The return value is the number of kills missing: world 2 needs 2, the player has 1, so the
// answer is 1. Zero doesn't prove that a change began, because a step to a world that doesn't
// exist and a change refused while another is running return it too.
TEST_F(FlowTest, ChangingToAClosedWorldReturnsTheKillsStillNeededAndChangesNothing) {
	startedFlow();
	setBossKills(1);
	EXPECT_EQ(flow->ChangeWorld(+1), 1);
	EXPECT_EQ(flow->ChangeWorld(-1), 0) << "there is no world 0";
	step();
	EXPECT_EQ(flow->currentWorldNumber, 1);
	EXPECT_FALSE(flow->sceneChangeInProgress());
	EXPECT_FALSE(platform::prefs().hasKey(StaticConstants::currentWorld));
}

TEST_F(FlowTest, ChangingToAnOpenWorldSwapsTheWorldAndRefusesAnotherChangeMeanwhile) {
	startedFlow();
	setBossKills(9);
	// Start-up also records calls; without this clear, the position checked below would not refer
	// to the world change.
	parts->calls.clear();
	EXPECT_EQ(flow->ChangeWorld(+1), 0);
	EXPECT_EQ(platform::prefs().getInt(StaticConstants::currentWorld), 2) << "stored before the load completes";
	EXPECT_EQ(parts->calls.count("menu.Loading(true)"), 1);
	EXPECT_EQ(parts->calls.all().at(1), "StopIt") << "idle waves stop before the old world goes";

	// A second change and a run entry during the change are refused.
	EXPECT_EQ(flow->ChangeWorld(+1), 0);
	// The argument counts from 0, so this asks for world 4. Nine kills have opened it, which
	// leaves the change in progress as the reason for the refusal.
	flow->GoToWorld(3);
	flow->Go();
	EXPECT_EQ(flow->currentWorldNumber, 2);
	EXPECT_EQ(flow->currentGameMode, GameModes::Idle);

	settle();
	EXPECT_FALSE(sceneLoaded("World1"));
	EXPECT_TRUE(sceneLoaded("World2"));
	EXPECT_FALSE(sceneLoaded("World3"));
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_NEAR(heroes()[0]->transform().position().z, kWorld2Start.z, 0.5f);
	EXPECT_EQ(parts->calls.count("menu.Loading(false)"), 1);
}

// `GoToWorld` takes an index from 0 while `currentWorldNumber` counts from 1. Index 0 is the
// current world 1, index 2 is world 3, closed at 2 kills, and index 1 is world 2, which those 2
// kills have just opened.
TEST_F(FlowTest, GoingToTheCurrentOrAClosedWorldDoesNothing) {
	startedFlow();
	setBossKills(2);
	flow->GoToWorld(0);
	flow->GoToWorld(2);
	EXPECT_FALSE(flow->sceneChangeInProgress());
	flow->GoToWorld(1);
	EXPECT_TRUE(flow->sceneChangeInProgress());
	settle();
	EXPECT_EQ(flow->currentWorldNumber, 2);
}

// Story runs.

TEST_F(FlowTest, APlayRunStartsEveryPartAndItsClockReadsOneAtOnce) {
	startedFlow();
	// The stored value is 0, yet the waves start with the run: having the key is what matters
	// here. The next test runs without it and sees one `StartGame` fewer.
	platform::prefs().setInt(StaticConstants::AbilityTutorialCompleted, 0);
	parts->calls.clear();
	flow->Go();
	EXPECT_EQ(flow->currentGameMode, GameModes::GamePlay);
	EXPECT_FALSE(dome->activeSelf());
	EXPECT_EQ(parts->calls.count("StartGame"), 4) << "waves, new survivors, coins and the money box";
	EXPECT_EQ(parts->calls.count("streak.ResetStreak"), 1);
	EXPECT_TRUE(analytics.loggedOnce(AnalyticsEvents::GameStarted, {}));
	// The clock counts its first second on entry, so three more seconds bring it to 4, not 3.
	EXPECT_EQ(flow->inGameTime, 1);
	advance(3.0);
	EXPECT_EQ(flow->inGameTime, 4);
	platform::gameTime().setTimeScale(0.0f);
	advance(2.0);
	EXPECT_EQ(flow->inGameTime, 4) << "the clock runs on game time";
	platform::gameTime().setTimeScale(1.0f);

	flow->Go();
	EXPECT_EQ(parts->calls.count("StartGame"), 4) << "a second entry during the run is refused";
}

// Without the ability tutorial key the waves are the part left out: three parts get `StartGame`,
// and a single `StopIt` is recorded instead of the fourth.
TEST_F(FlowTest, AFirstRunLeavesTheWavesToTheMenuUntilTheAbilityTutorialIsDone) {
	startedFlow();
	parts->calls.clear();
	flow->Go();
	EXPECT_EQ(parts->calls.count("StartGame"), 3);
	EXPECT_EQ(parts->calls.count("StopIt"), 1);
}

// One way for a zombie to die and what the flow should make of it. Points, the hub's kill list and
// boss progress are separate expectations because a boss kill earns the first and the last but not
// the second.
struct KillCase {
	const char* name;
	GameModes mode;
	bool tutorial;
	ZombieType kind;
	// False takes the zombie out of `flow->zombies` before its death is reported.
	bool listed;
	float points;
	// Whether the flow itself adds the kill to `hub->killedZombies`.
	bool credited;
	// Whether the kill asks the waves for a boss and also raises the streak; the two go together
	// in every row.
	bool bossProgress;
};

class ZombieDeath : public FlowTest, public ::testing::WithParamInterface<KillCase> {};

// Mode and tutorial flag are set directly, so no run is started and nothing but the reported death
// can change the counts. The zombie is reported dead twice and must be counted once: 4 points in
// the story rows, not 8.
TEST_P(ZombieDeath, CountsOnlyListedKillsOfAStoryRun) {
	const KillCase& c = GetParam();
	startedFlow();
	flow->currentGameMode = c.mode;
	flow->isTutorialNow = c.tutorial;
	TestZombie& zombie = spawnZombie(20.0f, 4.0f, c.kind);
	// A bystander that must stay listed, which shows that a death removes just its own entry.
	TestZombie& other = spawnZombie();
	step();
	if (!c.listed) {
		// Erases only the list entry; the zombie object lives on, so it can still be passed to
		// `DecreaseZombie`.
		std::erase_if(flow->zombies, [&](const auto& entry) { return entry.get() == &zombie; });
	}
	parts->calls.clear();
	hub->killedZombies.clear();
	flow->DecreaseZombie(zombie);
	flow->DecreaseZombie(zombie);
	EXPECT_FLOAT_EQ(flow->Points, c.points);
	EXPECT_EQ(hub->killedZombies.size(), c.credited ? 1u : 0u);
	EXPECT_EQ(parts->calls.count("waves.TrySpawnBoss"), c.bossProgress ? 1 : 0);
	EXPECT_EQ(parts->calls.count("streak.IncreaseStreak"), c.bossProgress ? 1 : 0);
	EXPECT_EQ(flow->zombies.size(), 1u);
	EXPECT_EQ(flow->zombies[0].get(), &other);
}

// Both story rows give 4 points, the power passed to `spawnZombie`. The other rows each change one
// condition of the first row, so a failure points at the check that broke.
INSTANTIATE_TEST_SUITE_P(
	Cases, ZombieDeath,
	::testing::Values(KillCase{"Story", GameModes::GamePlay, false, ZombieType::NORMAL, true, 4.0f, true, true},
					  KillCase{"StoryBossCreditsItself", GameModes::GamePlay, false, ZombieType::BOSS, true, 4.0f,
							   false, true},
					  KillCase{"Tutorial", GameModes::GamePlay, true, ZombieType::NORMAL, true, 0.0f, false, false},
					  KillCase{"Idle", GameModes::Idle, false, ZombieType::NORMAL, true, 0.0f, false, false},
					  KillCase{"Arena", GameModes::Arena, false, ZombieType::NORMAL, true, 0.0f, false, false},
					  KillCase{"NotListed", GameModes::GamePlay, false, ZombieType::NORMAL, false, 0.0f, false, false}),
	[](const ::testing::TestParamInfo<KillCase>& param) { return param.param.name; });

// The first report empties the squad and ends the run. The repeated report and the direct
// `GameOver` must change nothing, or the menu would open twice and `gamesPlayed` would rise by
// more than one. Since the mode stays `GamePlay` after the end, the mode alone can't tell whether
// a run is still going.
TEST_F(FlowTest, TheLastHeroDeathEndsTheRunOnceAndALaterEndIsRefused) {
	startedFlow();
	flow->Go();
	advance(2.0);
	const std::int32_t gamesBefore = DataLoader::playerData->gamesPlayed;
	SurvivorHuman* hero = heroes().at(0);
	flow->DecreaseSurvivor(*hero);
	flow->DecreaseSurvivor(*hero);
	flow->GameOver();
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 1);
	EXPECT_EQ(DataLoader::playerData->gamesPlayed, gamesBefore + 1);
	EXPECT_EQ(flow->currentGameMode, GameModes::GamePlay) << "the mode stays until the return to the menu";
	const std::int32_t clock = flow->inGameTime;
	advance(2.0);
	EXPECT_EQ(flow->inGameTime, clock) << "the run clock stopped";

	// A late kill still counts its points.
	TestZombie& late = spawnZombie();
	step();
	late.TakeDamage(100.0f, false);
	EXPECT_FLOAT_EQ(flow->Points, late.power);
}

// The only hero is gone, but a falling parachute still holds the run open, so an empty squad alone
// is not enough to end it.
TEST_F(FlowTest, AHeroDeathWhileAParachuteFallsDoesNotEndTheRun) {
	startedFlow();
	flow->Go();
	platform::GameObject& parachute = world().createObject("Parachute");
	parachute.addComponent<flow_test::TestParachute>();
	flow->DecreaseSurvivor(*heroes().at(0));
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 0);
}

// Two things can end this fight, the last hero's death and the last zombie's death, and whichever
// comes first must win. Here the heroes die first, so the boss's later death may not open the
// completion screen or count a second game.
TEST_F(FlowTest, TheDailyFightEndsOnceWhenHeroesDieAndItsLastZombieDiesLater) {
	startedFlow();
	flow->GoDailyBoss();
	EXPECT_EQ(flow->currentGameMode, GameModes::DailyBoss);
	// The fight plays in world 0, while `dataWorldNumber()` still gives 1, so code that looks up
	// per-world data must not use `currentWorldNumber` here.
	EXPECT_EQ(flow->currentWorldNumber, 0);
	EXPECT_EQ(flow->dataWorldNumber(), 1);
	EXPECT_EQ(parts->calls.count("waves.SpawnDailyBoss"), 1);
	step();
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_NEAR(heroes()[0]->transform().position().x, kTutorialStart.x, 0.5f) << "world 0's start point";

	TestZombie& boss = spawnZombie(50.0f, 9.0f, ZombieType::BOSS);
	step();
	const std::int32_t gamesBefore = DataLoader::playerData->gamesPlayed;
	flow->DecreaseSurvivor(*heroes().at(0));
	boss.TakeDamage(100.0f, false);
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 1);
	EXPECT_EQ(parts->calls.count("menu.DailyBossComplete"), 0);
	EXPECT_EQ(DataLoader::playerData->gamesPlayed, gamesBefore + 1);

	flow->Reset();
	EXPECT_EQ(flow->currentWorldNumber, 1) << "back to the stored world";
	EXPECT_EQ(flow->currentGameMode, GameModes::Idle);
}

// Completion depends on the zombie list running empty: the first death leaves one entry and does
// nothing, the second leaves none and completes the fight.
TEST_F(FlowTest, TheDailyFightCompletesWhenItsLastZombieDies) {
	startedFlow();
	flow->GoDailyBoss();
	TestZombie& a = spawnZombie();
	TestZombie& b = spawnZombie();
	step();
	a.TakeDamage(100.0f, false);
	EXPECT_EQ(parts->calls.count("menu.DailyBossComplete"), 0);
	b.TakeDamage(100.0f, false);
	EXPECT_EQ(parts->calls.count("menu.DailyBossComplete"), 1);
	EXPECT_TRUE(log().contains("Daily boss complete"));
}

// Each death takes its entry out of `flow->zombies`, so the list shrinks from six to one while
// `KillAll` works through it. The checks would catch a zombie skipped or hit twice along the way.
// The boss must keep its full 500 health, not merely survive.
TEST_F(FlowTest, KillAllKillsEveryZombieButTheBossesOnce) {
	startedFlow();
	flow->Go();
	std::vector<TestZombie*> crowd;
	for (int i = 0; i < 5; ++i) {
		crowd.push_back(&spawnZombie(30.0f + static_cast<float>(i)));
	}
	TestZombie& boss = spawnZombie(500.0f, 20.0f, ZombieType::BOSS, "ZombieBoss");
	step();
	parts->calls.clear();
	flow->KillAll();
	for (TestZombie* zombie : crowd) {
		EXPECT_EQ(zombie->deaths, 1);
	}
	EXPECT_EQ(boss.deaths, 0);
	EXPECT_EQ(boss.countHealth, 500.0f);
	ASSERT_EQ(flow->zombies.size(), 1u);
	EXPECT_EQ(flow->zombies[0].get(), &boss);
	EXPECT_EQ(parts->calls.count("waves.TrySpawnBoss"), 5);
}

// Start-up has already listed the hero, so both calls here are repeats. A leftover second entry
// would make the squad look alive after the hero's death and keep the run from ending.
TEST_F(FlowTest, AUnitListedTwiceIsListedOnce) {
	startedFlow();
	SurvivorHuman* hero = heroes().at(0);
	flow->AddSurvivor(*hero);
	flow->AddSurvivor(*hero);
	EXPECT_EQ(flow->survivors.size(), 1u);
	flow->Go();
	flow->DecreaseSurvivor(*hero);
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 1);
}

TEST_F(FlowTest, ResetRemovesTheRunsUnitsAndPlacesTheSquadAgain) {
	startedFlow();
	flow->Go();
	spawnZombie();
	step();
	flow->Points = 12.0f;
	flow->newSurvivorsLeft = 2;
	// This multiplier is static and belongs to no single hero, so replacing the squad doesn't
	// clear it; `Reset` has to put it back to 1 or the next run would start with the old boost.
	SurvivorHuman::moveForceAbilityMultiplier = 1.5f;
	// Kept to compare addresses only. `Reset` replaces the hero, so the pointer must not be
	// followed afterwards.
	SurvivorHuman* before = heroes().at(0);
	flow->GameOver();
	flow->Reset();
	step();
	EXPECT_EQ(flow->currentGameMode, GameModes::Idle);
	EXPECT_EQ(flow->zombies.size(), 0u);
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_NE(heroes()[0], before);
	EXPECT_EQ(flow->Points, 0.0f);
	EXPECT_EQ(flow->newSurvivorsLeft, 0);
	EXPECT_EQ(SurvivorHuman::moveForceAbilityMultiplier, 1.0f);
}

// Car mode and PvP.

TEST_F(FlowTest, ACarModeMatchSwapsTheWorldForArenaOneWithoutARating) {
	startedFlow();
	// With a rating of 0 the match always goes to arena 1, which lets the test name the scene it
	// expects.
	DataLoader::playerData->arenaRating = 0;
	spawnZombie();
	step();
	parts->calls.clear();
	flow->GoArena();
	EXPECT_EQ(flow->currentGameMode, GameModes::Arena);
	EXPECT_FALSE(cameraTarget->enabled());
	EXPECT_EQ(parts->calls.count("arena.StartArenaGame"), 1);
	EXPECT_EQ(parts->calls.count("arenaWaves.limiter 7"), 1);
	// Both lists are empty as soon as `GoArena` returns, before the arena scene has finished
	// loading.
	EXPECT_TRUE(flow->zombies.empty());
	EXPECT_TRUE(flow->survivors.empty());
	settle();
	EXPECT_EQ(flow->currentArenaNumber, 1);
	EXPECT_TRUE(sceneLoaded("Arena1"));
	EXPECT_FALSE(sceneLoaded("World1"));
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_NEAR(heroes()[0]->transform().position().x, 101.0f, 0.5f) << "any start point of the arena";
	EXPECT_TRUE(analytics.loggedOnce(AnalyticsEvents::ArenaStarted, {{"ArenaNumber", "1"}}));

	flow->ArenaReadyToStart();
	EXPECT_EQ(flow->inGameTime, 1);
	EXPECT_EQ(parts->calls.count("menu.StartArena"), 1);
	// Winning ends the match, so the `GameOver` after it must be ignored; otherwise the player
	// would see the lost screen on top of the won one.
	flow->WinArena();
	flow->GameOver();
	EXPECT_EQ(parts->calls.count("arena.SaveArenaRating 25"), 1);
	EXPECT_EQ(parts->calls.count("menu.WinArena"), 1);
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 0) << "a won match has ended";
}

// The arena is drawn at random, so the test plays 30 matches and asks for at least three different
// arenas. With an even draw from five, seeing only two or fewer has a chance of roughly one in a
// hundred billion. Each match is ended and reset, and the world loaded again, before the next
// draw.
TEST_F(FlowTest, ACarModeMatchWithARatingDrawsOneOfTheFiveArenas) {
	startedFlow();
	DataLoader::playerData->arenaRating = 40;
	std::set<std::int32_t> seen;
	for (int match = 0; match < 30; ++match) {
		flow->GoArena();
		settle();
		seen.insert(flow->currentArenaNumber);
		EXPECT_TRUE(sceneLoaded("Arena" + std::to_string(flow->currentArenaNumber)));
		flow->GameOver();
		flow->Reset();
		settle();
	}
	EXPECT_GT(seen.size(), 2u);
	EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](std::int32_t n) { return n >= 1 && n <= 5; }));
}

// `Reset` switches the mode to idle at once but leaves the match's units alone until the world
// scene is back. The same hero after one step and a different one after `settle()` mark the two
// stages.
TEST_F(FlowTest, ResetFromACarMatchKeepsItsUnitsUntilTheWorldHasLoaded) {
	startedFlow();
	flow->GoArena();
	settle();
	SurvivorHuman* arenaHero = heroes().at(0);
	flow->GameOver();
	EXPECT_EQ(parts->calls.count("menu.state GameOverArena"), 1);
	EXPECT_EQ(parts->calls.count("arenaWaves.Stop(lost)"), 1);
	flow->Reset();
	EXPECT_EQ(flow->currentGameMode, GameModes::Idle);
	step();
	EXPECT_EQ(heroes().at(0), arenaHero) << "the match's units stay while the world loads";
	settle();
	EXPECT_TRUE(sceneLoaded("World1"));
	EXPECT_FALSE(sceneLoaded("Arena1"));
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_NE(heroes()[0], arenaHero);
}

TEST_F(FlowTest, APvpMatchStopsTimeAfterItsSceneLoadedAndRestartsTheClockWhenReady) {
	startedFlow();
	flow->LoadPVPArena();
	EXPECT_EQ(flow->currentGameMode, GameModes::PVP);
	settle();
	EXPECT_TRUE(sceneLoaded("PVPtestArena"));
	EXPECT_EQ(platform::gameTime().timeScale(), 0.0f);
	EXPECT_TRUE(heroes().empty()) << "the match builds its own squads";
	EXPECT_TRUE(analytics.loggedOnce(AnalyticsEvents::PVPStarted, {{"ArenaNumber", "1"}}));
	// The match stopped game time once its scene had loaded, and the run clock follows game time,
	// so it would stay at 1 without this.
	platform::gameTime().setTimeScale(1.0f);
	flow->PVPReadyToStart();
	// The second call must replace the first clock: one clock reads 1 + 2 = 3 after two seconds,
	// while two running side by side would count the seconds twice.
	flow->PVPReadyToStart();
	advance(2.0);
	EXPECT_EQ(flow->inGameTime, 3) << "one clock, restarted";
	EXPECT_EQ(parts->calls.count("menu.StartPVP"), 2);
	flow->GameOver();
	flow->GameOver();
	EXPECT_EQ(parts->calls.count("menu.GameOver"), 1);
	flow->Reset();
	settle();
	EXPECT_TRUE(sceneLoaded("World1"));
	EXPECT_EQ(platform::gameTime().timeScale(), 1.0f);
}

// The new hero must take the old one's place in the list as well as in the world. A leftover entry
// would show up as a squad of two.
TEST_F(FlowTest, TheDeveloperHeroSwapLeavesOneListedHero) {
	startedFlow();
	const platform::GameObject* shotgun = platform::loadTemplate("heroes/SurvivorShotgun");
	ASSERT_NE(shotgun, nullptr);
	flow->SpawnSurvivor(*shotgun);
	step();
	ASSERT_EQ(heroes().size(), 1u);
	EXPECT_EQ(heroes()[0]->heroType, SaveData::HeroData::HeroType::SHOTGUN);
	EXPECT_NEAR(heroes()[0]->transform().position().z, kWorld1Start.z, 0.6f);
}

// Both keys are needed, and an ability key stored as 0 still counts, so its value must not be read
// as a yes or no.
TEST_F(FlowTest, TheTutorialKeysCompleteTogether) {
	startFlow();
	EXPECT_FALSE(flow->IsTutorialCompleted());
	platform::prefs().setInt(StaticConstants::AbilityTutorialCompleted, 0);
	EXPECT_FALSE(flow->IsTutorialCompleted());
	platform::prefs().setInt(StaticConstants::UpgradeTutorialCompleted, 1);
	EXPECT_TRUE(flow->IsTutorialCompleted());
}

} // namespace
