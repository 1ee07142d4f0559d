#include "core/save/save_graph_codec.h"

#include "core/save/save_classes.h"
#include "platform/base/assert.h"

#include <limits>
#include <map>
#include <set>
#include <stdexcept>

namespace nrbf = platform::nrbf;

namespace save_stream {
namespace {

constexpr std::string_view kHeroClass = kLists[0].element;
constexpr std::string_view kZombieClass = kLists[1].element;
constexpr std::string_view kAchievementClass = kLists[2].element;
constexpr std::string_view kBoosterClass = kLists[3].element;
constexpr std::string_view kBossClass = kLists[4].element;
constexpr std::string_view kAbilityClass = kLists[5].element;

nrbf::MemberType primitive(nrbf::PrimitiveType type) {
	return {nrbf::BinaryType::Primitive, type, {}, {}};
}

// Record to graph.
class Encoder {
public:
	explicit Encoder(std::string library) : m_library(std::move(library)) {}

	nrbf::Graph run(const SaveData& d) {
		using P = nrbf::PrimitiveType;
		const auto D =
			d.firstEnterDate.isUnset() ? 0 : kLocalKind | static_cast<std::uint64_t>(d.firstEnterDate.Ticks());
		std::vector<std::pair<nrbf::Member, nrbf::Value>> members{
			{{"survivorMaxLevel", primitive(P::Int32)}, nrbf::Value::int32(d.survivorMaxLevel)},
			{{"money", primitive(P::Double)}, nrbf::Value::float64(d.money)},
			{{"experience", primitive(P::Double)}, nrbf::Value::float64(d.experience)},
			{{"totalDamage", primitive(P::Single)}, nrbf::Value::float32(d.totalDamage)},
			{{"totalDaysInRow", primitive(P::Int32)}, nrbf::Value::int32(d.totalDaysInRow)},
			{{"moneyBoxPicked", primitive(P::Int32)}, nrbf::Value::int32(d.moneyBoxPicked)},
			{{"bestScore", primitive(P::Int64)}, nrbf::Value::int64(d.bestScore)},
			{{"arenaRating", primitive(P::Int32)}, nrbf::Value::int32(d.arenaRating)},
			{{"gamesPlayed", primitive(P::Int32)}, nrbf::Value::int32(d.gamesPlayed)},
			{{"gems", primitive(P::Int32)}, nrbf::Value::int32(d.gems)},
			{{"firstEnterDate", primitive(P::DateTime)}, nrbf::Value::dateTime(D)},
			list("heroData", kHeroClass, false, d.heroData,
				 [this](const SaveData::HeroData& h) {
					 return values({enumValue("SaveData+HeroData+HeroType", h.heroType), i32(h.currentLevel),
									i32(h.pickedUpCount), i32(h.diedCount), flag(h.isOpened)});
				 }),
			list("zombieData", kZombieClass, true, d.zombieData,
				 [this](const SaveData::ZombieData& z) {
					 return values({enumValue("SaveData+ZombieData+ZombieType", z.zombieType), i32(z.killedByCapsule),
									i32(z.totalTimesKilled)});
				 }),
			list("achievementsCompleted", kAchievementClass, true, d.achievementsCompleted,
				 [this](const SaveData::AchievementsCompleted& a) {
					 return values({i32(a.typeID), i32(a.localID)});
				 }),
			list("boosters", kBoosterClass, true, d.boosters,
				 [this](const SaveData::BoostersData& b) {
					 return values({enumValue("SaveData+BoostersData+BoosterType", b.type), i32(b.count)});
				 }),
			list("killedBosses", kBossClass, false, d.killedBosses,
				 [this](const KilledBosses& k) {
					 return values({text(k.name), i32(k.count), flag(k.rewarded), i32(k.rewardedStage)});
				 }),
			list("passiveAbilities", kAbilityClass, false, d.passiveAbilities,
				 [this](const SaveData::PassiveAbilityData& p) {
					 return values({enumValue("PassiveAbilityTypes", p.abilityType), i32(p.abilityLevel)});
				 }),
		};
		m_graph.root = object(kRootClass, false, std::move(members));
		return std::move(m_graph);
	}

private:
	using Fields = std::vector<std::pair<nrbf::Member, nrbf::Value>>;

	// Member types are taken from the first record of each class; every record of a class has the same.
	struct Pending {
		std::vector<nrbf::Value> values;
		std::vector<nrbf::MemberType> types;
	};

	static Pending values(std::vector<std::pair<nrbf::Value, nrbf::MemberType>> fields) {
		Pending p;
		for (auto& [value, type] : fields) {
			p.values.push_back(value);
			p.types.push_back(type);
		}
		return p;
	}

