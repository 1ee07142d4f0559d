#pragma once

// What every fuzz target shares: the check that stops a run when an invariant breaks, quiet logging,
// and the input as text.

#include "platform/base/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzz {

/// Stops the run (libFuzzer keeps the input as the reproducer) when `holds` is false.
inline void check(bool holds, const char* what) {
	if (!holds) {
		std::fprintf(stderr, "fuzz check failed: %s\n", what);
		std::abort();
	}
}

/// The readers log every refusal; a run of millions of inputs keeps quiet.
inline void quietLogs() {
	platform::setLoggingEnabled(false);
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
	return {reinterpret_cast<const char*>(data), size};
}

/// The input split at NUL bytes into `count` parts (the last keeps the rest; missing ones are empty).
inline std::vector<std::string_view> parts(std::string_view input, std::size_t count) {
	std::vector<std::string_view> out;
	for (std::size_t i = 0; i + 1 < count; ++i) {
		const auto cut = input.find('\0');
		out.push_back(input.substr(0, cut));
		input = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
	}
	out.push_back(input);
	return out;
}

} // namespace fuzz
