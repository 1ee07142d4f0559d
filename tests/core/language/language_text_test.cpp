/*
 * Pins down the helpers that language texts go through, namely reversal, capitals, trimming and
 * table splitting, by comparing inputs with expected outputs.
 */
#include "core/language/language_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LanguageText, ReversalKeepsEveryCodePointWhole) {
	struct Case {
		const char* text;
		const char* reversed;
	};
	// The mixed sample has characters of one to four bytes, which a byte-wise reversal would tear
	// apart.
	for (const Case& c : {Case{"", ""}, Case{"abc", "cba"}, Case{"سلام عليكم", "مكيلع مالس"}, Case{"Zé日😀", "😀日éZ"}}) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(reverseByCodePoints(c.text), c.reversed);
	}
}

TEST(LanguageText, CapitalsFollowEachScriptsCasePairsOneToOne) {
	struct Case {
		const char* text;
		const char* capitals;
	};
	// The ß stays as it is because its usual capital form is two letters, and the mapping is one
	// to one.
	for (const Case& c : {Case{"Shop 1!", "SHOP 1!"}, Case{"münzen", "MÜNZEN"}, Case{"straße", "STRAßE"},
						  Case{"магазин ёж", "МАГАЗИН ЁЖ"}, Case{"ゾンビ", "ゾンビ"}, Case{"عملات", "عملات"}}) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(toCapitals(c.text), c.capitals);
	}
}

TEST(LanguageText, TrimRemovesUnicodeWhiteSpaceOnlyAtTheEnds) {
	EXPECT_EQ(trimWhiteSpace(" \t Shop \r\n"), "Shop");
	EXPECT_EQ(trimWhiteSpace("\u00A0\u3000Game over\u2003"), "Game over");
	EXPECT_EQ(trimWhiteSpace("a  b"), "a  b");
	EXPECT_EQ(trimWhiteSpace(" \u00A0 "), "");
}

TEST(LanguageText, TablesSplitOnLineFeedOnlyAndTrimNothing) {
	EXPECT_EQ(splitLanguageTable("One\r\n Two \nThree"), (std::vector<std::string>{"One\r", " Two ", "Three"}));
	// A final line feed still separates, so an empty second line follows it.
	EXPECT_EQ(splitLanguageTable("One\n").size(), 2u);
}

} // namespace
