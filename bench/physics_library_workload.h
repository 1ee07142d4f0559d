// The battle's physics alone, as plain data any 2D physics library can run: the bodies' kinds read from the
// hero, zombie and projectile templates and the layer matrix from content/physics/layers.json, the same layout
// as the whole-battle benchmark (three heroes to four zombies in battles of at most 30 heroes, a patch of one
// field each, four walls around every battle), and the per-step driving: zombies run at their squad's centre,
// heroes drift and fire pooled shots at zombies in reach, a shot is retired at its first contact or at the
// end of its life. A backend offers the few calls below; BattleRun drives it and counts what happened.

#pragma once

#include "battle/units/heroes/soldier_survivor.h"
#include "battle/units/projectiles/base_bullet.h"
#include "battle/units/projectiles/mine.h"
#include "battle/units/projectiles/shadow_bullet.h"
#include "battle/units/projectiles/shot_gun_bullet.h"
#include "battle_setup.h"
#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/plane.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/scenefile/template_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace physics_library {

using platform::Vec2;

// ---- What is simulated ----

/// One kind of dynamic circle, as its template makes it.
struct BodyKind {
	float radius = 0.5f;
	float mass = 1.0f;
	/// Linear damping per second (the Rigidbody's drag).
	float damping = 0.0f;
	float friction = 0.2f;
	float restitution = 0.0f;
	int layer = 0;
	bool sensor = false;
	/// Box2D's bullet flag (the Rigidbody's continuous).
	bool bullet = false;
};

/// One shot of a hero's weapon: `count` bodies in a fan `spread` degrees to either side.
struct ShotKind {
	BodyKind body;
	float speed = 0.0f;
	float lifetime = BaseBullet::kLifeSeconds;
	int count = 1;
	float spread = 0.0f;
};

struct HeroKind {
	BodyKind body;
	float shootDelay = 0.3f;
	float aimDistance = 10.0f;
	/// Metres in front of the hero's centre that shots start.
	float muzzleDistance = 0.0f;
	/// Heroes whose weapon flies no body (beams, bolts, dropped mines) fire nothing here.
	bool fires = false;
	ShotKind shot;
};

struct ZombieKind {
	BodyKind body;
	/// Metres per second, the navigation agent's speed.
	float runSpeed = 3.0f;
};

struct WallSpot {
	Vec2 centre{0.0f};
	/// Body angle in the physics plane.
	float angle = 0.0f;
};

/// Half extents of the walls around every battle: 4 x 1 m.
constexpr Vec2 kWallHalfExtents{2.0f, 0.5f};

struct Battle {
	Vec2 centre{0.0f};
	float squadRadius = 0.0f;
	int firstZombie = 0;
	int zombieCount = 0;
};

struct UnitSpot {
	Vec2 at{0.0f};
	int kind = 0;
	int battle = 0;
};

/// The kinds, the layer matrix and the layout of a field of `units` units.
struct Workload {
	platform::LayerTable layers;
	int wallLayer = 0;
	int zombieLayer = 0;
	std::vector<HeroKind> heroKinds;
	std::vector<ZombieKind> zombieKinds;
	std::vector<Battle> battles;
	std::vector<UnitSpot> heroes;
	std::vector<UnitSpot> zombies;
	std::vector<WallSpot> walls;

	/// The largest unit diameter, metres.
	float unitDiameter() const;
};

/// Reads the kinds from the shipped templates and lays out a field as bench/battle_step_bench.cpp does.
Workload makeWorkload(int units);

// ---- What a library backend offers ----
//
// Bodies are numbered by the backend in the order made. A shot body is made once (pooled) and then
// launched and retired any number of times. Contacts reach the backend's listener; it tells the run
// through recordBegin/recordEnd and hands over the first contact of each flying shot.

/// What touched a shot first.
enum class HitOf { Zombie, Wall, Other };

struct ShotHit {
	int shot = 0;
	HitOf what = HitOf::Other;
};

/// Counts kept by a backend's contact listener.
struct ContactCounts {
	std::uint64_t begun = 0;
	std::uint64_t ended = 0;
};

