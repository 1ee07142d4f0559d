#include "ui/menu/offline_income.h"

#include "core/data/static_constants.h"

#include <algorithm>
#include <cmath>

namespace OfflineIncome {

namespace {

constexpr double kSecondsPerMinute = 60.0;
/// The popup pays half as much again as the squad earned.
constexpr double kPaidShare = 1.5;
/// The video bonus adds twice the amount.
constexpr double kVideoShare = 2.0;

} // namespace

std::optional<double> PaidSeconds(double secondsAway) {
	if (!(secondsAway / kSecondsPerMinute > StaticConstants::MinOfflineMinutes)) {
		return std::nullopt;
	}
	return std::min(secondsAway, StaticConstants::MaxOfflineMinutes * kSecondsPerMinute);
}

double Gold(double paidSeconds, float squadPower, const Bonuses& bonuses) {
	// Formed in 32-bit floats, as every product of the economy constants is.
	const float earned =
		static_cast<float>(paidSeconds) * squadPower * StaticConstants::OfflineGoldConst * (1.0f + bonuses.gold);
	const float raised =
		(1.0f + bonuses.damage) * earned * (1.0f + bonuses.attackSpeed) * (1.0f + bonuses.criticalHitChance);
	return std::floor(static_cast<double>(raised)) * kPaidShare;
}

std::vector<double> VideoCountUp(double gold) {
	std::vector<double> shown{gold};
	for (int i = 1; i <= kVideoCountUpSteps; ++i) {
		// Multiplied before the division, so that the last step lands exactly on three times the gold.
		shown.push_back(gold + std::ceil(kVideoShare * gold * i / kVideoCountUpSteps));
	}
	return shown;
}

} // namespace OfflineIncome
