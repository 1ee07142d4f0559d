/*
 * Reads an NRBF record stream into a Graph of objects keyed by id, and writes such a Graph back as
 * records. Reading goes through Parser, which checks ids, counts, nesting and class names on the
 * way, stores nested objects as references and resolves those once the end record is reached.
 * Writing goes through GraphWriter, which walks outward from the root, hands out new ids and
 * leaves the byte layout to RecordWriter. Both sides keep a primitive as raw bits in a Value,
 * whose numeric conversions give nothing rather than a rounded number.
 */
#include "platform/storage/nrbf.h"

#include "platform/base/assert.h"
#include "platform/storage/files.h"
#include "platform/storage/nrbf_bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

namespace platform::nrbf {
namespace {

// The low 62 bits of a DateTime are compared with kMaxTicks; the top two bits are no part of the
// tick count.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kMaxTicks = 3'155'378'975'999'999'999ULL; // 9999-12-31 23:59:59.9999999
// Up to these magnitudes each integer has its own double or float. Beyond them neighbours
// collapse: 2^53 + 1 has no double and 16777217 has no float.
constexpr std::int64_t kMaxExactDoubleInteger = std::int64_t{1} << 53;
constexpr std::int64_t kMaxExactFloatInteger = std::int64_t{1} << 24;

// Wider than what primitiveSize can measure: a code may pass here as a declared type and still be
// refused by readPrimitive once a value of it has to be read.
bool isKnownPrimitive(std::uint8_t code) {
	return code >= 1 && code <= 18 && code != 4 && code != 17;
}

// Thrown inside the reader only; readGraph turns it into an error message.
struct FormatError : std::runtime_error {
	using std::runtime_error::runtime_error;
};

// Good for one run(), which moves the graph out. The cursor holds a pointer back to this object,
// so a Parser must stay where it was built, and the options must outlive it.
class Parser {
public:
	Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options)
		: m_in(bytes, CursorFail{this}), m_options(options) {}

	// Only records that can stand on their own are accepted at this level; references and nulls
	// belong in value position and are handled by readElement. Bytes after MessageEnd are not
	// looked at.
	Graph run() {
		readHeader();
		while (true) {
			const auto type = u8();
			switch (static_cast<RecordType>(type)) {
				case RecordType::MessageEnd:
					// References may point forward, so they can be checked only now, and it has to
					// happen before the graph is moved out.
					resolve();
					return std::move(m_graph);
				case RecordType::BinaryLibrary:
					readLibrary();
					break;
				case RecordType::ClassWithId:
				case RecordType::SystemClassWithMembersAndTypes:
				case RecordType::ClassWithMembersAndTypes:
					readClass(static_cast<RecordType>(type), 0, false);
					break;
				case RecordType::BinaryObjectString:
					readString();
					break;
				case RecordType::BinaryArray:
					readArray(0);
					break;
				default:
					fail("unexpected record type " + std::to_string(type));
			}
		}
	}

private:
	// What a record in value position gave: a value, or a run of nulls (arrays only).
	struct Element {
		Value value;
		std::int64_t nullRun = 0;
	};

	[[noreturn]] void fail(const std::string& what) const {
		throw FormatError("NRBF stream: " + what + " (at byte " + std::to_string(m_in.position()) + ")");
	}

	// Lets the byte cursor report its errors through fail(), so they get the same wording and byte
	// position as the parser's own. As fail() does not return, the cases need no break.
	struct CursorFail {
		const Parser* parser;
		[[noreturn]] void operator()(ByteError error, std::size_t length) const {
			switch (error) {
				case ByteError::Truncated:
					parser->fail("truncated");
				case ByteError::BadLength:
					parser->fail("string length out of range");
				case ByteError::TooLong:
					parser->fail("string of " + std::to_string(length) + " bytes exceeds the limit");
			}
			parser->fail("unreadable bytes");
		}
	};

	std::uint64_t little(std::size_t count) { return m_in.little(count); }
	std::uint8_t u8() { return m_in.u8(); }
	std::int32_t i32() { return m_in.i32(); }
	std::string lengthPrefixed() { return std::string(m_in.lengthPrefixed(m_options.limits.maxStringBytes)); }

	void readHeader() {
		if (u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
			fail("missing stream header");
		}
		// Kept unchecked for now, because the root object itself comes later in the stream;
		// resolve() looks it up.
		m_graph.root = i32();
		i32(); // header id, unused
		const auto major = i32();
		const auto minor = i32();
		if (major != 1 || minor != 0) {
			fail("unsupported version " + std::to_string(major) + "." + std::to_string(minor));
		}
	}

