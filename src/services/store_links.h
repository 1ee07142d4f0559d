#pragma once

#include <string>
#include <string_view>

/// The application store's link prefixes, settings of the build.
struct StoreLinks {
	/// The app-details page; ends in "details?id=".
	std::string appDetails;
	/// The publisher's developer page by numeric id; ends in "dev?id=".
	std::string developerById;
	/// The publisher's developer page by name; ends in "developer?id=".
	std::string developerByName;
};

/// The store page of the game `bundleId` names: a value that already is an app-details link (starts with
/// that prefix) as it is, else the prefix followed by the value.
std::string appDetailsAddress(const StoreLinks& links, std::string_view bundleId);

/// The publisher's page that `storeLink` names, and what was left of it once a leading numeric-page link was
/// cut off (the hub logs it).
struct DeveloperPage {
	std::string rest;
	std::string address;
};
/// The rest of only digits opens the numeric page, a rest that is a named-page link opens as it is, any
/// other rest opens the named page.
DeveloperPage developerPageAddress(const StoreLinks& links, std::string_view storeLink);