/// What a backend's listener keeps: the counts, and the first contact of each shot's flight.
class ContactLog {
public:
	explicit ContactLog(const Workload& workload) : m_workload(workload) {}

	/// A new flight of `shot` begins: its next contact is its first.
	void launched(int shot);
	void begun() { ++m_counts.begun; }
	void ended() { ++m_counts.ended; }
	/// `shot` touched a shape on `otherLayer`; kept when it is the flight's first contact.
	void shotTouched(int shot, int otherLayer);
	/// The first contacts since the last call, appended to `hits`.
	void takeShotHits(std::vector<ShotHit>& hits);
	const ContactCounts& counts() const { return m_counts; }

private:
	const Workload& m_workload;
	std::vector<ShotHit> m_hits;
	std::vector<bool> m_hitThisFlight;
	ContactCounts m_counts;
};

// ---- The driver ----

/// Seconds of battle before the clock runs: the hordes close in and the pools grow.
constexpr int kWarmUpSteps = 300;
/// A hero's slow drift: metres per second, and how fast its heading turns, radians per second.
constexpr float kHeroDriftSpeed = 0.3f;
constexpr float kHeroDriftTurn = 0.2f;
/// A zombie nearer its squad's edge than this counts as having reached it, metres.
constexpr float kReachMargin = 3.0f;
/// Shots retired at a hit wait this long before their pool hands them out again (the hit effect plays).
constexpr float kAfterHitSeconds = BaseBullet::kAfterHitSeconds;

/// What a run counted over its timed steps.
struct RunCounts {
	std::uint64_t steps = 0;
	std::uint64_t shotsFired = 0;
	std::uint64_t zombieHits = 0;
	std::uint64_t wallHits = 0;
	std::uint64_t otherHits = 0;
	std::uint64_t expired = 0;
	std::uint64_t contactsBegun = 0;
	std::uint64_t contactsEnded = 0;
};

template <class Backend> class BattleRun {
public:
	/// Builds the field in `backend` (walls, heroes, zombies in that order).
	BattleRun(const Workload& workload, Backend& backend);

	/// One fixed step: shots expire and fire, units get their velocities, the library steps, hits retire.
	void step();
	/// Forgets the counts so far (after the warm-up).
	void resetCounts();

	const RunCounts& counts() const { return m_counts; }
	/// The share of zombies within kReachMargin of their squad's edge.
	double reachedShare() const;

private:
	struct Shot {
		int body = -1;
		int kind = 0;
		double retireAt = 0.0;
		bool flying = false;
	};
	struct Hero {
		int body = 0;
		int kind = 0;
		int battle = 0;
		double nextShot = 0.0;
	};

	Vec2 squadCentre(int battle) const;
	void fire(Hero& hero);
	int takeShot(int kind);
	void retire(int shot, bool hit);

	const Workload& m_workload;
	Backend& m_backend;
	std::vector<Hero> m_heroes;
	std::vector<int> m_zombieBodies;
	std::vector<Shot> m_shots;
	/// Free pooled shots per hero kind (a kind's shots share one body kind).
	std::vector<std::vector<int>> m_free;
	/// Shots retired at a hit, due back in their pool at the time given, oldest first.
	std::deque<std::pair<double, int>> m_returning;
	std::vector<int> m_flying;
	/// How far each squad has drifted from its battle's centre.
	std::vector<Vec2> m_drift;
	/// The next zombie each battle's heroes aim at, in turn.
	std::vector<int> m_aimCursor;
	std::vector<ShotHit> m_hits;
	double m_time = 0.0;
	RunCounts m_counts;
	ContactCounts m_contactsAtReset;
};

// ---- Implementation ----

