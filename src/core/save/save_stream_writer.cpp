/*
 * Encodes SaveData in the .NET binary serialization format with a fixed layout. For a library
 * name, buildTemplates() lets the general record layer write the metadata of each class once and
 * keeps the bytes; Writer then puts ids, copies of those templates and raw values into Out in a
 * single pass. Values must be written in the order in which the templates declare the members, and
 * ids come from one counter. When asked to enforce the limits, writeRecord() checks texts and date
 * beforehand, and counts and size afterwards. knownClasses() lends the metadata bytes to the
 * reader, which recognises this layout by them.
 */
#include "core/save/save_classes.h"
#include "core/save/save_stream.h"
#include "platform/storage/nrbf_bytes.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace nrbf = platform::nrbf;

namespace save_stream {
namespace {

// Baked into the class metadata, so it has to equal the number run() leaves out of its counter for
// the library: the root takes 1, the library 2. The reader's byte matching also looks for library
// 2.
constexpr std::int32_t kLibraryId = 2;

// Bytes that depend on the library name only, cut from what the record layer writes: everything after
// each record's type byte and id, so that writing a record is its id and a copy.
struct Templates {
	// The name the bytes were built for; templatesFor() compares it to decide whether they can be
	// used again.
	std::string library;
	std::vector<std::uint8_t> libraryRecord;
	std::vector<std::uint8_t> rootMeta;
	std::array<std::vector<std::uint8_t>, kListCount> listMeta;
	/// The array record after its length: the element type.
	std::array<std::vector<std::uint8_t>, kListCount> arrayType;
	std::array<std::vector<std::uint8_t>, kListCount> elementMeta;
	/// Empty for elements without an enumeration.
	std::array<std::vector<std::uint8_t>, kListCount> enumMeta;
	// The class metadata with the record type each belongs to, which is what the reader matches
	// against. The library record and the array types are not in it.
	std::vector<KnownClass> known;
	/// All of the above together.
	std::size_t metadataBytes = 0;
};

constexpr std::size_t kRecordHead = 5; // type byte and id

std::vector<std::uint8_t> after(const nrbf::RecordWriter& writer, std::size_t skip) {
	const auto& bytes = writer.bytes();
	return {bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end()};
}

nrbf::WireMember primitive(std::string_view name, nrbf::PrimitiveType type) {
	return {std::string(name), nrbf::BinaryType::Primitive, type, {}, 0};
}

nrbf::WireMember ofClass(std::string_view name, std::string_view className) {
	return {std::string(name), nrbf::BinaryType::Class, {}, std::string(className), kLibraryId};
}

// The declared types of each element class's members, in kLists order.
std::vector<nrbf::WireMember> elementMembers(ListKind kind) {
	using P = nrbf::PrimitiveType;
	// run() and valueSlots() write the values in exactly this order, and the reader's
	// elementMember() overloads go by the same positions, so a change here has to be made in all
	// of them.
	const ListInfo& info = listInfo(kind);
	const auto& m = info.members;
	switch (kind) {
		case ListKind::Heroes:
			return {ofClass(m[0], info.enumClass), primitive(m[1], P::Int32), primitive(m[2], P::Int32),
					primitive(m[3], P::Int32), primitive(m[4], P::Boolean)};
		case ListKind::Zombies:
			return {ofClass(m[0], info.enumClass), primitive(m[1], P::Int32), primitive(m[2], P::Int32)};
		case ListKind::Achievements:
			return {primitive(m[0], P::Int32), primitive(m[1], P::Int32)};
		case ListKind::Boosters:
		case ListKind::Abilities:
			return {ofClass(m[0], info.enumClass), primitive(m[1], P::Int32)};
		case ListKind::Bosses:
			return {{std::string(m[0]), nrbf::BinaryType::String, {}, {}, 0},
					primitive(m[1], P::Int32),
					primitive(m[2], P::Boolean),
					primitive(m[3], P::Int32)};
	}
	return {};
}

std::unique_ptr<Templates> buildTemplates(std::string_view library) {
	using P = nrbf::PrimitiveType;
	auto t = std::make_unique<Templates>();
	t->library = std::string(library);
	{
		// Kept whole, with type byte and id, because its id never varies.
		nrbf::RecordWriter w;
		w.library(kLibraryId, library);
		t->libraryRecord = w.take();
	}
	{
		// One type per name in kRootScalars, in the same order. run() writes the root's scalars in
		// these widths without looking here, so changing a type means changing the matching call
		// there as well.
		constexpr std::array<P, 11> kScalarTypes{P::Int32, P::Double, P::Double, P::Single, P::Int32,	P::Int32,
												 P::Int64, P::Int32,  P::Int32,	 P::Int32,	P::DateTime};
		std::vector<nrbf::WireMember> members;
		for (std::size_t i = 0; i < kRootScalars.size(); ++i) {
			members.push_back(primitive(kRootScalars[i], kScalarTypes[i]));
		}
		for (const auto& info : kLists) {
			members.push_back(
				{std::string(info.member), nrbf::BinaryType::SystemClass, {}, listClassName(info.element, library), 0});
		}
		nrbf::RecordWriter w;
		// The id 0 is only a placeholder: after() cuts it off together with the type byte, and the
		// real id is written for each record.
		w.classWithMembersAndTypes(0, kRootClass, members, kLibraryId);
		t->rootMeta = after(w, kRecordHead);
	}
	for (std::size_t k = 0; k < kListCount; ++k) {
		const ListInfo& info = kLists[k];
		const std::string arrayClass = std::string(info.element) + "[]";
		{
			const std::array members{ofClass("_items", arrayClass), primitive("_size", P::Int32),
									 primitive("_version", P::Int32)};
			nrbf::RecordWriter w;
			// A system class ends after its member types and has no library id, so the library can
			// appear only inside the class name.
			w.systemClassWithMembersAndTypes(0, listClassName(info.element, library), members);
			t->listMeta[k] = after(w, kRecordHead);
		}
		{
			nrbf::RecordWriter w;
			// Written with length 0 just to obtain the element type. The cut is 5 bytes of head, 1
			// of shape, 4 of rank and 4 of length, 14 in all; run() writes those fields itself.
			w.binaryArray(0, 0, ofClass("", info.element));
			t->arrayType[k] = after(w, kRecordHead + 1 + 4 + 4); // shape, rank, length
		}
		{
			nrbf::RecordWriter w;
			w.classWithMembersAndTypes(0, info.element, elementMembers(static_cast<ListKind>(k)), kLibraryId);
			t->elementMeta[k] = after(w, kRecordHead);
		}
		if (!info.enumClass.empty()) {
			nrbf::RecordWriter w;
			const std::array members{primitive(kEnumValueMember, P::Int32)};
			w.classWithMembersAndTypes(0, info.enumClass, members, kLibraryId);
			t->enumMeta[k] = after(w, kRecordHead);
		}
	}
	using RecordType = nrbf::RecordType;
	// Collected last, when the buffers it draws on have their final contents.
	t->known.push_back({RecordType::ClassWithMembersAndTypes, t->rootMeta});
	for (std::size_t k = 0; k < kListCount; ++k) {
		t->known.push_back({RecordType::SystemClassWithMembersAndTypes, t->listMeta[k]});
		t->known.push_back({RecordType::ClassWithMembersAndTypes, t->elementMeta[k]});
		if (!t->enumMeta[k].empty()) {
			t->known.push_back({RecordType::ClassWithMembersAndTypes, t->enumMeta[k]});
		}
	}
	t->metadataBytes = t->libraryRecord.size();
	for (const KnownClass& known : t->known) {
		t->metadataBytes += known.bytes.size();
	}
	return t;
}

const Templates& templatesFor(std::string_view library) {
	// Per thread, so that a save off the main thread cannot race the cache.
	thread_local std::unique_ptr<Templates> cached;
	// Rebuilt only when the name changes, so repeated saves under one name share the work. The
	// reference returned lasts until a call with another name on the same thread.
	if (!cached || cached->library != library) {
		cached = buildTemplates(library);
	}
	return *cached;
}

// An append-only byte buffer in the format's little-endian order.
class Out {
public:
	explicit Out(std::size_t expected) {
		// The buffer gets its full expected size at once and m_at marks the end of what is
		// written, so most writes are a bounds check and a store. The rest is slack that take()
		// trims.
		m_bytes.resize(expected);
		m_at = m_bytes.data();
	}