	void readLibrary() {
		const auto id = i32();
		auto name = lengthPrefixed();
		// Library ids are kept apart from object ids on reading, so one number may serve both.
		// Within the libraries an id must be positive and unique.
		if (id <= 0 || !m_libraries.emplace(id, std::move(name)).second) {
			fail("bad or repeated library id " + std::to_string(id));
		}
	}

	const std::string& libraryName(std::int32_t id) const {
		const auto it = m_libraries.find(id);
		if (it == m_libraries.end()) {
			fail("unknown library id " + std::to_string(id));
		}
		return it->second;
	}

	// An unset acceptClass refuses every class. Names in member and element types go through the
	// same check as those of the objects themselves.
	void checkClassName(const std::string& name) const {
		if (!m_options.acceptClass || !m_options.acceptClass(name)) {
			fail("class \"" + name + "\" is not accepted");
		}
	}

	// Called before an object's content is read, so a nested record cannot take the id of the
	// object around it. Negative ids are legal, and GraphWriter uses them for inline values; 0 is
	// refused here and in references.
	void claimId(ObjectId id) {
		if (id == 0 || !m_ids.insert(id).second) {
			fail("bad or repeated object id " + std::to_string(id));
		}
		if (m_ids.size() > m_options.limits.maxObjects) {
			fail("too many objects");
		}
	}

	void countValues(std::int64_t count) {
		// m_valueCount never passes maxValues, so the subtraction cannot wrap. With a limit of 100
		// and 90 already counted, 10 more are accepted and 11 are refused.
		if (count < 0 || static_cast<std::uint64_t>(count) > m_options.limits.maxValues - m_valueCount) {
			fail("too many values");
		}
		m_valueCount += static_cast<std::size_t>(count);
	}

	PrimitiveType readPrimitiveType() {
		const auto code = u8();
		if (!isKnownPrimitive(code)) {
			fail("unknown primitive type " + std::to_string(code));
		}
		return static_cast<PrimitiveType>(code);
	}

	// The extra information of one member or array element type, after its binary-type byte.
	MemberType readTypeExtra(std::uint8_t binaryType) {
		if (binaryType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
			fail("unknown binary type " + std::to_string(binaryType));
		}
		MemberType type;
		type.binaryType = static_cast<BinaryType>(binaryType);
		// The remaining binary types carry nothing after their type byte.
		switch (type.binaryType) {
			case BinaryType::Primitive:
			case BinaryType::PrimitiveArray:
				type.primitive = readPrimitiveType();
				break;
			case BinaryType::SystemClass:
				type.className = lengthPrefixed();
				checkClassName(type.className);
				break;
			case BinaryType::Class:
				type.className = lengthPrefixed();
				checkClassName(type.className);
				// The library must already have been declared by a record earlier in the stream.
				type.library = libraryName(i32());
				break;
			default:
				break;
		}
		return type;
	}

	Value readPrimitive(PrimitiveType type) {
		const auto size = primitiveSize(type);
		if (size == 0) {
			fail("unsupported primitive type " + std::to_string(static_cast<int>(type)));
		}
		Value value;
		value.kind = Value::Kind::Primitive;
		value.primitive = type;
		// The bits are stored zero-extended, also for signed types; toInt64 restores the sign from
		// the type.
		value.bits = little(size);
		// Any non-zero byte counts as true and is stored as 1, so a byte of 7 is written back as
		// 1.
		if (type == PrimitiveType::Boolean) {
			value.bits = value.bits != 0 ? 1 : 0;
		}
		// Only the tick part is range-checked. The top two bits stay in value.bits and are written
		// back unchanged.
		if (type == PrimitiveType::DateTime && (value.bits & kTicksMask) > kMaxTicks) {
			fail("date out of range");
		}
		return value;
	}

