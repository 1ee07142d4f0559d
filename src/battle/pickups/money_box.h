#pragma once

#include "battle/pickups/pickup_effects.h"

/// A money box. The one the run places (isBigCoin) is worth ten coins for the run's gold counter; one
/// authored in a world is the daily secret box, paid from the money-box table once a day.
class MoneyBox : public BasePickUp {
public:
	std::unique_ptr<platform::Component> clone() const override { return platform::cloneAs(*this); }

	/// Placed by the run (false: the daily secret box).
	bool isBigCoin = false;

protected:
	/// A secret box is taken only when today's box is still due and the clock knows the date; otherwise
	/// it stays where it is.
	bool Collect() override;
};
