/*
 * Decodes a save from the .NET binary serialization format straight into SaveData, in one forward
 * pass and without building an object graph. run() reads the header and then dispatches the
 * top-level records; a reference to a record still to come registers its id through expect(), and
 * define() matches the record to that expectation when it arrives, which tells where its contents
 * go. Elements land in per-list Slots, and finish() moves those into SaveData once no expectation
 * is open. Class metadata is compared with prebuilt bytes first and parsed in full otherwise.
 * Input that leaves this path throws GiveUp, which readRecord() turns into nullopt.
 */
#include "core/save/save_classes.h"
#include "core/save/save_stream.h"
#include "platform/storage/nrbf_bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>

namespace nrbf = platform::nrbf;

namespace save_stream {
namespace {

using RecordType = nrbf::RecordType;
using BinaryType = nrbf::BinaryType;
using PrimitiveType = nrbf::PrimitiveType;

// Thrown when the stream leaves the layouts this pass follows, or is malformed; the object-graph
// reader then decides, and names what is wrong.
struct GiveUp {};

// Turns the errors the byte cursor reports into GiveUp, so the reading code needs no checks of its
// own and refused input unwinds in a single way.
struct GiveUpOnBytes {
	[[noreturn]] void operator()(nrbf::ByteError, std::size_t) const { throw GiveUp{}; }
};

// Largest tick count a date may carry. value() compares it after masking off the kind bits, which
// would otherwise make an ordinary local date look far too large.
constexpr std::uint64_t kMaxTicks = 3'155'378'975'999'999'999ULL;
// Ids the pass tracks by position; writers of this format count from 1, so saves stay far below.
constexpr std::int32_t kMaxTrackedId = 1 << 16;
// More classes or members than any writer of the record declares.
constexpr std::size_t kMaxClasses = 256;
// Also the size of the fixed name array in parseMeta(), so a member count has to be tested against
// it before any name is stored.
constexpr std::size_t kMaxClassMembers = 32;

// What a class is to the record, by its name.
enum class ClassRole : std::uint8_t { Other, Root, List, Element, Enumeration };

// Where a member's value goes. Scalars and lists of the root, fields of the elements and enumerations.
enum class Field : std::uint8_t {
	// slotFor() answers this for a name its class role does not have, and parseMeta() then gives
	// up.
	Unknown,
	// Read past and not kept, as a list's _version is.
	Ignored,
	// Root scalars, in kRootScalars order, then the six lists.
	RootScalar,
	RootList,
	// Lists.
	Items,
	Size,
	// Element members by position in ListInfo::members.
	ElementMember,
	EnumValue,
};

// One declared member, in stream order: where its value goes and how its bytes are read. The
// meaning of `index` follows `field`: a position in kRootScalars, in kLists or in
// ListInfo::members. `primitive` counts only for the two binary types for which typeExtra() sets
// it, Primitive and PrimitiveArray.
struct MemberSlot {
	Field field = Field::Unknown;
	std::uint8_t index = 0;
	BinaryType binaryType = BinaryType::Primitive;
	PrimitiveType primitive = PrimitiveType::Int32;
};

// What parseMeta() keeps of a class record: names are resolved to a role and to slots, then
// dropped. `list` is an index into kLists and has no meaning for the root.
struct ClassMeta {
	ClassRole role = ClassRole::Other;
	std::uint8_t list = 0;
	/// 0 for a class of the system library.
	std::int32_t libraryId = 0;
	std::vector<MemberSlot> members;
};

// What a reference has announced for an id. None means nobody has referred to it; Name is a boss's
// name whose string record is still to come.
enum class Expect : std::uint8_t { None, Root, List, Array, Element, Name };

// The state of one id, whether it has been referred to, read or both. `list` and `index` say which
// slot is waiting for the record.
struct IdState {
	Expect expect = Expect::None;
	bool defined = false;
	bool isString = false;
	std::uint8_t list = 0;
	std::uint32_t index = 0;
	/// Strings: where their text lies in the stream.
	std::uint32_t textAt = 0;
	std::uint32_t textLength = 0;
};

// The elements of one list by their position in the array record. The vector gets its size before
// any element is read, and nulls are taken out only in take(), so an index stored with an
// expectation stays right for the whole pass.
template <class T> struct Slots {
	bool present = false;
	std::vector<T> records;
	/// Slots that held nulls, in ascending order; the list drops them.
	std::vector<std::uint32_t> nulls;

	void resize(std::size_t size) { records.resize(size); }

	// Hands the records over and leaves the slots spent, so finish() calls it once per list. A
	// list that was null in the stream comes back as nullopt, which keeps it apart from one that
	// is present and empty.
	std::optional<std::vector<T>> take() {
		if (!present) {
			return std::nullopt;
		}
		if (!nulls.empty()) {
			std::size_t kept = 0;
			std::size_t next = 0;
			for (std::size_t i = 0; i < records.size(); ++i) {
				if (next < nulls.size() && nulls[next] == i) {
					++next;
					continue;
				}
				records[kept++] = std::move(records[i]);
			}
			records.resize(kept);
		}
		return std::move(records);
	}
};

nrbf::Value primitiveValue(PrimitiveType type, std::uint64_t bits) {
	nrbf::Value v;
	v.kind = nrbf::Value::Kind::Primitive;
	v.primitive = type;
	v.bits = bits;
	return v;
}

// Narrows with a range check and gives up rather than truncate: 3'000'000'000 lies past
// 2'147'483'647 and is refused.
std::int32_t asInt32(const nrbf::Value& v) {
	const auto n = v.toInt64();
	if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max()) {
		throw GiveUp{};
	}
	return static_cast<std::int32_t>(*n);
}

template <class T> T orGiveUp(const std::optional<T>& value) {
	if (!value) {
		throw GiveUp{};
	}
	return *value;
}

// The metadata of the writer's own classes, parsed once per thread and library name, so that a
// stream in our layout is matched byte for byte instead of name by name.
struct KnownMeta {
	const KnownClass* known;
	ClassMeta meta;
};

class Reader {
public:
	// The bytes are viewed in place and `limits` and `known` are not copied, so all three have to
	// outlive the reader. A null `known` turns off the byte matching in classMeta().
	Reader(std::span<const std::uint8_t> bytes, const nrbf::ReadLimits& limits, const std::vector<KnownMeta>* known)
		: m_in(bytes, GiveUpOnBytes{}), m_limits(limits), m_known(known) {
		m_ids.reserve(128);
		m_negativeIds.reserve(128);
		m_metaIds.reserve(32);
	}

