/*
 * Answers whether a package can be started by searching a fixed list of ids, copied from the
 * shared local settings when the client is made.
 */
#include "platform/services/packages.h"

#include "platform/services/local_services.h"

#include <algorithm>

namespace platform {

bool ListedPackages::hasLaunchIntent(std::string_view package) const {
	return std::ranges::find(m_installed, package) != m_installed.end();
}

std::unique_ptr<PackageManager> makeLocalClient(World&, std::type_identity<PackageManager>) {
	return std::make_unique<ListedPackages>(localServiceSettings().installedPackages);
}

} // namespace platform
