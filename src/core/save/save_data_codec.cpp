#include "core/save/save_data_codec.h"

#include "core/save/save_graph_codec.h"
#include "core/save/save_stream.h"

namespace {

std::string& libraryNameStore() {
	static std::string name(SaveDataCodec::kDefaultLibraryName);
	return name;
}

} // namespace

const std::string& SaveDataCodec::libraryName() {
	return libraryNameStore();
}

void SaveDataCodec::setLibraryName(std::string name) {
	libraryNameStore() = std::move(name);
}

const platform::nrbf::ReadLimits& SaveDataCodec::limits() {
	static const platform::nrbf::ReadLimits bounds;
	return bounds;
}

std::vector<std::uint8_t> SaveDataCodec::encode(const SaveData& data) {
	return save_stream::writeRecord(data, libraryName(), false).bytes;
}

SaveDataCodec::EncodeResult SaveDataCodec::tryEncode(const SaveData& data) {
	return save_stream::writeRecord(data, libraryName(), true);
}

SaveDataCodec::DecodeResult SaveDataCodec::decode(std::span<const std::uint8_t> bytes) {
	if (auto data = save_stream::readRecord(bytes, limits())) {
		return {std::move(data), {}};
	}
	return save_stream::readThroughGraph(bytes, limits());
}

std::vector<std::uint8_t> SaveDataCodec::encodeThroughGraph(const SaveData& data) {
	return platform::nrbf::writeGraph(save_stream::toGraph(data, libraryName()));
}

SaveDataCodec::DecodeResult SaveDataCodec::decodeThroughGraph(std::span<const std::uint8_t> bytes) {
	return save_stream::readThroughGraph(bytes, limits());
}
