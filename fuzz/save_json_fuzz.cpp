// The JSON of 'save make': never a crash; a record it accepts and the writer writes reads back the
// same, and 'save show' prints JSON that reads back into the same record.

#include "app/save_json.h"
#include "core/save/save_data_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const auto read = saveFromJson(fuzz::text(data, size));
	if (!read.data) {
		fuzz::check(!read.error.empty(), "a refusal says why");
		return 0;
	}
	const auto written = SaveDataCodec::tryEncode(*read.data);
	if (!written.ok()) {
		return 0;
	}
	const auto loaded = SaveDataCodec::decode(written.bytes);
	fuzz::check(loaded.data.has_value(), "every file 'save make' writes loads");
	fuzz::check(SaveDataCodec::encode(*loaded.data) == written.bytes, "and holds the record made");

	const auto shown = saveToJson(*loaded.data).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
	const auto again = saveFromJson(shown);
	fuzz::check(again.data.has_value(), "what 'save show' prints, 'save make' takes");
	// Boss names that are not UTF-8 are shown replaced, so only valid records compare whole.
	if (shown.find("\xEF\xBF\xBD") == std::string::npos) {
		fuzz::check(SaveDataCodec::encode(*again.data) == written.bytes, "and makes the same file");
	}
	return 0;
}
