#include "app/save_command.h"

#include "app/save_json.h"
#include "core/save/save_data_codec.h"
#include "platform/storage/files.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kUsage = "usage: save show FILE | save make JSON FILE\n";

int error(const std::string& message) {
	std::fprintf(stderr, "save: %s\n", message.c_str());
	return 1;
}

int show(const std::string& file) {
	const auto bytes = platform::readBytes(file, SaveDataCodec::kMaxFileBytes);
	if (!bytes.content) {
		return error(bytes.error);
	}
	const auto decoded = SaveDataCodec::decode(*bytes.content);
	if (!decoded.data) {
		return error(file + " is not a readable save file: " + decoded.error);
	}
	// Boss names come from the file; bytes that are not UTF-8 are shown replaced rather than refused.
	const auto text = saveToJson(*decoded.data).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
	std::fprintf(stdout, "%s\n", text.c_str());
	return 0;
}

int make(const std::string& jsonFile, const std::string& file) {
	const auto text = platform::readText(jsonFile);
	if (!text.content) {
		return error(text.error);
	}
	const auto read = saveFromJson(*text.content);
	if (!read.data) {
		return error(jsonFile + (read.syntax ? " is not valid JSON: " : ": ") + read.error);
	}
	// What the reader would refuse is not written: every file made here loads.
	const auto encoded = SaveDataCodec::tryEncode(*read.data);
	if (!encoded.ok()) {
		return error(jsonFile + ": " + encoded.error);
	}
	// The atomic write leaves either the complete new file or the old one.
	if (!platform::writeFileAtomic(file, encoded.bytes)) {
		return error("cannot write " + file);
	}
	return 0;
}

} // namespace

int runSaveCommand(int argc, char** argv) {
	if (argc == 3 && std::string(argv[1]) == "show") {
		return show(argv[2]);
	}
	if (argc == 4 && std::string(argv[1]) == "make") {
		return make(argv[2], argv[3]);
	}
	std::fputs(kUsage, stderr);
	return 1;
}
