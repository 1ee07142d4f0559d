#include "core/save/save_manager.h"

#include "core/data/date_time.h"
#include "core/save/save_data_codec.h"
#include "platform/base/log.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

bool SaveManager::Save(const SaveData& data, const fs::path& path) {
	const auto encoded = SaveDataCodec::tryEncode(data);
	if (!encoded.ok()) {
		// Written, the file could not be read back: the old one stays.
		platform::logError("cannot save " + path.string() + ": " + encoded.error);
		return false;
	}
	if (!platform::writeFileAtomic(path, encoded.bytes)) {
		return false;
	}
	if (debug) {
		platform::logInfo("Data Saved");
	}
	return true;
}

bool SaveManager::Load(const fs::path& path, SaveData& data) {
	std::error_code ec;
	if (!fs::exists(path, ec)) {
		return false;
	}
	// The size is checked before the read: a huge or endless file costs nothing to refuse.
	const auto bytes = platform::readBytes(path, SaveDataCodec::kMaxFileBytes);
	auto decoded =
		bytes.content ? SaveDataCodec::decode(*bytes.content) : SaveDataCodec::DecodeResult{std::nullopt, bytes.error};
	if (!decoded.data) {
		platform::logError(decoded.error);
		MoveAside(path);
		return false;
	}
	data = std::move(*decoded.data);
	if (debug) {
		platform::logInfo("Data Loaded");
	}
	return true;
}

void SaveManager::RemoveData(const fs::path& path) {
	std::error_code ec;
	fs::remove(path, ec);
	if (debug) {
		platform::logInfo("Data Removed");
	}
}

std::optional<fs::path> SaveManager::MoveAside(const fs::path& path) {
	auto ticks = DateTime::Now().Ticks();
	fs::path target;
	std::error_code ec;
	// Two failures within one tick must not overwrite each other's copy.
	do {
		target = path.string() + ".unreadable-" + std::to_string(ticks++);
	} while (fs::exists(target, ec));
	fs::rename(path, target, ec);
	if (ec) {
		platform::logError("cannot move the unreadable save file " + path.string() + " aside: " + ec.message());
		return std::nullopt;
	}
	platform::logError("unreadable save file kept as " + target.string());
	return target;
}
