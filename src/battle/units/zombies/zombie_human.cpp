/*
 * Runs a zombie from sleep to death. awake sees to an animator, Prepare lists the zombie with
 * GameManager, and the physics step then tests for waking, picks a target through SurvivorBoard,
 * steers the agent and starts swings. A strike is a chain of delayed calls guarded by canDamage:
 * swing, reach test, then blow and readiness. TakeDamage credits the kill, shows the death if it
 * is seen and destroys the object. A flight is a routine that moves the transform itself while the
 * agent and the colliders are off.
 */
#include "battle/units/zombies/zombie_human.h"

#include "battle/flow/game_manager.h"
#include "battle/squad/camera_target.h"
#include "battle/units/survivor_human.h"
#include "battle/units/unit_context.h"
#include "battle/units/zombies/survivor_board.h"
#include "battle/units/zombies/zombie_animator.h"
#include "core/common/object_pooler.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"
#include "core/data/static_constants.h"
#include "core/save/enum_fields.h"
#include "core/sound/sound_field.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/camera_components.h"
#include "platform/render/effect_components.h"
#include "platform/scene/random.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"

// A new size needs an entry here and a larger array count.
template <> struct platform::EnumNames<ZombieHuman::ZombieSize> {
	static constexpr std::array<std::pair<ZombieHuman::ZombieSize, std::string_view>, 3> values = {
		{{ZombieHuman::ZombieSize::Small, "Small"},
		 {ZombieHuman::ZombieSize::Middle, "Middle"},
		 {ZombieHuman::ZombieSize::Big, "Big"}}};
};

namespace {

using platform::field;
using GameModes = GameManager::GameModes;

const platform::RegisterKind<ZombieHuman> kZombieHuman("ZombieHuman", "BaseHuman",
													   {
														   field("isActive", &ZombieHuman::isActive),
														   field("damageDelay", &ZombieHuman::damageDelay),
														   field("size", &ZombieHuman::size),
														   field("refindTargetTime", &ZombieHuman::refindTargetTime),
														   field("zombieType", &ZombieHuman::zombieType),
														   field("damage", &ZombieHuman::damage),
														   field("power", &ZombieHuman::power),
														   field("attackSound", &ZombieHuman::attackSound),
														   field("roarSounds", &ZombieHuman::roarSounds),
													   });

// The rules of every zombie.
/// A sleeping zombie wakes once the camera target is nearer than this, metres.
constexpr float kWakeDistance = 30.0f;
/// Beyond this distance from its target a zombie runs up at kRunUpFactor times its speed.
constexpr float kRunUpDistance = 30.0f;
constexpr float kRunUpFactor = 5.0f;
/// Zombies under the menu run slower by this factor.
constexpr float kIdleSpeedDivisor = 1.5f;
/// A swing reaches the x scale plus this, metres.
constexpr float kReachBeyondScale = 3.0f;
/// Seconds from the swing to the reach test, and from the reach test to the blow.
constexpr float kSwingTime = 0.3f;
constexpr float kBlowTime = 0.3f;
/// Roars come every kRoarMin to kRoarMax whole seconds, with this chance, while the target is nearer than this.
constexpr int kRoarMinSeconds = 2;
constexpr int kRoarMaxSeconds = 6;
constexpr float kRoarChance = 0.5f;
constexpr float kRoarDistance = 20.0f;
/// Deaths farther than this from the camera target are not shown.
constexpr float kDeathShownDistance = 30.0f;
constexpr float kDeathVolume = 0.25f;
/// The fallen body stays this many seconds (uniform); blood stays this long.
constexpr float kBodyStaysMin = 2.0f;
constexpr float kBodyStaysMax = 3.0f;
constexpr float kBloodStays = 3.7f;
/// In PvP the zombie's energy rises from this high above it.
constexpr float kEnergyHeight = 1.0f;
/// Idle kills pay power x IdleGoldConst x this.
constexpr float kIdleGoldFactor = 10.0f;

const platform::AnimatorParameterName kAttackParameter("Attack");
const platform::AnimatorParameterName kRunParameter("Run");

constexpr const char* kTryDamageSurvivor = "TryDamageSurvivor";
constexpr const char* kTimeDame = "TimeDame";
constexpr const char* kReadyToDamage = "ReadyToDamage";

// Measured in three dimensions, so a difference in height counts towards waking, reach and run-up
// too.
float distanceBetween(const platform::Transform& a, const platform::Transform& b) {
	return glm::length(a.position() - b.position());
}

platform::Transform* fxParent() {
	const TransformParentManager* parents = TransformParentManager::Instance();
	return parents != nullptr ? parents->fx.get() : nullptr;
}

} // namespace

