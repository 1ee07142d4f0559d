/*
 * Checks that a save record survives the trip through its binary stream and that damaged or
 * foreign streams are refused with an error. Records are compared through describeSaveRecord,
 * which turns them into text. For cases the encoder would not produce, a test opens encoded bytes
 * as an object graph with graphOf, edits classes or values in it, and lets decodeGraph write it
 * back to bytes for the codec to judge. The library name and the logging switch are shared state,
 * so a test that changes one sets it back.
 */
#include "core/save/save_data_codec.h"

#include "platform/base/log.h"
#include "platform/storage/nrbf.h"
#include "support/log_recorder.h"
#include "support/save_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace nrbf = platform::nrbf;
using testing_support::describeSaveRecord;
using testing_support::fullSaveRecord;

namespace {

SaveData freshRecord() {
	SaveData d;
	d.Init();
	return d;
}

nrbf::Graph graphOf(const SaveData& d) {
	nrbf::ReadOptions options;
	// Accepts every class name, so this helper does no filtering of its own and a refusal seen in
	// a test comes from the codec.
	options.acceptClass = [](std::string_view) { return true; };
	auto read = nrbf::readGraph(SaveDataCodec::encode(d), options);
	EXPECT_TRUE(read.graph) << read.error;
	return std::move(*read.graph);
}

SaveDataCodec::DecodeResult decodeGraph(const nrbf::Graph& g) {
	return SaveDataCodec::decode(nrbf::writeGraph(g));
}

nrbf::Object& rootOf(nrbf::Graph& g) {
	return g.objects.at(g.root);
}

// Member names belong to the class and the values to the object, both in the same order. The index
// found in one is therefore valid in the other, as long as both are resized together.
std::size_t memberIndex(const nrbf::Graph& g, const nrbf::Object& o, std::string_view name) {
	const auto& members = g.classOf(o).members;
	const auto it = std::find_if(members.begin(), members.end(), [&](const nrbf::Member& m) { return m.name == name; });
	EXPECT_NE(it, members.end()) << name;
	return static_cast<std::size_t>(it - members.begin());
}

// The list object behind a member of the root.
nrbf::Object& listOf(nrbf::Graph& g, std::string_view member) {
	// The root holds only the id of the list object. That object in turn holds "_items", a
	// reference to the array with the records, and "_size", the number of slots in use.
	auto& root = rootOf(g);
	return g.objects.at(root.values[memberIndex(g, root, member)].ref);
}

} // namespace

TEST(SaveDataCodec, FreshRecordHasTheCanonicalLayout) {
	// The library name is written into the stream, so a name left over from another test would
	// change the size and the first bytes.
	ASSERT_EQ(SaveDataCodec::libraryName(), SaveDataCodec::kDefaultLibraryName);
	const auto bytes = SaveDataCodec::encode(freshRecord());
	EXPECT_EQ(bytes.size(), 4010u);
	const std::vector<std::uint8_t> start{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
										  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x00, 0x00, 0x00,
										  0x3E, 'G',  'a',	'm',  'e',	'L',  'i',	'b',  ','};
	// Keeps std::equal from reading past the end of a stream that is too short.
	ASSERT_GE(bytes.size(), start.size());
	EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
	EXPECT_EQ(bytes.back(), 0x0B);

	// Ids: root 1, library 2, lists 3-8, arrays 9-14, heroes 15-23, abilities 48-51, zombie slots from -24,
	// booster slots from -40, hero enumerations -52 to -60, ability enumerations -61 to -64.
	const auto g = graphOf(freshRecord());
	std::set<nrbf::ObjectId> ids;
	for (const auto& [id, object] : g.objects) {
		ids.insert(id);
	}
	// These ids sample the ranges listed above, mostly at their ends. The set is sorted, so the
	// two checks after the loop prove that no id lies outside -64 to 51.
	for (const nrbf::ObjectId id : {1, 3, 8, 9, 14, 15, 23, 48, 51, -24, -25, -38, -39, -40, -47, -52, -60, -61, -64}) {
		EXPECT_TRUE(ids.contains(id)) << id;
	}
	EXPECT_EQ(*ids.rbegin(), 51);
	EXPECT_EQ(*ids.begin(), -64);
	EXPECT_EQ(g.classOf(g.objects.at(15)).name, "SaveData+HeroData");
	EXPECT_EQ(g.classOf(g.objects.at(-24)).name, "SaveData+ZombieData");
	EXPECT_EQ(g.classOf(g.objects.at(-40)).name, "SaveData+BoostersData");
}

