/*
 * Puts the balancing values of the zombie kinds into the templates themselves, so that zombies
 * copied from them later start with these values. ZombieTemplateTable does this on waking, from
 * the hub's table; SetTemplateData does the same for one kind and its own list. Both write through
 * writeValues.
 */
#include "battle/units/zombies/zombie_template_data.h"

#include "battle/units/zombies/zombie_human.h"
#include "core/data/data_loader.h"
#include "platform/base/log.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/template_library.h"

namespace {

const platform::RegisterKind<ZombieTemplateTable> kZombieTemplateTable("ZombieTemplateTable", {});

void writeValues(ZombieHuman& zombie, SaveData::ZombieData::ZombieType type, float health, std::int32_t damage,
				 float power) {
	// Only these four fields change; speed, reach and sounds stay as the template has them.
	zombie.zombieType = type;
	zombie.countHealth = health;
	zombie.damage = damage;
	zombie.power = power;
}

} // namespace

void ZombieTemplateData::SetTemplateData() const {
	for (const auto& entry : zombieTemplates) {
		const platform::GameObject* zombieTemplate = entry.get();
		if (ZombieHuman* zombie = zombieTemplate != nullptr ? zombieTemplate->getComponent<ZombieHuman>() : nullptr) {
			writeValues(*zombie, type, static_cast<float>(health), damage, power);
		}
	}
}

std::size_t FillZombiesTemplates(const DataLoader& hub) {
	const auto& rows = hub.zombieTemplateValues;
	// Lines and names are paired by index, so with unequal lengths nothing is written.
	if (rows.size() != hub.zombiesTemplates.size()) {
		return 0;
	}
	std::size_t filled = 0;
	for (std::size_t i = 0; i < rows.size(); ++i) {
		const std::string path = std::string(kZombieTemplateFolder) + hub.zombiesTemplates[i].name;
		platform::GameObject* zombieTemplate = platform::loadTemplate(path);
		ZombieHuman* zombie = zombieTemplate != nullptr ? zombieTemplate->getComponent<ZombieHuman>() : nullptr;
		if (zombie == nullptr) {
			platform::logError("zombie template " + path + " has no ZombieHuman; the zombie table's line " +
							   std::to_string(i + 1) + " is not used");
			// A bad entry costs only its own line; the later pairs keep their index. The log
			// counts lines from 1.
			continue;
		}
		const ZombieInfoRow& row = rows[i];
		writeValues(*zombie, row.zombieType, row.countHealth, row.damage, row.power);
		++filled;
	}
	return filled;
}

void ZombieTemplateTable::awake() {
	if (const DataLoader* hub = DataLoader::Instance()) {
		FillZombiesTemplates(*hub);
	}
}