	SaveData run() {
		// String positions are kept in 32 bits; saves are far smaller (SaveDataCodec::kMaxFileBytes).
		if (m_in.bytes().size() > std::numeric_limits<std::uint32_t>::max()) {
			throw GiveUp{};
		}
		header();
		// Only records standing on their own come through here; one embedded in a member or an
		// array slot is consumed by the method that reads that member or slot. A class or array
		// record has to come after the reference to it, while a string may come before or after.
		while (true) {
			const auto type = static_cast<RecordType>(u8());
			switch (type) {
				case RecordType::MessageEnd:
					return finish();
				case RecordType::BinaryLibrary:
					library();
					break;
				case RecordType::ClassWithId:
				case RecordType::SystemClassWithMembersAndTypes:
				case RecordType::ClassWithMembersAndTypes:
					topLevelClass(type);
					break;
				case RecordType::BinaryObjectString:
					string();
					break;
				case RecordType::BinaryArray:
					array();
					break;
				default:
					throw GiveUp{};
			}
		}
	}

	/// The root's library, for the warning the caller gives when it is not ours.
	std::string_view rootLibrary() const { return m_rootLibrary; }

	/// Parses metadata bytes of a known class on their own (library 2 standing for `library`).
	static ClassMeta parseKnown(const KnownClass& known, std::string_view library, const nrbf::ReadLimits& limits) {
		// The known bytes begin at the class name, with type byte and id already cut off, so
		// parseMeta() can start at once. They have to be used up entirely, because classMeta()
		// skips the whole run when it finds a match.
		Reader reader(known.bytes, limits, nullptr);
		reader.m_libraries.emplace_back(2, library);
		ClassMeta meta = reader.parseMeta(known.type);
		if (reader.m_in.left() != 0) {
			throw GiveUp{};
		}
		return meta;
	}

private:
	// Bytes.

	std::uint64_t little(std::size_t count) { return m_in.little(count); }
	std::uint8_t u8() { return m_in.u8(); }
	std::uint32_t u32() { return m_in.u32(); }
	std::int32_t i32() { return m_in.i32(); }
	std::string_view lengthPrefixed() { return m_in.lengthPrefixed(m_limits.maxStringBytes); }

	// Counts and ids, as the object-graph reader keeps them.

	void countValues(std::int64_t count) {
		// Compares with what is left of the budget instead of adding first, so nothing can wrap;
		// m_values never exceeds maxValues, which keeps the subtraction valid. With a limit of 100
		// and 90 already counted, 10 more pass and 11 give up.
		if (count < 0 || static_cast<std::uint64_t>(count) > m_limits.maxValues - m_values) {
			throw GiveUp{};
		}
		m_values += static_cast<std::size_t>(count);
	}

	IdState* tracked(std::int32_t id) {
		// Id 0, negative ids and ids above the cap have no entry, and the cap keeps the table to
		// at most 65'537 entries. Growing m_ids can move its elements, so a pointer from an
		// earlier call must not be used after a call that may grow it.
		if (id <= 0 || id > kMaxTrackedId) {
			return nullptr;
		}
		if (static_cast<std::size_t>(id) >= m_ids.size()) {
			m_ids.resize(static_cast<std::size_t>(id) + 1);
		}
		return &m_ids[static_cast<std::size_t>(id)];
	}

	// A record with this id is being read; what it was expected to be (None when nobody referred to it).
	// The state is valid until the next reference.
	IdState& define(std::int32_t id) {
		// Counts the record before its id is looked at, inline ones included, so exactly
		// maxObjects records are let through.
		if (++m_objects > m_limits.maxObjects) {
			throw GiveUp{};
		}
		// Inline records cannot be the target of expect(), so they share a throwaway state, and
		// whether their ids are unique is settled in finish(). The order test is strict: -7, -8,
		// -9 keeps the flag, while -7, -9, -8 or a repeated -8 clears it.
		if (id < 0) {
			// Writers count inline ids down; only ids out of that order need the sort at the end.
			m_negativeOrdered = m_negativeOrdered && (m_negativeIds.empty() || id < m_negativeIds.back());
			m_negativeIds.push_back(id);
			m_scratch = IdState{};
			return m_scratch;
		}
		IdState* state = tracked(id);
		if (state == nullptr || state->defined) {
			throw GiveUp{};
		}
		state->defined = true;
		// Settles the expectation that expect() counted; finish() wants the count back at zero.
		if (state->expect != Expect::None) {
			--m_pending;
		}
		return *state;
	}