	using Field = std::pair<nrbf::Value, nrbf::MemberType>;

	static Field i32(std::int32_t v) { return {nrbf::Value::int32(v), primitive(nrbf::PrimitiveType::Int32)}; }
	static Field flag(bool v) { return {nrbf::Value::boolean(v), primitive(nrbf::PrimitiveType::Boolean)}; }

	Field text(const std::string& value) {
		nrbf::Object s;
		s.kind = nrbf::Object::Kind::String;
		s.text = value;
		return {nrbf::Value::reference(m_graph.add(std::move(s))), {nrbf::BinaryType::String, {}, {}, {}}};
	}

	Field enumValue(std::string_view enumClass, auto value) {
		const auto classIndex =
			classFor(enumClass, m_library, {{std::string(kEnumValueMember), primitive(nrbf::PrimitiveType::Int32)}});
		nrbf::Object o;
		o.classIndex = classIndex;
		o.inlineValue = true;
		o.values = {nrbf::Value::int32(static_cast<std::int32_t>(value))};
		return {nrbf::Value::reference(m_graph.add(std::move(o))), classType(enumClass)};
	}

	nrbf::MemberType classType(std::string_view name) const {
		return {nrbf::BinaryType::Class, nrbf::PrimitiveType::Int32, std::string(name), m_library};
	}

	std::size_t classFor(std::string_view name, const std::string& library, std::vector<nrbf::Member> members) {
		const std::string key(name);
		if (const auto it = m_classes.find(key); it != m_classes.end()) {
			return it->second;
		}
		const auto index = m_graph.addClass({key, library, std::move(members)});
		m_classes.emplace(key, index);
		return index;
	}

	nrbf::ObjectId object(std::string_view className, bool inlineValue, Fields fields) {
		std::vector<nrbf::Member> members;
		nrbf::Object o;
		for (auto& [member, value] : fields) {
			members.push_back(member);
			o.values.push_back(value);
		}
		o.classIndex = classFor(className, m_library, std::move(members));
		o.inlineValue = inlineValue;
		return m_graph.add(std::move(o));
	}

	// One list member: the list object, its array sized to the capacity, the elements and the padding
	// (nulls for referred records, zero records for value records).
	template <class T, class F>
	std::pair<nrbf::Member, nrbf::Value> list(std::string_view member, std::string_view element, bool valueRecords,
											  const std::optional<std::vector<T>>& records, F fields) {
		const auto listName = listClassName(element, m_library);
		nrbf::Member declared{std::string(member),
							  {nrbf::BinaryType::SystemClass, nrbf::PrimitiveType::Int32, listName, {}}};
		if (!records) {
			return {declared, nrbf::Value::null()};
		}
		nrbf::Object array;
		array.kind = nrbf::Object::Kind::Array;
		array.elementType = classType(element);
		const auto capacity = capacityFor(records->size());
		for (std::size_t i = 0; i < capacity; ++i) {
			if (i >= records->size() && !valueRecords) {
				array.values.push_back(nrbf::Value::null());
				continue;
			}
			const T record = i < records->size() ? (*records)[i] : T{};
			auto p = fields(record);
			std::vector<nrbf::Member> members;
			const auto& info = infoOf(element);
			for (std::size_t m = 0; m < info.memberCount; ++m) {
				members.push_back({std::string(info.members[m]), p.types[m]});
			}
			nrbf::Object o;
			o.classIndex = classFor(element, m_library, std::move(members));
			o.inlineValue = valueRecords;
			o.values = std::move(p.values);
			array.values.push_back(nrbf::Value::reference(m_graph.add(std::move(o))));
		}
		const auto arrayId = m_graph.add(std::move(array));
		const auto size = static_cast<std::int32_t>(records->size());
		const auto listIndex = classFor(listName, {},
										{{"_items", classType(std::string(element) + "[]")},
										 {"_size", primitive(nrbf::PrimitiveType::Int32)},
										 {"_version", primitive(nrbf::PrimitiveType::Int32)}});
		nrbf::Object listObject;
		listObject.classIndex = listIndex;
		listObject.values = {nrbf::Value::reference(arrayId), nrbf::Value::int32(size), nrbf::Value::int32(size)};
		return {declared, nrbf::Value::reference(m_graph.add(std::move(listObject)))};
	}

	static const ListInfo& infoOf(std::string_view element) {
		for (const auto& info : kLists) {
			if (info.element == element) {
				return info;
			}
		}
		ZG_ASSERT(false);
		return kLists[0];
	}

	std::string m_library;
	nrbf::Graph m_graph;
	std::map<std::string, std::size_t> m_classes;
};

struct DecodeError : std::runtime_error {
	using std::runtime_error::runtime_error;
};

// Graph to record. Members are found by name; a member the stream lacks keeps its empty value.
class Decoder {
public:
	explicit Decoder(const nrbf::Graph& graph) : m_graph(graph) {}

