/*
 * Answers questions about heroes by joining two lists on the hero kind: the survivors definitions
 * with their level tables, and the hero records in playerData. The stat getters take the saved
 * level, look up that level's entry and give 0 when the record, the definition or the level is
 * missing. Opening a hero changes the saved record, and the update methods push the resulting
 * damage and shoot delay to the units found in the scene. The bonus helpers at the end feed both
 * the damage and the gold formula, so a change there moves both.
 */
#include "core/data/data_loader.h"

#include "core/common/particle_system.h"
#include "platform/scene/world.h"

#include <algorithm>

namespace {

using GameModes = GameFlowLink::GameModes;

// Without a game flow in the scene the answer is false, so the damage and delay updates still run.
bool inPvp() {
	const GameFlowLink* flow = findLink<GameFlowLink>();
	return flow != nullptr && flow->currentMode() == GameModes::PVP;
}

} // namespace

const Survivors* DataLoader::definition(HeroType kind) const {
	const auto it =
		std::find_if(survivors.begin(), survivors.end(), [kind](const Survivors& s) { return s.heroType == kind; });
	return it != survivors.end() ? &*it : nullptr;
}

// Levels count from 1, so level 1 reads element 0. Level 0, which GetHeroLevel gives for a hero
// without a record, ends in null and makes the stats 0.
const Survivors::SurvivorLevels* DataLoader::levelEntry(HeroType kind, std::int32_t level) const {
	const Survivors* hero = definition(kind);
	if (hero == nullptr || level < 1 || static_cast<std::size_t>(level) > hero->levels.size()) {
		return nullptr;
	}
	return &hero->levels[static_cast<std::size_t>(level) - 1];
}

// The pointer leads into the saved list itself: writes through it change the save data, and it
// holds only while that list is not resized or replaced.
SaveData::HeroData* DataLoader::heroRecord(HeroType kind) {
	if (!playerData || !playerData->heroData) {
		return nullptr;
	}
	auto& heroes = *playerData->heroData;
	const auto it =
		std::find_if(heroes.begin(), heroes.end(), [kind](const SaveData::HeroData& h) { return h.HasType(kind); });
	return it != heroes.end() ? &*it : nullptr;
}

std::int32_t DataLoader::GetHeroLevel(HeroType kind) const {
	const SaveData::HeroData* record = heroRecord(kind);
	return record != nullptr ? record->currentLevel : 0;
}

float DataLoader::GetHeroDamageByLevel(HeroType kind, std::int32_t level) const {
	const auto* entry = levelEntry(kind, level);
	return entry != nullptr ? entry->damage : 0.0f;
}

float DataLoader::GetHeroDamage(HeroType kind) const {
	return GetHeroDamageByLevel(kind, GetHeroLevel(kind));
}

float DataLoader::GetHeroHPByLevel(HeroType kind, std::int32_t level) const {
	const auto* entry = levelEntry(kind, level);
	return entry != nullptr ? entry->hp : 0.0f;
}

float DataLoader::GetHeroHP(HeroType kind) const {
	return GetHeroHPByLevel(kind, GetHeroLevel(kind));
}

// Unlike damage and HP, which are answered for closed heroes too, power is 0 until the hero is
// opened.
float DataLoader::GetHeroPowerByLevel(HeroType kind, std::int32_t level) const {
	if (!IsHeroOpened(kind)) {
		return 0.0f;
	}
	const auto* entry = levelEntry(kind, level);
	// The table holds ten times the power used in the formulas: an entry of 25 gives 2.5.
	return entry != nullptr ? entry->power / 10.0f : 0.0f;
}

float DataLoader::GetHeroPower(HeroType kind) const {
	return GetHeroPowerByLevel(kind, GetHeroLevel(kind));
}

bool DataLoader::IsHeroOpened(HeroType kind) const {
	const SaveData::HeroData* record = heroRecord(kind);
	return record != nullptr && record->isOpened;
}

// Reading the list also opens the heroes: each one that qualifies is marked in playerData, so a
// second call does not report it again. Nothing is saved here.
std::vector<SaveData::HeroData> DataLoader::GetNewOpenedHeroes() {
	std::vector<SaveData::HeroData> opened;
	if (!playerData || !playerData->heroData) {
		return opened;
	}
	const std::int32_t level = GetCurrentPlayerLevel();
	const std::optional<TimeSpan> timeInGame = playerData->GetTimeInGameCount();
	for (SaveData::HeroData& record : *playerData->heroData) {
		if (record.isOpened) {
			continue;
		}
		for (const Survivors& hero : survivors) {
			if (hero.heroType != record.heroType) {
				continue;
			}
			bool opens = false;
			if (hero.heroOpenType == HeroOpenType::Level) {
				opens = level >= hero.requiredLevelToOpen;
			} else if (hero.heroOpenType == HeroOpenType::Day) {
				// With no known time in game, heroes opened by day stay closed.
				opens = timeInGame && timeInGame->TotalDays() >= hero.daysToOpen;
			}
			if (!opens) {
				// A later definition of the same kind may still open the hero; the break below
				// stops at the first that does, so a hero is reported once at most.
				continue;
			}
			record.isOpened = true;
			// The starting hero opens silently.
			if (hero.heroOpenType == HeroOpenType::Day || record.heroType != HeroType::AUTOMATIC) {
				opened.push_back(record);
			}
			break;
		}
	}
	return opened;
}