void ZombieHuman::awake() {
	// The body model's state machine is authored in code; a body without one gets the zombies'.
	if (!animator) {
		platform::GameObject& model = bodyTransform().gameObject();
		if (platform::Animator* found = model.getComponentInChildren<platform::Animator>(true)) {
			animator = found;
		} else {
			platform::Animator& created = model.addComponent<platform::Animator>();
			created.setController(zombieAnimatorController());
			animator = &created;
		}
	}
	// The base runs last, so that the animator is already set when its own awake begins.
	BaseHuman::awake();
}

SurvivorHuman* ZombieHuman::target() const {
	return m_target.get();
}

// Grows with the zombie's own scale: an x scale of 1 reaches 4 m, a scale of 2 reaches 5 m.
float ZombieHuman::reach() const {
	return transform().localScale().x + kReachBeyondScale;
}

bool ZombieHuman::hasTarget() const {
	return m_target.get() != nullptr;
}

// The 0 for a missing target would pass every "nearer than" test, so callers ask hasTarget()
// first.
float ZombieHuman::targetDistance() const {
	const SurvivorHuman* chased = m_target.get();
	return chased != nullptr ? distanceBetween(transform(), chased->transform()) : 0.0f;
}

void ZombieHuman::Prepare() {
	cameraTarget = CameraTarget::instance;
	navAgent = getComponent<platform::NavMeshAgent>();
	CreateTakeDamageFx();
	if (zombieType == SaveData::ZombieData::ZombieType::FLAG || zombieType == SaveData::ZombieData::ZombieType::CLOWN) {
		if (const GameManager* flow = GameManager::instance.get()) {
			if (const platform::GameObject* glow = flow->rareGlowFxTemplate.get()) {
				// The glow is a child of the zombie, so it moves along with it.
				world().instantiate(*glow, transform().position(), transform().rotation(), &transform());
			}
		}
	}
	if (const platform::NavMeshAgent* agent = navAgent.get()) {
		// Read once, before the first physics step: PhysicsStep overwrites the agent's speed, and
		// a later reading could take the run-up speed for the normal one.
		defaultSpeed = agent->speed();
	}
	if (unitGameMode() == GameModes::Idle) {
		// An agent speed of 3 becomes 2 under the menu.
		defaultSpeed /= kIdleSpeedDivisor;
	}
	if (GameManager* flow = GameManager::instance.get()) {
		// Sleeping zombies are listed too, so this stands before the branch on isActive.
		flow->AddZombie(*this);
	}
	if (isActive) {
		startRoutine(roar());
		return;
	}
	// Asleep, the agent stands and the model is frozen. ActivateMe switches the animator on again;
	// the agent is released by the first physics step that has a target.
	if (platform::NavMeshAgent* agent = navAgent.get()) {
		agent->setStopped(true);
	}
	if (platform::Animator* model = animator.get()) {
		model->setEnabled(false);
	}
}

void ZombieHuman::CreateTakeDamageFx() {
	const GameManager* flow = GameManager::instance.get();
	makeTakeDamageFx(flow != nullptr ? flow->takeDamageZombieTemplate.get() : nullptr);
}