	SaveData run() {
		const auto& root = *m_graph.find(m_graph.root);
		const auto& rootClass = m_graph.classOf(root);
		if (rootClass.name != kRootClass) {
			fail("the root object is a \"" + rootClass.name + "\", not a save record");
		}
		if (rootClass.library != SaveDataCodec::libraryName()) {
			platform::logWarning("save record written by library \"" + rootClass.library + "\"; reading it anyway");
		}
		SaveData d;
		d.survivorMaxLevel = int32(root, "survivorMaxLevel");
		d.money = real(root, "money");
		d.experience = real(root, "experience");
		d.totalDamage = single(root, "totalDamage");
		d.totalDaysInRow = int32(root, "totalDaysInRow");
		d.moneyBoxPicked = int32(root, "moneyBoxPicked");
		d.bestScore = int64(root, "bestScore");
		d.arenaRating = int32(root, "arenaRating");
		d.gamesPlayed = int32(root, "gamesPlayed");
		d.gems = int32(root, "gems");
		d.firstEnterDate = date(root, "firstEnterDate");
		d.heroData = list<SaveData::HeroData>(root, "heroData", kHeroClass, [this](const nrbf::Object& o) {
			SaveData::HeroData h;
			h.heroType = enumeration<SaveData::HeroData::HeroType>(o, "heroType");
			h.currentLevel = int32(o, "currentLevel");
			h.pickedUpCount = int32(o, "pickedUpCount");
			h.diedCount = int32(o, "diedCount");
			h.isOpened = boolean(o, "isOpened");
			return h;
		});
		d.zombieData = list<SaveData::ZombieData>(root, "zombieData", kZombieClass, [this](const nrbf::Object& o) {
			SaveData::ZombieData z;
			z.zombieType = enumeration<SaveData::ZombieData::ZombieType>(o, "zombieType");
			z.killedByCapsule = int32(o, "killedByCapsule");
			z.totalTimesKilled = int32(o, "totalTimesKilled");
			return z;
		});
		d.achievementsCompleted = list<SaveData::AchievementsCompleted>(
			root, "achievementsCompleted", kAchievementClass, [this](const nrbf::Object& o) {
				return SaveData::AchievementsCompleted{int32(o, "typeID"), int32(o, "localID")};
			});
		d.boosters = list<SaveData::BoostersData>(root, "boosters", kBoosterClass, [this](const nrbf::Object& o) {
			SaveData::BoostersData b;
			b.type = enumeration<SaveData::BoostersData::BoosterType>(o, "type");
			b.count = int32(o, "count");
			return b;
		});
		d.killedBosses = list<KilledBosses>(root, "killedBosses", kBossClass, [this](const nrbf::Object& o) {
			KilledBosses k;
			k.name = text(o, "name");
			k.count = int32(o, "count");
			k.rewarded = boolean(o, "rewarded");
			k.rewardedStage = int32(o, "rewardedStage");
			return k;
		});
		d.passiveAbilities =
			list<SaveData::PassiveAbilityData>(root, "passiveAbilities", kAbilityClass, [this](const nrbf::Object& o) {
				SaveData::PassiveAbilityData p;
				p.abilityType = enumeration<PassiveAbilityTypes>(o, "abilityType");
				p.abilityLevel = int32(o, "abilityLevel");
				return p;
			});
		return d;
	}

private:
	[[noreturn]] static void fail(const std::string& what) { throw DecodeError("save record: " + what); }

	std::string where(const nrbf::Object& o, std::string_view name) const {
		return "member \"" + std::string(name) + "\" of " + m_graph.classOf(o).name;
	}

	std::int32_t int32(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return 0;
		}
		const auto n = v->toInt64();
		if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max()) {
			fail(where(o, name) + " is not a 32-bit integer");
		}
		return static_cast<std::int32_t>(*n);
	}