	// Reads the id, the class layout and then one value per member in layout order. A full record
	// brings its own layout; ClassWithId borrows the one that came with an earlier object, named
	// by that object's id. inlineValue records that the object stood inside another one, which
	// GraphWriter uses to put it there again.
	ObjectId readClass(RecordType type, int depth, bool inlineValue) {
		const auto id = i32();
		claimId(id);
		std::size_t classIndex = 0;
		if (type == RecordType::ClassWithId) {
			const auto metadataId = i32();
			const auto it = m_metadata.find(metadataId);
			if (it == m_metadata.end()) {
				fail("unknown metadata id " + std::to_string(metadataId));
			}
			classIndex = it->second;
		} else {
			ClassInfo info;
			info.name = lengthPrefixed();
			checkClassName(info.name);
			const auto count = i32();
			// Checked before the resize, so a false count cannot demand a huge allocation.
			if (count < 0 || static_cast<std::size_t>(count) > m_options.limits.maxMembers) {
				fail("bad member count " + std::to_string(count));
			}
			info.members.resize(static_cast<std::size_t>(count));
			for (auto& member : info.members) {
				member.name = lengthPrefixed();
			}
			// The stream holds the type bytes of all members first and their extra information
			// afterwards, so one loop cannot read both.
			std::vector<std::uint8_t> binaryTypes;
			for (std::int32_t i = 0; i < count; ++i) {
				binaryTypes.push_back(u8());
			}
			for (std::size_t i = 0; i < info.members.size(); ++i) {
				info.members[i].type = readTypeExtra(binaryTypes[i]);
			}
			if (type == RecordType::ClassWithMembersAndTypes) {
				info.library = libraryName(i32());
			}
			classIndex = m_graph.addClass(std::move(info));
			// Registered before the member values are read, so that a nested object of the same
			// class can already refer to this layout.
			m_metadata.emplace(id, classIndex);
		}

		Object object;
		object.kind = Object::Kind::Class;
		object.classIndex = classIndex;
		object.inlineValue = inlineValue;
		const auto memberCount = m_graph.classes[classIndex].members.size();
		countValues(static_cast<std::int64_t>(memberCount));
		for (std::size_t i = 0; i < memberCount; ++i) {
			// Copy the type: nested records may add classes and move the metadata.
			const MemberType memberType = m_graph.classes[classIndex].members[i].type;
			// Primitive members stand as bare bytes with no record type in front, so they must not
			// go through readElement.
			if (memberType.binaryType == BinaryType::Primitive) {
				object.values.push_back(readPrimitive(memberType.primitive));
				continue;
			}
			// Null runs are refused here, so one record always fills exactly one member.
			const auto element = readElement(depth, false);
			object.values.push_back(element.value);
		}
		m_graph.objects.emplace(id, std::move(object));
		return id;
	}

	ObjectId readString() {
		const auto id = i32();
		claimId(id);
		Object object;
		object.kind = Object::Kind::String;
		object.text = lengthPrefixed();
		m_graph.objects.emplace(id, std::move(object));
		return id;
	}

	// Only one-dimensional arrays of shape 0 are read. Primitive elements follow as bare bytes,
	// others as records, of which a single one may stand for many nulls; the loop therefore counts
	// the values stored and not the records read.
	ObjectId readArray(int depth) {
		const auto id = i32();
		claimId(id);
		const auto shape = u8();
		if (shape != 0) {
			fail("unsupported array shape " + std::to_string(shape));
		}
		const auto rank = i32();
		if (rank != 1) {
			fail("unsupported array rank " + std::to_string(rank));
		}
		const auto length = i32();
		if (length < 0) {
			fail("negative array length");
		}
		// Counted before the elements are read, so a few null-run bytes cannot expand into more
		// values than the limit allows.
		countValues(length);
		Object object;
		object.kind = Object::Kind::Array;
		object.elementType = readTypeExtra(u8());
		// Null runs are legal, so the declared length says little about the bytes that follow.
		object.values.reserve(std::min<std::size_t>(static_cast<std::size_t>(length), m_in.left()));
		while (object.values.size() < static_cast<std::size_t>(length)) {
			if (object.elementType.binaryType == BinaryType::Primitive) {
				object.values.push_back(readPrimitive(object.elementType.primitive));
				continue;
			}
			const auto element = readElement(depth, true);
			// A zero run means one ordinary value, and a lone ObjectNull is reported that way too.
			if (element.nullRun == 0) {
				object.values.push_back(element.value);
				continue;
			}
			// With length 5 and 3 values stored, a run of 2 fills the array and a run of 3 is
			// refused.
			if (element.nullRun > static_cast<std::int64_t>(static_cast<std::size_t>(length) - object.values.size())) {
				fail("null run past the end of the array");
			}
			// A run is expanded into one default Value per null, so positions in values match the
			// array's indexes.
			object.values.resize(object.values.size() + static_cast<std::size_t>(element.nullRun));
		}
		m_graph.objects.emplace(id, std::move(object));
		return id;
	}