void ZombieHuman::makeTakeDamageFx(const platform::GameObject* fxTemplate) {
	// Keeps a second call from hanging another effect on the model.
	if (takeDamageFx || fxTemplate == nullptr) {
		return;
	}
	platform::Transform& model = modelTransform();
	platform::GameObject& fx = world().instantiate(*fxTemplate, model.position(), model.rotation(), &model);
	takeDamageFx = fx.getComponentInChildren<platform::ParticleEffect>(true);
}

void ZombieHuman::ActivateMe() {
	// Without this test a second call would start another roar routine beside the first.
	if (isActive) {
		return;
	}
	isActive = true;
	startRoutine(roar());
	if (platform::Animator* model = animator.get()) {
		model->setEnabled(true);
	}
}

platform::Routine ZombieHuman::roar() {
	while (true) {
		// The upper bound of the whole-number range is excluded, hence the + 1: the wait is 2, 3,
		// 4, 5 or 6 seconds.
		co_await platform::WaitSeconds{
			static_cast<float>(platform::random().range(kRoarMinSeconds, kRoarMaxSeconds + 1))};
		SoundManager* sound = SoundManager::Instance();
		// A muted game skips only this roar; the loop goes on waiting, so roars return once the
		// sound is back on.
		if (roarSounds.empty() || sound == nullptr || sound->soundIsMuted) {
			continue;
		}
		// A zombie without a target skips the distance test and may roar anywhere.
		if (hasTarget() && targetDistance() >= kRoarDistance) {
			continue;
		}
		// With a mean wait of 4 seconds and a chance of one half, a zombie near its target roars
		// about every 8 seconds.
		if (platform::random().value() < kRoarChance) {
			const auto index =
				static_cast<std::size_t>(platform::random().range(0, static_cast<int>(roarSounds.size())));
			sound->PlaySoundAtPoint(roarSounds[index], transform().position(), -1.0f);
		}
	}
}

void ZombieHuman::findTarget() {
	if (GameManager::instance.get() == nullptr) {
		m_target = nullptr;
		return;
	}
	// The present target goes in as the tie-breaker, so that two survivors at an equal distance do
	// not make the zombie switch between them.
	SurvivorHuman* best = SurvivorBoard::nearest(transform().position(), m_target.get());
	m_target = best;
	// Zombies turn with their run (the agent turns them); only the move target is theirs.
	targetMove = best != nullptr ? &best->transform() : nullptr;
}

void ZombieHuman::PhysicsStep() {
	if (!isActive) {
		const CameraTarget* camera = cameraTarget.get();
		// With no camera target, or a disabled one, the zombie sleeps on. One that wakes here goes
		// on to search and run in the same step.
		if (camera != nullptr && camera->isActiveAndEnabled() &&
			distanceBetween(transform(), camera->transform()) < kWakeDistance) {
			ActivateMe();
		}
		if (!isActive) {
			return;
		}
	}
	const double now = platform::gameTime().time();
	// Without a target it searches on every physics step. With one it keeps to it for
	// refindTargetTime: found at 10.0 s with the default 1.5, the next search comes after 11.5 s.
	if (!hasTarget() || now - lastFindTime > refindTargetTime) {
		findTarget();
		lastFindTime = now;
	}
	platform::NavMeshAgent* agent = navAgent.get();
	if (SurvivorHuman* chased = m_target.get()) {
		const float distance = targetDistance();
		if (agent != nullptr) {
			agent->setStopped(false);
			// A default speed of 3 becomes 15 at 31 m from the target; at exactly 30 m it is still
			// 3.
			agent->setSpeed(distance > kRunUpDistance ? defaultSpeed * kRunUpFactor : defaultSpeed);
		}
		if (canDamage && distance < reach()) {
			if (platform::Animator* model = animator.get()) {
				model->setTrigger(kAttackParameter);
			}
			// Cleared before the delayed call is made, or the next physics step within reach would
			// start a second swing over this one. The chase itself goes on during the swing.
			canDamage = false;
			invoke(kTryDamageSurvivor, kSwingTime, [this] { TryDamageSurvivor(); });
		}
		if (agent != nullptr) {
			// Renewed on each step, since the survivor keeps moving between two searches.
			agent->setDestination(chased->transform().position());
		}
	} else if (agent != nullptr) {
		agent->setStopped(true);
	}
	if (platform::Animator* model = animator.get()) {
		// Follows the target and not the real speed, so the bool stays set while the zombie stands
		// and strikes.
		model->setBool(kRunParameter, hasTarget());
	}
}