// Returns false, without saving or touching the menu, when the hero has no record or is open
// already. Otherwise the record is saved before the menu and the game flow react to it.
bool DataLoader::OpenHero(HeroType kind) {
	SaveData::HeroData* record = heroRecord(kind);
	if (record == nullptr || record->isOpened) {
		return false;
	}
	record->isOpened = true;
	SavePlayerData();
	if (MenuLink* menu = gui.get()) {
		menu->CheckOpenedHeroes();
		menu->UpdateMenuContent();
	}
	if (GameFlowLink* flow = findLink<GameFlowLink>()) {
		flow->Reset();
	}
	// The menu is looked up again after the reset instead of reusing the earlier pointer, so this
	// step does not rely on the menu having survived it.
	if (MenuLink* menu = gui.get()) {
		menu->SetIsLocked(false);
	}
	return true;
}

std::optional<std::string> DataLoader::GetSurvivorTemplate(HeroType kind) const {
	const Survivors* hero = definition(kind);
	if (hero == nullptr) {
		return std::nullopt;
	}
	return hero->survivorTemplate;
}

// Closed heroes add 0 through GetHeroPowerByLevel. With a total power of 2, no bonuses and 60
// seconds the result is 2 * 60 * 1.5 = 180 times IdleGoldConst; a gold bonus of 1 doubles that.
float DataLoader::GetTimeWarpGoldCount(std::int32_t seconds) const {
	float power = 0.0f;
	if (playerData && playerData->heroData) {
		for (const SaveData::HeroData& record : *playerData->heroData) {
			power += GetHeroPowerByLevel(record.heroType, record.currentLevel);
		}
	}
	return power * (1.0f + criticalHitChance()) * (1.0f + attackSpeedBonus()) * (1.0f + damageBonus()) *
		   (1.0f + goldBonus()) * static_cast<float>(seconds) * StaticConstants::IdleGoldConst * 1.5f;
}

// Refreshes every unit of the kind but plays the upgrade effect once, at the last unit found. The
// effect is played even when no unit matches, then without a transform.
void DataLoader::UpdateIdleHero(HeroType kind) {
	platform::Component* last = nullptr;
	for (HeroUnitLink* unit : findLinks<HeroUnitLink>()) {
		if (unit->heroKind() != kind) {
			continue;
		}
		// With the damage bonus, as the unit's own damage at its start has it.
		unit->setHeroDamage(GetHeroDamage(kind) * (1.0f + damageBonus()));
		last = dynamic_cast<platform::Component*>(unit);
	}
	const GameFlowLink* flow = findLink<GameFlowLink>();
	const platform::GameObject* effect = flow != nullptr ? flow->upgradeEffectTemplate() : nullptr;
	if (effect == nullptr) {
		return;
	}
	platform::World& world = platform::World::current();
	platform::GameObject& played = world.instantiate(*effect, last != nullptr ? &last->transform() : nullptr);
	const ParticleSystem* particles = played.getComponent<ParticleSystem>();
	world.destroy(played, particles != nullptr ? particles->main.duration : 0.0f);
}

void DataLoader::UpdateIdleHeroDamage() {
	if (inPvp()) {
		return;
	}
	for (HeroUnitLink* unit : findLinks<HeroUnitLink>()) {
		unit->setHeroDamage(GetHeroDamage(unit->heroKind()) * (1.0f + damageBonus()));
	}
}

void DataLoader::UpdateIdleHeroShootDelay() {
	if (inPvp()) {
		return;
	}
	for (HeroUnitLink* unit : findLinks<HeroUnitLink>()) {
		unit->CalculateShootDelay();
	}
}

// The fallback is a bonus, not a factor: a money multiplier of 2 gives 1, which the callers turn
// back into 2 with 1 + bonus.
float DataLoader::goldBonus() const {
	const PassiveAbilitiesLink* abilities = passiveAbilitiesManager.get();
	return abilities != nullptr ? abilities->GoldBonus() : static_cast<float>(moneyMultiplier - 1);
}

float DataLoader::damageBonus() const {
	const PassiveAbilitiesLink* abilities = passiveAbilitiesManager.get();
	return abilities != nullptr ? abilities->DamageBonus() : 0.0f;
}

float DataLoader::attackSpeedBonus() const {
	const PassiveAbilitiesLink* abilities = passiveAbilitiesManager.get();
	return abilities != nullptr ? abilities->AttackSpeedBonus() : 0.0f;
}

float DataLoader::criticalHitChance() const {
	const PassiveAbilitiesLink* abilities = passiveAbilitiesManager.get();
	return abilities != nullptr ? abilities->GetCriticalHitChance() : 0.0f;
}