	// One record in value position: a reference, a null (or a run of them inside arrays), or an inline
	// object; libraries may stand before it.
	Element readElement(int depth, bool inArray) {
		while (true) {
			const auto type = u8();
			switch (static_cast<RecordType>(type)) {
				case RecordType::BinaryLibrary:
					readLibrary();
					// A library record yields no value, so the search for one goes on with the
					// next record.
					continue;
				case RecordType::MemberReference: {
					const auto id = i32();
					if (id == 0) {
						fail("reference to id 0");
					}
					return {Value::reference(id)};
				}
				case RecordType::ObjectNull:
					return {Value::null()};
				case RecordType::ObjectNullMultiple256:
				case RecordType::ObjectNullMultiple: {
					if (!inArray) {
						fail("null run outside an array");
					}
					// The two forms differ only in the width of the count: one byte or four.
					const std::int64_t count =
						type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? u8() : i32();
					// A run of 0 must not get through, as readArray would take it for a single
					// value.
					if (count <= 0) {
						fail("bad null run");
					}
					return {Value::null(), count};
				}
				case RecordType::ClassWithId:
				case RecordType::SystemClassWithMembersAndTypes:
				case RecordType::ClassWithMembersAndTypes:
					enter(depth);
					// The nested object goes into the graph under its own id and its owner gets a
					// reference, just as if it had stood elsewhere in the stream.
					return {Value::reference(readClass(static_cast<RecordType>(type), depth + 1, true))};
				case RecordType::BinaryObjectString:
					return {Value::reference(readString())};
				case RecordType::BinaryArray:
					enter(depth);
					return {Value::reference(readArray(depth + 1))};
				default:
					fail("unexpected record type " + std::to_string(type) + " for a value");
			}
		}
	}

	// Called before each recursion into a class or array, which bounds the stack use. With
	// maxDepth 2, a top-level object at depth 0 may hold one at 1 and that one another at 2; the
	// next level is refused. Strings hold no records and need no check.
	void enter(int depth) const {
		if (depth + 1 > m_options.limits.maxDepth) {
			fail("records nested too deeply");
		}
	}

	// Second pass: every reference must name an object of the stream, and the root must be a class object.
	void resolve() const {
		for (const auto& [id, object] : m_graph.objects) {
			for (const auto& value : object.values) {
				if (value.kind == Value::Kind::Reference && m_graph.find(value.ref) == nullptr) {
					fail("reference to missing object " + std::to_string(value.ref));
				}
			}
		}
		const auto* root = m_graph.find(m_graph.root);
		// A string or an array as root is refused with the same message as an absent one.
		if (root == nullptr || root->kind != Object::Kind::Class) {
			fail("root object " + std::to_string(m_graph.root) + " missing");
		}
	}

	ByteCursor<CursorFail> m_in;
	const ReadOptions& m_options;
	Graph m_graph;
	std::map<std::int32_t, std::string> m_libraries;
	// From the id of the object whose record carried a layout to that layout's index in
	// m_graph.classes.
	std::map<ObjectId, std::size_t> m_metadata;
	// Includes objects still being read, which are not in m_graph.objects until their last value
	// is in.
	std::set<ObjectId> m_ids;
	// Sum of declared member counts and array lengths, nulls included.
	std::size_t m_valueCount = 0;
};

// Writes breadth first: objects that are only referred to wait in m_queue and become top-level
// records, while strings and inline objects are written where they are first met. Ids are
// renumbered from 1, so graph ids do not survive a round trip, and objects that cannot be reached
// from the root are left out. One instance serves one run().
class GraphWriter {
public:
	explicit GraphWriter(const Graph& graph) : m_graph(graph) {}

	std::vector<std::uint8_t> run() {
		ZG_ASSERT(m_graph.find(m_graph.root) != nullptr);
		const auto rootId = assign(m_graph.root);
		m_writer.header(rootId);
		// Writing an object may append further ones, so the loop ends when no new object has
		// turned up.
		while (!m_queue.empty()) {
			const auto id = m_queue.front();
			m_queue.pop_front();
			writeObject(m_graph.objects.at(id), m_assigned.at(id));
		}
		m_writer.end();
		return m_writer.take();
	}

private:
	// Fixes the wire id before the object is written, which lets cycles and forward references be
	// written as plain ids. Callers must first make sure that the object has no id yet, or it
	// would be queued twice.
	ObjectId assign(ObjectId graphId) {
		const auto wireId = m_next++;
		m_assigned.emplace(graphId, wireId);
		m_queue.push_back(graphId);
		return wireId;
	}

