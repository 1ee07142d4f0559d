#include "services/store_links.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Values from the remote record go into the query of a fixed store address; anything but the unreserved
// characters is escaped, so a value can name a page but never reshape the address.
std::string escaped(std::string_view value) {
	std::string out;
	for (const char c : value) {
		const auto byte = static_cast<unsigned char>(c);
		if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
			out.push_back(c);
			continue;
		}
		char hex[4];
		std::snprintf(hex, sizeof hex, "%%%02X", byte);
		out += hex;
	}
	return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
	return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

bool allDigits(std::string_view text) {
	return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string appDetailsAddress(const StoreLinks& links, std::string_view bundleId) {
	if (startsWith(bundleId, links.appDetails)) {
		return std::string(bundleId);
	}
	return links.appDetails + escaped(bundleId);
}

DeveloperPage developerPageAddress(const StoreLinks& links, std::string_view storeLink) {
	DeveloperPage page;
	page.rest = std::string(startsWith(storeLink, links.developerById) ? storeLink.substr(links.developerById.size())
																	   : storeLink);
	if (allDigits(page.rest)) {
		page.address = links.developerById + page.rest;
	} else if (startsWith(page.rest, links.developerByName)) {
		page.address = page.rest;
	} else {
		page.address = links.developerByName + escaped(page.rest);
	}
	return page;
}
