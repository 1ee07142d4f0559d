#pragma once

#include "platform/base/colour.h"
#include "platform/base/math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A JSON file under content/, parsed; nullopt (with one error line naming the file) when it is
/// missing, unsafe or malformed.
std::optional<nlohmann::json> loadContentJson(std::string_view relative);

/// Reads typed fields of one JSON object. A missing key keeps the caller's default; a key of the
/// wrong type logs one error naming the file and key and marks the read failed, so the caller can
/// refuse the whole load.
class ContentReader {
public:
	/// `object` must outlive the reader; `where` names the file (and entry) in error lines.
	ContentReader(const nlohmann::json& object, std::string where);

	void read(std::string_view key, float& value);
	void read(std::string_view key, int& value);
	void read(std::string_view key, bool& value);
	void read(std::string_view key, std::string& value);
	/// "#rrggbb" or "#rrggbbaa".
	void read(std::string_view key, Colour& value);
	/// [x, y, z].
	void read(std::string_view key, Vec3& value);
	/// [x, y].
	void read(std::string_view key, Vec2& value);

	/// Whether a nested object exists under `key`.
	const nlohmann::json* child(std::string_view key) const;
	const std::string& where() const { return m_where; }
	/// False once any field had the wrong type (or the object itself is not an object).
	bool ok() const { return m_ok; }
	/// Logs an error about `key` and marks the read failed.
	void fail(std::string_view key, std::string_view problem);

private:
	const nlohmann::json* find(std::string_view key) const;

	const nlohmann::json& m_object;
	std::string m_where;
	bool m_ok = true;
};

} // namespace platform