	// Writes the library record on first use, so it must be called between records, never in the
	// middle of one. Library ids come from the same counter as object ids.
	std::int32_t libraryId(const std::string& name) {
		if (const auto it = m_libraries.find(name); it != m_libraries.end()) {
			return it->second;
		}
		const auto id = m_next++;
		m_libraries.emplace(name, id);
		m_writer.library(id, name);
		return id;
	}

	// May write a library record as a side effect, so the result must be ready before the record
	// that uses it is begun.
	WireMember wire(const std::string& name, const MemberType& type) {
		WireMember member{name, type.binaryType, type.primitive, type.className, 0};
		if (type.binaryType == BinaryType::Class) {
			member.libraryId = libraryId(type.library);
		}
		return member;
	}

	void writeObject(const Object& object, ObjectId wireId) {
		switch (object.kind) {
			case Object::Kind::Class:
				writeClass(object, wireId);
				break;
			case Object::Kind::Array:
				writeArray(object, wireId);
				break;
			case Object::Kind::String:
				m_writer.objectString(wireId, object.text);
				break;
		}
	}

	// The first object of a class carries the full layout, and later ones name that object's wire
	// id instead. The values follow bare, in layout order, which is why their number must match
	// the members.
	void writeClass(const Object& object, ObjectId wireId) {
		const auto& info = m_graph.classes.at(object.classIndex);
		ZG_ASSERT(object.values.size() == info.members.size());
		if (const auto it = m_metadata.find(object.classIndex); it != m_metadata.end()) {
			m_writer.classWithId(wireId, it->second);
		} else {
			// Libraries go out before the record that first names them.
			const auto ownLibrary = info.library.empty() ? 0 : libraryId(info.library);
			std::vector<WireMember> members;
			for (const auto& member : info.members) {
				members.push_back(wire(member.name, member.type));
			}
			if (info.library.empty()) {
				m_writer.systemClassWithMembersAndTypes(wireId, info.name, members);
			} else {
				m_writer.classWithMembersAndTypes(wireId, info.name, members, ownLibrary);
			}
			// Set before the values are written, so an inline object of the same class inside this
			// one already uses the short form.
			m_metadata.emplace(object.classIndex, wireId);
		}
		for (std::size_t i = 0; i < info.members.size(); ++i) {
			writeValue(info.members[i].type, object.values[i]);
		}
	}

	// The length written includes the nulls. Consecutive nulls are gathered and put out as one
	// record before the next real value: null, null, A becomes a run of 2 followed by A.
	void writeArray(const Object& object, ObjectId wireId) {
		const auto element = wire("", object.elementType);
		m_writer.binaryArray(wireId, static_cast<std::int32_t>(object.values.size()), element);
		std::int32_t nullRun = 0;
		for (const auto& value : object.values) {
			if (object.elementType.binaryType != BinaryType::Primitive && value.isNull()) {
				++nullRun;
				continue;
			}
			if (nullRun > 0) {
				m_writer.nulls(nullRun);
				nullRun = 0;
			}
			writeValue(object.elementType, value);
		}
		// Nulls at the end of the array have no later value to push them out.
		if (nullRun > 0) {
			m_writer.nulls(nullRun);
		}
	}

	// Puts one value in the form its declared type calls for: bare bytes for a primitive,
	// otherwise a null, a reference or a whole record. The lookup in m_assigned comes first, so a
	// string or queued object that already has an id is not written again.
	void writeValue(const MemberType& type, const Value& value) {
		if (type.binaryType == BinaryType::Primitive) {
			ZG_ASSERT(value.kind == Value::Kind::Primitive);
			m_writer.primitive(value);
			return;
		}
		if (value.isNull()) {
			m_writer.objectNull();
			return;
		}
		ZG_ASSERT(value.kind == Value::Kind::Reference);
		const auto* target = m_graph.find(value.ref);
		ZG_ASSERT(target != nullptr);
		if (const auto it = m_assigned.find(value.ref); it != m_assigned.end()) {
			m_writer.memberReference(it->second);
			return;
		}
		if (target->kind == Object::Kind::String) {
			const auto wireId = m_next++;
			m_assigned.emplace(value.ref, wireId);
			m_writer.objectString(wireId, target->text);
			return;
		}
		// Written in place under a negative id: with m_next at 7 it gets -7 and the counter moves
		// to 8. It is not entered in m_assigned, so each reference to it writes a copy of its own.
		// Any library record this needs lands in value position, where readElement accepts it.
		if (target->kind == Object::Kind::Class && target->inlineValue) {
			writeClass(*target, -(m_next++));
			return;
		}
		// What remains is queued and only named here; its record follows later at top level.
		m_writer.memberReference(assign(value.ref));
	}