	// A reference: the record is to come and be read as `what`.
	void expect(std::int32_t id, Expect what, std::uint8_t list, std::uint32_t index) {
		// An id can be expected once, and only before its record is read. Two references to one
		// object, or a reference back to an earlier one, are legal in the format but give up here;
		// bossName() deals with strings already read before it calls this.
		IdState* state = tracked(id);
		if (state == nullptr || state->defined || state->expect != Expect::None) {
			throw GiveUp{};
		}
		*state = IdState{what, false, false, list, index, 0, 0};
		++m_pending;
	}

	// Records.

	void header() {
		if (u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
			throw GiveUp{};
		}
		// The root's id becomes the first expectation, so a class record with another id cannot
		// pass as the root. The two numbers after the header id are the format version, which has
		// to be 1.0.
		const std::int32_t root = i32();
		i32(); // header id, unused
		if (i32() != 1 || i32() != 0) {
			throw GiveUp{};
		}
		expect(root, Expect::Root, 0, 0);
	}

	// The name is kept as a view into the input, not as a copy. A repeated id gives up, because
	// libraryName() could not tell the two entries apart.
	void library() {
		const std::int32_t id = i32();
		const std::string_view name = lengthPrefixed();
		if (id <= 0) {
			throw GiveUp{};
		}
		for (const auto& [known, text] : m_libraries) {
			if (known == id) {
				throw GiveUp{};
			}
		}
		m_libraries.emplace_back(id, name);
	}

	std::string_view libraryName(std::int32_t id) const {
		for (const auto& [known, text] : m_libraries) {
			if (known == id) {
				return text;
			}
		}
		throw GiveUp{};
	}

	static void checkClass(std::string_view name) {
		if (!acceptSaveClass(name)) {
			throw GiveUp{};
		}
	}

	PrimitiveType primitiveType() {
		const auto code = u8();
		// Codes 4 and 17 lie inside the range but do not name a type a member's value could have:
		// the format leaves 4 unused, and 17 is null.
		if (code < 1 || code > 18 || code == 4 || code == 17) {
			throw GiveUp{};
		}
		return static_cast<PrimitiveType>(code);
	}

	// The extra type information after a binary-type byte (class names checked, libraries known).
	void typeExtra(MemberSlot& slot) {
		// Each case reads just what the format puts after that type byte; one byte more or less
		// would shift everything behind it. The Class case calls libraryName() only for its check
		// that the id has been declared.
		switch (slot.binaryType) {
			case BinaryType::Primitive:
			case BinaryType::PrimitiveArray:
				slot.primitive = primitiveType();
				break;
			case BinaryType::SystemClass:
				checkClass(lengthPrefixed());
				break;
			case BinaryType::Class:
				checkClass(lengthPrefixed());
				libraryName(i32());
				break;
			default:
				break;
		}
	}

	static ClassRole roleOf(std::string_view name, std::uint8_t& list) {
		if (name == kRootClass) {
			return ClassRole::Root;
		}
		for (std::size_t k = 0; k < kListCount; ++k) {
			const ListInfo& info = kLists[k];
			// Set before the comparison, so for Other it is left at the last index tried. That
			// does no harm, as parseMeta() refuses the role.
			list = static_cast<std::uint8_t>(k);
			if (name == info.element) {
				return ClassRole::Element;
			}
			if (!info.enumClass.empty() && name == info.enumClass) {
				return ClassRole::Enumeration;
			}
			// A list's class name is the prefix, the element's name, a comma and more text. The
			// comma keeps an element whose name merely begins a longer one from matching, and the
			// length test has to stand before the index. Text after the comma is not compared.
			if (name.starts_with(kListPrefix) && name.substr(kListPrefix.size()).starts_with(info.element) &&
				name.size() > kListPrefix.size() + info.element.size() &&
				name[kListPrefix.size() + info.element.size()] == ',') {
				return ClassRole::List;
			}
		}
		return ClassRole::Other;
	}

	// Matches by name, so a record may declare its members in any order. Only `field` and `index`
	// are meant to be used from the result; the types in it are defaults, and parseMeta() keeps
	// those it read itself.
	static MemberSlot slotFor(const ClassMeta& meta, std::string_view name) {
		switch (meta.role) {
			case ClassRole::Root:
				for (std::size_t i = 0; i < kRootScalars.size(); ++i) {
					if (name == kRootScalars[i]) {
						return {Field::RootScalar, static_cast<std::uint8_t>(i)};
					}
				}
				for (std::size_t k = 0; k < kListCount; ++k) {
					if (name == kLists[k].member) {
						return {Field::RootList, static_cast<std::uint8_t>(k)};
					}
				}
				break;
			case ClassRole::List:
				if (name == "_items") {
					return {Field::Items};
				}
				if (name == "_size") {
					return {Field::Size};
				}
				if (name == "_version") {
					return {Field::Ignored};
				}
				break;
			case ClassRole::Element: {
				const ListInfo& info = kLists[meta.list];
				for (std::size_t i = 0; i < info.memberCount; ++i) {
					if (name == info.members[i]) {
						return {Field::ElementMember, static_cast<std::uint8_t>(i)};
					}
				}
				break;
			}
			case ClassRole::Enumeration:
				if (name == kEnumValueMember) {
					return {Field::EnumValue};
				}
				break;
			case ClassRole::Other:
				break;
		}
		return {};
	}