TEST(SaveDataCodec, RecordsReadBackMemberForMember) {
	auto manyBosses = fullSaveRecord();
	// These come on top of the five bosses already in the full record, which makes 518 and pushes
	// the array past 512 slots.
	for (int i = 0; i < 513; ++i) {
		manyBosses.killedBosses->push_back({"boss " + std::to_string(i), i, i % 2 == 0, -i});
	}
	const std::pair<const char*, SaveData> cases[] = {
		{"fresh", freshRecord()}, {"full", fullSaveRecord()}, {"many bosses", manyBosses}};
	for (const auto& [name, record] : cases) {
		SCOPED_TRACE(name);
		const auto decoded = SaveDataCodec::decode(SaveDataCodec::encode(record));
		ASSERT_TRUE(decoded.data) << decoded.error;
		EXPECT_EQ(describeSaveRecord(*decoded.data), describeSaveRecord(record));
	}
	// 518 bosses take 1024 slots: the padding is one long null run.
	const auto bytes = SaveDataCodec::encode(manyBosses);
	// 1024 slots less 518 bosses leave 506 nulls, which is 0x01FA, written low byte first. A run
	// above 255 does not fit the short form with a one-byte count, so this covers the long form.
	const std::vector<std::uint8_t> run{0x0E, 0xFA, 0x01, 0x00, 0x00}; // 506 nulls
	EXPECT_NE(std::search(bytes.begin(), bytes.end(), run.begin(), run.end()), bytes.end());
}

TEST(SaveDataCodec, OlderStreamWithoutTheLastTwoMembersLoadsAndMigrates) {
	const auto full = fullSaveRecord();
	auto g = graphOf(full);
	auto& root = rootOf(g);
	auto& info = g.classes[root.classIndex];
	ASSERT_EQ(info.members.back().name, "passiveAbilities");
	// Drops killedBosses and passiveAbilities from both the class and the object; shrinking only
	// one would leave names and values out of step. The assertion before it makes sure the members
	// being cut are still the last ones.
	info.members.resize(15);
	root.values.resize(15);

	const auto decoded = decodeGraph(g);
	ASSERT_TRUE(decoded.data) << decoded.error;
	auto d = *decoded.data;
	// A member the stream lacks comes back as no list at all, not as an empty one. CheckNewData
	// relies on that difference and creates both lists below.
	EXPECT_FALSE(d.killedBosses);
	EXPECT_FALSE(d.passiveAbilities);
	EXPECT_EQ(d.gems, full.gems);
	EXPECT_EQ(d.achievementsCompleted->size(), 17u);

	EXPECT_TRUE(d.CheckNewData());
	ASSERT_EQ(d.passiveAbilities->size(), 4u);
	for (const auto& p : *d.passiveAbilities) {
		EXPECT_EQ(p.abilityLevel, 0);
	}
	EXPECT_TRUE(d.killedBosses->empty());
}

TEST(SaveDataCodec, BytesAfterTheEndRecordAreIgnored) {
	auto bytes = SaveDataCodec::encode(fullSaveRecord());
	const auto stale = SaveDataCodec::encode(freshRecord());
	// The tail is the later part of another valid stream, with its own end record, and then zeros.
	// Decoding must stop at the first end record to get the right answer.
	bytes.insert(bytes.end(), stale.begin() + 100, stale.end());
	bytes.insert(bytes.end(), 64, 0x00);
	const auto decoded = SaveDataCodec::decode(bytes);
	ASSERT_TRUE(decoded.data) << decoded.error;
	EXPECT_EQ(describeSaveRecord(*decoded.data), describeSaveRecord(fullSaveRecord()));
}

TEST(SaveDataCodec, EveryTruncatedPrefixIsRefused) {
	const auto bytes = SaveDataCodec::encode(fullSaveRecord());
	// Starts at zero, so empty input is covered, and stops one byte short of the whole stream.
	// Even the longest prefix lacks the end record.
	for (std::size_t length = 0; length < bytes.size(); ++length) {
		ASSERT_FALSE(SaveDataCodec::decode(std::span(bytes.data(), length)).data) << length;
	}
}

TEST(SaveDataCodec, CorruptedBytesGiveAnAnswerNeverACrash) {
	platform::setLoggingEnabled(false); // thousands of "other library" warnings otherwise
	const auto good = SaveDataCodec::encode(freshRecord());
	for (std::size_t i = 0; i < good.size(); ++i) {
		auto bytes = good;
		// Flips all eight bits, so the byte is sure to change.
		bytes[i] ^= 0xFF;
		const auto decoded = SaveDataCodec::decode(bytes);
		// Either outcome is fine: a changed byte inside a plain number can still decode. What may
		// not happen is a refusal without an error text.
		ASSERT_TRUE(decoded.data || !decoded.error.empty()) << i;
	}
	platform::setLoggingEnabled(true);
}

