#pragma once

#include <concepts>

/// A per-kind record of the save: set up for a value of its enumeration, tell that value, and test for
/// it. `Initialize` sets this record up and returns it.
template <class T, class E>
concept IDataInitializer = std::default_initializable<T> && requires(T record, const T& constRecord, E value) {
	{ record.Initialize(value) } -> std::convertible_to<T>;
	{ constRecord.GetInitializedType() } -> std::same_as<E>;
	{ constRecord.HasType(value) } -> std::same_as<bool>;
};
