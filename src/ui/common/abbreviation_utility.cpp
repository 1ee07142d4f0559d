#include "ui/common/abbreviation_utility.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Decimals beyond this are below what a double carries for amounts the game shows.
constexpr int kMaxDecimals = 12;
// A value this close below a decimal step (relative) is that step written in binary; it rounds down to
// itself, not to the step below. Never more than half a step.
constexpr double kDecimalTolerance = 1e-12;
constexpr double kMaxToleranceSteps = 0.5;

int clampDecimals(int decimalPlaces) {
	return std::clamp(decimalPlaces, 0, kMaxDecimals);
}

} // namespace

const std::map<double, std::string>& AbbreviationUtility::abbrevations() {
	static const std::map<double, std::string> units = {
		{1e3, "K"},
		{1e6, "M"},
		{1e9, "B"},
		{1e12, "T"},
	};
	return units;
}

double AbbreviationUtility::RoundDown(double x, int decimalPlaces) {
	const double scale = std::pow(10.0, clampDecimals(decimalPlaces));
	const double scaled = x * scale;
	const double tolerance = std::min(kMaxToleranceSteps, kDecimalTolerance * std::max(1.0, std::abs(scaled)));
	return std::floor(scaled + tolerance) / scale;
}

std::string AbbreviationUtility::GeneralForm(double value, int decimalPlaces) {
	// Fixed notation never uses an exponent; the largest double has 309 digits before the point.
	std::array<char, 400> buffer{};
	const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
											std::chars_format::fixed, clampDecimals(decimalPlaces));
	if (error != std::errc()) {
		return "0";
	}
	std::string text(buffer.data(), end);
	if (text.find('.') != std::string::npos) {
		text.erase(text.find_last_not_of('0') + 1);
		if (text.back() == '.') {
			text.pop_back();
		}
	}
	if (text == "-0") {
		text = "0";
	}
	return text;
}

std::string AbbreviationUtility::AbbreviateNumber(double number, int decimalPlaces) {
	if (!std::isfinite(number)) {
		return "0";
	}
	const double size = std::abs(number);
	const auto& units = abbrevations();
	for (auto it = units.rbegin(); it != units.rend(); ++it) {
		if (it->first <= size) {
			return GeneralForm(RoundDown(number / it->first, decimalPlaces), decimalPlaces) + it->second;
		}
	}
	return GeneralForm(RoundDown(number, 0), 0);
}
