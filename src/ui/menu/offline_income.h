#pragma once

#include <optional>
#include <vector>

/// The rules of the gold paid for time away from the game (the idle-income popup).
namespace OfflineIncome {

/// The passive-ability bonuses that raise the payment (0.1 = 10 %).
struct Bonuses {
	float damage = 0.0f;
	float gold = 0.0f;
	float attackSpeed = 0.0f;
	float criticalHitChance = 0.0f;
};

/// Seconds of a time away that pay: none for MinOfflineMinutes or less, at most MaxOfflineMinutes.
std::optional<double> PaidSeconds(double secondsAway);
/// The gold for `paidSeconds` away with a squad of `squadPower`, the bonuses applied and rounded down,
/// then half as much again.
double Gold(double paidSeconds, float squadPower, const Bonuses& bonuses);
/// What the popup's video bonus counts through: `gold`, then twelve steps up to three times it.
std::vector<double> VideoCountUp(double gold);
/// The steps of the count-up after its first value.
inline constexpr int kVideoCountUpSteps = 12;

} // namespace OfflineIncome
