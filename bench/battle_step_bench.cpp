// The whole battle step at 40, 400 and 4,000 units: squads of every hero kind (their real templates, weapons
// and pooled projectiles) searching, turning and firing, and the real zombie templates chasing them on their
// navigation agents over a navigation mesh, pushing into the squads (the crowd's contacts) and striking. Three
// heroes to four zombies, in battles of at most 30 heroes, each on its own patch of one field with a few walls.
// Nobody falls: every unit's health is far beyond what the run can take, so the battle keeps its size.
// One iteration is one frame holding one physics step.

#include "battle/flow/game_manager.h"
#include "battle/units/heroes/soldier_survivor.h"
#include "battle/units/zombies/zombie_human.h"
#include "battle_setup.h"
#include "platform/base/log.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/scene/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace platform;
using namespace battle_layout;

constexpr float kUnfallen = 1.0e9f;
constexpr float kHeroDamage = 12.0f;

struct BattleField {
	explicit BattleField(int units) {
		setLogToStderr(false);
		platform::random().seed(7);
		flow = &makeQuietStoryFlow(world);

		const int heroes = std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * kHeroShare)));
		const int zombies = units - heroes;
		const int battles = (heroes + kBattleHeroes - 1) / kBattleHeroes;
		const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(battles))));
		const float half = static_cast<float>(side) * kBattleSpacing * 0.5f;
		auto centreOf = [&](int battle) {
			return Vec3((static_cast<float>(battle % side) + 0.5f) * kBattleSpacing - half, 0.0f,
						(static_cast<float>(battle / side) + 0.5f) * kBattleSpacing - half);
		};
		buildGround(half, battles, centreOf);
		for (int b = 0; b < battles; ++b) {
			// The units spread evenly over the battles.
			const int battleHeroes = heroes * (b + 1) / battles - heroes * b / battles;
			const int battleZombies = zombies * (b + 1) / battles - zombies * b / battles;
			addBattle(centreOf(b), battleHeroes, battleZombies);
		}
		for (int i = 0; i < 2; ++i) {
			world.frame(kFixedStep);
		}
		for (const Ref<SoldierSurvivor>& soldier : soldiers) {
			soldier->heroDamage = kHeroDamage;
		}
	}

	template <class CentreOf> void buildGround(float half, int battles, CentreOf centreOf) {
		auto& physics = world.system<PhysicsSystem>();
		// Shapes are read when their object turns active: configure them while it is inactive.
		GameObject& ground = world.createObject("Ground");
		ground.setActive(false);
		ground.setLayer(*physics.layers().find("Ground"));
		auto& groundShape = ground.addComponent<Collider>();
		groundShape.shape = ShapeType::Box;
		groundShape.size = Vec3(half * 2.0f, 1.0f, half * 2.0f);
		groundShape.isTrigger = true;
		ground.setActive(true);
		// A few walls at the edge of every battle, in the way of some shots and some zombies.
		const int wallLayer = *physics.layers().find("Obstacle");
		for (int b = 0; b < battles; ++b) {
			for (int w = 0; w < 4; ++w) {
				const float a = static_cast<float>(w) * kPi * 0.5f + 0.4f;
				GameObject& wall = world.createObject("Wall");
				wall.setActive(false);
				wall.setLayer(wallLayer);
				wall.transform().setPosition(centreOf(b) + Vec3(std::cos(a), 0.0f, std::sin(a)) * 16.0f);
				wall.transform().setRotation(fromYawDegrees(a * kRadToDeg));
				auto& box = wall.addComponent<Collider>();
				box.shape = ShapeType::Box;
				box.size = Vec3(4.0f, 2.0f, 1.0f);
				wall.setActive(true);
			}
		}
		NavMeshSystem& nav = world.system<NavMeshSystem>();
		NavSceneDef def = nav.defaultSceneDef();
		def.agentRadius = 0.4f;
		def.cellSize = 0.4f;
		nav.buildFromColliders(def);
	}

	void addBattle(Vec3 centre, int heroes, int zombies) {
		const float squadRadius = std::sqrt(static_cast<float>(heroes) * kSquadAreaPerHero / kPi);
		const float inner = squadRadius + 6.0f;
		const float outer = std::sqrt(inner * inner + static_cast<float>(zombies) * kHordeAreaPerZombie / kPi);
		for (int i = 0; i < heroes; ++i) {
			const GameObject* shape = loadTemplate(kHeroTemplates[static_cast<std::size_t>(i) % kHeroTemplates.size()]);
			// Sunflower spread: an even density in the disc.
			const float r = squadRadius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(heroes));
			const float a = static_cast<float>(i) * 2.39996f;
			GameObject& hero =
				world.instantiate(*shape, centre + Vec3(r * std::cos(a), 0.0f, r * std::sin(a)), kIdentityRotation);
			auto* soldier = hero.getComponent<SoldierSurvivor>();
			soldier->countHealth = kUnfallen;
			soldier->maxCountHealth = kUnfallen;
			soldiers.emplace_back(soldier);
		}
		for (int i = 0; i < zombies; ++i) {
			const GameObject* shape =
				loadTemplate(kZombieTemplates[static_cast<std::size_t>(i) % kZombieTemplates.size()]);
			const float r = std::sqrt(inner * inner + (outer * outer - inner * inner) * platform::random().value());
			const float a = platform::random().range(0.0f, 2.0f * kPi);
			GameObject& zombie =
				world.instantiate(*shape, centre + Vec3(r * std::cos(a), 0.0f, r * std::sin(a)), kIdentityRotation);
			auto* unit = zombie.getComponent<ZombieHuman>();
			unit->countHealth = kUnfallen;
			unit->maxCountHealth = kUnfallen;
		}
	}

	World world;
	GameManager* flow = nullptr;
	std::vector<Ref<SoldierSurvivor>> soldiers;
};

void BM_BattleStep(benchmark::State& state) {
	BattleField field(static_cast<int>(state.range(0)));
	// The pools grow, the first searches and paths run and the hordes close in before the clock does.
	for (int i = 0; i < 300; ++i) {
		field.world.frame(kFixedStep);
	}
	for (auto _ : state) {
		field.world.frame(kFixedStep);
	}
	state.counters["heroes"] = static_cast<double>(field.soldiers.size());
	state.counters["zombies"] = static_cast<double>(field.flow->zombies.size());
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattleStep)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
