#pragma once

#include <optional>
#include <string>

namespace testing_support {

/// Sets an environment variable (or unsets it, for nullopt) and puts the old value back at the end.
class ScopedEnv {
public:
	ScopedEnv(std::string name, const std::optional<std::string>& value);
	~ScopedEnv();
	ScopedEnv(const ScopedEnv&) = delete;
	ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
	std::string m_name;
	std::optional<std::string> m_old;
};

} // namespace testing_support
