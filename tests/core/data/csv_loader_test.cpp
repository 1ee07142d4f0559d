/*
 * Fixes how table text becomes numbers, from splitting lines through reading single cells to
 * building whole tables. The tolerant reader stores 0 and returns false for a bad cell, while the
 * strict one returns no value. SplitText builds either a column from the second cell of each line
 * or a grid of a given size. Inside a table of the right shape a bad cell becomes 0, but a wrong
 * shape yields a TableError that says where it is.
 */
#include "core/data/csv_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(CsvLoaderSplitLines, SplitsOnLineFeedOnlyAndKeepsCarriageReturns) {
	const auto lines = CsvLoader::SplitLines("a,b\r\nc\n\nd");
	// The carriage return stays on the first line, so the cell readers have to cope with it. The
	// empty line is kept too, so positions in the result still match the lines of the text.
	const std::vector<std::string_view> expected = {"a,b\r", "c", "", "d"};
	EXPECT_EQ(lines, expected);
}

TEST(CsvLoaderSplitLines, FinalLineFeedGivesAnEmptyLastLine) {
	const auto lines = CsvLoader::SplitLines("1,2\n");
	// Because of this extra empty line, a table text that ends with a line feed is one line longer
	// than its data, which the shape tests expect to be refused.
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[1], "");
}

// One cell text with the result expected from the whole-number and the float overload. The two can
// differ: "3.5\r" is a float but not a whole number.
struct ParseCase {
	const char* text;
	bool intOk;
	std::int32_t intValue;
	bool floatOk;
	float floatValue;
};

class CsvLoaderTolerantReader : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvLoaderTolerantReader, ConvertsNumbersAndGivesZeroForAnythingElse) {
	const ParseCase& c = GetParam();
	// Both outputs start at -1, so a failed parse must really write 0 and not just leave the
	// variable alone.
	std::int32_t whole = -1;
	float real = -1.0f;
	EXPECT_EQ(CsvLoader::CustomTryParse(c.text, whole), c.intOk);
	EXPECT_EQ(whole, c.intValue);
	EXPECT_EQ(CsvLoader::CustomTryParse(c.text, real), c.floatOk);
	EXPECT_FLOAT_EQ(real, c.floatValue);
}

// Blanks, tabs and carriage returns around a number are ignored and one plus sign is accepted, but
// the rest must be a number to its end, so "12abc" and "++1" give 0. "2147483648" is one above the
// largest int32 and succeeds only as a float. The words "inf" and "nan" are refused although
// common parsers accept them.
INSTANTIATE_TEST_SUITE_P(
	Cells, CsvLoaderTolerantReader,
	::testing::Values(ParseCase{"42", true, 42, true, 42.0f}, ParseCase{"3.5\r", false, 0, true, 3.5f},
					  ParseCase{" 7 \t", true, 7, true, 7.0f}, ParseCase{"-12", true, -12, true, -12.0f},
					  ParseCase{"+5", true, 5, true, 5.0f}, ParseCase{"1e3", false, 0, true, 1000.0f},
					  ParseCase{"", false, 0, false, 0.0f}, ParseCase{"\r", false, 0, false, 0.0f},
					  ParseCase{"abc", false, 0, false, 0.0f}, ParseCase{"1,5", false, 0, false, 0.0f},
					  ParseCase{"12abc", false, 0, false, 0.0f}, ParseCase{"1 2", false, 0, false, 0.0f},
					  ParseCase{"++1", false, 0, false, 0.0f}, ParseCase{"inf", false, 0, false, 0.0f},
					  ParseCase{"nan", false, 0, false, 0.0f}, ParseCase{"2147483648", false, 0, true, 2147483648.0f}));