	const Graph& m_graph;
	RecordWriter m_writer;
	// Shared by objects, strings and libraries, so no number is given out twice.
	ObjectId m_next = 1;
	std::map<ObjectId, ObjectId> m_assigned;
	std::deque<ObjectId> m_queue;
	std::map<std::string, std::int32_t> m_libraries;
	// From class index to the wire id of the first object written with that class.
	std::map<std::size_t, ObjectId> m_metadata;
};

Value primitiveValue(PrimitiveType type, std::uint64_t bits) {
	Value value;
	value.kind = Value::Kind::Primitive;
	value.primitive = type;
	value.bits = bits;
	return value;
}

} // namespace

// Width in the stream in bytes. 0 marks a type that is not handled: the reader turns it into an
// error and the writer asserts.
std::size_t primitiveSize(PrimitiveType type) {
	switch (type) {
		case PrimitiveType::Boolean:
		case PrimitiveType::Byte:
		case PrimitiveType::SByte:
			return 1;
		case PrimitiveType::Int16:
		case PrimitiveType::UInt16:
			return 2;
		case PrimitiveType::Int32:
		case PrimitiveType::UInt32:
		case PrimitiveType::Single:
			return 4;
		case PrimitiveType::Int64:
		case PrimitiveType::UInt64:
		case PrimitiveType::Double:
		case PrimitiveType::TimeSpan:
		case PrimitiveType::DateTime:
			return 8;
		default:
			return 0;
	}
}

Value Value::reference(ObjectId id) {
	Value value;
	value.kind = Kind::Reference;
	value.ref = id;
	return value;
}

Value Value::boolean(bool v) {
	return primitiveValue(PrimitiveType::Boolean, v ? 1 : 0);
}
// Going through the unsigned type keeps the upper half of bits clear: -1 is stored as 0xFFFFFFFF,
// the same bits readPrimitive would give.
Value Value::int32(std::int32_t v) {
	return primitiveValue(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
}
Value Value::int64(std::int64_t v) {
	return primitiveValue(PrimitiveType::Int64, static_cast<std::uint64_t>(v));
}
Value Value::float32(float v) {
	return primitiveValue(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v));
}
Value Value::float64(double v) {
	return primitiveValue(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v));
}
// Takes the raw 64 bits unchecked; a tick part above kMaxTicks could be written but would be
// refused when read back.
Value Value::dateTime(std::uint64_t raw) {
	return primitiveValue(PrimitiveType::DateTime, raw);
}

// Narrows to the declared width before widening, which brings back the sign: an SByte with bits
// 0xFF gives -1, a Byte with the same bits 255. Booleans, dates and floating-point values give
// nullopt, as does a UInt64 above the Int64 maximum.
std::optional<std::int64_t> Value::toInt64() const {
	if (kind != Kind::Primitive) {
		return std::nullopt;
	}
	switch (primitive) {
		case PrimitiveType::Byte:
		case PrimitiveType::UInt16:
		case PrimitiveType::UInt32:
			return static_cast<std::int64_t>(bits);
		case PrimitiveType::SByte:
			return static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
		case PrimitiveType::Int16:
			return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
		case PrimitiveType::Int32:
			return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
		case PrimitiveType::Int64:
			return static_cast<std::int64_t>(bits);
		case PrimitiveType::UInt64:
			if (bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
				return std::nullopt;
			}
			return static_cast<std::int64_t>(bits);
		default:
			return std::nullopt;
	}
}

// Floating-point values pass as they are, NaN and infinities included. Integers are accepted only
// up to 2^53 either way, where the conversion cannot round.
std::optional<double> Value::toDouble() const {
	if (kind != Kind::Primitive) {
		return std::nullopt;
	}
	if (primitive == PrimitiveType::Double) {
		return std::bit_cast<double>(bits);
	}
	if (primitive == PrimitiveType::Single) {
		return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
	}
	const auto integer = toInt64();
	if (!integer || *integer > kMaxExactDoubleInteger || *integer < -kMaxExactDoubleInteger) {
		return std::nullopt;
	}
	return static_cast<double>(*integer);
}