namespace detail {

inline BodyKind bodyKindOf(const platform::GameObject& object) {
	const auto* body = object.getComponent<platform::Rigidbody>();
	const auto* shape = object.getComponent<platform::Collider>();
	if (body == nullptr || shape == nullptr || shape->shape != platform::ShapeType::Circle) {
		throw std::runtime_error(std::string(object.name()) + ": a unit needs a Rigidbody and a circle Collider");
	}
	BodyKind kind;
	kind.radius = shape->radius;
	kind.mass = body->mass;
	kind.damping = body->drag;
	kind.friction = shape->friction;
	kind.restitution = shape->bounciness;
	kind.layer = object.layer();
	kind.sensor = shape->isTrigger;
	kind.bullet = body->continuous;
	return kind;
}

/// The flying bodies of a shot template: the template itself, or the pellets of a shell.
inline void readShot(const platform::GameObject& shotTemplate, HeroKind& hero) {
	std::vector<const platform::GameObject*> flying;
	for (const platform::Rigidbody* body : shotTemplate.getComponentsInChildren<platform::Rigidbody>(true)) {
		const platform::GameObject& object = body->gameObject();
		if (object.activeSelf() && (object.getComponent<BaseBullet>() != nullptr || object.getComponent<RPG>())) {
			flying.push_back(&object);
		}
	}
	if (flying.empty()) {
		return;
	}
	const platform::GameObject& first = *flying.front();
	hero.fires = true;
	hero.shot.body = bodyKindOf(first);
	hero.shot.count = static_cast<int>(flying.size());
	if (const auto* bullet = first.getComponent<BaseBullet>()) {
		hero.shot.speed = bullet->speed;
	}
	if (const auto* piercing = first.getComponent<ShadowBullet>()) {
		hero.shot.lifetime = piercing->lifeTime;
	}
	if (const auto* rocket = first.getComponent<RPG>()) {
		hero.shot.speed = static_cast<float>(rocket->speed);
		hero.shot.lifetime = rocket->bangTimeout;
	}
	if (const auto* shell = shotTemplate.getComponent<ShotGunBullet>()) {
		hero.shot.lifetime = shell->lifetime;
		hero.shot.spread = shell->spread;
	}
}

inline HeroKind heroKindOf(const platform::GameObject& hero) {
	HeroKind kind;
	kind.body = bodyKindOf(hero);
	const auto* soldier = hero.getComponent<SoldierSurvivor>();
	if (soldier == nullptr) {
		throw std::runtime_error(std::string(hero.name()) + ": a hero template needs a SoldierSurvivor");
	}
	kind.shootDelay = soldier->shootDelay;
	kind.aimDistance = soldier->aimDistance;
	if (const platform::ParticleEffect* muzzle = soldier->bulletsSpawn.get()) {
		const Vec2 offset = platform::toPlane(muzzle->transform().position() - hero.transform().position());
		kind.muzzleDistance = glm::length(offset);
	}
	if (const platform::GameObject* shot = soldier->bulletTemplate.get()) {
		readShot(*shot, kind);
	}
	return kind;
}

inline ZombieKind zombieKindOf(const platform::GameObject& zombie) {
	ZombieKind kind;
	kind.body = bodyKindOf(zombie);
	if (const auto* agent = zombie.getComponent<platform::NavMeshAgent>()) {
		kind.runSpeed = agent->speed();
	}
	return kind;
}

inline int layerNamed(const platform::LayerTable& layers, std::string_view name) {
	const std::optional<int> layer = layers.find(name);
	if (!layer) {
		throw std::runtime_error("content/physics/layers.json lacks the layer " + std::string(name));
	}
	return *layer;
}

using namespace battle_layout;

/// The horde's ring starts this far outside the squad's disc, metres.
constexpr float kHordeGap = 6.0f;
/// Walls stand this far from their battle's centre, metres; the first at this angle, radians.
constexpr float kWallDistance = 16.0f;
constexpr float kFirstWallAngle = 0.4f;
constexpr int kWallsPerBattle = 4;
/// The sunflower spread's turn per hero, radians: an even density in the disc.
constexpr float kGoldenAngle = 2.39996f;
constexpr std::uint64_t kLayoutSeed = 7;

} // namespace detail

