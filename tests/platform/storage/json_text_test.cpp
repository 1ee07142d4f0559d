/*
 * Checks that parseJson refuses nesting deeper than 64 levels and numbers too large for a double,
 * and that its errors say where the trouble is.
 */
#include "platform/storage/json_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(JsonTextTest, NestingAndNumbersPastWhatAnyReaderTakesAreRefusedWithTheirPlace) {
	struct Case {
		std::string text;
		const char* error; // nullptr when it parses
	};
	// Brackets and 1e999 inside a string do not count. The 65th bracket stands in column 65; in
	// the money case, two spaces, the quoted name, the colon and a space put the number in column
	// 12.
	const Case cases[] = {
		{"{\"a\": [1, 2.5e300, -3], \"b\": \"[[[[ 1e999 in a string\"}", nullptr},
		{std::string(64, '[') + std::string(64, ']'), nullptr},
		{std::string(65, '[') + std::string(65, ']'), "line 1, column 65: nested deeper than 64 levels"},
		{std::string(1'000'000, '['), "nested deeper"},
		{"{\n  \"money\": 1e400\n}", "line 2, column 12: the number 1e400 is too large"},
		{"[-1" + std::string(400, '0') + "]", "is too large"},
		{"{\"a\": ", "parse error"},
	};
	for (const auto& c : cases) {
		// Some texts are very long, so the trace shows only their beginning.
		SCOPED_TRACE(c.text.substr(0, 60));
		const auto parsed = parseJson(c.text);
		if (c.error == nullptr) {
			EXPECT_TRUE(parsed.value) << parsed.error;
			continue;
		}
		EXPECT_FALSE(parsed.value);
		EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
	}
}

} // namespace
} // namespace platform
