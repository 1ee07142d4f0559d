#pragma once

#include <cstdint>
#include <map>
#include <string>

/// Writes large numbers short: 1234 with 3 decimals is "1.234K", 1500000 is "1.5M".
class AbbreviationUtility {
public:
	/// The largest unit not above |number| divides it, rounded down to `decimalPlaces` and written without
	/// group separators or trailing zeros, followed by the unit's suffix; below 1000 the number rounded
	/// down to a whole one.
	static std::string AbbreviateNumber(double number, std::int32_t decimalPlaces);
	/// floor(x * 10^d) / 10^d: toward minus infinity.
	static double RoundDown(double number, std::int32_t decimalPlaces);

	/// Unit to suffix, in ascending order of the unit (spelled so).
	static const std::map<double, std::string> abbrevations;
};