std::optional<float> Value::toFloat() const {
	if (kind != Kind::Primitive) {
		return std::nullopt;
	}
	if (primitive == PrimitiveType::Single) {
		return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
	}
	if (primitive == PrimitiveType::Double) {
		const auto d = std::bit_cast<double>(bits);
		// NaN never equals itself, so the round-trip test below would refuse it.
		if (std::isnan(d)) {
			return std::numeric_limits<float>::quiet_NaN();
		}
		// Has to come before the cast, since converting a finite double beyond float's range is
		// undefined. Infinities skip this test and convert exactly.
		if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
			return std::nullopt;
		}
		const auto f = static_cast<float>(d);
		// Only doubles that survive the way to float and back are accepted: 0.5 does, 0.1 does
		// not.
		return static_cast<double>(f) == d ? std::optional<float>(f) : std::nullopt;
	}
	const auto integer = toInt64();
	if (!integer || *integer > kMaxExactFloatInteger || *integer < -kMaxExactFloatInteger) {
		return std::nullopt;
	}
	return static_cast<float>(*integer);
}

std::optional<bool> Value::toBool() const {
	if (kind != Kind::Primitive || primitive != PrimitiveType::Boolean) {
		return std::nullopt;
	}
	return bits != 0;
}

// Gives the raw bits, the top two included; a caller that wants ticks has to mask them off.
std::optional<std::uint64_t> Value::toDateTime() const {
	if (kind != Kind::Primitive || primitive != PrimitiveType::DateTime) {
		return std::nullopt;
	}
	return bits;
}

const Object* Graph::find(ObjectId id) const {
	const auto it = objects.find(id);
	return it == objects.end() ? nullptr : &it->second;
}

// Nulls, primitives and references to an unknown id all give nullptr.
const Object* Graph::deref(const Value& value) const {
	return value.kind == Value::Kind::Reference ? find(value.ref) : nullptr;
}

// The object must be of the class kind. Do not hold the reference across addClass, which may move
// the classes.
const ClassInfo& Graph::classOf(const Object& object) const {
	ZG_ASSERT(object.kind == Object::Kind::Class && object.classIndex < classes.size());
	return classes[object.classIndex];
}

// Searches by name in layout order, so the first of two equal names wins. An unknown name, or a
// member for which the object has no value yet, gives nullptr.
const Value* Graph::member(const Object& object, std::string_view name) const {
	const auto& info = classOf(object);
	for (std::size_t i = 0; i < info.members.size() && i < object.values.size(); ++i) {
		if (info.members[i].name == name) {
			return &object.values[i];
		}
	}
	return nullptr;
}

std::size_t Graph::addClass(ClassInfo info) {
	classes.push_back(std::move(info));
	return classes.size() - 1;
}

// Takes the id after the highest one, but at least 1: ids 1, 2 and 9 give 10, while a graph
// holding only negative ids gives 1.
ObjectId Graph::add(Object object) {
	const ObjectId id = objects.empty() ? 1 : std::max(1, objects.rbegin()->first + 1);
	objects.emplace(id, std::move(object));
	return id;
}

// Malformed input and exhausted memory come back as an error text without a graph. Other
// exceptions, such as one thrown by acceptClass, pass through to the caller.
ReadResult readGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
	try {
		Parser parser(bytes, options);
		return {parser.run(), {}};
	} catch (const FormatError& error) {
		return {std::nullopt, error.what()};
	} catch (const std::bad_alloc&) {
		return {std::nullopt, "NRBF stream: out of memory"};
	}
}

ReadResult readGraphFile(const std::filesystem::path& path, const ReadOptions& options) {
	// Files above readBinaryFile's default size limit fail here too, with the same message as a
	// missing file.
	const auto bytes = readBinaryFile(path);
	if (!bytes) {
		return {std::nullopt, "cannot read " + path.string()};
	}
	return readGraph(*bytes, options);
}

// An inconsistent graph, such as one with a missing root or a reference to an absent object, is
// caught by assertions and not by a returned error.
std::vector<std::uint8_t> writeGraph(const Graph& graph) {
	return GraphWriter(graph).run();
}

// The stream is built completely in memory before the file is touched.
bool writeGraphFile(const std::filesystem::path& path, const Graph& graph) {
	return writeFileAtomic(path, writeGraph(graph));
}

void RecordWriter::header(ObjectId rootId, std::int32_t headerId, std::int32_t major, std::int32_t minor) {
	byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
	int32(rootId);
	int32(headerId);
	int32(major);
	int32(minor);
}

void RecordWriter::library(std::int32_t libraryId, std::string_view name) {
	byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
	int32(libraryId);
	lengthPrefixed(name);
}

