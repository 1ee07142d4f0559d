#pragma once

#include <algorithm>
#include <string_view>

/// Names and defined values of a game enumeration, for migration and logs. Specialised beside each
/// enumeration with `fullName` (the class name the save file uses) and `values` (value, name) in
/// ascending order.
template <class E> struct EnumInfo;

template <class E> bool isEnumDefined(E value) {
	return std::any_of(EnumInfo<E>::values.begin(), EnumInfo<E>::values.end(),
					   [value](const auto& entry) { return entry.first == value; });
}
