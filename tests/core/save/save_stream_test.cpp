// The direct writer and the one-pass reader against the object-graph path they replace.
#include "core/save/save_data_codec.h"
#include "core/save/save_stream.h"

#include "support/log_recorder.h"
#include "support/save_records.h"

#include <gtest/gtest.h>

#include <random>

using testing_support::describeSaveRecord;
using testing_support::freshSaveRecord;
using testing_support::fullSaveRecord;

namespace {

// Every list missing, empty or of a random length (across the capacity steps and the null-run forms),
// and values from the whole range of each field.
SaveData randomRecord(std::mt19937& rng) {
	// The generator yields unsigned 32-bit values; the cast wraps the upper half to negatives, so
	// the whole signed range can occur.
	const auto any32 = [&] { return static_cast<std::int32_t>(rng()); };
	// Of eight equally likely picks, 0 means no list, 1 an empty list and 2 a list of 260; the
	// other five give 0 to 19 entries.
	const auto length = [&]() -> std::optional<std::size_t> {
		const auto pick = rng() % 8;
		if (pick == 0) {
			return std::nullopt;
		}
		return pick == 1 ? 0 : (pick == 2 ? 260 : rng() % 20);
	};
	SaveData d;
	d.survivorMaxLevel = any32();
	// Any 64-bit pattern may come up here, including infinities, NaNs and negative zero, so the
	// codec has to carry the bits through and not just ordinary amounts.
	d.money = std::bit_cast<double>((std::uint64_t{rng()} << 32) | rng());
	d.experience = static_cast<double>(any32()) / 7.0;
	d.totalDamage = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
	d.totalDaysInRow = any32();
	d.moneyBoxPicked = any32();
	d.bestScore = static_cast<std::int64_t>((std::uint64_t{rng()} << 32) | rng());
	d.arenaRating = any32();
	d.gamesPlayed = any32();
	d.gems = any32();
	// Shifting the unsigned value right by two leaves 0 to 2^62 - 1, so the tick count is never
	// negative.
	d.firstEnterDate = DateTime::FromTicks(static_cast<std::int64_t>(((std::uint64_t{rng()} << 32) | rng()) >> 2));
	// Works on an optional list: with no length it stays unset, while length 0 still calls emplace
	// and gives a present but empty list. The two must stay distinct.
	const auto fill = [&](auto& list, auto make) {
		if (const auto n = length()) {
			list.emplace();
			for (std::size_t i = 0; i < *n; ++i) {
				list->push_back(make());
			}
		}
	};
	fill(d.heroData, [&] {
		// The remainder keeps the sign of any32(), so the enum value lies between -11 and 11 and
		// negative ones are tried too. The other enum fields are made the same way.
		return SaveData::HeroData{static_cast<SaveData::HeroData::HeroType>(any32() % 12), any32(), any32(), any32(),
								  rng() % 2 == 0};
	});
	fill(d.zombieData, [&] {
		return SaveData::ZombieData{static_cast<SaveData::ZombieData::ZombieType>(any32() % 9), any32(), any32()};
	});
	fill(d.achievementsCompleted, [&] { return SaveData::AchievementsCompleted{any32(), any32()}; });
	fill(d.boosters, [&] {
		return SaveData::BoostersData{static_cast<SaveData::BoostersData::BoosterType>(any32() % 5), any32()};
	});
	fill(d.killedBosses, [&] {
		// The name is 0 to 299 copies of one lowercase letter, so empty and long strings both
		// occur.
		return KilledBosses{std::string(rng() % 300, static_cast<char>('a' + rng() % 26)), any32(), rng() % 2 == 0,
							any32()};
	});
	fill(d.passiveAbilities, [&] {
		return SaveData::PassiveAbilityData{static_cast<PassiveAbilityTypes>(any32() % 6), any32()};
	});
	return d;
}

// Three fixed records come first, then 50 random ones; the name beside each becomes the trace text
// of a failure.
std::vector<std::pair<std::string, SaveData>> records() {
	std::vector<std::pair<std::string, SaveData>> cases{
		{"fresh", freshSaveRecord()}, {"full", fullSaveRecord()}, {"empty", SaveData{}}};
	// The fixed seed repeats the same records on each run of a build, so a failure under "random
	// 17" can be reproduced.
	std::mt19937 rng(20240501);
	for (int i = 0; i < 50; ++i) {
		cases.emplace_back("random " + std::to_string(i), randomRecord(rng));
	}
	return cases;
}

} // namespace

