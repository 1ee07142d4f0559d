#pragma once

#include "core/save/save_data.h"

#include <filesystem>
#include <optional>

/// Reads and writes the save record's file. With `debug` on it logs "Data Saved", "Data Loaded" and
/// "Data Removed".
class SaveManager {
public:
	static inline bool debug = true;

	/// Writes the record atomically (temporary file beside `path`, flushed, renamed over it), so neither
	/// a crash nor a shorter record leaves old bytes behind. False, with a log line, when the write fails
	/// or the record holds more than a save file can (SaveDataCodec::tryEncode); the old file then stays
	/// as it was.
	static bool Save(const SaveData& data, const std::filesystem::path& path);

	/// False without a log line, record untouched, when no file exists at `path`. A file that cannot be
	/// read as a save record (a folder, larger than SaveDataCodec::kMaxFileBytes, malformed) logs why and is moved
	/// aside (see MoveAside) so that the reset that follows cannot destroy it; the record is left untouched and the
	/// result is false. Otherwise the record is replaced, "Data Loaded" logged and the result true.
	static bool Load(const std::filesystem::path& path, SaveData& data);

	/// Deletes the file (nothing happens when there is none).
	static void RemoveData(const std::filesystem::path& path);

	/// Renames the file to "<path>.unreadable-<ticks>" (device local time) and logs it; the new path, or
	/// nullopt with a log line when the rename fails.
	static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
};