	// A class record's metadata after its id: one of the writer's own (matched byte for byte), one read
	// in full, or the one a ClassWithId refers to.
	const ClassMeta& classMeta(RecordType type, std::int32_t id) {
		const ClassMeta* meta = nullptr;
		if (type == RecordType::ClassWithId) {
			// Only records that carried metadata are in m_metaIds, so this id has to name one of
			// them and not another ClassWithId. It also has to come earlier in the stream, since
			// metadata is needed at once to read the values.
			const std::int32_t metadataId = i32();
			for (const auto& [known, found] : m_metaIds) {
				if (known == metadataId) {
					return *found;
				}
			}
			throw GiveUp{};
		}
		if (m_metaIds.size() >= kMaxClasses) {
			throw GiveUp{};
		}
		if (m_known != nullptr) {
			// The comparison starts at the cursor, just past the record's id, and the length test
			// keeps it inside the input. One differing byte, such as two members swapped, sends
			// the class to parseMeta() instead.
			for (const KnownMeta& k : *m_known) {
				const auto& bytes = k.known->bytes;
				if (k.known->type == type && m_in.left() >= bytes.size() &&
					std::equal(bytes.begin(), bytes.end(),
							   m_in.bytes().begin() + static_cast<std::ptrdiff_t>(m_in.position()))) {
					// The known bytes name library 2 for every class of the record.
					libraryName(2);
					m_in.skip(bytes.size());
					meta = &k.meta;
					break;
				}
			}
		}
		if (meta == nullptr) {
			// Each parsed class has its own allocation so that its address holds when m_parsed
			// grows. Callers need that: element() is still walking one class's members when
			// enumeration() adds the next class.
			m_parsed.push_back(std::make_unique<ClassMeta>(parseMeta(type)));
			meta = m_parsed.back().get();
		}
		m_metaIds.emplace_back(id, meta);
		return *meta;
	}

	// Follows the order of the format: class name, member count, all names, all type bytes, the
	// extra type information of each member, and a library id for ClassWithMembersAndTypes alone.
	// The loops cannot be merged, because names, type bytes and extras lie in separate runs.
	ClassMeta parseMeta(RecordType type) {
		const std::string_view name = lengthPrefixed();
		checkClass(name);
		const std::int32_t count = i32();
		if (count < 0 || static_cast<std::size_t>(count) > kMaxClassMembers ||
			static_cast<std::size_t>(count) > m_limits.maxMembers) {
			throw GiveUp{};
		}
		ClassMeta meta;
		meta.role = roleOf(name, meta.list);
		if (meta.role == ClassRole::Other) {
			throw GiveUp{};
		}
		meta.members.resize(static_cast<std::size_t>(count));
		std::array<std::string_view, kMaxClassMembers> names{};
		for (std::int32_t i = 0; i < count; ++i) {
			names[static_cast<std::size_t>(i)] = lengthPrefixed();
		}
		for (std::int32_t i = 0; i < count; ++i) {
			const auto binaryType = u8();
			if (binaryType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
				throw GiveUp{};
			}
			meta.members[static_cast<std::size_t>(i)].binaryType = static_cast<BinaryType>(binaryType);
		}
		for (std::int32_t i = 0; i < count; ++i) {
			auto& member = meta.members[static_cast<std::size_t>(i)];
			typeExtra(member);
			// A name given twice is read by its first occurrence only, which this pass does not follow.
			for (std::int32_t j = 0; j < i; ++j) {
				if (names[static_cast<std::size_t>(j)] == names[static_cast<std::size_t>(i)]) {
					throw GiveUp{};
				}
			}
			const MemberSlot slot = slotFor(meta, names[static_cast<std::size_t>(i)]);
			if (slot.field == Field::Unknown) {
				throw GiveUp{};
			}
			member.field = slot.field;
			member.index = slot.index;
		}
		if (type == RecordType::ClassWithMembersAndTypes) {
			meta.libraryId = i32();
			libraryName(meta.libraryId);
		}
		return meta;
	}

	// Primitive values by their declared type, converted as the object-graph reader converts them.

	nrbf::Value value(PrimitiveType type) {
		// A size of 0 marks a type this pass cannot read as plain bits. A nonzero Boolean byte
		// becomes 1, so true has a single representation, while a DateTime keeps its kind bits and
		// root() masks them off.
		const auto size = nrbf::primitiveSize(type);
		if (size == 0) {
			throw GiveUp{};
		}
		std::uint64_t bits = little(size);
		if (type == PrimitiveType::Boolean) {
			bits = bits != 0 ? 1 : 0;
		}
		if (type == PrimitiveType::DateTime && (bits & kTicksMask) > kMaxTicks) {
			throw GiveUp{};
		}
		return primitiveValue(type, bits);
	}

	// Takes the bytes directly when the declared type is the expected one. Otherwise value()
	// consumes the width of the type actually declared and the result is converted, or the pass
	// gives up. int64Of(), doubleOf() and floatOf() work the same way.
	std::int32_t int32Of(const MemberSlot& m) {
		return m.primitive == PrimitiveType::Int32 ? i32() : asInt32(value(m.primitive));
	}
	std::int64_t int64Of(const MemberSlot& m) {
		return m.primitive == PrimitiveType::Int64 ? static_cast<std::int64_t>(little(8))
												   : orGiveUp(value(m.primitive).toInt64());
	}
	double doubleOf(const MemberSlot& m) {
		return m.primitive == PrimitiveType::Double ? std::bit_cast<double>(little(8))
													: orGiveUp(value(m.primitive).toDouble());
	}
	float floatOf(const MemberSlot& m) {
		return m.primitive == PrimitiveType::Single ? std::bit_cast<float>(u32())
													: orGiveUp(value(m.primitive).toFloat());
	}
	bool boolOf(const MemberSlot& m) { return orGiveUp(value(m.primitive).toBool()); }
	// Called for its effect on the cursor: the bytes have to be consumed though nothing keeps the
	// value.
	void skip(const MemberSlot& m) { value(m.primitive); }

