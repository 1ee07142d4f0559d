// The save reader on arbitrary bytes: the one-pass reader and the object-graph reader give the same
// answer; what is read writes back by both writers to the same bytes and reads back the same; the
// migration leaves every per-kind list with one record per kind, in kind order, first.

#include "core/save/save_data_codec.h"
#include "fuzz_support.h"

#include <span>

namespace {

// A list that was missing or short comes out of the migration with every kind, the kinds in order
// before any record of a kind no longer defined (code walks these lists by index).
template <class T>
void checkMigrated(const std::optional<std::vector<T>>& before, const std::optional<std::vector<T>>& after,
				   const char* what) {
	constexpr auto& values = EnumInfo<decltype(T{}.GetInitializedType())>::values;
	fuzz::check(after.has_value(), what);
	if (before && before->size() >= values.size()) {
		return;
	}
	std::size_t last = 0;
	for (std::size_t i = 0; i < after->size(); ++i) {
		std::size_t rank = values.size();
		for (std::size_t v = 0; v < values.size(); ++v) {
			if ((*after)[i].HasType(values[v].first)) {
				rank = v;
			}
		}
		fuzz::check(rank >= last, what);
		last = rank;
	}
	for (const auto& [value, name] : values) {
		bool present = false;
		for (const T& record : *after) {
			present = present || record.HasType(value);
		}
		fuzz::check(present, what);
	}
}

bool sameRecord(const SaveData& a, const SaveData& b) {
	return SaveDataCodec::encode(a) == SaveDataCodec::encode(b);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
	fuzz::quietLogs();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
	const std::span<const std::uint8_t> bytes(data, size);
	const auto direct = SaveDataCodec::decode(bytes);
	const auto graph = SaveDataCodec::decodeThroughGraph(bytes);
	fuzz::check(direct.data.has_value() == graph.data.has_value(), "both readers take or refuse the stream");
	if (!direct.data) {
		fuzz::check(!direct.error.empty(), "a refusal says why");
		return 0;
	}
	fuzz::check(sameRecord(*direct.data, *graph.data), "both readers read the same record");

	const auto written = SaveDataCodec::tryEncode(*direct.data);
	if (written.ok()) {
		fuzz::check(written.bytes == SaveDataCodec::encodeThroughGraph(*direct.data), "both writers agree");
		const auto again = SaveDataCodec::decode(written.bytes);
		fuzz::check(again.data.has_value(), "what the writer accepts reads back");
		fuzz::check(sameRecord(*again.data, *direct.data), "and reads back the same");
	}

	SaveData migrated = *direct.data;
	migrated.CheckNewData();
	const SaveData& read = *direct.data;
	checkMigrated(read.heroData, migrated.heroData, "heroes after the migration");
	checkMigrated(read.zombieData, migrated.zombieData, "zombies after the migration");
	checkMigrated(read.boosters, migrated.boosters, "boosters after the migration");
	checkMigrated(read.passiveAbilities, migrated.passiveAbilities, "abilities after the migration");
	return 0;
}
