#include "platform/services/browser.h"
#include "platform/services/packages.h"
#include "platform/services/service_slot.h"
#include "services/sdk.h"

#include <exception>

// The store operations of the hub: store pages from the remote record, and the installed-apps query.

namespace {

void openAddress(platform::World& world, const std::string& address) {
	platform::service<platform::UrlOpener>(world).open(address);
}

} // namespace

void SDK::GotoGame() {
	// Before the record is read the build's own record names the game.
	const ::ApiInfor& record = ApiInfor ? *ApiInfor : AndroidApiInfor;
	openAddress(world(), appDetailsAddress(storeLinks, record.BundleId));
}

void SDK::ShowRate() {
	GotoGame();
}

void SDK::GotoStore() {
	const ::ApiInfor& record = ApiInfor ? *ApiInfor : AndroidApiInfor;
	const DeveloperPage page = developerPageAddress(storeLinks, record.StoreLink);
	ApiDebug("Link:" + page.rest);
	openAddress(world(), page.address);
}

bool SDK::IsAppInstalled(std::string_view packageId) {
	if (!IsAndroid()) {
		return false;
	}
	const std::string id(packageId);
	ApiDebug(" ********LaunchOtherApp " + id);
	try {
		const bool installed = platform::service<platform::PackageManager>(world()).hasLaunchIntent(id);
		ApiDebug((installed ? "**** exist " : "********* null ") + id);
		return installed;
	} catch (const std::exception& e) {
		ApiDebug(std::string("exception") + e.what());
		return false;
	}
}