	void u8(std::uint8_t v) { *grow(1) = v; }
	void i32(std::int32_t v) { scalar(static_cast<std::uint32_t>(v)); }
	void i64(std::int64_t v) { scalar(static_cast<std::uint64_t>(v)); }
	void f32(float v) { scalar(std::bit_cast<std::uint32_t>(v)); }
	void f64(double v) { scalar(std::bit_cast<std::uint64_t>(v)); }
	void raw(const std::vector<std::uint8_t>& bytes) {
		if (!bytes.empty()) {
			std::memcpy(grow(bytes.size()), bytes.data(), bytes.size());
		}
	}
	// Writes the length in bytes and then the text without a terminator; an empty text is its
	// prefix alone.
	void lengthPrefixed(std::string_view text) {
		std::uint8_t prefix[nrbf::kMaxLengthPrefix];
		const std::size_t count = nrbf::writeLengthPrefix(static_cast<std::uint32_t>(text.size()), prefix);
		std::memcpy(grow(count), prefix, count);
		if (!text.empty()) {
			std::memcpy(grow(text.size()), text.data(), text.size());
		}
	}
	/// A record's type byte and id.
	void head(nrbf::RecordType type, std::int32_t id) {
		// Asks for all five bytes in one go, so type and id cost a single bounds check.
		std::uint8_t* at = grow(5);
		at[0] = static_cast<std::uint8_t>(type);
		put(at + 1, static_cast<std::uint32_t>(id));
	}
	void nulls(std::size_t count) {
		// Uses the shortest record for the run: 1 null takes one byte, 3 take two and 300 take
		// five. The count must not be 0, as the reader refuses an empty run; run() calls this only
		// when there are spare slots.
		if (count == 1) {
			u8(static_cast<std::uint8_t>(nrbf::RecordType::ObjectNull));
		} else if (count <= 255) {
			u8(static_cast<std::uint8_t>(nrbf::RecordType::ObjectNullMultiple256));
			u8(static_cast<std::uint8_t>(count));
		} else {
			u8(static_cast<std::uint8_t>(nrbf::RecordType::ObjectNullMultiple));
			i32(static_cast<std::int32_t>(count));
		}
	}

