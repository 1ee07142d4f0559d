#pragma once

#include "platform/scene/random.h"

#include <iterator>
#include <ranges>

namespace Quenlow::Utils {

struct Utils {
	/// A uniformly chosen element (position 0 to count - 1 in enumeration order), borrowed from the
	/// collection; nullptr when the collection is missing or empty.
	template <std::ranges::forward_range R>
	static auto GetRandom(R* collection) -> decltype(&*std::ranges::begin(*collection)) {
		if (collection == nullptr) {
			return nullptr;
		}
		return GetRandom(*collection);
	}
	template <std::ranges::forward_range R>
	static auto GetRandom(R& collection) -> decltype(&*std::ranges::begin(collection)) {
		const auto count = std::ranges::distance(collection);
		if (count <= 0) {
			return nullptr;
		}
		const int position = platform::random().range(0, static_cast<int>(count));
		return &*std::ranges::next(std::ranges::begin(collection), position);
	}
};

} // namespace Quenlow::Utils