	// The record in a value position that is not a primitive, skipping libraries before it.
	RecordType valueRecord() {
		while (true) {
			const auto type = static_cast<RecordType>(u8());
			if (type != RecordType::BinaryLibrary) {
				return type;
			}
			library();
		}
	}

	void topLevelClass(RecordType type) {
		const std::int32_t id = i32();
		// A copy, not a reference: reading the record can call expect(), which may grow m_ids and
		// move the entry. array() copies its state for the same reason.
		const IdState state = define(id);
		const ClassMeta& meta = classMeta(type, id);
		// The role and the list both have to agree with what the reference announced, so a zombies
		// list where the heroes list belongs gives up.
		if (state.expect == Expect::Root && meta.role == ClassRole::Root) {
			root(meta);
		} else if (state.expect == Expect::List && meta.role == ClassRole::List && meta.list == state.list) {
			list(meta, state.list);
		} else if (state.expect == Expect::Element && meta.role == ClassRole::Element && meta.list == state.list) {
			element(meta, state.list, state.index);
		} else {
			throw GiveUp{};
		}
	}

	void root(const ClassMeta& meta) {
		// Looked up in the stream's own library table, so it is the name written in the file even
		// when the metadata matched known bytes.
		m_rootLibrary = meta.libraryId != 0 ? libraryName(meta.libraryId) : std::string_view{};
		m_rootSeen = true;
		countValues(static_cast<std::int64_t>(meta.members.size()));
		SaveData& d = m_data;
		// Values come in the order the metadata declares, and member.index alone picks the
		// destination. A scalar the record lacks keeps the value SaveData starts with, and a
		// missing list stays absent.
		for (const MemberSlot& member : meta.members) {
			if (member.field == Field::RootList) {
				if (member.binaryType == BinaryType::Primitive) {
					throw GiveUp{};
				}
				// A null leaves m_present false, which later becomes nullopt. A list has to come
				// as a reference; a list record placed directly in the member gives up.
				const auto type = valueRecord();
				if (type == RecordType::ObjectNull) {
					continue;
				}
				if (type != RecordType::MemberReference) {
					throw GiveUp{};
				}
				m_present[member.index] = true;
				expect(i32(), Expect::List, member.index, 0);
				continue;
			}
			if (member.binaryType != BinaryType::Primitive) {
				throw GiveUp{};
			}
			// The case numbers are positions in kRootScalars, so the two have to change together.
			// The date is the last of those names and takes the default branch.
			switch (member.index) {
				case 0:
					d.survivorMaxLevel = int32Of(member);
					break;
				case 1:
					d.money = doubleOf(member);
					break;
				case 2:
					d.experience = doubleOf(member);
					break;
				case 3:
					d.totalDamage = floatOf(member);
					break;
				case 4:
					d.totalDaysInRow = int32Of(member);
					break;
				case 5:
					d.moneyBoxPicked = int32Of(member);
					break;
				case 6:
					d.bestScore = int64Of(member);
					break;
				case 7:
					d.arenaRating = int32Of(member);
					break;
				case 8:
					d.gamesPlayed = int32Of(member);
					break;
				case 9:
					d.gems = int32Of(member);
					break;
				default:
					// The kind bits are not kept: spans and comparisons use ticks only.
					d.firstEnterDate = DateTime{
						static_cast<std::int64_t>(orGiveUp(value(member.primitive).toDateTime()) & kTicksMask)};
					break;
			}
		}
	}

	void list(const ClassMeta& meta, std::uint8_t list) {
		countValues(static_cast<std::int64_t>(meta.members.size()));
		bool haveItems = false;
		std::optional<std::int32_t> size;
		for (const MemberSlot& member : meta.members) {
			// The array is only announced here and arrives later as a top-level record, so m_sizes
			// is already set when array() looks at it.
			if (member.field == Field::Items) {
				if (member.binaryType == BinaryType::Primitive || valueRecord() != RecordType::MemberReference) {
					throw GiveUp{};
				}
				expect(i32(), Expect::Array, list, 0);
				haveItems = true;
				continue;
			}
			if (member.binaryType != BinaryType::Primitive) {
				throw GiveUp{};
			}
			if (member.field == Field::Size) {
				size = int32Of(member);
			} else {
				skip(member);
			}
		}
		// parseMeta() refuses unknown and repeated names but not missing ones, so the presence of
		// both members has to be checked here.
		if (!haveItems || !size || *size < 0) {
			throw GiveUp{};
		}
		m_sizes[list] = *size;
	}

