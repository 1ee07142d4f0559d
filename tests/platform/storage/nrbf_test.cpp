/*
 * Checks the reader and writer of a binary record format that stores object graphs. RecordWriter
 * emits single records, so the tests can build valid streams in an unusual style as well as broken
 * ones; readGraph turns bytes into a Graph or an error, and writeGraph does the reverse. The order
 * of records matters throughout: libraries come before the classes that name them, and member
 * values directly follow their class record in declaration order. The writer is compared byte for
 * byte with a hand-built stream and then read back.
 */
#include "platform/storage/nrbf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace nrbf = platform::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordWriter;
using nrbf::WireMember;

namespace {

// The fields are the member's name, its type, its primitive type, its class name and the id of
// that class's library. The primitive type has meaning only for primitive members; elsewhere Int32
// just fills the place.
const WireMember kInt{"n", BinaryType::Primitive, PrimitiveType::Int32, {}, 0};

nrbf::ReadOptions acceptAll() {
	nrbf::ReadOptions options;
	// Without a predicate the reader accepts no class, so the tests of other rules need this one.
	options.acceptClass = [](std::string_view) { return true; };
	return options;
}

nrbf::ReadOptions acceptOnly(std::string_view name) {
	nrbf::ReadOptions options;
	// The lambda holds only a view of the name, so the text must live as long as the options; the
	// caller passes a literal.
	options.acceptClass = [name](std::string_view n) { return n == name; };
	return options;
}

// A small stream in another writer's style: a class "Box" with an int and a reference to a list-like
// array "Box[]" that holds forward references, a shared string and null runs of every form.
std::vector<std::uint8_t> otherWriterStream() {
	RecordWriter w;
	w.header(1);
	w.library(7, "Lib, Version=0.0.0.0");
	const WireMember boxMembers[] = {{"n", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
									 {"label", BinaryType::String, PrimitiveType::Int32, {}, 0},
									 {"items", BinaryType::Class, PrimitiveType::Int32, "Box[]", 7}};
	// This record defines object 1 and also the layout that later records reuse by naming id 1.
	// The values of n, label and items must follow at once, in that order.
	w.classWithMembersAndTypes(1, "Box", boxMembers, 7);
	w.int32(10);
	w.objectString(20, "shared");
	w.memberReference(30); // forward reference to the array below
	// The 306 slots are one forward reference, two single nulls, a run of two, a run of 300 and
	// one inline object. The nulls therefore fill indexes 1 to 304, and the inline object is at
	// 305.
	w.binaryArray(30, 2 + 2 + 300 + 1 + 1, {"", BinaryType::Class, PrimitiveType::Int32, "Box", 7});
	w.memberReference(40); // forward, defined after the array
	w.objectNull();
	w.objectNull();
	w.objectNullMultiple256(2);
	w.objectNullMultiple(300);
	w.library(8, "Other"); // a library may stand before any record
	// A negative id marks an object stored in place as the value of this slot, not one that others
	// refer to.
	w.classWithId(-5, 1); // an inline record reusing the metadata of id 1
	w.int32(-3);
	w.memberReference(20); // the string, shared
	w.objectNull();
	// Object 40 appears only now, after the array that refers to it, so references can be resolved
	// only once the stream has been read.
	w.classWithId(40, 1);
	w.int32(99);
	w.objectNull();
	w.objectNull();
	w.end();
	return w.take();
}

} // namespace

TEST(NrbfReader, ReadsAnotherWritersStyleAndResolvesReferences) {
	const auto result = nrbf::readGraph(otherWriterStream(), acceptAll());
	ASSERT_TRUE(result.graph) << result.error;
	const auto& g = *result.graph;
	const auto* root = g.find(g.root);
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(g.classOf(*root).name, "Box");
	EXPECT_EQ(g.classOf(*root).library, "Lib, Version=0.0.0.0");
	EXPECT_EQ(g.member(*root, "n")->toInt64(), 10);
	// Strings are objects of their own, so even a text member has to be followed with deref.
	EXPECT_EQ(g.deref(*g.member(*root, "label"))->text, "shared");

	const auto* array = g.deref(*g.member(*root, "items"));
	ASSERT_NE(array, nullptr);
	ASSERT_EQ(array->values.size(), 306u);
	const auto* forward = g.deref(array->values[0]);
	ASSERT_NE(forward, nullptr);
	EXPECT_EQ(g.member(*forward, "n")->toInt64(), 99);
	// The three ways of writing nulls must unfold into plain null slots, with nothing shifted.
	for (std::size_t i = 1; i < 305; ++i) {
		ASSERT_TRUE(array->values[i].isNull()) << i;
	}
	const auto* inlined = g.deref(array->values[305]);
	ASSERT_NE(inlined, nullptr);
	EXPECT_TRUE(inlined->inlineValue);
	EXPECT_EQ(g.member(*inlined, "n")->toInt64(), -3);
	// This compares addresses: both labels must lead to the same string object, not to equal
	// copies.
	EXPECT_EQ(g.deref(*g.member(*inlined, "label")), g.deref(*g.member(*root, "label")));
	EXPECT_EQ(g.member(*root, "absent"), nullptr);
}

TEST(NrbfReader, StopsAtTheEndRecordAndIgnoresWhatFollows) {
	auto bytes = otherWriterStream();
	// Junk after the end record must stay unread and must not be taken for further records.
	for (const std::uint8_t junk : {0x00, 0x05, 0xFF, 0x0B}) {
		bytes.push_back(junk);
	}
	EXPECT_TRUE(nrbf::readGraph(bytes, acceptAll()).graph);
}

TEST(NrbfReader, EveryTruncatedPrefixFails) {
	const auto bytes = otherWriterStream();
	// The longest prefix lacks just the last byte, so even a stream with all its objects but an
	// incomplete ending is refused.
	for (std::size_t length = 0; length < bytes.size(); ++length) {
		const auto result = nrbf::readGraph(std::span(bytes.data(), length), acceptAll());
		ASSERT_FALSE(result.graph) << "prefix of " << length << " bytes";
		EXPECT_FALSE(result.error.empty());
	}
}

TEST(NrbfReader, RefusesClassesItIsNotToldAbout) {
	// The root class "Box" is accepted, yet reading fails on "Box[]", so the predicate is also
	// asked about the class names that members declare.
	const auto result = nrbf::readGraph(otherWriterStream(), acceptOnly("Box"));
	ASSERT_FALSE(result.graph);
	EXPECT_NE(result.error.find("\"Box[]\" is not accepted"), std::string::npos) << result.error;
	EXPECT_FALSE(nrbf::readGraph(otherWriterStream(), nrbf::ReadOptions{}).graph) << "no predicate accepts nothing";
}

// Each case builds a stream that must be refused, and a fragment the error must contain.
struct BadStream {
	// The name becomes part of the test's name, so it must be unique and consist of letters,
	// digits and underscores.
	const char* name;
	std::function<void(RecordWriter&)> build;
	const char* error;
};

class NrbfBadStreams : public testing::TestWithParam<BadStream> {};

TEST_P(NrbfBadStreams, AreRefusedWithAReason) {
	RecordWriter w;
	// Several builders stop without an end record because the reader has to refuse the stream
	// before it gets that far. The check on the error text shows that it failed for the intended
	// reason and not for being cut short.
	GetParam().build(w);
	const auto result = nrbf::readGraph(w.bytes(), acceptAll());
	ASSERT_FALSE(result.graph);
	EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
}

namespace {

// Writes the library and the class record but not the value of n, so the caller must follow it
// with an int32.
void oneIntClass(RecordWriter& w, nrbf::ObjectId id) {
	w.library(2, "L");
	w.classWithMembersAndTypes(id, "C", std::span(&kInt, 1), 2);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
	Strictness, NrbfBadStreams,
	testing::Values(BadStream{"HugeStringLength",
							  [](RecordWriter& w) {
								  w.header(1);
								  // The record is written byte by byte because the writer's own
								  // method would put down a length that fits its text.
								  w.byte(0x0C);
								  w.int32(2);
								  // Each byte carries seven bits, lowest first, and its top bit
								  // says that another follows. Four bytes give 28 set bits and the
								  // 7 adds three more.
								  const std::uint8_t length[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07}; // 2^31 - 1
								  w.raw(length);
							  },
							  "exceeds the limit"},
					BadStream{"LengthPrefixLongerThanFiveBytes",
							  [](RecordWriter& w) {
								  w.header(1);
								  w.byte(0x0C);
								  w.int32(2);
								  // Five bytes already hold any 31-bit length, so the continuation
								  // bit in the fifth is an error whatever the sixth contains.
								  const std::uint8_t length[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
								  w.raw(length);
							  },
							  "length out of range"},
					BadStream{"HugeArrayLength",
							  [](RecordWriter& w) {
								  w.header(1);
								  // One short null run would fill this array exactly, so a few
								  // bytes could demand an enormous allocation. The length agrees
								  // with the contents, and only the limit on values can refuse it.
								  w.binaryArray(1, 0x7FFFFFFF, {"", BinaryType::Object, PrimitiveType::Int32, {}, 0});
								  w.objectNullMultiple(0x7FFFFFFF);
							  },
							  "too many values"},
					BadStream{"NullRunPastTheArrayEnd",
							  [](RecordWriter& w) {
								  w.header(1);
								  w.binaryArray(1, 3, {"", BinaryType::Object, PrimitiveType::Int32, {}, 0});
								  // The array has three slots and the run covers four.
								  w.objectNullMultiple256(4);
								  w.end();
							  },
							  "null run past the end"},
					BadStream{"HugeMemberCount",
							  [](RecordWriter& w) {
								  w.header(1);
								  w.library(2, "L");
								  // The class record is written by hand up to its member count,
								  // and no members follow. The count must be refused before it is
								  // used to reserve or read anything.
								  w.byte(0x05);
								  w.int32(1);
								  w.lengthPrefixed("C");
								  w.int32(0x7FFFFFFF);
							  },
							  "bad member count"},
					BadStream{"MissingReferenceTarget",
							  [](RecordWriter& w) {
								  w.header(1);
								  const WireMember ref{"r", BinaryType::Object, PrimitiveType::Int32, {}, 0};
								  w.library(2, "L");
								  w.classWithMembersAndTypes(1, "C", std::span(&ref, 1), 2);
								  // The stream is otherwise complete, so the missing target shows
								  // up when references are resolved.
								  w.memberReference(77);
								  w.end();
							  },
							  "reference to missing object 77"},
					BadStream{"RepeatedObjectId",
							  [](RecordWriter& w) {
								  w.header(1);
								  oneIntClass(w, 1);
								  // This value completes object 1, so the string below is a
								  // well-formed record whose only fault is the id.
								  w.int32(1);
								  w.objectString(1, "again");
								  w.end();
							  },
							  "repeated object id 1"},
					BadStream{"UnknownMetadataId",
							  [](RecordWriter& w) {
								  w.header(1);
								  // A negative id can be a valid metadata id, as the writer test
								  // shows with -4. This one is refused because no earlier record
								  // defined it.
								  w.classWithId(1, -9);
							  },
							  "unknown metadata id -9"},
					BadStream{"UnknownLibrary",
							  [](RecordWriter& w) {
								  w.header(1);
								  // No library record precedes this class, so id 5 refers to
								  // nothing.
								  w.classWithMembersAndTypes(1, "C", std::span(&kInt, 1), 5);
							  },
							  "unknown library id 5"},
					BadStream{"WrongVersion",
							  [](RecordWriter& w) {
								  // The last two arguments are the major and minor version, which
								  // the error repeats as 2.0.
								  w.header(1, -1, 2, 0);
								  w.end();
							  },
							  "unsupported version 2.0"},
					BadStream{"NoHeader",
							  [](RecordWriter& w) {
								  oneIntClass(w, 1);
								  w.int32(1);
								  w.end();
							  },
							  "missing stream header"},
					BadStream{"RootMissing",
							  [](RecordWriter& w) {
								  // The header names object 3 as the root, but the stream defines
								  // only object 1.
								  w.header(3);
								  oneIntClass(w, 1);
								  w.int32(1);
								  w.end();
							  },
							  "root object 3 missing"},
					BadStream{"NestedTooDeeply",
							  [](RecordWriter& w) {
								  w.header(1);
								  w.library(2, "L");
								  // The only member has the class itself as its type, so every
								  // inline record opens another one inside it.
								  const WireMember self{"inner", BinaryType::Class, PrimitiveType::Int32, "C", 2};
								  w.classWithMembersAndTypes(1, "C", std::span(&self, 1), 2);
								  // Ids -2 to -21 put 20 objects inside the outer one. Each level
								  // is valid by itself, and the null would end the chain properly,
								  // so only the depth limit can refuse it.
								  for (int depth = 0; depth < 20; ++depth) {
									  w.classWithId(-(depth + 2), 1);
								  }
								  w.objectNull();
								  w.end();
							  },
							  "nested too deeply"},
					BadStream{"NullRunAsAMember",
							  [](RecordWriter& w) {
								  w.header(1);
								  const WireMember ref{"r", BinaryType::Object, PrimitiveType::Int32, {}, 0};
								  w.library(2, "L");
								  w.classWithMembersAndTypes(1, "C", std::span(&ref, 1), 2);
								  // A run may fill several array slots, but a member takes exactly
								  // one value.
								  w.objectNullMultiple256(2);
								  w.end();
							  },
							  "null run outside an array"},
					BadStream{"UntypedClassRecord",
							  [](RecordWriter& w) {
								  w.header(1);
								  w.byte(0x03);
								  w.int32(1);
							  },
							  "unexpected record type 3"},
					BadStream{"DateOutOfRange",
							  [](RecordWriter& w) {
								  w.header(1);
								  const WireMember date{"d", BinaryType::Primitive, PrimitiveType::DateTime, {}, 0};
								  w.library(2, "L");
								  w.classWithMembersAndTypes(1, "C", std::span(&date, 1), 2);
								  // A date keeps its ticks in the low 62 bits and its kind in the
								  // top two. All tick bits set give 4611686018427387903, past the
								  // last tick of the year 9999, 3155378975999999999.
								  w.int64((std::int64_t{1} << 62) - 1);
								  w.end();
							  },
							  "date out of range"}),
	[](const testing::TestParamInfo<BadStream>& param) { return param.param.name; });

// Ids in the stream come from the order of writing, not from Graph::add: the root is added last
// but gets 1. The library takes 2 from the same counter, followed by the string 3, the inline node
// -4, the array 5 and the referred node 6.
TEST(NrbfWriter, WritesBreadthFirstWithOneIdCounterAndReadsBackTheSameGraph) {
	nrbf::Graph g;
	const auto node = g.addClass({"Node", "Lib", {{"v", {BinaryType::Primitive, PrimitiveType::Int32, {}, {}}}}});
	const auto holder = g.addClass({"Holder",
									"Lib",
									{{"name", {BinaryType::String, PrimitiveType::Int32, {}, {}}},
									 {"value", {BinaryType::Class, PrimitiveType::Int32, "Node", "Lib"}},
									 {"items", {BinaryType::Class, PrimitiveType::Int32, "Node[]", "Lib"}}}});
	nrbf::Object text;
	text.kind = nrbf::Object::Kind::String;
	text.text = "h\xC3\xA9";
	const auto textId = g.add(text);
	nrbf::Object inlined;
	inlined.classIndex = node;
	// This flag, not the class, decides that the object is written in place under a negative id.
	// The copy made below clears it and is written as a separate record.
	inlined.inlineValue = true;
	inlined.values = {nrbf::Value::int32(5)};
	const auto inlineId = g.add(inlined);
	nrbf::Object referred = inlined;
	referred.inlineValue = false;
	referred.values = {nrbf::Value::int32(6)};
	const auto referredId = g.add(referred);
	nrbf::Object array;
	array.kind = nrbf::Object::Kind::Array;
	array.elementType = {BinaryType::Class, PrimitiveType::Int32, "Node", "Lib"};
	// Both slots refer to one object, so the stream must hold two references but a single record.
	array.values = {nrbf::Value::reference(referredId), nrbf::Value::reference(referredId)};
	// The slots added by resize are default values, which count as null.
	array.values.resize(2 + 300); // a run of 300 nulls
	const auto arrayId = g.add(array);
	nrbf::Object root;
	root.classIndex = holder;
	root.values = {nrbf::Value::reference(textId), nrbf::Value::reference(inlineId), nrbf::Value::reference(arrayId)};
	g.root = g.add(root);

	const auto bytes = nrbf::writeGraph(g);
	RecordWriter expected;
	expected.header(1);
	expected.library(2, "Lib");
	const WireMember holderMembers[] = {{"name", BinaryType::String, PrimitiveType::Int32, {}, 0},
										{"value", BinaryType::Class, PrimitiveType::Int32, "Node", 2},
										{"items", BinaryType::Class, PrimitiveType::Int32, "Node[]", 2}};
	expected.classWithMembersAndTypes(1, "Holder", holderMembers, 2);
	expected.objectString(3, "h\xC3\xA9");
	const WireMember v{"v", BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
	// The first Node in the stream carries the full layout, even though it is an inline object.
	expected.classWithMembersAndTypes(-4, "Node", std::span(&v, 1), 2);
	expected.int32(5);
	// The array is only referred to here. Its record waits until all the root's members are
	// written, which is what makes the order breadth first.
	expected.memberReference(5);
	expected.binaryArray(5, 302, {"", BinaryType::Class, PrimitiveType::Int32, "Node", 2});
	expected.memberReference(6);
	expected.memberReference(6);
	expected.objectNullMultiple(300);
	// The layout is already known under -4, so this record names it and does not repeat the
	// members.
	expected.classWithId(6, -4);
	expected.int32(6);
	expected.end();
	EXPECT_EQ(bytes, expected.bytes());

	const auto back = nrbf::readGraph(bytes, acceptAll());
	ASSERT_TRUE(back.graph) << back.error;
	// Equal bytes show that reading kept the order of objects, the sharing and the inline flags.
	EXPECT_EQ(nrbf::writeGraph(*back.graph), bytes) << "reading and writing again changes nothing";
}

TEST(NrbfValue, ConvertsNumbersOnlyWithoutLoss) {
	EXPECT_EQ(nrbf::Value::int32(-7).toInt64(), -7);
	EXPECT_EQ(nrbf::Value::int32(-7).toDouble(), -7.0);
	EXPECT_EQ(nrbf::Value::int64(std::int64_t{1} << 53).toDouble(), 9007199254740992.0);
	// A double holds every whole number up to 2^53 exactly, but 2^53 + 1 would be rounded, so the
	// conversion gives no value.
	EXPECT_FALSE(nrbf::Value::int64((std::int64_t{1} << 53) + 1).toDouble());
	EXPECT_EQ(nrbf::Value::float64(0.5).toFloat(), 0.5f);
	// 0.5 is a power of two and fits a float exactly; 0.1 as a double has more digits than a float
	// can keep, and 1e300 is beyond a float's range.
	EXPECT_FALSE(nrbf::Value::float64(0.1).toFloat());
	EXPECT_FALSE(nrbf::Value::float64(1e300).toFloat());
	// Kinds are not mixed even where the number would fit: a float of 1.0 is no integer, and
	// booleans and integers do not stand for each other.
	EXPECT_FALSE(nrbf::Value::float32(1.0f).toInt64());
	EXPECT_FALSE(nrbf::Value::boolean(true).toInt64());
	EXPECT_FALSE(nrbf::Value::int32(1).toBool());
}
