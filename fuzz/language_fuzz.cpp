// The language list and tables on arbitrary input: the first NUL-separated part is the list, the
// others the tables it names, in the order it asks for them. A list that reads is switched to in a
// manager (its first languages): every key and some English lines look up without a crash, and what
// shows is UTF-8.

#include "core/language/language.h"
#include "core/language/language_manager.h"
#include "core/language/language_text.h"
#include "fuzz_support.h"
#include "platform/scene/world.h"
#include "platform/ui/text/ui_utf8.h"

#include <memory>

namespace {

platform::World* world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	world = new platform::World(); // lives for the whole run
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const auto input = fuzz::parts(fuzz::text(data, size), 8);
	std::size_t next = 1;
	const auto list = readLanguageList(input[0], [&](std::string_view) -> std::optional<std::string> {
		return next < input.size() ? std::optional<std::string>(std::string(input[next++])) : std::nullopt;
	});
	for (std::size_t i = 1; i < input.size(); ++i) {
		reverseByCodePoints(input[i]);
		toCapitals(trimWhiteSpace(input[i]));
	}
	if (!list) {
		return 0;
	}
	platform::GameObject& host = world->createObject("LanguageManager");
	host.setActive(false);
	LanguageManager& manager = host.addComponent<LanguageManager>();
	manager.languages = list.value();
	constexpr std::size_t kLanguagesSwitched = 3;
	constexpr std::size_t kEnglishLookups = 16;
	for (std::size_t l = 0; l < list.value().size() && l < kLanguagesSwitched; ++l) {
		manager.SetCurrentLanguage(list.value()[l].language);
		fuzz::check(manager.currentLanguageString.size() >= kLanguageKeyCount, "every key has a line");
		for (std::size_t key = 0; key < kLanguageKeyCount; ++key) {
			const std::string shown = manager.GetLocalizedText(static_cast<LanguageKeysEnum>(key));
			fuzz::check(platform::isValidUtf8(shown), "what shows is UTF-8");
		}
		const auto& english = manager.defaultLanguageString;
		for (std::size_t i = 0; i < english.size(); i += english.size() / kEnglishLookups + 1) {
			manager.GetLocalizedText(english[i]);
		}
	}
	platform::destroy(host);
	world->frame(0.0f);
	return 0;
}
