#pragma once

#include "platform/base/assert.h"

#include <optional>
#include <utility>

namespace platform {

/// Either a value or the one error that stopped making it; never half a value.
template <class T, class E> class Expected {
public:
	Expected(T value) : m_value(std::move(value)) {}
	Expected(E error) : m_error(std::move(error)) {}

	bool ok() const { return m_value.has_value(); }
	explicit operator bool() const { return ok(); }
	const T& value() const& {
		ZG_ASSERT(ok());
		return *m_value;
	}
	T&& value() && {
		ZG_ASSERT(ok());
		return std::move(*m_value);
	}
	const E& error() const {
		ZG_ASSERT(!ok());
		return m_error;
	}

private:
	std::optional<T> m_value;
	E m_error;
};

} // namespace platform
