#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The published MS-NRBF binary object-graph format, in two layers: the record layer (RecordWriter and the
// wire enumerations) and an object graph (Graph) with a strict, bounded reader and a canonical writer.
namespace platform::nrbf {

// Wire enumerations.
enum class RecordType : std::uint8_t {
	SerializedStreamHeader = 0,
	ClassWithId = 1,
	SystemClassWithMembers = 2,
	ClassWithMembers = 3,
	SystemClassWithMembersAndTypes = 4,
	ClassWithMembersAndTypes = 5,
	BinaryObjectString = 6,
	BinaryArray = 7,
	MemberPrimitiveTyped = 8,
	MemberReference = 9,
	ObjectNull = 10,
	MessageEnd = 11,
	BinaryLibrary = 12,
	ObjectNullMultiple256 = 13,
	ObjectNullMultiple = 14,
	ArraySinglePrimitive = 15,
	ArraySingleObject = 16,
	ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
	Primitive = 0,
	String = 1,
	Object = 2,
	SystemClass = 3,
	Class = 4,
	ObjectArray = 5,
	StringArray = 6,
	PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
	Boolean = 1,
	Byte = 2,
	Char = 3,
	Decimal = 5,
	Double = 6,
	Int16 = 7,
	Int32 = 8,
	Int64 = 9,
	SByte = 10,
	Single = 11,
	TimeSpan = 12,
	DateTime = 13,
	UInt16 = 14,
	UInt32 = 15,
	UInt64 = 16,
	String = 18,
};

using ObjectId = std::int32_t;

// The object graph.

/// A member's or an array element's declared type. `className` is set for SystemClass and Class,
/// `library` (the library's full name) for Class, `primitive` for Primitive and PrimitiveArray.
struct MemberType {
	BinaryType binaryType = BinaryType::Primitive;
	PrimitiveType primitive = PrimitiveType::Int32;
	std::string className;
	std::string library;
};

struct Member {
	std::string name;
	MemberType type;
};

/// Class metadata; an empty `library` means a class of the system library (written without a library).
struct ClassInfo {
	std::string name;
	std::string library;
	std::vector<Member> members;
};

/// One member value or array element: null, a primitive (raw bits, zero-extended) or a reference to
/// an object of the graph (inline records are objects too, referred to by their id).
struct Value {
	enum class Kind : std::uint8_t { Null, Primitive, Reference };
	Kind kind = Kind::Null;
	PrimitiveType primitive = PrimitiveType::Int32;
	std::uint64_t bits = 0;
	ObjectId ref = 0;

	static Value null() { return {}; }
	static Value reference(ObjectId id);
	static Value boolean(bool value);
	static Value int32(std::int32_t value);
	static Value int64(std::int64_t value);
	static Value float32(float value);
	static Value float64(double value);
	/// The format's date primitive: ticks in bits 0 to 61, kind in bits 62 and 63.
	static Value dateTime(std::uint64_t raw);

	bool isNull() const { return kind == Kind::Null; }
	/// Integer primitives converted without loss; nullopt for anything else.
	std::optional<std::int64_t> toInt64() const;
	/// Numeric primitives whose value a double holds exactly; nullopt for anything else.
	std::optional<double> toDouble() const;
	/// Numeric primitives whose value a float holds exactly; nullopt for anything else.
	std::optional<float> toFloat() const;
	std::optional<bool> toBool() const;
	/// The raw date value; nullopt unless the primitive is DateTime.
	std::optional<std::uint64_t> toDateTime() const;
};

struct Object {
	enum class Kind : std::uint8_t { Class, Array, String };
	Kind kind = Kind::Class;
	/// Class: index into Graph::classes.
	std::size_t classIndex = 0;
	/// Class: written in place where it is used (a value record), never referred to by id.
	bool inlineValue = false;
	/// Array: the declared element type.
	MemberType elementType;
	/// Class: one value per member, in member order. Array: the elements.
	std::vector<Value> values;
	/// String: UTF-8 text.
	std::string text;
};

struct Graph {
	ObjectId root = 0;
	std::vector<ClassInfo> classes;
	std::map<ObjectId, Object> objects;