// Both delays count from this reach test. With the defaults the swing starts at 0 s, the test
// comes at 0.3 s, and the blow and the readiness for a new swing fall due at 0.6 s. A damageDelay
// below kBlowTime would let the next swing start before this blow has landed.
void ZombieHuman::TryDamageSurvivor() {
	if (hasTarget() && targetDistance() < reach()) {
		invoke(kTimeDame, kBlowTime, [this] { TimeDame(); });
		invoke(kReadyToDamage, damageDelay, [this] { ReadyToDamage(); });
		return;
	}
	// ReadyToDamage is queued only when the swing connects, so a miss must give the swing back
	// here, or the zombie would not strike again.
	canDamage = true;
}

void ZombieHuman::TimeDame() {
	// The target is read anew: a search since the reach test may have chosen another survivor, who
	// then takes the blow, and with none left the blow is dropped. canDamage comes back through
	// its own call either way.
	SurvivorHuman* chased = m_target.get();
	if (chased == nullptr) {
		return;
	}
	if (SoundManager* sound = SoundManager::Instance()) {
		sound->PlaySound(attackSound, -1.0f);
	}
	chased->TakeDamage(static_cast<float>(damage), false);
}

void ZombieHuman::ReadyToDamage() {
	canDamage = true;
}

// A zombie killed in its sleep counts as unseen, however near the camera target is.
bool ZombieHuman::deathIsSeen() const {
	const CameraTarget* camera = cameraTarget.get();
	return isActive && camera != nullptr && distanceBetween(transform(), camera->transform()) < kDeathShownDistance;
}

float ZombieHuman::TakeDamage(float amount, bool isCritical) {
	// A further hit on a dead zombie leaves here, so that the kill and the gold are not counted
	// twice.
	if (countHealth <= 0.0f) {
		return countHealth;
	}
	const float left = BaseHuman::TakeDamage(amount, isCritical);
	if (left > 0.0f) {
		return left;
	}
	// The one place where a kill is credited to the run.
	if (GameManager* flow = GameManager::instance.get()) {
		flow->DecreaseZombie(*this);
	}
	if (deathIsSeen()) {
		// Must come before destroy: it reads the zombie's place and detaches the body model, which
		// would otherwise go with the zombie.
		playDeath();
	}
	platform::destroy(gameObject());
	if (unitGameMode() == GameModes::Idle) {
		if (DataLoader* hub = DataLoader::Instance()) {
			const PassiveAbilitiesLink* abilities = hub->passiveAbilitiesManager.get();
			// The 1 taken off the multiplier is added back in the payment below: a moneyMultiplier
			// of 3 gives a bonus of 2 and so a factor of 3. The multiplier counts only when there
			// is no abilities manager.
			const float goldBonus =
				abilities != nullptr ? abilities->GoldBonus() : static_cast<float>(hub->moneyMultiplier - 1);
			// A power of 2 with a bonus of 0.5 pays 2 x 10 x 1.5 = 30 times IdleGoldConst.
			hub->RefreshIdleZombieGold(power * StaticConstants::IdleGoldConst * kIdleGoldFactor * (1.0f + goldBonus),
									   false);
		}
	}
	return left;
}

