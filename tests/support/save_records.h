#pragma once

#include "core/save/save_data.h"

#include <string>

namespace testing_support {

/// A fresh record (SaveData::Init).
SaveData freshSaveRecord();

/// A record with every member away from its fresh value: lists longer than their capacity steps,
/// boss names with non-ASCII text and one over 127 bytes, large numbers and negative values.
SaveData fullSaveRecord();

/// Every member of the record as text, one "name=value" line each (lists: their size or "null", then
/// "name.i=fields"); floating-point values as bit patterns, dates as "ticks:kind", boss names as
/// UTF-8 hex. The save peer in tools/save-peer prints and reads the same form.
std::string describeSaveRecord(const SaveData& data);

} // namespace testing_support
