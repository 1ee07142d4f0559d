#pragma once

#include "core/save/save_data.h"
#include "platform/storage/nrbf.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The save record as an MS-NRBF object graph: the bytes of "PlayerData.dat" and of the cloud copy.
/// The record is written straight to bytes and read straight back in one pass; streams in a layout
/// that pass does not follow (other writers of the format) go through the generic object graph.
class SaveDataCodec {
public:
	/// The game library's full name that the default setting writes into every stream.
	static constexpr std::string_view kDefaultLibraryName =
		"GameLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
	/// The largest save file the game reads; the writer refuses records that would make a larger one.
	static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

	/// The library name written into streams; reading accepts any.
	static const std::string& libraryName();
	static void setLibraryName(std::string name);
	/// The bounds every stream is read under: every string, value and object count. The writer holds
	/// every record it writes to the same bounds, so whatever it writes can be read back.
	static const platform::nrbf::ReadLimits& limits();

	struct DecodeResult {
		std::optional<SaveData> data;
		/// Why the stream was refused; empty on success.
		std::string error;
	};

	struct EncodeResult {
		std::vector<std::uint8_t> bytes;
		/// Why the record cannot be written (what the reader would refuse, named); empty on success.
		std::string error;
		bool ok() const { return error.empty(); }
	};

	/// The whole record as one stream, ending with the end record, whatever its size.
	static std::vector<std::uint8_t> encode(const SaveData& data);
	/// The same, refused with a reason when the reader would refuse the stream (a string, list or
	/// file past the bounds above, a date outside the calendar).
	static EncodeResult tryEncode(const SaveData& data);
	/// Reads a stream up to its end record (anything after it is ignored). Members the stream lacks keep
	/// their empty values; anything malformed, too large or not of the record's classes is refused.
	static DecodeResult decode(std::span<const std::uint8_t> bytes);

	/// The reference path through the generic object graph, for tests and tools: the same bytes and
	/// the same records as the direct path.
	static std::vector<std::uint8_t> encodeThroughGraph(const SaveData& data);
	static DecodeResult decodeThroughGraph(std::span<const std::uint8_t> bytes);
};
