#include "ui/utilities/abbreviation_utility.h"

#include <charconv>
#include <cmath>

const std::map<double, std::string> AbbreviationUtility::abbrevations = {
	{1e3, "K"}, {1e6, "M"}, {1e9, "B"}, {1e12, "T"}};

namespace {

// The general decimal form: the shortest text that reads back as the same double, never in exponent
// form, so there are no trailing zeros and no group separators.
std::string general(double value) {
	char buffer[400];
	const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
	std::string text(buffer, result.ptr);
	return text == "-0" ? "0" : text;
}

} // namespace

double AbbreviationUtility::RoundDown(double number, std::int32_t decimalPlaces) {
	const double scale = std::pow(10.0, decimalPlaces);
	return std::floor(number * scale) / scale;
}

std::string AbbreviationUtility::AbbreviateNumber(double number, std::int32_t decimalPlaces) {
	const double magnitude = std::abs(number);
	for (auto unit = abbrevations.rbegin(); unit != abbrevations.rend(); ++unit) {
		if (unit->first <= magnitude) {
			return general(RoundDown(number / unit->first, decimalPlaces)) + unit->second;
		}
	}
	return general(RoundDown(number, 0));
}