// Checks each record in two directions: both writers must give identical bytes, and both readers
// must give the same record from them. An ASSERT leaves the whole test, so records after a failing
// one are not tried.
TEST(SaveStream, TheWriterMakesTheGraphWritersBytesAndTheOnePassReaderItsRecords) {
	testing_support::LogRecorder log;
	for (const auto& [name, record] : records()) {
		SCOPED_TRACE(name);
		const auto direct = SaveDataCodec::encode(record);
		ASSERT_EQ(direct, SaveDataCodec::encodeThroughGraph(record));
		const auto onePass = save_stream::readRecord(direct, SaveDataCodec::limits());
		ASSERT_TRUE(onePass) << "the one-pass reader follows its own writer's layout";
		// Both readers get the same bytes; the writers were already shown to agree, so a
		// difference below comes from reading.
		const auto graph = SaveDataCodec::decodeThroughGraph(direct);
		ASSERT_TRUE(graph.data) << graph.error;
		EXPECT_EQ(describeSaveRecord(*onePass), describeSaveRecord(*graph.data));
		// Comparing with the source record as well catches an error that both readers would make
		// alike.
		EXPECT_EQ(describeSaveRecord(*onePass), describeSaveRecord(record));
	}
}

// Ties the writer's limits to the reader's: an accepted record must survive a round trip, and a
// refused one must give no bytes and an error that names the cause.
TEST(SaveStream, EveryRecordTheWriterAcceptsReadsBackAndWhatItRefusesWouldNotRead) {
	const std::size_t maxText = SaveDataCodec::limits().maxStringBytes;
	struct Case {
		const char* name;
		// A plain function pointer takes only lambdas without captures, which is why the string
		// bound is passed in as an argument.
		void (*change)(SaveData&, std::size_t);
		const char* refusal; // nullptr when the record is written
	};
	const Case cases[] = {
		{"a name at the bound",
		 [](SaveData& d, std::size_t max) { d.killedBosses->push_back({std::string(max, 'x')}); }, nullptr},
		{"a name past the bound",
		 [](SaveData& d, std::size_t max) { d.killedBosses->push_back({std::string(max + 1, 'x')}); },
		 "killedBosses[5].name is"},
		{"a list past the value bound", [](SaveData& d, std::size_t) { d.achievementsCompleted->resize(600'000); },
		 "values"},
		{"a file past the size bound",
		 [](SaveData& d, std::size_t max) {
			 // Each name is exactly at the string bound, which the first case shows to be
			 // accepted. Only the 17 together go over the size of a file.
			 for (int i = 0; i < 17; ++i) {
				 d.killedBosses->push_back({std::string(max, 'y')});
			 }
		 },
		 "bytes; a save file holds at most"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		auto record = fullSaveRecord();
		c.change(record, maxText);
		const auto encoded = SaveDataCodec::tryEncode(record);
		// Unlike tryEncode, encode is also called for records that must be refused, so that the
		// reader can be asked about them too.
		const auto readBack = SaveDataCodec::decode(SaveDataCodec::encode(record));
		if (c.refusal == nullptr) {
			ASSERT_TRUE(encoded.ok()) << encoded.error;
			ASSERT_TRUE(readBack.data) << readBack.error;
			EXPECT_EQ(describeSaveRecord(*readBack.data), describeSaveRecord(record));
			continue;
		}
		EXPECT_FALSE(encoded.ok());
		EXPECT_TRUE(encoded.bytes.empty());
		// The refusal is a fragment of the message, so the wording around it may change without
		// breaking the case.
		EXPECT_NE(encoded.error.find(c.refusal), std::string::npos) << encoded.error;
		// The file size bound is told apart by its message. For that case alone the check below
		// accepts a decode that succeeds; for the other refusals decode must fail as well.
		const bool tooLargeForTheFile = encoded.error.find("save file holds") != std::string::npos;
		EXPECT_TRUE(!readBack.data || tooLargeForTheFile) << "the reader would refuse it too";
	}
}
