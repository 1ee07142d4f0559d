#include "platform/storage/prefs.h"

#include "platform/base/log.h"
#include "platform/storage/files.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {
Prefs& globalPrefs() {
	static Prefs p;
	return p;
}
} // namespace

Prefs& prefs() {
	return globalPrefs();
}
void setPrefs(Prefs p) {
	globalPrefs() = std::move(p);
}

Prefs::Prefs(std::filesystem::path file) : m_file(std::move(file)) {
	load();
}

void Prefs::load() {
	const auto text = readTextFile(m_file);
	if (!text) {
		return;
	}
	// Each value is stored with its type so that ints and floats survive a round trip exactly.
	const auto json = nlohmann::json::parse(*text, nullptr, false);
	if (json.is_discarded() || !json.is_object()) {
		logWarning("preferences file " + m_file.string() + " is unreadable; starting with empty preferences");
		return;
	}
	for (const auto& [key, entry] : json.items()) {
		if (!entry.is_object() || !entry.contains("t") || !entry.contains("v")) {
			continue;
		}
		const auto& type = entry["t"];
		const auto& v = entry["v"];
		if (type == "i" && v.is_number_integer()) {
			m_values[key] = v.get<int>();
		} else if (type == "f" && v.is_number()) {
			m_values[key] = v.get<float>();
		} else if (type == "s" && v.is_string()) {
			m_values[key] = v.get<std::string>();
		}
	}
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

bool Prefs::save() {
	if (m_file.empty() || !m_dirty) {
		return true;
	}
	nlohmann::json json = nlohmann::json::object();
	for (const auto& [key, value] : m_values) {
		if (std::holds_alternative<int>(value)) {
			json[key] = {{"t", "i"}, {"v", std::get<int>(value)}};
		} else if (std::holds_alternative<float>(value)) {
			json[key] = {{"t", "f"}, {"v", std::get<float>(value)}};
		} else {
			json[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
		}
	}
	// Invalid UTF-8 in a string must not stop the save.
	const std::string text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
	if (!writeFileAtomic(m_file, text)) {
		logError("preferences could not be saved to " + m_file.string());
		return false;
	}
	m_dirty = false;
	return true;
}

} // namespace platform