	void array() {
		const std::int32_t id = i32();
		const IdState state = define(id);
		if (state.expect != Expect::Array) {
			throw GiveUp{};
		}
		const std::uint8_t list = state.list;
		if (u8() != 0 || i32() != 1) {
			throw GiveUp{};
		}
		const std::int32_t length = i32();
		if (length < 0) {
			throw GiveUp{};
		}
		// Charged against the value budget before any slot is allocated, so an enormous length
		// gives up instead of asking for the memory.
		countValues(length);
		MemberSlot elementType;
		const auto binaryType = u8();
		if (binaryType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
			throw GiveUp{};
		}
		elementType.binaryType = static_cast<BinaryType>(binaryType);
		typeExtra(elementType);
		if (elementType.binaryType == BinaryType::Primitive || elementType.binaryType == BinaryType::PrimitiveArray) {
			throw GiveUp{};
		}
		// The length is the list's capacity and the size says how many of its slots are in use.
		// Size 5 in an array of 8 is fine, size 9 gives up. Only the used slots get storage.
		const std::int64_t size = m_sizes[list];
		if (size < 0 || size > length) {
			throw GiveUp{};
		}
		resizeSlots(list, static_cast<std::size_t>(size));
		std::int64_t at = 0;
		// `at` is the next slot to fill. With length 8 and size 5, five records and then a run of
		// three nulls bring it to exactly 8; a run of four would pass the end and gives up.
		while (at < length) {
			const auto type = valueRecord();
			switch (type) {
				case RecordType::ObjectNull:
					nullSlots(list, at, 1, size);
					++at;
					break;
				case RecordType::ObjectNullMultiple256:
				case RecordType::ObjectNullMultiple: {
					const std::int64_t count = type == RecordType::ObjectNullMultiple256 ? u8() : i32();
					if (count <= 0 || count > length - at) {
						throw GiveUp{};
					}
					nullSlots(list, at, count, size);
					at += count;
					break;
				}
				case RecordType::MemberReference:
					// Padding cannot be a reference: the record would arrive later with no slot to
					// go to.
					if (at >= size) {
						throw GiveUp{};
					}
					expect(i32(), Expect::Element, list, static_cast<std::uint32_t>(at));
					++at;
					break;
				case RecordType::ClassWithId:
				case RecordType::SystemClassWithMembersAndTypes:
				case RecordType::ClassWithMembersAndTypes: {
					// In place: a value record, or padding past the size read and dropped.
					const std::int32_t elementId = i32();
					// An id that was referred to earlier belongs to a record with a place of its
					// own, so it cannot also sit in this slot.
					if (define(elementId).expect != Expect::None) {
						throw GiveUp{};
					}
					const ClassMeta& meta = classMeta(type, elementId);
					if (meta.role != ClassRole::Element || meta.list != list) {
						throw GiveUp{};
					}
					element(meta, list, at < size ? static_cast<std::uint32_t>(at) : kDropped);
					++at;
					break;
				}
				default:
					throw GiveUp{};
			}
		}
		m_arrayRead[list] = true;
	}

	// Calls `f` with the slots of list `list`.
	template <class F> void withSlots(std::uint8_t list, F f) {
		// The lists differ in element type, so callers pass a generic lambda that is instantiated
		// for each of them. The list index is the ListKind value.
		switch (static_cast<ListKind>(list)) {
			case ListKind::Heroes:
				return f(m_heroes);
			case ListKind::Zombies:
				return f(m_zombies);
			case ListKind::Achievements:
				return f(m_achievements);
			case ListKind::Boosters:
				return f(m_boosters);
			case ListKind::Bosses:
				return f(m_bosses);
			case ListKind::Abilities:
				return f(m_abilities);
		}
	}

	// Nulls in slots [from, from + count) of the list; those below its size are dropped from it.
	void nullSlots(std::uint8_t list, std::int64_t from, std::int64_t count, std::int64_t size) {
		withSlots(list, [&](auto& slots) {
			// Clipped to the list's size, since padding has no slot: a run of 5 from slot 3 with
			// size 5 records only 3 and 4. array() calls this with a rising `from`, which keeps
			// `nulls` in the ascending order that take() depends on.
			for (std::int64_t i = from; i < std::min(from + count, size); ++i) {
				slots.nulls.push_back(static_cast<std::uint32_t>(i));
			}
		});
	}

	void resizeSlots(std::uint8_t list, std::size_t size) {
		withSlots(list, [size](auto& slots) { slots.resize(size); });
	}

	// Cannot collide with a real slot, because an array's length is a signed 32-bit number and
	// stays well below this.
	static constexpr std::uint32_t kDropped = std::numeric_limits<std::uint32_t>::max();

	// An enumeration record in place: its value, 0 when it has none.
	std::int32_t enumeration(std::uint8_t list) {
		const auto type = valueRecord();
		if (type != RecordType::ClassWithId && type != RecordType::ClassWithMembersAndTypes &&
			type != RecordType::SystemClassWithMembersAndTypes) {
			throw GiveUp{};
		}
		const std::int32_t id = i32();
		if (define(id).expect != Expect::None) {
			throw GiveUp{};
		}
		const ClassMeta& meta = classMeta(type, id);
		if (meta.role != ClassRole::Enumeration || meta.list != list) {
			throw GiveUp{};
		}
		countValues(static_cast<std::int64_t>(meta.members.size()));
		// With unknown and repeated names already refused, an enumeration has at most one member,
		// so the loop runs once or not at all.
		std::int32_t value = 0;
		for (const MemberSlot& member : meta.members) {
			if (member.binaryType != BinaryType::Primitive) {
				throw GiveUp{};
			}
			value = int32Of(member);
		}
		return value;
	}

	// One member of an element record, into the record in `slot` of list `list`.
	void elementMember(SaveData::HeroData& h, std::uint8_t list, const MemberSlot& m, std::uint32_t slot);
	void elementMember(SaveData::ZombieData& z, std::uint8_t list, const MemberSlot& m, std::uint32_t slot);
	void elementMember(SaveData::AchievementsCompleted& a, std::uint8_t list, const MemberSlot& m, std::uint32_t slot);
	void elementMember(SaveData::BoostersData& b, std::uint8_t list, const MemberSlot& m, std::uint32_t slot);
	void elementMember(KilledBosses& k, std::uint8_t list, const MemberSlot& m, std::uint32_t slot);
	void elementMember(SaveData::PassiveAbilityData& p, std::uint8_t list, const MemberSlot& m, std::uint32_t slot);

