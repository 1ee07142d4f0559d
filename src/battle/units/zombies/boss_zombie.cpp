/*
 * Adds boss duties to the common zombie: a health bar, its own hit effect, and a death that
 * informs the waves, records the kill and shows the bounty. Everything hangs on TakeDamage, which
 * lets the base class apply the hit first and acts on the health left. Each partner (game flow,
 * waves, data, HUD) is looked up when needed, and its step is left out when it is absent.
 */
#include "battle/units/zombies/boss_zombie.h"

#include "battle/battle_links.h"
#include "battle/flow/game_manager.h"
#include "battle/waves/waves_manager.h"
#include "core/common/link_ref.h"
#include "core/common/transform_parent_manager.h"
#include "core/data/data_loader.h"
#include "platform/render/effect_components.h"
#include "platform/scene/world.h"
#include "platform/scenefile/kind_registry.h"
#include "ui/common/abbreviation_utility.h"

namespace {

const platform::RegisterKind<BossZombie> kBossZombie("BossZombie", "ZombieHuman",
													 {platform::field("myNameIs", &BossZombie::myNameIs)});

/// The bounty is the boss's power times this (before the hub's own factors).
constexpr float kBountyFactor = 1.4f;
/// Decimals of the bounty text.
constexpr int kBountyDecimals = 3;

} // namespace

void BossZombie::Prepare() {
	ZombieHuman::Prepare();
	refreshBossBar();
}

void BossZombie::CreateTakeDamageFx() {
	const GameManager* flow = GameManager::instance.get();
	makeTakeDamageFx(flow != nullptr ? flow->takeDamageZombieBossTemplate.get() : nullptr);
}

float BossZombie::TakeDamage(float amount, bool isCritical) {
	// A boss already dead leaves here, so later hits in the same frame cannot pay the bounty or
	// end the wave a second time.
	if (countHealth <= 0.0f) {
		return countHealth;
	}
	// The code below still reads power, myNameIs and the transform, so the base step must not free
	// the boss at once on a killing hit.
	const float left = ZombieHuman::TakeDamage(amount, isCritical);
	if (left <= 0.0f) {
		const GameManager* flow = GameManager::instance.get();
		const GameManager::GameModes mode = flow != nullptr ? flow->currentGameMode : GameManager::GameModes::Idle;
		if (WavesManager* waves = WavesManager::instance.get()) {
			// Only these two modes tell the waves: a normal run reports the boss dead, the daily
			// boss stops the waves. In other modes the kill still pays.
			if (mode == GameManager::GameModes::GamePlay) {
				waves->BossDead();
			} else if (mode == GameManager::GameModes::DailyBoss) {
				waves->StopIt();
			}
		}
		if (DataLoader* hub = DataLoader::Instance()) {
			// A boss of power 100 passes 140 to SaveKilledBoss; the text shows the amount that
			// call returns, not the 140.
			showBounty(hub->SaveKilledBoss(power * kBountyFactor, myNameIs));
		}
		if (!deadFx && flow != nullptr) {
			if (const platform::GameObject* fx = flow->bossDeathFxTemplate.get()) {
				platform::GameObject& copy =
					world().instantiate(*fx, fx->transform().position(), fx->transform().rotation());
				deadFx = copy.getComponentInChildren<platform::ParticleEffect>(true);
			}
		}
		if (platform::ParticleEffect* fx = deadFx.get()) {
			platform::Transform& root = fx->transform().root();
			const platform::Vec3 at = transform().position();
			// The component may sit on a child, so the whole effect is moved by its root. Only x
			// and z follow the boss; the root keeps its own height.
			root.setPosition({at.x, root.position().y, at.z});
			fx->play();
		}
	}
	refreshBossBar();
	return left;
}

void BossZombie::refreshBossBar() const {
	if (RunHudLink* hud = findLink<RunHudLink>()) {
		hud->RefreshBossHealth(maxCountHealth, countHealth, myNameIs);
	}
}

void BossZombie::showBounty(double gold) const {
	const GameManager* flow = GameManager::instance.get();
	const platform::GameObject* text = flow != nullptr ? flow->floatingTextTemplate.get() : nullptr;
	// Without a text template only the display is lost, as the kill has been recorded before this
	// call.
	if (text == nullptr) {
		return;
	}
	const TransformParentManager* parents = TransformParentManager::Instance();
	platform::GameObject& copy = world().instantiate(*text, transform().position(), platform::kIdentityRotation,
													 parents != nullptr ? parents->fx.get() : nullptr);
	if (FloatingTextLink* floating = copy.getComponent<FloatingTextLink>()) {
		floating->StartBossAnimation(AbbreviationUtility::AbbreviateNumber(gold, kBountyDecimals));
	}
}