	std::int64_t int64(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return 0;
		}
		const auto n = v->toInt64();
		if (!n) {
			fail(where(o, name) + " is not a 64-bit integer");
		}
		return *n;
	}

	double real(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return 0;
		}
		const auto x = v->toDouble();
		if (!x) {
			fail(where(o, name) + " is not a number");
		}
		return *x;
	}

	float single(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return 0;
		}
		const auto x = v->toFloat();
		if (!x) {
			fail(where(o, name) + " is not a 32-bit number");
		}
		return *x;
	}

	bool boolean(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return false;
		}
		const auto b = v->toBool();
		if (!b) {
			fail(where(o, name) + " is not a boolean");
		}
		return *b;
	}

	DateTime date(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return {};
		}
		const auto raw = v->toDateTime();
		if (!raw) {
			fail(where(o, name) + " is not a date");
		}
		// The kind bits are not kept: spans and comparisons use ticks only.
		return DateTime{static_cast<std::int64_t>(*raw & kTicksMask)};
	}

	std::string text(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr || v->isNull()) {
			return {};
		}
		const auto* s = m_graph.deref(*v);
		if (s == nullptr || s->kind != nrbf::Object::Kind::String) {
			fail(where(o, name) + " is not a string");
		}
		return s->text;
	}

	const nrbf::Object& classObject(const nrbf::Value& v, std::string_view className,
									const std::string& context) const {
		const auto* target = m_graph.deref(v);
		if (target == nullptr || target->kind != nrbf::Object::Kind::Class ||
			m_graph.classOf(*target).name != className) {
			fail(context + " is not a " + std::string(className));
		}
		return *target;
	}

	// Values outside the enumeration are kept; the migration deals with them.
	template <class E> E enumeration(const nrbf::Object& o, std::string_view name) const {
		const auto* v = m_graph.member(o, name);
		if (v == nullptr) {
			return E{};
		}
		const auto& e = classObject(*v, EnumInfo<E>::fullName, where(o, name));
		return static_cast<E>(int32(e, kEnumValueMember));
	}

	template <class T, class F>
	std::optional<std::vector<T>> list(const nrbf::Object& root, std::string_view name, std::string_view element,
									   F read) const {
		const auto* v = m_graph.member(root, name);
		if (v == nullptr || v->isNull()) {
			return std::nullopt;
		}
		const auto* l = m_graph.deref(*v);
		const auto prefix = std::string(kListPrefix) + std::string(element) + ",";
		if (l == nullptr || l->kind != nrbf::Object::Kind::Class || !m_graph.classOf(*l).name.starts_with(prefix)) {
			fail(where(root, name) + " is not a list of " + std::string(element));
		}
		const auto* items = m_graph.member(*l, "_items");
		const auto* array = items != nullptr ? m_graph.deref(*items) : nullptr;
		if (array == nullptr || array->kind != nrbf::Object::Kind::Array || m_graph.member(*l, "_size") == nullptr) {
			fail("the list in " + where(root, name) + " has no items or no size");
		}
		const auto size = int32(*l, "_size");
		if (size < 0 || static_cast<std::size_t>(size) > array->values.size()) {
			fail("the list in " + where(root, name) + " has a size of " + std::to_string(size) + " for " +
				 std::to_string(array->values.size()) + " items");
		}
		std::vector<T> records;
		for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
			const auto& value = array->values[i];
			if (value.isNull()) {
				continue; // the migration refills per-kind lists
			}
			records.push_back(read(classObject(value, element, "an element of " + std::string(name))));
		}
		return records;
	}

	const nrbf::Graph& m_graph;
};

} // namespace

bool acceptSaveClass(std::string_view name) {
	static const std::set<std::string_view> exact{kRootClass,
												  kHeroClass,
												  kZombieClass,
												  kAchievementClass,
												  kBoosterClass,
												  kBossClass,
												  kAbilityClass,
												  EnumInfo<SaveData::HeroData::HeroType>::fullName,
												  EnumInfo<SaveData::ZombieData::ZombieType>::fullName,
												  EnumInfo<SaveData::BoostersData::BoosterType>::fullName,
												  EnumInfo<PassiveAbilityTypes>::fullName};
	if (exact.contains(name)) {
		return true;
	}
	for (const auto& info : kLists) {
		const auto element = info.element;
		if (name.size() == element.size() + 2 && name.starts_with(element) && name.ends_with("[]")) {
			return true;
		}
		if (name.starts_with(kListPrefix) && name.substr(kListPrefix.size()).starts_with(element) &&
			name.size() > kListPrefix.size() + element.size() && name[kListPrefix.size() + element.size()] == ',' &&
			name.ends_with("]]")) {
			return true;
		}
	}
	return false;
}

nrbf::Graph toGraph(const SaveData& data, const std::string& library) {
	return Encoder(library).run(data);
}

SaveDataCodec::DecodeResult readThroughGraph(std::span<const std::uint8_t> bytes, const nrbf::ReadLimits& limits) {
	nrbf::ReadOptions options;
	options.limits = limits;
	options.acceptClass = acceptSaveClass;
	auto read = nrbf::readGraph(bytes, options);
	if (!read.graph) {
		return {std::nullopt, std::move(read.error)};
	}
	try {
		return {Decoder(*read.graph).run(), {}};
	} catch (const DecodeError& e) {
		return {std::nullopt, e.what()};
	}
}

} // namespace save_stream
