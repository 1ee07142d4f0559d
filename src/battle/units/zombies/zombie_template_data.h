#pragma once

#include "core/save/save_data.h"
#include "platform/scene/object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class DataLoader;

/// One zombie kind's values for its templates: the kind, health, damage of one strike and power.
struct ZombieTemplateData {
	SaveData::ZombieData::ZombieType type = SaveData::ZombieData::ZombieType::NORMAL;
	/// Template objects carrying a ZombieHuman.
	std::vector<platform::Ref<platform::GameObject>> zombieTemplates;
	std::int32_t health = 0;
	std::int32_t damage = 0;
	float power = 0.0f;

	/// Writes kind, health, damage and power into the ZombieHuman of every template.
	void SetTemplateData() const;
};

/// Where the zombie templates named by the hub's `zombiesTemplates` live: templates/<this><name>.
inline constexpr std::string_view kZombieTemplateFolder = "zombies/";

/// Writes the zombie table's line n (kind, health, damage, power) into the template of the hub's
/// zombiesTemplates entry n, loaded into the current world. Nothing when the table did not match the list;
/// a missing template is logged. Returns the number of templates filled.
std::size_t FillZombiesTemplates(const DataLoader& hub);

/// Placed in the main scene: when it wakes the zombie templates take the zombie table's values, before any
/// wave copies them.
class ZombieTemplateTable : public platform::Component {
public:
	void awake() override;
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }
};
