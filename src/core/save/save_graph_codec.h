#pragma once

// The save record through the generic object graph: the reference the direct writer and reader are
// held to, and the reader of streams in layouts the direct reader does not follow.

#include "core/save/save_data_codec.h"
#include "platform/storage/nrbf.h"

#include <cstdint>
#include <span>
#include <string>

namespace save_stream {

/// The record as an object graph, laid out as the direct writer writes it.
platform::nrbf::Graph toGraph(const SaveData& data, const std::string& library);

/// Reads a stream into the graph under `limits`, then the graph into the record; errors name the
/// member or the byte that is wrong.
SaveDataCodec::DecodeResult readThroughGraph(std::span<const std::uint8_t> bytes,
											 const platform::nrbf::ReadLimits& limits);

} // namespace save_stream