inline float Workload::unitDiameter() const {
	float radius = 0.0f;
	for (const HeroKind& kind : heroKinds) {
		radius = std::max(radius, kind.body.radius);
	}
	for (const ZombieKind& kind : zombieKinds) {
		radius = std::max(radius, kind.body.radius);
	}
	return 2.0f * radius;
}

inline Workload makeWorkload(int units) {
	using namespace detail;
	Workload workload;
	{
		// The templates are read through a world of their own, as the game reads them.
		platform::setLogToStderr(false);
		platform::World world;
		makeQuietStoryFlow(world);
		for (const char* path : kHeroTemplates) {
			workload.heroKinds.push_back(heroKindOf(*platform::loadTemplate(path)));
		}
		for (const char* path : kZombieTemplates) {
			workload.zombieKinds.push_back(zombieKindOf(*platform::loadTemplate(path)));
		}
	}
	const std::optional<platform::LayerTable> layers = platform::LayerTable::loadContent();
	if (!layers) {
		throw std::runtime_error("content/physics/layers.json cannot be read");
	}
	workload.layers = *layers;
	workload.wallLayer = layerNamed(workload.layers, "Obstacle");
	workload.zombieLayer = workload.zombieKinds.front().body.layer;

	const int heroes = std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * kHeroShare)));
	const int zombies = units - heroes;
	const int battles = (heroes + kBattleHeroes - 1) / kBattleHeroes;
	const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(battles))));
	const float half = static_cast<float>(side) * kBattleSpacing * 0.5f;
	auto centreOf = [&](int battle) {
		return Vec2((static_cast<float>(battle % side) + 0.5f) * kBattleSpacing - half,
					(static_cast<float>(battle / side) + 0.5f) * kBattleSpacing - half);
	};
	for (int b = 0; b < battles; ++b) {
		for (int w = 0; w < kWallsPerBattle; ++w) {
			const float a = static_cast<float>(w) * platform::kPi * 0.5f + kFirstWallAngle;
			workload.walls.push_back(
				{centreOf(b) + Vec2(std::cos(a), std::sin(a)) * kWallDistance, platform::planeAngleFromYaw(a)});
		}
	}
	platform::Random random(kLayoutSeed);
	for (int b = 0; b < battles; ++b) {
		// The units spread evenly over the battles.
		const int battleHeroes = heroes * (b + 1) / battles - heroes * b / battles;
		const int battleZombies = zombies * (b + 1) / battles - zombies * b / battles;
		Battle battle;
		battle.centre = centreOf(b);
		battle.squadRadius = std::sqrt(static_cast<float>(battleHeroes) * kSquadAreaPerHero / platform::kPi);
		battle.firstZombie = static_cast<int>(workload.zombies.size());
		battle.zombieCount = battleZombies;
		const float inner = battle.squadRadius + kHordeGap;
		const float outer =
			std::sqrt(inner * inner + static_cast<float>(battleZombies) * kHordeAreaPerZombie / platform::kPi);
		for (int i = 0; i < battleHeroes; ++i) {
			const float r =
				battle.squadRadius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(battleHeroes));
			const float a = static_cast<float>(i) * kGoldenAngle;
			workload.heroes.push_back({battle.centre + Vec2(std::cos(a), std::sin(a)) * r,
									   i % static_cast<int>(workload.heroKinds.size()), b});
		}
		for (int i = 0; i < battleZombies; ++i) {
			const float r = std::sqrt(inner * inner + (outer * outer - inner * inner) * random.value());
			const float a = random.range(0.0f, 2.0f * platform::kPi);
			workload.zombies.push_back({battle.centre + Vec2(std::cos(a), std::sin(a)) * r,
										i % static_cast<int>(workload.zombieKinds.size()), b});
		}
		workload.battles.push_back(battle);
	}
	return workload;
}

inline void ContactLog::launched(int shot) {
	const auto index = static_cast<std::size_t>(shot);
	if (m_hitThisFlight.size() <= index) {
		m_hitThisFlight.resize(index + 1, false);
	}
	m_hitThisFlight[index] = false;
}

