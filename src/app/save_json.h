#pragma once

#include "core/save/save_data.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// The save record as the save command's JSON: one object with the record's members in record order,
// enumerations as numbers, the first-enter date as ticks, missing lists as null.

/// The record as JSON.
nlohmann::ordered_json saveToJson(const SaveData& data);

struct SaveFromJson {
	std::optional<SaveData> data;
	/// Why there is no record: the text is not JSON, or a member is missing, unknown or holds what its
	/// field cannot (the message names the member's path, such as "heroData[2].currentLevel").
	std::string error;
	/// The text itself is not valid JSON (rather than JSON of the wrong content).
	bool syntax = false;
};

/// Reads JSON text of that form into a record. Never throws: nesting too deep for a record, numbers no
/// field can hold and every other problem give an error.
SaveFromJson saveFromJson(std::string_view text);
