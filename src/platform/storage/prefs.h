#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// Key-value preferences (int, float, string). Backed by a JSON file written atomically on save(),
/// or kept in memory only. A value read as the wrong type gives the default. An entry of the file that
/// its type cannot hold (an integer past 32 bits, a float past the float range) is read as absent, with
/// a warning, rather than wrapped or made infinite.
class Prefs {
public:
	/// In memory only; save() does nothing.
	Prefs() = default;
	/// Loads `file` if it exists; a corrupt file gives empty preferences and one log line.
	explicit Prefs(std::filesystem::path file);

	int getInt(std::string_view key, int defaultValue = 0) const;
	float getFloat(std::string_view key, float defaultValue = 0.0f) const;
	std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
	void setInt(std::string_view key, int value);
	void setFloat(std::string_view key, float value);
	void setString(std::string_view key, std::string_view value);
	bool hasKey(std::string_view key) const;
	void deleteKey(std::string_view key);
	void deleteAll();
	/// Writes the file if anything changed; false (with a log line) when the write fails.
	bool save();
	const std::filesystem::path& file() const { return m_file; }

	/// The file's form: an object of {"t": "i"|"f"|"s", "v": value} entries. Reading it back gives
	/// the same values.
	std::string toText() const;
	/// Replaces every value by those of `text` (the file's form); `source` names it in warnings. False
	/// when the text as a whole is unreadable (the preferences are then empty).
	bool loadText(std::string_view text, std::string_view source);
	/// Same keys, types and values.
	bool operator==(const Prefs& other) const { return m_values == other.m_values; }

private:
	using Value = std::variant<int, float, std::string>;
	void load();
	std::filesystem::path m_file;
	std::map<std::string, Value, std::less<>> m_values;
	bool m_dirty = false;
};

/// The game's preferences; tests replace them with an in-memory set.
Prefs& prefs();
void setPrefs(Prefs prefs);

} // namespace platform