inline void ContactLog::shotTouched(int shot, int otherLayer) {
	const auto index = static_cast<std::size_t>(shot);
	if (m_hitThisFlight[index]) {
		return;
	}
	m_hitThisFlight[index] = true;
	const HitOf what = otherLayer == m_workload.zombieLayer ? HitOf::Zombie
					   : otherLayer == m_workload.wallLayer ? HitOf::Wall
															: HitOf::Other;
	m_hits.push_back({shot, what});
}

inline void ContactLog::takeShotHits(std::vector<ShotHit>& hits) {
	hits.insert(hits.end(), m_hits.begin(), m_hits.end());
	m_hits.clear();
}

template <class Backend>
BattleRun<Backend>::BattleRun(const Workload& workload, Backend& backend)
	: m_workload(workload), m_backend(backend), m_free(workload.heroKinds.size()),
	  m_drift(workload.battles.size(), Vec2(0.0f)), m_aimCursor(workload.battles.size(), 0) {
	for (const WallSpot& wall : workload.walls) {
		backend.addWall(wall, kWallHalfExtents, workload.wallLayer);
	}
	for (const UnitSpot& spot : workload.heroes) {
		const HeroKind& kind = workload.heroKinds[static_cast<std::size_t>(spot.kind)];
		m_heroes.push_back({backend.addUnit(kind.body, spot.at), spot.kind, spot.battle, 0.0});
	}
	for (const UnitSpot& spot : workload.zombies) {
		m_zombieBodies.push_back(
			backend.addUnit(workload.zombieKinds[static_cast<std::size_t>(spot.kind)].body, spot.at));
	}
}

template <class Backend> Vec2 BattleRun<Backend>::squadCentre(int battle) const {
	const auto b = static_cast<std::size_t>(battle);
	return m_workload.battles[b].centre + m_drift[b];
}

template <class Backend> void BattleRun<Backend>::step() {
	m_time += platform::kFixedStep;
	while (!m_returning.empty() && m_returning.front().first <= m_time) {
		const Shot& shot = m_shots[static_cast<std::size_t>(m_returning.front().second)];
		m_free[static_cast<std::size_t>(shot.kind)].push_back(m_returning.front().second);
		m_returning.pop_front();
	}
	// Shots retired at a hit leave the flying list here too, in one pass.
	std::erase_if(m_flying, [this](int shot) {
		const Shot& record = m_shots[static_cast<std::size_t>(shot)];
		if (record.flying && record.retireAt <= m_time) {
			retire(shot, false);
			++m_counts.expired;
		}
		return !record.flying;
	});

	const float heading = static_cast<float>(m_time) * kHeroDriftTurn;
	for (std::size_t b = 0; b < m_drift.size(); ++b) {
		const float a = heading + static_cast<float>(b) * detail::kGoldenAngle;
		m_drift[b] += Vec2(std::cos(a), std::sin(a)) * (kHeroDriftSpeed * platform::kFixedStep);
	}
	for (Hero& hero : m_heroes) {
		const float a = heading + static_cast<float>(hero.battle) * detail::kGoldenAngle;
		m_backend.setVelocity(hero.body, Vec2(std::cos(a), std::sin(a)) * kHeroDriftSpeed);
		if (m_time >= hero.nextShot && m_workload.heroKinds[static_cast<std::size_t>(hero.kind)].fires) {
			fire(hero);
		}
	}
	for (std::size_t i = 0; i < m_zombieBodies.size(); ++i) {
		const UnitSpot& spot = m_workload.zombies[i];
		const Vec2 toSquad = squadCentre(spot.battle) - m_backend.position(m_zombieBodies[i]);
		const float distance = glm::length(toSquad);
		const float speed = m_workload.zombieKinds[static_cast<std::size_t>(spot.kind)].runSpeed;
		m_backend.setVelocity(m_zombieBodies[i], distance > 0.0f ? toSquad * (speed / distance) : Vec2(0.0f));
	}

	m_backend.step();
	m_hits.clear();
	m_backend.takeShotHits(m_hits);
	for (const ShotHit& hit : m_hits) {
		Shot& shot = m_shots[static_cast<std::size_t>(hit.shot)];
		if (!shot.flying) {
			continue;
		}
		retire(hit.shot, true);
		switch (hit.what) {
			case HitOf::Zombie:
				++m_counts.zombieHits;
				break;
			case HitOf::Wall:
				++m_counts.wallHits;
				break;
			case HitOf::Other:
				++m_counts.otherHits;
				break;
		}
	}
	++m_counts.steps;
	const ContactCounts contacts = m_backend.contactCounts();
	m_counts.contactsBegun = contacts.begun - m_contactsAtReset.begun;
	m_counts.contactsEnded = contacts.ended - m_contactsAtReset.ended;
}