// Writes all type bytes first and then the extras in the same order, the layout readClass expects.
// Arrays use it with a single entry.
void RecordWriter::memberTypeInfo(std::span<const WireMember> members) {
	for (const auto& member : members) {
		byte(static_cast<std::uint8_t>(member.binaryType));
	}
	for (const auto& member : members) {
		switch (member.binaryType) {
			case BinaryType::Primitive:
			case BinaryType::PrimitiveArray:
				byte(static_cast<std::uint8_t>(member.primitive));
				break;
			case BinaryType::SystemClass:
				lengthPrefixed(member.className);
				break;
			case BinaryType::Class:
				lengthPrefixed(member.className);
				int32(member.libraryId);
				break;
			default:
				break;
		}
	}
}

// The library id closes the record, and its library record must already be out. The member values
// are not part of this call: the caller has to write them directly afterwards.
void RecordWriter::classWithMembersAndTypes(ObjectId id, std::string_view name, std::span<const WireMember> members,
											std::int32_t libraryId) {
	byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
	int32(id);
	lengthPrefixed(name);
	int32(static_cast<std::int32_t>(members.size()));
	for (const auto& member : members) {
		lengthPrefixed(member.name);
	}
	memberTypeInfo(members);
	int32(libraryId);
}

void RecordWriter::systemClassWithMembersAndTypes(ObjectId id, std::string_view name,
												  std::span<const WireMember> members) {
	byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
	int32(id);
	lengthPrefixed(name);
	int32(static_cast<std::int32_t>(members.size()));
	for (const auto& member : members) {
		lengthPrefixed(member.name);
	}
	memberTypeInfo(members);
}

// metadataId must be the id of an object whose full class record has already been written; only
// the values follow.
void RecordWriter::classWithId(ObjectId id, ObjectId metadataId) {
	byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
	int32(id);
	int32(metadataId);
}

void RecordWriter::objectString(ObjectId id, std::string_view text) {
	byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
	int32(id);
	lengthPrefixed(text);
}

// Writes the array's head only. The caller must follow with exactly length elements, where a null
// run counts as many as it stands for.
void RecordWriter::binaryArray(ObjectId id, std::int32_t length, const WireMember& elementType) {
	byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
	int32(id);
	byte(0); // single-dimension shape
	int32(1);
	int32(length);
	memberTypeInfo(std::span(&elementType, 1));
}

void RecordWriter::memberReference(ObjectId id) {
	byte(static_cast<std::uint8_t>(RecordType::MemberReference));
	int32(id);
}

void RecordWriter::objectNull() {
	byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
}

void RecordWriter::objectNullMultiple256(std::uint8_t count) {
	byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
	byte(count);
}

void RecordWriter::objectNullMultiple(std::int32_t count) {
	byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
	int32(count);
}

// Picks the shortest record for a run: one byte for a single null, two bytes for 2 to 255, five
// bytes above that. count must be positive, as the reader refuses an empty run.
void RecordWriter::nulls(std::int32_t count) {
	if (count == 1) {
		objectNull();
	} else if (count <= 255) {
		objectNullMultiple256(static_cast<std::uint8_t>(count));
	} else {
		objectNullMultiple(count);
	}
}

void RecordWriter::end() {
	byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

void RecordWriter::byte(std::uint8_t value) {
	m_bytes.push_back(value);
}
void RecordWriter::boolean(bool value) {
	byte(value ? 1 : 0);
}

void RecordWriter::int32(std::int32_t value) {
	primitive(Value::int32(value));
}

void RecordWriter::int64(std::int64_t value) {
	primitive(Value::int64(value));
}
void RecordWriter::float32(float value) {
	primitive(Value::float32(value));
}
void RecordWriter::float64(double value) {
	primitive(Value::float64(value));
}

// Lowest byte first, whatever the machine's own order: the Int32 0x12345678 goes out as 78 56 34
// 12. The integer and floating-point helpers above all come through here.
void RecordWriter::primitive(const Value& value) {
	const auto size = primitiveSize(value.primitive);
	ZG_ASSERT(size > 0);
	for (std::size_t i = 0; i < size; ++i) {
		byte(static_cast<std::uint8_t>(value.bits >> (8 * i)));
	}
}

// The prefix counts bytes, not characters, and takes only as many bytes itself as
// writeLengthPrefix reports.
void RecordWriter::lengthPrefixed(std::string_view text) {
	std::uint8_t prefix[kMaxLengthPrefix];
	raw(std::span(prefix, writeLengthPrefix(static_cast<std::uint32_t>(text.size()), prefix)));
	raw(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void RecordWriter::raw(std::span<const std::uint8_t> bytes) {
	m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

} // namespace platform::nrbf
