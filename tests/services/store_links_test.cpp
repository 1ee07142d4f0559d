// Store addresses built from the remote record: they always start with a configured store page.
#include "platform/services/browser.h"
#include "services/sdk_fixture.h"
#include "services/store_links.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The three prefixes in order: a game's page, a publisher's page by number and a publisher's page
// by name.
const StoreLinks kLinks{
	"https://store.test/details?id=", "https://store.test/dev?id=", "https://store.test/developer?id="};

struct LinkCase {
	const char* value;
	const char* address;
};

// A value that begins with the configured game prefix is kept whole, query included. Anything else
// is taken as an id, escaped and appended: in "javascript:alert(1)" the colon becomes %3A and the
// brackets %28 and %29, so the result still starts with the store page.
TEST(StoreLinksTest, TheGamePageTakesAPackageIdOrAWholeAppDetailsLink) {
	const LinkCase cases[] = {
		{"com.example.game", "https://store.test/details?id=com.example.game"},
		{"https://store.test/details?id=com.example.game&hl=en",
		 "https://store.test/details?id=com.example.game&hl=en"},
		// The link buried inside the value does not count: the value becomes the id, escaped.
		{"x https://store.test/details?id=a",
		 "https://store.test/details?id=x%20https%3A%2F%2Fstore.test%2Fdetails%3Fid%3Da"},
		{"javascript:alert(1)", "https://store.test/details?id=javascript%3Aalert%281%29"},
		{"com.example.game\n--help", "https://store.test/details?id=com.example.game%0A--help"},
	};
	for (const LinkCase& row : cases) {
		SCOPED_TRACE(row.value);
		EXPECT_EQ(appDetailsAddress(kLinks, row.value), row.address);
	}
}

// Digits alone lead to the page by number, other text to the page by name. "12345\n" is not all
// digits because of its line break, so it goes to the named page with %0A at the end. An empty
// value also ends there, with nothing after the prefix.
TEST(StoreLinksTest, ThePublisherPageTakesAnIdANameOrANamedLink) {
	const LinkCase cases[] = {
		{"12345", "https://store.test/dev?id=12345"},
		{"Brackenloft Games", "https://store.test/developer?id=Brackenloft%20Games"},
		{"https://store.test/developer?id=Brackenloft", "https://store.test/developer?id=Brackenloft"},
		{"https://store.test/dev?id=12345", "https://store.test/dev?id=12345"},
		{"12345\n", "https://store.test/developer?id=12345%0A"},
		{"", "https://store.test/developer?id="},
	};
	for (const LinkCase& row : cases) {
		SCOPED_TRACE(row.value);
		EXPECT_EQ(developerPageAddress(kLinks, row.value).address, row.address);
	}
	// `rest` is what follows the recognised prefix, here the bare id.
	EXPECT_EQ(developerPageAddress(kLinks, "https://store.test/dev?id=987").rest, "987");
}

// The scheme must be http, https or market, in either case, and stand at the very start with
// something after it. Beyond that only visible ASCII passes: a space, a line break or the two
// bytes of a UTF-8 letter refuse the whole address.
TEST(StoreLinksTest, OnlyPrintableWebAndStoreAddressesMayBeOpened) {
	const std::pair<const char*, bool> cases[] = {
		{"https://store.test/details?id=a", true},
		{"HTTP://store.test/", true},
		{"market://details?id=com.example.game", true},
		{"https://", false},
		{"file:///etc/passwd", false},
		{"javascript:alert(1)", false},
		{"-https://store.test/", false},
		{"https://store.test/a b", false},
		{"https://store.test/\n", false},
		{"https://st\xc3\xb6re.test/", false},
		{"", false},
	};
	for (const auto& [url, allowed] : cases) {
		SCOPED_TRACE(url);
		EXPECT_EQ(platform::isOpenableUrl(url), allowed);
	}
}

class SdkStoreTest : public SdkTest {};

// GotoGame and ShowRate both lead to the page made from BundleId, hence the same address twice.
// StoreLink holds a name, not digits, so GotoStore takes the publisher page by name.
TEST_F(SdkStoreTest, TheHubOpensTheRecordsPagesThroughTheBrowser) {
	ApiInfor record = adRecord();
	record.BundleId = "com.example.game";
	record.StoreLink = "Brackenloft";
	SDK& hub = startedHub(record);
	hub.GotoGame();
	hub.ShowRate();
	hub.GotoStore();
	EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://store.test/details?id=com.example.game",
													  "https://store.test/details?id=com.example.game",
													  "https://store.test/developer?id=Brackenloft"}));
	EXPECT_TRUE(log().contains("Tag Calverin log Link:Brackenloft"));
}

// With false the opener starts no browser: it logs what it would open and still returns true. A
// refused address returns false, so a caller can tell the two apart.
TEST(XdgUrlOpenerTest, RefusesWhatItMayNotOpenWithALogLine) {
	LogRecorder lines;
	platform::XdgUrlOpener opener(false);
	EXPECT_FALSE(opener.open("file:///etc/passwd"));
	EXPECT_TRUE(lines.contains("browser: refused to open"));
	EXPECT_TRUE(opener.open("https://store.test/"));
	EXPECT_TRUE(lines.contains("browser: would open https://store.test/"));
}

} // namespace
