/*
 * Checks the short form of amounts by exact string: a table covers units, signs and decimal
 * limits, and a sweep over the thousands compares each result with text built from integer
 * arithmetic alone. The functions under test are static and the tests share no state, so their
 * order does not matter. Amounts are cut toward minus infinity, which the RoundDown test pins on
 * its own.
 */
#include "ui/common/abbreviation_utility.h"
#include "ui/common/ui_extensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(AbbreviationUtilityTest, AmountsTakeTheLargestUnitAndRoundDown) {
	struct Case {
		double number;
		int decimals;
		const char* shown;
	};
	// Trailing zeros are dropped, so 1500000 with three decimals is 1.5M. Below 1,000 the fraction
	// goes whatever the decimals allow, and past T there is no larger unit, so 2e15 stays 2000T.
	// Cutting goes down rather than toward zero: -0.5 becomes -1.
	const Case cases[] = {
		{0, 3, "0"},
		{0.7, 3, "0"},
		{999, 3, "999"},
		{999.99, 3, "999"},
		{118.8, 3, "118"},
		{1000, 3, "1K"},
		{1001, 3, "1.001K"},
		{1150, 2, "1.15K"},
		{1234, 3, "1.234K"},
		{1234, 0, "1K"},
		{1999.9, 2, "1.99K"},
		{999999.9, 3, "999.999K"},
		{1000000, 3, "1M"},
		{1500000, 3, "1.5M"},
		{12345678, 3, "12.345M"},
		{1e9, 3, "1B"},
		{2'500'000'000.0, 1, "2.5B"},
		{2.5e12, 3, "2.5T"},
		{2e15, 3, "2000T"},
		{1.5e20, 1, "150000000T"},
		{-999, 3, "-999"},
		{-1500, 3, "-1.5K"},
		{-1001, 3, "-1.001K"},
		{-0.5, 3, "-1"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.number) + " with " + std::to_string(c.decimals));
		EXPECT_EQ(AbbreviationUtility::AbbreviateNumber(c.number, c.decimals), c.shown);
	}
}

TEST(AbbreviationUtilityTest, EveryWholeAmountInTheThousandsKeepsItsExactDigits) {
	// Binary fractions once turned 1,001 into "1K": every step must survive the division by 1,000.
	for (int n = 1000; n < 100000; ++n) {
		const std::string shown = AbbreviationUtility::AbbreviateNumber(n, 3);
		std::string expected = std::to_string(n / 1000);
		// Adding 1000 keeps the leading zeros: 1001 gives "1001", whose tail is "001", where
		// to_string(1) would lose them.
		std::string fraction = std::to_string(1000 + n % 1000).substr(1);
		// For 2000 the fraction is "000": find_last_not_of returns npos, npos + 1 wraps to 0 and
		// the whole string goes, so no point is added.
		fraction.erase(fraction.find_last_not_of('0') + 1);
		if (!fraction.empty()) {
			expected += "." + fraction;
		}
		ASSERT_EQ(shown, expected + "K") << n;
	}
}

TEST(AbbreviationUtilityTest, ValuesThatAreNotNumbersShowAsZero) {
	EXPECT_EQ(AbbreviationUtility::AbbreviateNumber(std::numeric_limits<double>::quiet_NaN(), 3), "0");
	EXPECT_EQ(AbbreviationUtility::AbbreviateNumber(std::numeric_limits<double>::infinity(), 3), "0");
}

TEST(AbbreviationUtilityTest, RoundDownGoesTowardMinusInfinity) {
	EXPECT_DOUBLE_EQ(AbbreviationUtility::RoundDown(1.239, 2), 1.23);
	EXPECT_DOUBLE_EQ(AbbreviationUtility::RoundDown(-1.231, 2), -1.24);
	// 1.15 * 100 is slightly below 115 in binary, so a bare floor would give 1.14.
	EXPECT_DOUBLE_EQ(AbbreviationUtility::RoundDown(1.15, 2), 1.15);
}

TEST(UIExtensionsTest, AddHexColorWrapsTheTextInAColourTag) {
	EXPECT_EQ(Brackenloft::ZombieGrumblers::UI::UIExtensions::AddHexColor("+25", "7CDD44"),
			  "<color=#7CDD44>+25</color>");
}

} // namespace
