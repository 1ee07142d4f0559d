/*
 * Picks one entry of a weighted list at random and leaves its object as the active one; the
 * registration lets scene files fill that list by field name. The draw goes over the list up to
 * three times: hide all, sum the weights, then walk a running total until it passes the drawn
 * number.
 */
#include "battle/world/weather_manager.h"

#include "platform/base/log.h"

#include "platform/scene/random.h"
#include "platform/scenefile/kind_registry.h"
#include <algorithm>

template <> struct platform::EnumNames<WeatherManager::WeatherType> {
	static constexpr std::array<std::pair<WeatherManager::WeatherType, std::string_view>, 3> values = {{
		{WeatherManager::WeatherType::Rain, "Rain"},
		{WeatherManager::WeatherType::Dust, "Dust"},
		{WeatherManager::WeatherType::Empty, "Empty"},
	}};
};

template <> struct platform::RecordFields<WeatherManager::WeatherObject> {
	static std::vector<FieldDecl> fields() {
		using Entry = WeatherManager::WeatherObject;
		return {field("type", &Entry::type), field("obj", &Entry::obj), field("weight", &Entry::weight)};
	}
};

namespace {

const platform::RegisterKind<WeatherManager>
	kWeatherManager("WeatherManager", {platform::field("weatherWeights", &WeatherManager::weatherWeights)});

} // namespace

void WeatherManager::WeatherObject::SetObjectActive(bool active) const {
	if (platform::GameObject* object = obj.get()) {
		object->setActive(active);
	}
}

void WeatherManager::EnableRandomWeather() {
	for (const WeatherObject& entry : weatherWeights) {
		entry.SetObjectActive(false);
	}
	std::int64_t total = 0;
	for (const WeatherObject& entry : weatherWeights) {
		// A negative weight counts as zero both here and in the running total below; the two must
		// clamp alike, or the walk could end without a pick.
		total += std::max<std::int32_t>(entry.weight, 0);
	}
	if (total > 0) {
		const auto drawn = static_cast<std::int64_t>(platform::random().range(0, static_cast<int>(total)));
		std::int64_t running = 0;
		for (const WeatherObject& entry : weatherWeights) {
			running += std::max<std::int32_t>(entry.weight, 0);
			// With weights 2, 0 and 3 the total is 5: draws 0 and 1 pick the first entry, 2 to 4
			// the third. The strict comparison is what keeps a zero weight from being picked.
			if (running > drawn) {
				entry.SetObjectActive(true);
				return;
			}
		}
	}
	platform::logWarning("Something Wrong With Weather Weights");
	if (!weatherWeights.empty()) {
		weatherWeights.front().SetObjectActive(true);
	}
}
