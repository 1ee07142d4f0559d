#pragma once

#include "platform/scene/object.h"

#include <cstdint>
#include <vector>

/// Switches the weather of the main scene: one of its weather objects, drawn by weight, shows at a time.
class WeatherManager : public platform::Component {
public:
	enum class WeatherType : std::int32_t { Rain = 0, Dust = 1, Empty = 2 };

	/// One weather: the object that shows it and its weight in the draw.
	struct WeatherObject {
		WeatherType type = WeatherType::Empty;
		platform::Ref<platform::GameObject> obj;
		std::int32_t weight = 0;

		/// Shows or hides the entry's object when it has one.
		void SetObjectActive(bool active) const;
	};

	/// The manager, set when it wakes.
	static inline platform::Ref<WeatherManager> Instance;

	/// Hides every weather, then shows one drawn by weight: a whole number r below the sum of the
	/// weights picks the first entry whose running total exceeds r. With no weight at all the first
	/// entry shows and a warning is logged.
	void EnableRandomWeather();

	void awake() override { Instance = this; }
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	std::vector<WeatherObject> weatherWeights;
};
