/*
 * Keeps typed key-value settings in memory and converts them to and from JSON text. A Prefs built
 * on a path loads that file once; after that the getters and setters touch only the map, and the
 * file changes only through save(). Setters and deletions raise m_dirty, which save() clears after
 * a successful write and loading leaves alone. One process-wide instance is reached through
 * prefs() and replaced through setPrefs().
 */
#include "platform/storage/prefs.h"

#include "platform/base/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Preferences are a few hundred bytes; anything near this is not ours.
constexpr std::size_t kMaxPrefsBytes = std::size_t{16} << 20;

// The entry's value as its type holds it, or nullopt when it cannot (another kind or out of range).
std::optional<int> intValue(const nlohmann::json& v) {
	// Unsigned numbers are tested first because the library's is_number_integer() is true for them
	// too: 18446744073709551615 read as int64 would wrap to -1 and pass the signed range check.
	if (v.is_number_unsigned()) {
		const auto n = v.get<std::uint64_t>();
		return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
				   ? std::optional<int>(static_cast<int>(n))
				   : std::nullopt;
	}
	if (v.is_number_integer()) {
		const auto n = v.get<std::int64_t>();
		if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
			return std::nullopt;
		}
		return static_cast<int>(n);
	}
	return std::nullopt;
}

std::optional<float> floatValue(const nlohmann::json& v) {
	if (!v.is_number()) {
		return std::nullopt;
	}
	const double d = v.get<double>();
	// Tested before the cast, since converting a double beyond the float range is undefined: 1e39
	// is refused here. Whole numbers are accepted, so 3 becomes 3.0f.
	if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
		return std::nullopt;
	}
	return static_cast<float>(d);
}

Prefs& globalPrefs() {
	static Prefs p;
	return p;
}
} // namespace

Prefs& prefs() {
	return globalPrefs();
}
void setPrefs(Prefs p) {
	// Assigns into the existing object, so references already obtained from prefs() stay valid and
	// see the new values. Unsaved changes of the old set are dropped.
	globalPrefs() = std::move(p);
}

Prefs::Prefs(std::filesystem::path file) : m_file(std::move(file)) {
	load();
}

void Prefs::load() {
	const auto read = readText(m_file, kMaxPrefsBytes);
	if (!read.content) {
		std::error_code ec;
		// A missing file gives empty preferences silently; only one that exists but could not be
		// read is worth a warning. The error_code overload keeps this check from throwing.
		if (std::filesystem::exists(m_file, ec)) {
			logWarning("preferences " + read.error + "; starting with empty preferences");
		}
		return;
	}
	loadText(*read.content, m_file.string());
}

bool Prefs::loadText(std::string_view text, std::string_view source) {
	// Cleared before parsing, so a failed parse leaves the set empty rather than holding the old
	// values.
	m_values.clear();
	const auto parsed = parseJson(text);
	if (!parsed.value || !parsed.value->is_object()) {
		logWarning("preferences file " + std::string(source) + " is unreadable; starting with empty preferences");
		return false;
	}
	// Each value is stored with its type so that ints and floats survive a round trip exactly.
	for (const auto& [key, entry] : parsed.value->items()) {
		// contains() has to come first: operator[] on a const JSON object requires the key to
		// exist.
		const nlohmann::json* type = entry.is_object() && entry.contains("t") ? &entry["t"] : nullptr;
		const nlohmann::json* v = entry.is_object() && entry.contains("v") ? &entry["v"] : nullptr;
		std::optional<Value> value;
		if (type != nullptr && v != nullptr) {
			if (*type == "i") {
				if (const auto n = intValue(*v)) {
					value = *n;
				}
			} else if (*type == "f") {
				if (const auto x = floatValue(*v)) {
					value = *x;
				}
			} else if (*type == "s" && v->is_string()) {
				value = v->get<std::string>();
			}
		}
		if (!value) {
			logWarning("preferences file " + std::string(source) + ": \"" + key +
					   "\" is not a value its type can hold; read as absent");
			continue;
		}
		m_values[key] = std::move(*value);
	}
	return true;
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
	const auto it = m_values.find(key);
	return (it != m_values.end() && std::holds_alternative<int>(it->second)) ? std::get<int>(it->second) : defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue) const {
	const auto it = m_values.find(key);
	return (it != m_values.end() && std::holds_alternative<float>(it->second)) ? std::get<float>(it->second)
																			   : defaultValue;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
	const auto it = m_values.find(key);
	return (it != m_values.end() && std::holds_alternative<std::string>(it->second)) ? std::get<std::string>(it->second)
																					 : std::string(defaultValue);
}

void Prefs::setInt(std::string_view key, int value) {
	// Raises the flag even when the value is unchanged, so the next save() of a file-backed set
	// writes again.
	m_values[std::string(key)] = value;
	m_dirty = true;
}

void Prefs::setFloat(std::string_view key, float value) {
	m_values[std::string(key)] = value;
	m_dirty = true;
}

void Prefs::setString(std::string_view key, std::string_view value) {
	m_values[std::string(key)] = std::string(value);
	m_dirty = true;
}

bool Prefs::hasKey(std::string_view key) const {
	return m_values.find(key) != m_values.end();
}

void Prefs::deleteKey(std::string_view key) {
	if (const auto it = m_values.find(key); it != m_values.end()) {
		m_values.erase(it);
		m_dirty = true;
	}
}

void Prefs::deleteAll() {
	m_values.clear();
	m_dirty = true;
}

std::string Prefs::toText() const {
	nlohmann::json json = nlohmann::json::object();
	for (const auto& [key, value] : m_values) {
		if (std::holds_alternative<int>(value)) {
			// The braces build an object rather than an array because each inner pair starts with
			// a string.
			json[key] = {{"t", "i"}, {"v", std::get<int>(value)}};
		} else if (std::holds_alternative<float>(value)) {
			json[key] = {{"t", "f"}, {"v", std::get<float>(value)}};
		} else {
			json[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
		}
	}
	// Invalid UTF-8 in a string must not stop the save.
	return json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

bool Prefs::save() {
	if (m_file.empty() || !m_dirty) {
		return true;
	}
	if (!writeFileAtomic(m_file, toText())) {
		logError("preferences could not be saved to " + m_file.string());
		return false;
	}
	// Reached only after a successful write; a failed one keeps the flag, so the next save() tries
	// again.
	m_dirty = false;
	return true;
}

} // namespace platform