TEST(CsvLoaderStrictReader, RefusesWhatTheTolerantReaderTurnsIntoZero) {
	EXPECT_EQ(CsvLoader::StrictParse<std::int32_t>("17\r"), 17);
	// A real 0 has to come back as a value, which keeps it distinct from the empty results below.
	EXPECT_EQ(CsvLoader::StrictParse<std::int32_t>("0"), 0);
	EXPECT_FALSE(CsvLoader::StrictParse<std::int32_t>("").has_value());
	EXPECT_FALSE(CsvLoader::StrictParse<std::int32_t>("x").has_value());
	EXPECT_FALSE(CsvLoader::StrictParse<float>("1.5.2").has_value());
}

TEST(CsvLoaderColumnForm, ReadsTheSecondCellOfEveryLineEvenWithACarriageReturn) {
	const auto column = CsvLoader::SplitText<double>("t", "1,0\r\n2,3.5\r\n3,x", ',');
	ASSERT_TRUE(column.ok()) << column.error().text();
	EXPECT_EQ(column.value(), (std::vector<double>{0.0, 3.5, 0.0}));
}

TEST(CsvLoaderGridForm, FillsRowsAndColumnsAndReadsEmptyCellsAsZero) {
	// The last two arguments are the number of lines and of cells per line. Positions in at()
	// count from 0 in the same order, so at(1, 2) is the last cell, 6.
	const auto grid = CsvLoader::SplitText<std::int32_t>("t", "1,,3\n4,5,6", ',', 2, 3);
	ASSERT_TRUE(grid.ok()) << grid.error().text();
	EXPECT_EQ(grid.value().at(0, 1), 0);
	EXPECT_EQ(grid.value().at(1, 0), 4);
	EXPECT_EQ(grid.value().at(1, 2), 6);
}

// Here line and cell count from 1, and 0 means that the error concerns a whole line or the whole
// table. The problem text is a fragment to be found in the message.
struct ShapeCase {
	const char* name;
	const char* text;
	bool column;
	int line;
	int cell;
	const char* problem;
};

class CsvLoaderShape : public ::testing::TestWithParam<ShapeCase> {};

// A grid of 2 x 3, or a two-cell column table, against texts of the wrong shape.
TEST_P(CsvLoaderShape, NamesTheTableLineAndCellOfTheFirstDeviation) {
	const ShapeCase& c = GetParam();
	// The error is read without asking ok() first, because each case is meant to fail.
	const TableError error = c.column ? CsvLoader::SplitText<float>("shape", c.text, ',').error()
									  : CsvLoader::SplitText<float>("shape", c.text, ',', 2, 3).error();
	EXPECT_EQ(error.table, "shape");
	EXPECT_EQ(error.line, c.line);
	EXPECT_EQ(error.cell, c.cell);
	EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.text();
	EXPECT_TRUE(error.stopsStart);
}

INSTANTIATE_TEST_SUITE_P(
	Tables, CsvLoaderShape,
	::testing::Values(ShapeCase{"TrailingLineFeed", "1,2,3\n4,5,6\n", false, 3, 0, "ends with a line feed"},
					  ShapeCase{"Empty", "", false, 0, 0, "empty"},
					  ShapeCase{"OneLineShort", "1,2,3", false, 2, 0, "expected 2 lines, found 1"},
					  ShapeCase{"OneLineLong", "1,2,3\n4,5,6\n7,8,9", false, 3, 0, "expected 2 lines, found 3"},
					  ShapeCase{"CellMissing", "1,2,3\n4,5", false, 2, 3, "expected 3 cells, found 2"},
					  ShapeCase{"CellTooMany", "1,2,3,4\n4,5,6", false, 1, 4, "expected 3 cells, found 4"},
					  ShapeCase{"ColumnLineOfOneCell", "1,10\n2", true, 2, 2, "expected 2 cells, found 1"},
					  ShapeCase{"ColumnTrailingLineFeed", "1,10\n", true, 2, 0, "ends with a line feed"}),
	[](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TableErrorText, NamesTableLineAndCell) {
	const TableError error{"survivorLevels", 3, 7, "not a whole number: \"1x\""};
	EXPECT_EQ(error.text(), "table 'survivorLevels' line 3 cell 7: not a whole number: \"1x\"");
}

} // namespace
