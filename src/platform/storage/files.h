#pragma once

// storage/: the data folder, content files, preferences and the binary save format.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The persistent data folder: saves, preferences, logs. Defaults to $XDG_DATA_HOME/zombie-grumblers
/// (or ~/.local/share/zombie-grumblers); `--data-dir` or tests replace it. Created on first use.
const std::filesystem::path& dataFolder();
void setDataFolder(const std::filesystem::path& folder);
std::filesystem::path defaultDataFolder();

/// The folder the game's shipped content is read from (`--content-dir` replaces it).
const std::filesystem::path& contentFolder();
void setContentFolder(const std::filesystem::path& folder);

/// Creates the folder when it is missing and proves that files can be made in it; nullopt when they
/// can, otherwise what is wrong, naming the folder.
std::optional<std::string> checkWritableFolder(const std::filesystem::path& folder);

/// Writes to a temporary file beside `path` ("<path>.tmp-<digits>"), flushes it, renames it over
/// `path` and flushes the folder, so neither a crash nor a power cut leaves a half-written file or
/// loses the new name. Returns false (and leaves the old file as it was) on any failure.
bool writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeFileAtomic(const std::filesystem::path& path, std::string_view text);

/// Removes the temporary files that a write killed half-way left in `folder` (not its subfolders);
/// returns how many. Only names of writeFileAtomic's own form are touched.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& folder);

/// For tests: shown every path that a write has flushed to the device (files and folders), in order.
/// Returns the previous observer; an empty one stops the reports.
using SyncObserver = std::function<void(const std::filesystem::path&)>;
SyncObserver setSyncObserver(SyncObserver observer);

/// The whole-file reads refuse anything larger than this unless the caller names its own limit.
constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

/// A whole-file read: the content, or why there is none ("cannot read <path>: <reason>").
template <class Content> struct FileRead {
	std::optional<Content> content;
	std::string error;
};

/// Whole-file reads. The size is checked before anything is read, and files whose size the system
/// cannot tell (devices, pipes) are read no further than `maxBytes`, so no input can make a reader
/// grow without bound. Folders are refused.
FileRead<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);
FileRead<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);
/// The same without the reason; nullopt when the file is missing, unreadable or too large.
std::optional<std::string> readTextFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);
std::optional<std::vector<std::uint8_t>> readBinaryFile(const std::filesystem::path& path,
														std::size_t maxBytes = kMaxReadBytes);

/// A text asset by name, e.g. "ZombiesInfoCSV" or "Languages/English": the file
/// content/text/<name>.txt. Names that are absolute or climb out with ".." are refused (nullopt).
std::optional<std::string> loadTextAsset(std::string_view name);

/// A content file by relative path (same refusal rules); nullopt when unsafe. The file may not exist.
std::optional<std::filesystem::path> contentPath(std::string_view relative);

} // namespace platform