	std::vector<std::uint8_t> take() {
		// Cuts off the unused tail before the buffer is given away. The object is spent
		// afterwards.
		m_bytes.resize(static_cast<std::size_t>(m_at - m_bytes.data()));
		return std::move(m_bytes);
	}

private:
	std::uint8_t* grow(std::size_t count) {
		// The pointer returned is good for `count` bytes and only until the next grow(), which may
		// move the buffer.
		if (static_cast<std::size_t>(m_bytes.data() + m_bytes.size() - m_at) < count) [[unlikely]] {
			enlarge(count);
		}
		std::uint8_t* at = m_at;
		m_at += count;
		return at;
	}

	void enlarge(std::size_t count) {
		const auto used = static_cast<std::size_t>(m_at - m_bytes.data());
		// Doubles, or takes what is needed if that is more: 100 bytes with 98 used and 10 wanted
		// become 200. The position is saved as an offset, because resize() may move the data and
		// leave m_at pointing at the old block.
		m_bytes.resize(std::max(m_bytes.size() * 2, used + count));
		m_at = m_bytes.data() + used;
	}

	template <class U> static void put(std::uint8_t* at, U v) {
		// Copies bytes because the target need not be aligned for U. The other branch gives the
		// same order on a big-endian machine: 0x01020304 is stored as 04 03 02 01.
		if constexpr (std::endian::native == std::endian::little) {
			std::memcpy(at, &v, sizeof(U));
		} else {
			for (std::size_t i = 0; i < sizeof(U); ++i) {
				at[i] = static_cast<std::uint8_t>(v >> (8 * i));
			}
		}
	}

	template <class U> void scalar(U v) { put(grow(sizeof(U)), v); }

	std::vector<std::uint8_t> m_bytes;
	std::uint8_t* m_at = nullptr;
};

// Writes the canonical layout: ids from one counter in the order the object-graph writer hands them
// out (breadth first: root, lists, arrays, then the referred records), metadata once per class.
class Writer {
public:
	Writer(const SaveData& data, const Templates& t, std::size_t expected) : m_data(data), m_t(t), m_out(expected) {}