TEST(SaveDataCodec, AcceptsAnyLibraryNameWithAWarning) {
	testing_support::LogRecorder log;
	SaveDataCodec::setLibraryName("Elsewhere, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null");
	const auto bytes = SaveDataCodec::encode(fullSaveRecord());
	// Set back before decoding, so that the name in the stream is foreign to the codec and the
	// warning is due.
	SaveDataCodec::setLibraryName(std::string(SaveDataCodec::kDefaultLibraryName));
	const auto decoded = SaveDataCodec::decode(bytes);
	ASSERT_TRUE(decoded.data) << decoded.error;
	EXPECT_EQ(describeSaveRecord(*decoded.data), describeSaveRecord(fullSaveRecord()));
	EXPECT_TRUE(log.contains("Elsewhere, Version=3.1.0.0"));
}

TEST(SaveDataCodec, KeepsUnknownKindsAndDropsNullElements) {
	auto d = fullSaveRecord();
	(*d.boosters)[1].type = static_cast<SaveData::BoostersData::BoosterType>(7);
	auto g = graphOf(d);
	auto& heroes = listOf(g, "heroData");
	auto& array = g.objects.at(heroes.values[memberIndex(g, heroes, "_items")].ref);
	// Only slot 4 is emptied; "_size" still counts nine. Decoding leaves the null out and moves
	// the later heroes up, so the list has eight and the miner from slot 5 is found at index 4.
	array.values[4] = nrbf::Value::null();

	const auto decoded = decodeGraph(g);
	ASSERT_TRUE(decoded.data) << decoded.error;
	EXPECT_EQ(static_cast<int>((*decoded.data->boosters)[1].type), 7);
	ASSERT_EQ(decoded.data->heroData->size(), 8u);
	EXPECT_EQ((*decoded.data->heroData)[4].heroType, SaveData::HeroData::HeroType::MINER);
}

TEST(SaveDataCodec, ConvertsNumbersWithoutLossAndRefusesOtherMismatches) {
	auto g = graphOf(fullSaveRecord());
	auto& root = rootOf(g);
	const auto gems = memberIndex(g, root, "gems");
	const auto money = memberIndex(g, root, "money");
	// The type is stated in the class and again in the value, so both have to change for the graph
	// to stay consistent.
	g.classes[root.classIndex].members[gems].type.primitive = nrbf::PrimitiveType::Int16;
	root.values[gems] = nrbf::Value::int32(-12);
	root.values[gems].primitive = nrbf::PrimitiveType::Int16;
	// 65536 - 12 = 65524, which is 0xFFF4.
	root.values[gems].bits = 0xFFF4; // -12 as a 16-bit integer
	g.classes[root.classIndex].members[money].type.primitive = nrbf::PrimitiveType::Int32;
	root.values[money] = nrbf::Value::int32(77);
	auto decoded = decodeGraph(g);
	ASSERT_TRUE(decoded.data) << decoded.error;
	EXPECT_EQ(decoded.data->gems, -12);
	EXPECT_EQ(decoded.data->money, 77.0);

	g.classes[root.classIndex].members[gems].type.primitive = nrbf::PrimitiveType::Double;
	// 1.5 has no whole-number form, so the record is refused and the error names the member.
	root.values[gems] = nrbf::Value::float64(1.5);
	decoded = decodeGraph(g);
	ASSERT_FALSE(decoded.data);
	EXPECT_NE(decoded.error.find("\"gems\""), std::string::npos) << decoded.error;
}

// Streams of the right format that are not a save record the game can use.
TEST(SaveDataCodec, RefusesForeignAndInconsistentGraphs) {
	struct Case {
		const char* name;
		void (*change)(nrbf::Graph&);
		const char* error;
	};
	// The first case makes a single hero the root by following the list to its array and the array
	// to its first element. The last one points heroData at the list of abilities, so the
	// reference is valid but the element type is wrong. The lambdas capture nothing, which lets
	// them be stored as plain function pointers.
	const Case cases[] = {
		{"another root class",
		 [](nrbf::Graph& g) {
			 auto& heroes = listOf(g, "heroData");
			 g.root = g.objects.at(heroes.values[0].ref).values[0].ref;
		 },
		 "not a save record"},
		{"a class it does not know", [](nrbf::Graph& g) { g.classes[rootOf(g).classIndex].name = "Payload"; },
		 "\"Payload\" is not accepted"},
		{"a size beyond the items",
		 [](nrbf::Graph& g) {
			 auto& boosters = listOf(g, "boosters");
			 boosters.values[memberIndex(g, boosters, "_size")] = nrbf::Value::int32(5);
		 },
		 "a size of 5 for 4 items"},
		{"a list of the wrong records",
		 [](nrbf::Graph& g) {
			 auto& root = rootOf(g);
			 root.values[memberIndex(g, root, "heroData")] = root.values[memberIndex(g, root, "passiveAbilities")];
		 },
		 "is not a list of SaveData+HeroData"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		// Each case edits its own graph, so the changes do not add up.
		auto g = graphOf(fullSaveRecord());
		c.change(g);
		const auto decoded = decodeGraph(g);
		ASSERT_FALSE(decoded.data);
		EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
	}
}