	// One element record's members into its slot (a scratch record for dropped padding).
	void element(const ClassMeta& meta, std::uint8_t list, std::uint32_t index) {
		countValues(static_cast<std::int64_t>(meta.members.size()));
		const auto fill = [&](auto& slots) {
			using T = typename std::decay_t<decltype(slots.records)>::value_type;
			T scratch{};
			// The reference holds while the members are read, because array() sized the vector
			// beforehand and nothing resizes it before finish(). Padding still has to be read in
			// full to move the cursor past it.
			T& record = index == kDropped ? scratch : slots.records[index];
			// Members the stream lacks keep their empty values.
			record = T{};
			for (const MemberSlot& member : meta.members) {
				elementMember(record, list, member, index);
			}
		};
		withSlots(list, fill);
	}

	// A primitive element member; non-primitive members (enumerations, names) are read by their owner.
	void requirePrimitive(const MemberSlot& member) const {
		if (member.binaryType != BinaryType::Primitive) {
			throw GiveUp{};
		}
	}
	void requireObject(const MemberSlot& member) const {
		if (member.binaryType == BinaryType::Primitive) {
			throw GiveUp{};
		}
	}

	// A boss's name in place: a string, none, or a reference to a string read before or still to come.
	void bossName(KilledBosses& boss, std::uint32_t index) {
		const auto type = valueRecord();
		if (type == RecordType::ObjectNull) {
			boss.name.clear();
			return;
		}
		if (type == RecordType::BinaryObjectString) {
			boss.name = std::string(string());
			return;
		}
		// A dropped record has no slot for a later string to fill, so it may not hold a reference.
		if (type != RecordType::MemberReference || index == kDropped) {
			throw GiveUp{};
		}
		const std::int32_t id = i32();
		IdState* state = tracked(id);
		// An id outside the tracked range has no state; it falls through to expect(), which gives
		// up. For a string already read, the text is copied out of the input by its stored
		// position.
		if (state != nullptr && state->defined) {
			if (!state->isString) {
				throw GiveUp{};
			}
			boss.name.assign(reinterpret_cast<const char*>(m_in.bytes().data() + state->textAt), state->textLength);
			return;
		}
		// The string's record sets the name when it comes.
		expect(id, Expect::Name, static_cast<std::uint8_t>(ListKind::Bosses), index);
	}

	// A string record; a name that waited for it takes its text.
	std::string_view string() {
		const std::int32_t id = i32();
		IdState& state = define(id);
		const std::string_view text = lengthPrefixed();
		// Noted even when nobody waits for the text, since a boss read later may refer back to it.
		// For an inline id this goes into m_scratch and is overwritten by the next one. The offset
		// can be computed because the text is a view into the input.
		state.isString = true;
		state.textAt =
			static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(text.data()) - m_in.bytes().data());
		state.textLength = static_cast<std::uint32_t>(text.size());
		if (state.expect == Expect::Name) {
			m_bosses.records[state.index].name = std::string(text);
		} else if (state.expect != Expect::None) {
			throw GiveUp{};
		}
		return text;
	}

	SaveData finish() {
		// An expectation still open means a referred record never came, and its slot would pass
		// for a real but empty element.
		if (m_pending != 0 || !m_rootSeen) {
			throw GiveUp{};
		}
		if (!m_negativeOrdered) {
			// Sorting puts equal ids side by side for adjacent_find(). Strictly falling ids cannot
			// repeat, so the usual stream skips this.
			std::sort(m_negativeIds.begin(), m_negativeIds.end());
			if (std::adjacent_find(m_negativeIds.begin(), m_negativeIds.end()) != m_negativeIds.end()) {
				throw GiveUp{};
			}
		}
		for (std::size_t k = 0; k < kListCount; ++k) {
			if (m_present[k] && !m_arrayRead[k]) {
				throw GiveUp{};
			}
		}
		for (std::size_t k = 0; k < kListCount; ++k) {
			// Presence is taken from the root's member and not from the elements read, so a list
			// that was written empty stays present.
			withSlots(static_cast<std::uint8_t>(k), [&](auto& slots) { slots.present = m_present[k]; });
		}
		SaveData& d = m_data;
		d.heroData = m_heroes.take();
		d.zombieData = m_zombies.take();
		d.achievementsCompleted = m_achievements.take();
		d.boosters = m_boosters.take();
		d.killedBosses = m_bosses.take();
		d.passiveAbilities = m_abilities.take();
		return std::move(m_data);
	}

	nrbf::ByteCursor<GiveUpOnBytes> m_in;
	const nrbf::ReadLimits& m_limits;
	const std::vector<KnownMeta>* m_known;
	std::size_t m_values = 0;
	std::size_t m_objects = 0;
	std::vector<IdState> m_ids;
	std::vector<std::int32_t> m_negativeIds;
	bool m_negativeOrdered = true;
	// The state define() returns for inline ids; the next inline record overwrites it.
	IdState m_scratch;
	std::size_t m_pending = 0;
	std::vector<std::pair<std::int32_t, std::string_view>> m_libraries;
	std::vector<std::unique_ptr<ClassMeta>> m_parsed;
	// Repeated ids are not looked for here: define() refuses positive ones, and finish() finds
	// negative ones.
	std::vector<std::pair<std::int32_t, const ClassMeta*>> m_metaIds;
	std::string_view m_rootLibrary;
	bool m_rootSeen = false;
	// -1 until the list's own record has been read, a value array() refuses.
	std::array<std::int64_t, kListCount> m_sizes{-1, -1, -1, -1, -1, -1};
	std::array<bool, kListCount> m_present{};
	std::array<bool, kListCount> m_arrayRead{};

