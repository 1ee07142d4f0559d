#pragma once

// storage/: the data folder, content files, preferences and the binary save format.

#include <cstdint>
#include <filesystem>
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

/// Writes to a temporary file beside `path`, flushes it and renames it over `path`, so a crash never
/// leaves a half-written file. Returns false (and leaves the old file as it was) on any failure.
bool writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeFileAtomic(const std::filesystem::path& path, std::string_view text);

/// Whole-file reads; nullopt when the file is missing or unreadable.
std::optional<std::string> readTextFile(const std::filesystem::path& path);
std::optional<std::vector<std::uint8_t>> readBinaryFile(const std::filesystem::path& path);

/// A text asset by name, e.g. "ZombiesInfoCSV" or "Languages/English": the file
/// content/text/<name>.txt. Names that are absolute or climb out with ".." are refused (nullopt).
std::optional<std::string> loadTextAsset(std::string_view name);

/// A content file by relative path (same refusal rules); nullopt when unsafe. The file may not exist.
std::optional<std::filesystem::path> contentPath(std::string_view relative);

} // namespace platform