	/// The object with that id, or nullptr.
	const Object* find(ObjectId id) const;
	/// The object a reference value points to; nullptr for null, primitives and missing ids.
	const Object* deref(const Value& value) const;
	/// The class of a class object (asserts that it is one).
	const ClassInfo& classOf(const Object& object) const;
	/// The value of the member called `name`, or nullptr when the object's class has no such member.
	const Value* member(const Object& object, std::string_view name) const;

	/// Adds class metadata; returns its index for Object::classIndex.
	std::size_t addClass(ClassInfo info);
	/// Adds an object under the next free positive id and returns that id.
	ObjectId add(Object object);
};

// Reading.

/// Bounds applied to untrusted streams; every one of them fails the read when exceeded.
struct ReadLimits {
	int maxDepth = 8; // nested inline records
	std::size_t maxValues = 1'000'000; // member values and array elements over the whole stream
	std::size_t maxObjects = 1'000'000; // objects of every kind
	std::size_t maxMembers = 1'024; // members of one class
	std::size_t maxStringBytes = 1u << 20; // one length-prefixed string
};

struct ReadOptions {
	ReadLimits limits;
	/// Decides which class names (of class records, member types and array element types) the stream
	/// may use; anything else fails the read. Required.
	std::function<bool(std::string_view className)> acceptClass;
};

struct ReadResult {
	std::optional<Graph> graph;
	/// Why the read failed; empty on success.
	std::string error;
};

/// Reads one stream: header, records up to the end record (bytes after it are ignored), then checks
/// that every reference resolves. Never throws; a malformed, truncated or refused stream gives an error.
ReadResult readGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options);
/// The same for a whole file; a missing or unreadable file is an error too.
ReadResult readGraphFile(const std::filesystem::path& path, const ReadOptions& options);

// Writing.

/// Writes the graph in a deterministic layout: header, then objects breadth-first from the root with
/// fresh ids (one counter: positive for referred objects, libraries and strings, negative for inline
/// records), metadata written once per class and reused after, null runs coalesced, end record.
/// The graph must be well formed (every reference resolves); asserts otherwise.
std::vector<std::uint8_t> writeGraph(const Graph& graph);
/// Writes the graph to a file atomically (temporary file, flush, rename); false and a log line on failure.
bool writeGraphFile(const std::filesystem::path& path, const Graph& graph);

// The record layer: one call per wire record, for writers of any layout (tests build other writers'
// streams with it).

/// A member as it is declared on the wire: library ids instead of library names.
struct WireMember {
	std::string name;
	BinaryType binaryType = BinaryType::Primitive;
	PrimitiveType primitive = PrimitiveType::Int32;
	std::string className;
	std::int32_t libraryId = 0;
};

class RecordWriter {
public:
	void header(ObjectId rootId, std::int32_t headerId = -1, std::int32_t major = 1, std::int32_t minor = 0);
	void library(std::int32_t libraryId, std::string_view name);
	/// Class records; the member values follow through the value calls below.
	void classWithMembersAndTypes(ObjectId id, std::string_view name, std::span<const WireMember> members,
								  std::int32_t libraryId);
	void systemClassWithMembersAndTypes(ObjectId id, std::string_view name, std::span<const WireMember> members);
	void classWithId(ObjectId id, ObjectId metadataId);
	void objectString(ObjectId id, std::string_view text);
	/// A single-dimension array; its elements follow.
	void binaryArray(ObjectId id, std::int32_t length, const WireMember& elementType);
	void memberReference(ObjectId id);
	void objectNull();
	void objectNullMultiple256(std::uint8_t count);
	void objectNullMultiple(std::int32_t count);
	/// `count` nulls in the shortest form.
	void nulls(std::int32_t count);
	void end();

	// Raw values (primitive members and elements carry no record byte).
	void byte(std::uint8_t value);
	void boolean(bool value);
	void int32(std::int32_t value);
	void int64(std::int64_t value);
	void float32(float value);
	void float64(double value);
	/// The raw bits of a primitive value, sized by its type.
	void primitive(const Value& value);
	/// A length-prefixed UTF-8 string (7-bit variable-length length).
	void lengthPrefixed(std::string_view text);
	void raw(std::span<const std::uint8_t> bytes);

	const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
	std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
	void memberTypeInfo(std::span<const WireMember> members);
	std::vector<std::uint8_t> m_bytes;
};

/// Bytes a primitive value takes on the wire; 0 for types the codec does not carry (Char, Decimal, String).
std::size_t primitiveSize(PrimitiveType type);

} // namespace platform::nrbf