	SaveData m_data;
	Slots<SaveData::HeroData> m_heroes;
	Slots<SaveData::ZombieData> m_zombies;
	Slots<SaveData::AchievementsCompleted> m_achievements;
	Slots<SaveData::BoostersData> m_boosters;
	Slots<KilledBosses> m_bosses;
	Slots<SaveData::PassiveAbilityData> m_abilities;
};

// Position 0 is the enumeration, 1 to 3 are the counters and 4 is the flag, in the order the
// writer declares them. The default branch serves the three counters.
void Reader::elementMember(SaveData::HeroData& h, std::uint8_t list, const MemberSlot& m, std::uint32_t) {
	switch (m.index) {
		case 0:
			requireObject(m);
			h.heroType = static_cast<SaveData::HeroData::HeroType>(enumeration(list));
			return;
		case 4:
			requirePrimitive(m);
			h.isOpened = boolOf(m);
			return;
		default:
			requirePrimitive(m);
			(m.index == 1 ? h.currentLevel : m.index == 2 ? h.pickedUpCount : h.diedCount) = int32Of(m);
			return;
	}
}

void Reader::elementMember(SaveData::ZombieData& z, std::uint8_t list, const MemberSlot& m, std::uint32_t) {
	if (m.index == 0) {
		requireObject(m);
		z.zombieType = static_cast<SaveData::ZombieData::ZombieType>(enumeration(list));
		return;
	}
	requirePrimitive(m);
	(m.index == 1 ? z.killedByCapsule : z.totalTimesKilled) = int32Of(m);
}

void Reader::elementMember(SaveData::AchievementsCompleted& a, std::uint8_t, const MemberSlot& m, std::uint32_t) {
	requirePrimitive(m);
	(m.index == 0 ? a.typeID : a.localID) = int32Of(m);
}

void Reader::elementMember(SaveData::BoostersData& b, std::uint8_t list, const MemberSlot& m, std::uint32_t) {
	if (m.index == 0) {
		requireObject(m);
		b.type = static_cast<SaveData::BoostersData::BoosterType>(enumeration(list));
		return;
	}
	requirePrimitive(m);
	b.count = int32Of(m);
}

// The name may be null, in place or still to come, so bossName() needs the slot number to say
// where a late string belongs.
void Reader::elementMember(KilledBosses& k, std::uint8_t, const MemberSlot& m, std::uint32_t slot) {
	switch (m.index) {
		case 0:
			requireObject(m);
			bossName(k, slot);
			return;
		case 2:
			requirePrimitive(m);
			k.rewarded = boolOf(m);
			return;
		default:
			requirePrimitive(m);
			(m.index == 1 ? k.count : k.rewardedStage) = int32Of(m);
			return;
	}
}

void Reader::elementMember(SaveData::PassiveAbilityData& p, std::uint8_t list, const MemberSlot& m, std::uint32_t) {
	if (m.index == 0) {
		requireObject(m);
		p.abilityType = static_cast<PassiveAbilityTypes>(enumeration(list));
		return;
	}
	requirePrimitive(m);
	p.abilityLevel = int32Of(m);
}

// An empty result is a valid one: classMeta() then parses each class in full, which takes longer
// but accepts the same records.
const std::vector<KnownMeta>* knownMetas(std::string_view library, const nrbf::ReadLimits& limits) {
	struct Cache {
		std::string library;
		std::vector<KnownMeta> metas;
	};
	thread_local std::unique_ptr<Cache> cache;
	if (!cache || cache->library != library) {
		auto fresh = std::make_unique<Cache>();
		fresh->library = std::string(library);
		try {
			for (const KnownClass& known : knownClasses(library)) {
				fresh->metas.push_back({&known, Reader::parseKnown(known, fresh->library, limits)});
			}
		} catch (const GiveUp&) {
			// A library name the bounds refuse: nothing is known at a glance.
			fresh->metas.clear();
		}
		cache = std::move(fresh);
	}
	return &cache->metas;
}

} // namespace

// Returns either a complete record or nullopt. What had been read up to a GiveUp is discarded with
// the reader, so no half-filled SaveData gets out, and the caller can pass the same bytes to the
// object-graph reader.
std::optional<SaveData> readRecord(std::span<const std::uint8_t> bytes, const nrbf::ReadLimits& limits) {
	try {
		Reader reader(bytes, limits, knownMetas(SaveDataCodec::libraryName(), limits));
		SaveData data = reader.run();
		// A foreign library name only draws a warning, since class names and members have already
		// been checked by now. A root stored as a system class has no library and is reported with
		// an empty name.
		if (reader.rootLibrary() != SaveDataCodec::libraryName()) {
			platform::logWarning("save record written by library \"" + std::string(reader.rootLibrary()) +
								 "\"; reading it anyway");
		}
		return data;
	} catch (const GiveUp&) {
		return std::nullopt;
	} catch (const std::bad_alloc&) {
		return std::nullopt;
	}
}

} // namespace save_stream
