#pragma once

// The passive-ability bonuses as the heroes apply them, read from the data hub's ability manager; all 0
// (and the critical multiplier 1) while there is none.

/// The attack-speed bonus (0.1 = 10 % faster).
float heroAttackSpeedBonus();
/// The damage bonus (0.1 = 10 % more).
float heroDamageBonus();
/// The damage multiplier of one shot: a fresh roll, 2 with the critical-hit chance, else 1.
float heroCriticalHitBonus();