template <class Backend> void BattleRun<Backend>::fire(Hero& hero) {
	const HeroKind& kind = m_workload.heroKinds[static_cast<std::size_t>(hero.kind)];
	const Battle& battle = m_workload.battles[static_cast<std::size_t>(hero.battle)];
	if (battle.zombieCount == 0) {
		return;
	}
	int& cursor = m_aimCursor[static_cast<std::size_t>(hero.battle)];
	const int target = m_zombieBodies[static_cast<std::size_t>(battle.firstZombie + cursor)];
	cursor = (cursor + 1) % battle.zombieCount;
	const Vec2 from = m_backend.position(hero.body);
	const Vec2 toTarget = m_backend.position(target) - from;
	const float distance = glm::length(toTarget);
	if (distance > kind.aimDistance || distance <= 0.0f) {
		// Out of reach: another zombie is tried next step.
		return;
	}
	hero.nextShot = m_time + kind.shootDelay;
	const float aim = std::atan2(toTarget.y, toTarget.x);
	for (int i = 0; i < kind.shot.count; ++i) {
		const float a = aim + ShotGunBullet::fanAngle(i, kind.shot.count, kind.shot.spread) * platform::kDegToRad;
		const Vec2 direction(std::cos(a), std::sin(a));
		const int shot = takeShot(hero.kind);
		Shot& record = m_shots[static_cast<std::size_t>(shot)];
		record.flying = true;
		record.retireAt = m_time + kind.shot.lifetime;
		m_flying.push_back(shot);
		m_backend.launchShot(record.body, from + direction * kind.muzzleDistance, direction * kind.shot.speed);
		++m_counts.shotsFired;
	}
}

template <class Backend> int BattleRun<Backend>::takeShot(int kind) {
	std::vector<int>& free = m_free[static_cast<std::size_t>(kind)];
	if (!free.empty()) {
		const int shot = free.back();
		free.pop_back();
		return shot;
	}
	const int shot = static_cast<int>(m_shots.size());
	m_shots.push_back(
		{m_backend.makeShot(m_workload.heroKinds[static_cast<std::size_t>(kind)].shot.body, shot), kind, 0.0, false});
	return shot;
}

template <class Backend> void BattleRun<Backend>::retire(int shot, bool hit) {
	Shot& record = m_shots[static_cast<std::size_t>(shot)];
	record.flying = false;
	m_backend.retireShot(record.body);
	if (hit) {
		m_returning.emplace_back(m_time + kAfterHitSeconds, shot);
	} else {
		m_free[static_cast<std::size_t>(record.kind)].push_back(shot);
	}
}

template <class Backend> void BattleRun<Backend>::resetCounts() {
	m_counts = RunCounts{};
	m_contactsAtReset = m_backend.contactCounts();
}

template <class Backend> double BattleRun<Backend>::reachedShare() const {
	if (m_zombieBodies.empty()) {
		return 0.0;
	}
	int reached = 0;
	for (std::size_t i = 0; i < m_zombieBodies.size(); ++i) {
		const UnitSpot& spot = m_workload.zombies[i];
		const float edge = m_workload.battles[static_cast<std::size_t>(spot.battle)].squadRadius + kReachMargin;
		if (glm::length(squadCentre(spot.battle) - m_backend.position(m_zombieBodies[i])) <= edge) {
			++reached;
		}
	}
	return static_cast<double>(reached) / static_cast<double>(m_zombieBodies.size());
}

} // namespace physics_library
