#include "battle/units/survivor_human.h"

#include "battle/flow/game_manager.h"
#include "core/save/enum_fields.h"
#include "platform/scenefile/kind_registry.h"

namespace {

const platform::RegisterKind<SurvivorHuman> kSurvivorHuman("SurvivorHuman", "BaseHuman",
														   {platform::field("heroType", &SurvivorHuman::heroType)});

} // namespace

void SurvivorHuman::start() {
	if (GameManager* flow = GameManager::instance.get()) {
		flow->AddSurvivor(*this);
	}
}
