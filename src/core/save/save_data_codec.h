#pragma once

#include "core/save/save_data.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The save record as an MS-NRBF object graph: the bytes of "PlayerData.dat" and of the cloud copy.
class SaveDataCodec {
public:
	/// The game library's full name that the default setting writes into every stream.
	static constexpr std::string_view kDefaultLibraryName =
		"GameLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

	/// The library name written into streams; reading accepts any.
	static const std::string& libraryName();
	static void setLibraryName(std::string name);

	struct DecodeResult {
		std::optional<SaveData> data;
		/// Why the stream was refused; empty on success.
		std::string error;
	};

	/// The whole record as one stream, ending with the end record.
	static std::vector<std::uint8_t> encode(const SaveData& data);
	/// Reads a stream up to its end record (anything after it is ignored). Members the stream lacks keep
	/// their empty values; anything malformed, too large or not of the record's classes is refused.
	static DecodeResult decode(std::span<const std::uint8_t> bytes);
};
