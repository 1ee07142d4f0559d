#pragma once

#include <map>
#include <string>

/// Large amounts as the screens show them: 1,234 -> "1.234K", 1,500,000 -> "1.5M", with the units
/// K, M, B and T, rounded down to a number of decimals and written without group separators, exponent
/// or trailing zeros, with a point whatever the locale.
class AbbreviationUtility {
public:
	/// The units by size, smallest first.
	static const std::map<double, std::string>& abbrevations();

	/// `number` in the largest unit not above its size, rounded down to `decimalPlaces`; below 1,000 it
	/// is rounded down to a whole number. Values that are not finite give "0".
	static std::string AbbreviateNumber(double number, int decimalPlaces);
	/// floor(x × 10^d) / 10^d, toward minus infinity. Decimal amounts that binary fractions cannot hold
	/// exactly (1.001, 1.15) round down to themselves, not to the step below.
	static double RoundDown(double x, int decimalPlaces);

	/// The general decimal form of a value already rounded to `decimalPlaces` (no trailing zeros).
	static std::string GeneralForm(double value, int decimalPlaces);
};
