#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class World;

/// The system's package manager, asked whether another application is installed.
class PackageManager {
public:
	virtual ~PackageManager() = default;
	/// Whether the package has a launch intent (can be started). May throw std::exception when the system
	/// cannot be asked.
	virtual bool hasLaunchIntent(std::string_view package) const = 0;
};

/// The desktop stand-in: a fixed list of "installed" package ids.
class ListedPackages final : public PackageManager {
public:
	explicit ListedPackages(std::vector<std::string> installed) : m_installed(std::move(installed)) {}
	bool hasLaunchIntent(std::string_view package) const override;

private:
	std::vector<std::string> m_installed;
};

/// The world's default package manager: the list in the local services' settings.
std::unique_ptr<PackageManager> makeLocalClient(World& world, std::type_identity<PackageManager>);

} // namespace platform
