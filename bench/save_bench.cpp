// The save codec on the record of bench/save_record.json (9 heroes, 7 zombies, 2 achievements,
// 3 boosters, 2 bosses, 4 abilities): writing, reading and both, to a buffer and to a file, through
// the direct path the game uses and through the object graph it replaced. tools/bench-save runs these
// beside the peer's own loop.

#include "app/save_json.h"
#include "core/save/save_data_codec.h"
#include "platform/base/log.h"
#include "platform/storage/files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

const SaveData& record() {
	static const SaveData data = [] {
		const auto text = platform::readTextFile(std::filesystem::path(ZG_SOURCE_DIR) / "bench" / "save_record.json");
		auto read = saveFromJson(text.value_or(""));
		if (!read.data) {
			throw std::runtime_error("bench/save_record.json: " + read.error);
		}
		return *read.data;
	}();
	return data;
}

// ZG_BENCH_DIR names the folder (tools/bench-save gives both sides the same one).
std::filesystem::path benchFile() {
	const char* dir = std::getenv("ZG_BENCH_DIR");
	return (dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) /
		   "zg-save-bench.dat";
}

// The file forms write and read plainly, as the peer's FileStream does (no flush to the device).
void writeFile(const std::vector<std::uint8_t>& bytes) {
	static const std::string path = benchFile().string();
	const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd >= 0) {
		benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
		::close(fd);
	}
}

std::vector<std::uint8_t> readFile() {
	static const std::filesystem::path path = benchFile();
	return platform::readBinaryFile(path, SaveDataCodec::kMaxFileBytes).value_or(std::vector<std::uint8_t>{});
}

template <bool kGraph> std::vector<std::uint8_t> encode(const SaveData& d) {
	return kGraph ? SaveDataCodec::encodeThroughGraph(d) : SaveDataCodec::encode(d);
}

template <bool kGraph> SaveDataCodec::DecodeResult decode(std::span<const std::uint8_t> bytes) {
	return kGraph ? SaveDataCodec::decodeThroughGraph(bytes) : SaveDataCodec::decode(bytes);
}

template <bool kGraph> void writeBuffer(benchmark::State& state) {
	const SaveData& d = record();
	for (auto _ : state) {
		benchmark::DoNotOptimize(encode<kGraph>(d));
	}
}

template <bool kGraph> void readBuffer(benchmark::State& state) {
	const auto bytes = SaveDataCodec::encode(record());
	for (auto _ : state) {
		auto decoded = decode<kGraph>(bytes);
		if (!decoded.data) {
			state.SkipWithError(decoded.error.c_str());
			break;
		}
		benchmark::DoNotOptimize(decoded);
	}
}

template <bool kGraph> void roundTripBuffer(benchmark::State& state) {
	const SaveData& d = record();
	for (auto _ : state) {
		benchmark::DoNotOptimize(decode<kGraph>(encode<kGraph>(d)));
	}
}

template <bool kGraph> void writeFileBench(benchmark::State& state) {
	const SaveData& d = record();
	for (auto _ : state) {
		writeFile(encode<kGraph>(d));
	}
}

template <bool kGraph> void readFileBench(benchmark::State& state) {
	writeFile(SaveDataCodec::encode(record()));
	for (auto _ : state) {
		benchmark::DoNotOptimize(decode<kGraph>(readFile()));
	}
}

template <bool kGraph> void roundTripFile(benchmark::State& state) {
	const SaveData& d = record();
	for (auto _ : state) {
		writeFile(encode<kGraph>(d));
		benchmark::DoNotOptimize(decode<kGraph>(readFile()));
	}
}

} // namespace

BENCHMARK(writeBuffer<false>)->Name("save/write_buffer");
BENCHMARK(readBuffer<false>)->Name("save/read_buffer");
BENCHMARK(roundTripBuffer<false>)->Name("save/round_trip_buffer");
BENCHMARK(writeFileBench<false>)->Name("save/write_file");
BENCHMARK(readFileBench<false>)->Name("save/read_file");
BENCHMARK(roundTripFile<false>)->Name("save/round_trip_file");
BENCHMARK(writeBuffer<true>)->Name("save_graph/write_buffer");
BENCHMARK(readBuffer<true>)->Name("save_graph/read_buffer");
BENCHMARK(roundTripBuffer<true>)->Name("save_graph/round_trip_buffer");
