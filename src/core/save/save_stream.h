#pragma once

// The direct path of the save codec: the record written straight to bytes, and read straight back
// in one pass over the stream.

#include "core/save/save_data_codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace save_stream {

/// The record's stream in the canonical layout: byte for byte what the object-graph writer makes of
/// toGraph(data). With `enforce`, a record the reader would refuse gives an error instead.
SaveDataCodec::EncodeResult writeRecord(const SaveData& data, std::string_view library, bool enforce);

/// The class metadata the writer writes for `library`: each record's bytes after its type byte and id,
/// by record type (ClassWithMembersAndTypes or SystemClassWithMembersAndTypes). The reader knows them
/// at a glance. Built once per thread and library name.
struct KnownClass {
	platform::nrbf::RecordType type;
	std::vector<std::uint8_t> bytes;
};
const std::vector<KnownClass>& knownClasses(std::string_view library);

/// One pass over a stream into the record. nullopt when the stream is malformed or in a layout this
/// pass does not follow; the object-graph reader then gives the answer (and the error message). Any
/// stream it reads, the graph reader reads into the same record.
std::optional<SaveData> readRecord(std::span<const std::uint8_t> bytes, const platform::nrbf::ReadLimits& limits);

} // namespace save_stream
