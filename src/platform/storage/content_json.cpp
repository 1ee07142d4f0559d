/*
 * Loads JSON content files and reads typed fields out of them. A load passes a path check, the
 * file read and the parse in turn, and a failure at any of them is logged and yields nullopt. A
 * ContentReader then looks up keys on one object; a refused value goes through fail(), which
 * lowers a flag that nothing raises again, so a caller can read several fields and test ok() once
 * afterwards.
 */
#include "platform/storage/content_json.h"

#include "platform/base/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"

namespace platform {

std::optional<nlohmann::json> loadContentJson(std::string_view relative) {
	const auto path = contentPath(relative);
	if (!path) {
		logError("content path refused: " + std::string(relative));
		return std::nullopt;
	}
	const auto text = readText(*path);
	if (!text.content) {
		logError("content file: " + text.error);
		return std::nullopt;
	}
	auto parsed = parseJson(*text.content);
	if (!parsed.value) {
		logError("content file is not valid JSON: " + path->string() + ": " + parsed.error);
		return std::nullopt;
	}
	return std::move(parsed.value);
}

ContentReader::ContentReader(const nlohmann::json& object, std::string where)
	: m_object(object), m_where(std::move(where)) {
	if (!m_object.is_object()) {
		logError(m_where + ": expected a JSON object");
		m_ok = false;
	}
}

const nlohmann::json* ContentReader::find(std::string_view key) const {
	// Keeps reads on a non-object harmless: each key counts as missing, and the constructor has
	// already marked the failure.
	if (!m_object.is_object()) {
		return nullptr;
	}
	const auto it = m_object.find(key);
	return it == m_object.end() ? nullptr : &*it;
}

const nlohmann::json* ContentReader::child(std::string_view key) const {
	const auto* node = find(key);
	// An absent key and a value of another type both give nullptr, without marking a failure.
	return node != nullptr && node->is_object() ? node : nullptr;
}

void ContentReader::fail(std::string_view key, std::string_view problem) {
	logError(m_where + ": key '" + std::string(key) + "' " + std::string(problem));
	m_ok = false;
}

void ContentReader::read(std::string_view key, float& value) {
	if (const auto* node = find(key)) {
		if (!node->is_number()) {
			fail(key, "must be a number");
			return;
		}
		value = node->get<float>();
	}
}

void ContentReader::read(std::string_view key, int& value) {
	if (const auto* node = find(key)) {
		// 2.0 is refused as well, since the parser keeps it as a floating-point number.
		if (!node->is_number_integer()) {
			fail(key, "must be a whole number");
			return;
		}
		value = node->get<int>();
	}
}

void ContentReader::read(std::string_view key, bool& value) {
	if (const auto* node = find(key)) {
		if (!node->is_boolean()) {
			fail(key, "must be true or false");
			return;
		}
		value = node->get<bool>();
	}
}

void ContentReader::read(std::string_view key, std::string& value) {
	if (const auto* node = find(key)) {
		if (!node->is_string()) {
			fail(key, "must be a string");
			return;
		}
		value = node->get<std::string>();
	}
}

void ContentReader::read(std::string_view key, Colour& value) {
	if (const auto* node = find(key)) {
		// A value that is not a string takes the same refusal path as text that fromHex() rejects.
		const auto parsed = node->is_string() ? Colour::fromHex(node->get<std::string>()) : std::nullopt;
		if (!parsed) {
			fail(key, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
			return;
		}
		value = *parsed;
	}
}

namespace {

// N comes from the caller's array and the list must match it exactly: for two floats [1, 2] is
// taken and [1, 2, 3] refused. Entries before a bad one are already written, so callers read into
// a scratch array and assign only on success.
template <int N> bool readFloats(const nlohmann::json& node, float (&out)[N]) {
	if (!node.is_array() || node.size() != N) {
		return false;
	}
	for (int i = 0; i < N; ++i) {
		if (!node[i].is_number()) {
			return false;
		}
		out[i] = node[i].get<float>();
	}
	return true;
}

} // namespace

void ContentReader::read(std::string_view key, Vec3& value) {
	if (const auto* node = find(key)) {
		float v[3] = {};
		if (!readFloats(*node, v)) {
			fail(key, "must be [x, y, z]");
			return;
		}
		value = Vec3(v[0], v[1], v[2]);
	}
}

void ContentReader::read(std::string_view key, Vec2& value) {
	if (const auto* node = find(key)) {
		float v[2] = {};
		if (!readFloats(*node, v)) {
			fail(key, "must be [x, y]");
			return;
		}
		value = Vec2(v[0], v[1]);
	}
}

} // namespace platform
