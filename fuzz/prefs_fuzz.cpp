// The preferences file on arbitrary text: never a crash, and what is written back is what was read
// (written again, the text is the same).

#include "fuzz_support.h"
#include "platform/storage/prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	platform::Prefs read;
	read.loadText(fuzz::text(data, size), "fuzz");
	const std::string written = read.toText();
	platform::Prefs again;
	fuzz::check(again.loadText(written, "written"), "what is written reads");
	fuzz::check(again == read, "with the values that were read");
	fuzz::check(again.toText() == written, "and writes the same text");
	return 0;
}
