/*
 * Prints a failed condition and its place to stderr, then aborts.
 */
#include "platform/base/assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void assertFailed(std::string_view condition, std::source_location where) {
	// The length is passed explicitly because a string_view need not end in a null.
	std::fprintf(stderr, "assertion failed: %.*s at %s:%u\n", static_cast<int>(condition.size()), condition.data(),
				 where.file_name(), static_cast<unsigned>(where.line()));
	std::abort();
}

} // namespace platform
