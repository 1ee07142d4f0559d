#pragma once

#include <cstdint>

/// Gem prices of the shop.
struct GameConfig {
	/// One-hour time warp.
	static constexpr std::int32_t Gems1h = 100;
	/// Six-hour time warp.
	static constexpr std::int32_t Gems6h = 500;
	/// One charge of the kill-all booster.
	static constexpr std::int32_t GemsBoom = 5;
	/// One charge of the new-survivor booster.
	static constexpr std::int32_t GemsNewSurv = 5;
};