void ZombieHuman::playDeath() {
	if (platform::Animator* model = animator.get()) {
		model->setTrigger("Death");
	}
	if (SoundManager* sound = SoundManager::Instance(); sound != nullptr && !deathSounds.empty()) {
		const auto index = static_cast<std::size_t>(platform::random().range(0, static_cast<int>(deathSounds.size())));
		sound->PlaySound(deathSounds[index], kDeathVolume);
	}
	if (unitGameMode() == GameModes::PVP) {
		platform::CameraComponent* camera = platform::CameraComponent::main();
		ObjectPooler* pooler = ObjectPooler::Instance();
		// The body is seen when it stands inside the camera's view.
		if (camera != nullptr && pooler != nullptr && camera->camera().isInView(transform().position())) {
			if (platform::GameObject* energy = pooler->GetZombieEnergy()) {
				// Placed first and played after, so that the effect starts above this zombie. The
				// object belongs to the pool and is not destroyed here.
				energy->transform().setPosition(transform().position() + platform::Vec3(0.0f, kEnergyHeight, 0.0f));
				if (auto* fx = energy->getComponentInChildren<platform::ParticleEffect>()) {
					fx->play();
				}
			}
		}
	}
	// The body model stays behind on the ground for a moment; the zombie itself goes now.
	platform::Transform& model = modelTransform();
	// When the model is the zombie's own transform there is nothing to detach, and the body goes
	// with the zombie.
	if (&model != &transform()) {
		model.setParent(nullptr, true);
		platform::destroy(model.gameObject(), platform::random().range(kBodyStaysMin, kBodyStaysMax));
	}
	const GameManager* flow = GameManager::instance.get();
	if (const platform::GameObject* blood = flow != nullptr ? flow->zombieBloodTemplate.get() : nullptr) {
		const platform::Vec3 here = transform().position();
		const platform::Transform& own = blood->transform();
		// Only x and z come from the zombie; height and rotation are the template's own. A zombie
		// at (4, 1, 7) and a template at height 0.02 put the blood at (4, 0.02, 7).
		platform::GameObject& copy =
			world().instantiate(*blood, {here.x, own.position().y, here.z}, own.rotation(), fxParent());
		platform::destroy(copy, kBloodStays);
	}
}

void ZombieHuman::Fly(const ZombieArc& arc) {
	// Two flights at once would both write the position. The stopped one skips its landing, and
	// the new one switches the agent and colliders back on when it ends.
	stopRoutine(m_flight);
	m_flight = startRoutine(flight(arc));
}

// The arc is taken by value because the routine lives on over many frames, after the caller's arc
// may be gone.
platform::Routine ZombieHuman::flight(ZombieArc arc) {
	setAirborne(true);
	ZombieFlight state(arc);
	// The step that ends the flight skips the loop body, so its position is used only as the
	// landing point below.
	while (state.step(platform::gameTime().deltaTime(), transform().position())) {
		transform().setPosition(state.position());
		co_await platform::NextFrame{};
	}
	platform::Vec3 landing = state.position();
	if (const platform::NavMesh* mesh = platform::navigation().mesh()) {
		if (const auto walkable = mesh->nearestWalkable({landing.x, landing.z})) {
			// The mesh works in the ground plane, so the y of its point is the world's z. Without
			// a mesh or a walkable point the landing stays where the arc ended.
			landing = {walkable->x, 0.0f, walkable->y};
		}
	}
	transform().setPosition(landing);
	setAirborne(false);
	if (platform::NavMeshAgent* agent = navAgent.get()) {
		// The agent was off during the flight, so it is set to the landing point once it is
		// enabled again, to steer on from there.
		agent->warp(landing);
	}
}

void ZombieHuman::setAirborne(bool airborne) {
	// In the air it neither steers nor touches anything; on the ground it goes on where it came down.
	if (platform::NavMeshAgent* agent = navAgent.get()) {
		agent->setEnabled(!airborne);
	}
	for (platform::Collider* shape : gameObject().getComponents<platform::Collider>()) {
		shape->setEnabled(!airborne);
	}
	if (platform::Rigidbody* rb = rigid.get()) {
		// Cleared at take-off and at landing alike, so that old momentum neither disturbs the arc
		// nor carries into the run.
		rb->setVelocity(platform::Vec3(0.0f));
	}
}
