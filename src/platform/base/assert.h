/*
 * Provides ZG_ASSERT, which passes the text of a false condition and its call site to
 * assertFailed, or expands to an empty statement.
 */
#pragma once

#include <source_location>
#include <string_view>

namespace platform {

/// Reports a broken invariant and aborts; only active in debug and sanitizer builds.
[[noreturn]] void assertFailed(std::string_view condition, std::source_location where);

} // namespace platform

#if defined(ZG_ASSERTS) || !defined(NDEBUG)
// The do/while makes the macro one statement, so it fits an unbraced if/else.
// source_location::current() expands where the macro is used and so names that line.
#define ZG_ASSERT(cond)                                                                                                \
	do {                                                                                                               \
		if (!(cond)) {                                                                                                 \
			::platform::assertFailed(#cond, std::source_location::current());                                          \
		}                                                                                                              \
	} while (false)
#else
// `cond` is not evaluated here, so a condition must have no side effects the program relies on.
#define ZG_ASSERT(cond)                                                                                                \
	do {                                                                                                               \
	} while (false)
#endif
