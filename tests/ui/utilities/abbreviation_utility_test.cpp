/*
 * Pins how numbers are cut to a short text with a unit, and how the rounding treats negatives.
 */
#include "ui/utilities/abbreviation_utility.h"

#include <gtest/gtest.h>

namespace {

struct AbbreviationCase {
	double number;
	int decimals;
	const char* text;
};

TEST(AbbreviationUtilityTest, WritesLargeNumbersWithTheirUnitRoundedDown) {
	// 12345678 is 12.345678M, cut to 12.345M; trailing zeros go, and 2e15 stays in T.
	const AbbreviationCase cases[] = {
		{999, 3, "999"},	  {999.99, 3, "999"},		{1000, 3, "1K"},	{1234, 3, "1.234K"},
		{1500000, 3, "1.5M"}, {12345678, 3, "12.345M"}, {2e15, 3, "2000T"}, {0.7, 3, "0"},
		{-999, 3, "-999"},	  {-1500, 3, "-1.5K"},		{118.8, 3, "118"},	{2'500'000'000.0, 1, "2.5B"},
	};
	for (const AbbreviationCase& c : cases) {
		SCOPED_TRACE(c.number);
		EXPECT_EQ(AbbreviationUtility::AbbreviateNumber(c.number, c.decimals), c.text);
	}
}

TEST(AbbreviationUtilityTest, RoundDownGoesTowardMinusInfinity) {
	EXPECT_DOUBLE_EQ(AbbreviationUtility::RoundDown(1.2349, 3), 1.234);
	// Scaled by 1000 this is -1234.1, whose floor is -1235; truncation would give -1.234.
	EXPECT_DOUBLE_EQ(AbbreviationUtility::RoundDown(-1.2341, 3), -1.235);
	EXPECT_DOUBLE_EQ(AbbreviationUtility::RoundDown(-0.5, 0), -1.0);
}

} // namespace