	std::vector<std::uint8_t> run() {
		// With two heroes and no other list, the ids run: root 1, library 2, list 3, array 4,
		// heroes 5 and 6, and the heroes' enumerations -7 and -8.
		const std::int32_t rootId = m_next++;
		m_out.u8(static_cast<std::uint8_t>(nrbf::RecordType::SerializedStreamHeader));
		m_out.i32(rootId);
		m_out.i32(-1);
		m_out.i32(1);
		m_out.i32(0);
		++m_next; // the library's id
		m_out.raw(m_t.libraryRecord);

		const SaveData& d = m_data;
		m_out.head(nrbf::RecordType::ClassWithMembersAndTypes, rootId);
		m_out.raw(m_t.rootMeta);
		count(1, kRootScalars.size() + kListCount);
		// These follow kScalarTypes one for one in order and width. Nothing in the stream marks
		// where a value begins, so a call moved or missing would shift all that follows.
		m_out.i32(d.survivorMaxLevel);
		m_out.f64(d.money);
		m_out.f64(d.experience);
		m_out.f32(d.totalDamage);
		m_out.i32(d.totalDaysInRow);
		m_out.i32(d.moneyBoxPicked);
		m_out.i64(d.bestScore);
		m_out.i32(d.arenaRating);
		m_out.i32(d.gamesPlayed);
		m_out.i32(d.gems);
		// An unset date is written as plain 0, without the kind bits that a set date gets.
		m_out.i64(d.firstEnterDate.isUnset()
					  ? 0
					  : static_cast<std::int64_t>(kLocalKind | static_cast<std::uint64_t>(d.firstEnterDate.Ticks())));

		// Both arrays go by list number, so their entries have to stay in kLists order.
		const std::array<std::size_t, kListCount> sizes{
			sizeOf(d.heroData), sizeOf(d.zombieData),	sizeOf(d.achievementsCompleted),
			sizeOf(d.boosters), sizeOf(d.killedBosses), sizeOf(d.passiveAbilities)};
		const std::array<bool, kListCount> present{
			d.heroData.has_value(), d.zombieData.has_value(),	d.achievementsCompleted.has_value(),
			d.boosters.has_value(), d.killedBosses.has_value(), d.passiveAbilities.has_value()};
		std::array<std::int32_t, kListCount> listIds{};
		// The root's members end with one entry per list, so an absent list still needs its null
		// here. Its id stays unassigned, and the later passes skip it.
		for (std::size_t k = 0; k < kListCount; ++k) {
			if (!present[k]) {
				m_out.u8(static_cast<std::uint8_t>(nrbf::RecordType::ObjectNull));
				continue;
			}
			listIds[k] = m_next++;
			reference(listIds[k]);
		}
		std::array<std::int32_t, kListCount> arrayIds{};
		for (std::size_t k = 0; k < kListCount; ++k) {
			if (!present[k]) {
				continue;
			}
			m_out.head(nrbf::RecordType::SystemClassWithMembersAndTypes, listIds[k]);
			m_out.raw(m_t.listMeta[k]);
			count(1, 3);
			arrayIds[k] = m_next++;
			reference(arrayIds[k]);
			// Written for _size and again for _version; the reader uses the first and reads past
			// the second.
			m_out.i32(static_cast<std::int32_t>(sizes[k]));
			m_out.i32(static_cast<std::int32_t>(sizes[k]));
		}
		std::array<std::int32_t, kListCount> firstRecordIds{};
		for (std::size_t k = 0; k < kListCount; ++k) {
			if (!present[k]) {
				continue;
			}
			const std::size_t capacity = capacityFor(sizes[k]);
			m_out.head(nrbf::RecordType::BinaryArray, arrayIds[k]);
			m_out.u8(0); // single-dimension shape
			m_out.i32(1);
			m_out.i32(static_cast<std::int32_t>(capacity));
			m_out.raw(m_t.arrayType[k]);
			count(1, capacity);
			// The kinds flagged here need a case in valueSlots(), and the others need a block
			// below that writes the records referred to. Without it the references would stay open
			// and the reader would give up.
			if (kLists[k].valueRecords) {
				valueSlots(static_cast<ListKind>(k), capacity);
				continue;
			}
			// Takes a consecutive block of ids now, while the records follow after all the arrays.
			// Record i of the list is therefore firstRecordIds[k] + i, which the blocks below rely
			// on.
			firstRecordIds[k] = m_next;
			for (std::size_t i = 0; i < sizes[k]; ++i) {
				reference(m_next++);
			}
			if (capacity > sizes[k]) {
				m_out.nulls(capacity - sizes[k]);
			}
		}
		if (d.heroData) {
			for (std::size_t i = 0; i < d.heroData->size(); ++i) {
				const auto& h = (*d.heroData)[i];
				recordHead(ListKind::Heroes, firstRecordIds[0] + static_cast<std::int32_t>(i));
				enumeration(ListKind::Heroes, static_cast<std::int32_t>(h.heroType));
				m_out.i32(h.currentLevel);
				m_out.i32(h.pickedUpCount);
				m_out.i32(h.diedCount);
				m_out.u8(h.isOpened ? 1 : 0);
			}
		}
		if (d.killedBosses) {
			for (std::size_t i = 0; i < d.killedBosses->size(); ++i) {
				const auto& b = (*d.killedBosses)[i];
				recordHead(ListKind::Bosses, firstRecordIds[4] + static_cast<std::int32_t>(i));
				// The name sits in its member as a string record with a positive id of its own. An
				// empty name is written as an empty string and not as a null. The reader counts a
				// string as a record without values, hence the count(1, 0).
				m_out.head(nrbf::RecordType::BinaryObjectString, m_next++);
				m_out.lengthPrefixed(b.name);
				count(1, 0);
				m_out.i32(b.count);
				m_out.u8(b.rewarded ? 1 : 0);
				m_out.i32(b.rewardedStage);
			}
		}
		if (d.passiveAbilities) {
			for (std::size_t i = 0; i < d.passiveAbilities->size(); ++i) {
				const auto& p = (*d.passiveAbilities)[i];
				recordHead(ListKind::Abilities, firstRecordIds[5] + static_cast<std::int32_t>(i));
				enumeration(ListKind::Abilities, static_cast<std::int32_t>(p.abilityType));
				m_out.i32(p.abilityLevel);
			}
		}
		m_out.u8(static_cast<std::uint8_t>(nrbf::RecordType::MessageEnd));
		return m_out.take();
	}

	/// What the reader counts against its bounds.
	std::size_t objects() const { return m_objects; }
	std::size_t values() const { return m_values; }

private:
	template <class T> static std::size_t sizeOf(const std::optional<std::vector<T>>& list) {
		return list ? list->size() : 0;
	}

	// Has to mirror the reader: each record with an id is one object, a class record adds its
	// member count and an array its full length. If the two drift apart, writeRecord() could pass
	// a save that the reader refuses.
	void count(std::size_t objects, std::size_t values) {
		m_objects += objects;
		m_values += values;
	}

	void reference(std::int32_t id) { m_out.head(nrbf::RecordType::MemberReference, id); }

	// A record of the list's element class: its metadata the first time, a reference to it after.
	void recordHead(ListKind kind, std::int32_t id) {
		const auto k = static_cast<std::size_t>(kind);
		count(1, listInfo(kind).memberCount);
		// 0 means not written yet, which works because the counter starts at 1 and no record gets
		// id 0. Of heroes 5 and 6, record 5 carries the metadata and 6 is a ClassWithId pointing
		// to 5.
		if (m_elementMetaId[k] == 0) {
			m_elementMetaId[k] = id;
			m_out.head(nrbf::RecordType::ClassWithMembersAndTypes, id);
			m_out.raw(m_t.elementMeta[k]);
			return;
		}
		m_out.head(nrbf::RecordType::ClassWithId, id);
		m_out.i32(m_elementMetaId[k]);
	}

	void enumeration(ListKind kind, std::int32_t value) {
		const auto k = static_cast<std::size_t>(kind);
		// In-place records take negated ids from the same counter, so each number is used once and
		// the negative ids fall steadily. That spares the reader its sort for duplicates.
		const std::int32_t id = -(m_next++);
		count(1, 1);
		if (m_enumMetaId[k] == 0) {
			m_enumMetaId[k] = id;
			m_out.head(nrbf::RecordType::ClassWithMembersAndTypes, id);
			m_out.raw(m_t.enumMeta[k]);
		} else {
			m_out.head(nrbf::RecordType::ClassWithId, id);
			m_out.i32(m_enumMetaId[k]);
		}
		m_out.i32(value);
	}

	// Value records sit in their array's slots; the slots past the list's size hold zero records.
	void valueSlots(ListKind kind, std::size_t capacity) {
		const SaveData& d = m_data;
		for (std::size_t i = 0; i < capacity; ++i) {
			// The record takes its id before its enumeration does: starting at 10, the first
			// zombie is -10 with enumeration -11, and the second is -12 with -13.
			recordHead(kind, -(m_next++));
			switch (kind) {
				case ListKind::Zombies: {
					// Padding is written from a default-constructed element through the same
					// calls, so it has the same shape as a used slot. The reader needs that to
					// step over it.
					const auto z = i < d.zombieData->size() ? (*d.zombieData)[i] : SaveData::ZombieData{};
					enumeration(kind, static_cast<std::int32_t>(z.zombieType));
					m_out.i32(z.killedByCapsule);
					m_out.i32(z.totalTimesKilled);
					break;
				}
				case ListKind::Achievements: {
					const auto a = i < d.achievementsCompleted->size() ? (*d.achievementsCompleted)[i]
																	   : SaveData::AchievementsCompleted{};
					m_out.i32(a.typeID);
					m_out.i32(a.localID);
					break;
				}
				case ListKind::Boosters: {
					const auto b = i < d.boosters->size() ? (*d.boosters)[i] : SaveData::BoostersData{};
					enumeration(kind, static_cast<std::int32_t>(b.type));
					m_out.i32(b.count);
					break;
				}
				default:
					break;
			}
		}
	}

	const SaveData& m_data;
	const Templates& m_t;
	Out m_out;
	std::int32_t m_next = 1;
	std::array<std::int32_t, kListCount> m_elementMetaId{};
	std::array<std::int32_t, kListCount> m_enumMetaId{};
	std::size_t m_objects = 0;
	std::size_t m_values = 0;
};

// What the reader would refuse before a byte is written: strings past its bound, dates outside the
// calendar.
std::string refusedMember(const SaveData& data, std::string_view library, const nrbf::ReadLimits& limits) {
	// Measured in bytes, as the reader's bound is, and not in characters.
	const auto tooLong = [&](std::string_view text) { return text.size() > limits.maxStringBytes; };
	if (tooLong(library)) {
		return "the library name is longer than " + std::to_string(limits.maxStringBytes) + " bytes";
	}
	if (data.killedBosses) {
		for (std::size_t i = 0; i < data.killedBosses->size(); ++i) {
			const auto& name = (*data.killedBosses)[i].name;
			if (tooLong(name)) {
				return "killedBosses[" + std::to_string(i) + "].name is " + std::to_string(name.size()) +
					   " bytes; a save holds texts of at most " + std::to_string(limits.maxStringBytes);
			}
		}
	}
	const auto ticks = data.firstEnterDate.Ticks();
	if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
		return "firstEnterDate " + std::to_string(ticks) + " is outside the calendar";
	}
	return {};
}

} // namespace

// The result belongs to the calling thread's template cache and lasts only until that thread asks
// for another library name.
const std::vector<KnownClass>& knownClasses(std::string_view library) {
	return templatesFor(library).known;
}

SaveDataCodec::EncodeResult writeRecord(const SaveData& data, std::string_view library, bool enforce) {
	const auto& limits = SaveDataCodec::limits();
	SaveDataCodec::EncodeResult result;
	if (enforce) {
		// Done before the templates are looked up, so a refused library name is never built into
		// them.
		result.error = refusedMember(data, library, limits);
		if (!result.error.empty()) {
			return result;
		}
	}
	// Room for the usual record in one piece: metadata, and a generous share per list slot.
	const Templates& templates = templatesFor(library);
	// Only an estimate: if it is too small, Out grows, and if too large, take() trims. Boss names
	// are added separately because their length has no fixed share per slot.
	std::size_t expected = templates.metadataBytes + 256;
	const auto slots = [&](const auto& list) { expected += list ? capacityFor(list->size()) * 48 : 0; };
	slots(data.heroData);
	slots(data.zombieData);
	slots(data.achievementsCompleted);
	slots(data.boosters);
	slots(data.passiveAbilities);
	if (data.killedBosses) {
		slots(data.killedBosses);
		for (const auto& boss : *data.killedBosses) {
			expected += boss.name.size();
		}
	}
	Writer writer(data, templates, expected);
	// The counts are known only after writing, so the limits on values, records and file size are
	// tested on the finished result. Without `enforce` the bytes go back as they are.
	result.bytes = writer.run();
	if (!enforce) {
		return result;
	}
	if (writer.values() > limits.maxValues || writer.objects() > limits.maxObjects) {
		result.error = "the lists hold " + std::to_string(writer.values()) + " values in " +
					   std::to_string(writer.objects()) + " records; a save holds at most " +
					   std::to_string(limits.maxValues) + " values and " + std::to_string(limits.maxObjects) +
					   " records";
	} else if (result.bytes.size() > SaveDataCodec::kMaxFileBytes) {
		result.error = "the save would be " + std::to_string(result.bytes.size()) +
					   " bytes; a save file holds at most " + std::to_string(SaveDataCodec::kMaxFileBytes);
	}
	if (!result.error.empty()) {
		// With `enforce`, a caller gets either bytes or an error text and never a record over the
		// limits.
		result.bytes.clear();
	}
	return result;
}

} // namespace save_stream
