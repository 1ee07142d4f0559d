/*
 * Checks how JSON scene, template and scene list files are read, and how objects are built from
 * them. Probe and ProbeChild are registered with fields of many types, so that one sample scene
 * exercises numbers, enums, records, lists, references and length rules. Reading comes first and
 * yields either a document or one error with file, path and problem; building then takes the
 * document and fills the components before they wake. Broken inputs and random edits test the
 * reading, while the template tests follow references into copies and into files of a temporary
 * content folder. The content folder, kind registry and content library are shared by all tests,
 * so the fixtures set them up anew.
 */
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scenefile/kind_registry.h"
#include "platform/scenefile/scene_file.h"
#include "platform/scenefile/scene_library.h"
#include "platform/scenefile/template_library.h"
#include "platform/storage/files.h"
#include "support/headless_world.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using namespace platform;

enum class Mood { Calm, Angry };

// A record nested in Probe's entries, with a reference and a list of its own, so that reference
// lookup and length rules are also tested below the top level of a component.
struct Entry {
	int weight = 0;
	Ref<GameObject> target;
	std::vector<float> values;
};

/// A kind with one field of each sort, noting what it saw when it woke.
class Probe : public Component {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	// Keeps the count as it stood on waking, which shows whether the fields were filled before or
	// after awake ran.
	void awake() override { countAtAwake = count; }

	// The defaults differ from the sample's values, so a field that was not filled shows up. They
	// are also what a component keeps when its file leaves the field out.
	int count = 1;
	float speed = 2.0f;
	std::string label = "none";
	Vec3 offset{0.0f};
	Mood mood = Mood::Calm;
	std::optional<Colour> tint;
	Ref<GameObject> other;
	Ref<Probe> peer;
	Ref<Transform> spot;
	std::vector<Ref<Collider>> colliders;
	std::vector<int> perWorld;
	std::vector<Entry> entries;
	// Neither the default count of 1 nor the sample's 7, so a Probe that never woke can be told
	// from one that woke too early.
	int countAtAwake = -1;
};

// Used where a Ref<Probe> is wanted, to show that a component of a derived kind satisfies a
// reference to its base.
class ProbeChild : public Probe {
public:
	std::unique_ptr<Component> clone() const override { return cloneAs(*this); }
	bool extra = false;
};

} // namespace

// A specialisation of a platform template cannot be declared inside the unnamed namespace, so that
// namespace is closed above and opened again below. It must also come before the Probe
// registration, which is where the enum's names are first needed.
template <> struct platform::EnumNames<Mood> {
	static constexpr std::array<std::pair<Mood, std::string_view>, 2> values = {
		{{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
};
// Describes Entry to the reader. The length rule is attached by name only; its number is set in
// the fixture's constructor.
template <> struct platform::RecordFields<Entry> {
	static std::vector<FieldDecl> fields() {
		return {field("weight", &Entry::weight), field("target", &Entry::target),
				field("values", &Entry::values).length("perLevel")};
	}
};

namespace {

// The text given to field() is the JSON key, and the one given to length() is the name of a rule.
// For perWorld the two happen to be the same word.
const RegisterKind<Probe> kProbe("Probe", {
											  field("count", &Probe::count),
											  field("speed", &Probe::speed),
											  field("label", &Probe::label),
											  field("offset", &Probe::offset),
											  field("mood", &Probe::mood),
											  field("tint", &Probe::tint),
											  field("other", &Probe::other),
											  field("peer", &Probe::peer),
											  field("spot", &Probe::spot),
											  field("colliders", &Probe::colliders),
											  field("perWorld", &Probe::perWorld).length("perWorld"),
											  field("entries", &Probe::entries),
										  });
// Lists only its own field. The others, such as count, come from the base kind named in the second
// argument.
const RegisterKind<ProbeChild> kProbeChild("ProbeChild", "Probe", {field("extra", &ProbeChild::extra)});

class SceneFileTest : public testing_support::HeadlessWorldTest {
protected:
	SceneFileTest() {
		// Tests that derive from this fixture may switch the folder afterwards, as base
		// constructors run first.
		setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
		// The number is the exact length a list must have and the text goes into the error: three
		// entries under this rule give "needs 2 entries (one per world), has 3".
		KindRegistry::instance().setLengthRule("perWorld", 2, "one per world");
		KindRegistry::instance().setLengthRule("perLevel", 3, "one per level from 0");
	}

	/// Reads and builds `json` as the scene "test.json"; fails the test when it does not read.
	std::vector<GameObject*> build(const std::string& json) {
		// On failure the list is empty, so callers must assert its size before they index into it.
		auto read = readSceneText(json, "scenes/test.json");
		EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().text());
		if (!read.ok()) {
			return {};
		}
		m_document = std::move(read).value();
		return buildScene(world(), *m_document);
	}

	std::optional<SceneDocument> m_document;
};

// Hub's Probe refers to its own child and to Peer, both of which come later in the text, so
// references can be resolved only once all the objects are known. The list lengths fit the
// fixture's rules, two for perWorld and three for values. The random edit test starts from this
// text too, so it must stay valid.
constexpr const char* kSample = R"({"objects": [
	{"name": "Hub", "tag": "Player", "layer": "Obstacle", "position": [1, 2, 3], "rotation": [0, 90, 0],
	 "scale": [2, 2, 2],
	 "components": [
		{"component": "Probe", "count": 7, "speed": 1.5, "label": "hi", "offset": [1, 0, -1], "mood": "Angry",
		 "tint": "#ff000080", "other": {"object": "Hub/Arm"}, "peer": {"object": "Peer"}, "spot": {"object": "Peer"},
		 "colliders": [{"object": "Hub/Arm"}, null], "perWorld": [4, 5],
		 "entries": [{"weight": 3, "target": {"object": "Peer"}, "values": [0.5, 1, 2]}]},
		{"component": "BoxRenderer", "size": [2, 1, 3], "colour": "#336699"}
	 ],
	 "children": [{"name": "Arm", "active": false, "position": [0, 1, 0],
				   "components": [{"component": "Collider", "shape": "Box", "size": [1, 1, 1], "isTrigger": true}]}]},
	{"name": "Peer", "components": [{"component": "ProbeChild", "extra": true, "enabled": false}]}
]})";

TEST_F(SceneFileTest, ASceneBuildsItsObjectsAndFillsEveryFieldBeforeTheyWake) {
	const auto top = build(kSample);
	ASSERT_EQ(top.size(), 2u);
	GameObject& hub = *top[0];
	EXPECT_EQ(hub.name(), "Hub");
	EXPECT_EQ(hub.tag(), "Player");
	// The file gives the layer by name and the object holds its number.
	EXPECT_EQ(hub.layer(), 12);
	EXPECT_EQ(hub.transform().localPosition(), Vec3(1, 2, 3));
	// Compared with a tolerance, because the angle is stored as a rotation and worked out again
	// from it.
	EXPECT_NEAR(hub.transform().eulerAngles().y, 90.0f, 0.01f);
	EXPECT_EQ(hub.transform().localScale(), Vec3(2.0f));

	Probe* probe = hub.getComponent<Probe>();
	ASSERT_NE(probe, nullptr);
	EXPECT_EQ(probe->countAtAwake, 7);
	EXPECT_EQ(probe->speed, 1.5f);
	EXPECT_EQ(probe->label, "hi");
	EXPECT_EQ(probe->offset, Vec3(1, 0, -1));
	EXPECT_EQ(probe->mood, Mood::Angry);
	ASSERT_TRUE(probe->tint);
	// The last two digits of the colour are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
	EXPECT_NEAR(probe->tint->a, 0.5f, 0.01f);
	GameObject* arm = hub.transform().find("Arm") ? &hub.transform().find("Arm")->gameObject() : nullptr;
	ASSERT_NE(arm, nullptr);
	// Arm is inactive, and the references to it below must resolve all the same.
	EXPECT_FALSE(arm->activeSelf());
	EXPECT_EQ(probe->other.get(), arm);
	// One form of reference gives what the field's type asks for: other gets the object itself,
	// peer its Probe component and spot its Transform.
	EXPECT_EQ(probe->peer.get(), top[1]->getComponent<ProbeChild>());
	EXPECT_EQ(probe->spot.get(), &top[1]->transform());
	ASSERT_EQ(probe->colliders.size(), 2u);
	EXPECT_EQ(probe->colliders[0].get(), arm->getComponent<Collider>());
	// A null in the list keeps its place as an empty reference, so the positions of the other
	// entries do not shift.
	EXPECT_EQ(probe->colliders[1].get(), nullptr);
	EXPECT_EQ(probe->perWorld, (std::vector<int>{4, 5}));
	ASSERT_EQ(probe->entries.size(), 1u);
	EXPECT_EQ(probe->entries[0].weight, 3);
	EXPECT_EQ(probe->entries[0].target.get(), top[1]);
	EXPECT_EQ(probe->entries[0].values, (std::vector<float>{0.5f, 1.0f, 2.0f}));
	EXPECT_EQ(hub.getComponent<BoxRenderer>()->size, Vec3(2, 1, 3));
	EXPECT_TRUE(arm->getComponent<Collider>()->isTrigger);

	// Fields of the base kind and the derived kind's own; the component stays disabled.
	auto* child = top[1]->getComponent<ProbeChild>();
	EXPECT_TRUE(child->extra);
	EXPECT_FALSE(child->enabled());
	// The file does not mention count, so the default from the base kind stays.
	EXPECT_EQ(child->count, 1);
}

// One faulty scene for the parameterised test. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct BrokenCase {
	const char* name;
	std::string json;
	/// Both must appear in the message.
	const char* path;
	const char* problem;
};

// The extra fields follow the component key directly, so the text passed in must begin with a
// comma. The two objects named B are there for the ambiguous reference case.
std::string oneProbe(const std::string& fields) {
	return R"({"objects": [{"name": "A", "components": [{"component": "Probe")" + fields +
		   R"(}]}, {"name": "B"}, {"name": "B"}]})";
}

// Each case runs as a test of its own with a fresh fixture, so the length rules are set before the
// text is read.
class BrokenScene : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, StopsWithOneErrorNamingTheFileAndThePathInside) {
	const BrokenCase& c = GetParam();
	// No template library is passed here, so a malformed template path must be refused from its
	// text alone, without looking for a file.
	auto read = readSceneText(c.json, "scenes/broken.json");
	ASSERT_FALSE(read.ok());
	const std::string text = read.error().text();
	EXPECT_NE(text.find("scenes/broken.json"), std::string::npos) << text;
	EXPECT_NE(text.find(c.path), std::string::npos) << text;
	EXPECT_NE(text.find(c.problem), std::string::npos) << text;
}

// The cases run from broken syntax and unknown keys through wrong types and ranges to references
// and list lengths. Some pairs look alike but fail differently: 2.5 for count is not a whole
// number, while 99999999999 is one but does not fit an int. Paths reach into records as well, as
// in Probe/entries[0]/values.
INSTANTIATE_TEST_SUITE_P(
	Cases, BrokenScene,
	::testing::Values(
		BrokenCase{"NotJson", "{\"objects\": [", "", "not valid JSON"},
		BrokenCase{"TopKey", R"({"objects": [], "extra": 1})", "extra", "not a key"},
		BrokenCase{"ObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "objects[0] A/colour", "not a key"},
		BrokenCase{"UnknownKind", R"({"objects": [{"name": "A", "components": [{"component": "Nope"}]}]})",
				   "objects[0] A/components[0] Nope", "not a known component kind"},
		BrokenCase{"UnknownField", oneProbe(R"(, "cuont": 3)"), "components[0] Probe/cuont", "not a field of Probe"},
		BrokenCase{"WrongType", oneProbe(R"(, "count": "3")"), "Probe/count", "must be a whole number"},
		BrokenCase{"FractionForWhole", oneProbe(R"(, "count": 2.5)"), "Probe/count", "must be a whole number"},
		BrokenCase{"IntOutOfRange", oneProbe(R"(, "count": 99999999999)"), "Probe/count", "out of range"},
		BrokenCase{"BadEnum", oneProbe(R"(, "mood": "Sad")"), "Probe/mood", "one of Calm, Angry"},
		BrokenCase{"BadVector", oneProbe(R"(, "offset": [1, 2])"), "Probe/offset", "[x, y, z]"},
		BrokenCase{"DanglingReference", oneProbe(R"(, "other": {"object": "A/Nowhere"})"), "Probe/other",
				   "no object 'Nowhere'"},
		BrokenCase{"AmbiguousReference", oneProbe(R"(, "other": {"object": "B"})"), "Probe/other",
				   "2 objects named 'B'"},
		BrokenCase{"ReferenceShape", oneProbe(R"(, "other": "A")"), "Probe/other", "must be {\"object\""},
		BrokenCase{"PerWorldLength", oneProbe(R"(, "perWorld": [1, 2, 3])"), "Probe/perWorld",
				   "needs 2 entries (one per world), has 3"},
		BrokenCase{"PerLevelInsideRecord", oneProbe(R"(, "entries": [{"values": [1]}])"), "Probe/entries[0]/values",
				   "needs 3 entries (one per level from 0), has 1"},
		BrokenCase{"RecordField", oneProbe(R"(, "entries": [{"wieght": 1}])"), "Probe/entries[0]/wieght",
				   "not a field"},
		BrokenCase{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Lava"}]})", "objects[0] A/layer",
				   "names no layer"},
		BrokenCase{"BadTemplatePath", oneProbe(R"(, "other": {"template": "../secret"})"), "Probe/other",
				   "not a valid template path"},
		BrokenCase{"ChildNotObject", R"({"objects": [{"name": "A", "children": [3]}]})", "objects[0] A/children[0]",
				   "must be an object"}),
	[](const ::testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

TEST_F(SceneFileTest, AReferenceToAnObjectWithoutTheWantedComponentIsRefused) {
	// Probe.peer wants a Probe; object B has none.
	auto read = readSceneText(R"({"objects": [{"name": "A", "components": [{"component": "Probe",
		"peer": {"object": "B"}}]}, {"name": "B", "components": [{"component": "BoxRenderer"}]}]})",
							  "scenes/kinds.json");
	// The refusal comes from the read, so a reference of the wrong kind is found without building
	// anything. B does have a component, only not a Probe.
	ASSERT_FALSE(read.ok());
	EXPECT_NE(read.error().text().find("has no component of the kind this field wants"), std::string::npos);
}

// Recursion over nested children uses stack for every level, so the reader must stop at a limit.
// The test fixes no number, only that 200 levels are too many.
TEST_F(SceneFileTest, ChildrenNestedTooDeepAreRefusedWithoutExhaustingTheStack) {
	std::string json = R"({"objects": [)";
	for (int i = 0; i < 200; ++i) {
		json += R"({"name": "n", "children": [)";
	}
	// Closes each level opened above, so the text is well-formed JSON and only its depth can be
	// the reason for the refusal.
	for (int i = 0; i < 200; ++i) {
		json += "]}";
	}
	json += "]}";
	auto read = readSceneText(json, "scenes/deep.json");
	ASSERT_FALSE(read.ok());
	EXPECT_NE(read.error().problem.find("deeper than"), std::string::npos);
}

TEST_F(SceneFileTest, AnyMutationOfAValidFileGivesADocumentOrOneErrorNeverACrash) {
	// The fixed seed makes every run produce the same 400 texts, so a failure can be repeated.
	std::mt19937 rng(7);
	const std::string base = kSample;
	// Mostly characters that mean something in JSON, so that many edits touch its structure,
	// numbers and literals and not just the text inside names.
	const std::string alphabet = "{}[]\",:0123456789.-eE abcdnulltrue#/\\";
	for (int round = 0; round < 400; ++round) {
		std::string text = base;
		const int edits = 1 + static_cast<int>(rng() % 4);
		for (int e = 0; e < edits; ++e) {
			// The text cannot become empty: up to 4 edits remove at most 8 characters each, 32 in
			// all, and the sample is far longer. The remainder is therefore never taken by zero.
			const std::size_t at = rng() % text.size();
			switch (rng() % 3) {
				case 0:
					// An erase that would run past the end stops there, so the count needs no
					// check.
					text.erase(at, 1 + rng() % 8);
					break;
				case 1:
					text.insert(at, 1, alphabet[rng() % alphabet.size()]);
					break;
				default:
					// Any byte value may land here, including zero and bytes that are not valid
					// UTF-8.
					text[at] = static_cast<char>(rng() % 256);
			}
		}
		auto read = readSceneText(text, "scenes/fuzz.json");
		if (read.ok()) {
			const auto document = std::move(read).value();
			// A text that still reads must also build. The document dies at the end of this block
			// while its objects stay in the world.
			buildScene(world(), document);
		} else {
			EXPECT_FALSE(read.error().text().empty());
		}
	}
	// Runs the world once with everything the rounds have built, after all their documents are
	// gone.
	step();
}

// References inside the template must be moved to the matching part of each copy, while one to an
// object outside it must stay as it is. The inner ones are written as paths from the template's
// root, with "." for the root itself.
TEST_F(SceneFileTest, ACopyOfATemplateRefersToItsOwnPartsAndSharesOutsideReferences) {
	GameObject& outside = world().createObject("Outside");
	auto read = readTemplateText(R"({"template": {"name": "Zombie", "components": [
		{"component": "Probe", "other": {"object": "Body/Head"}, "peer": {"object": "."}, "spot": {"object": "Body"},
		 "entries": [{"target": {"object": "Body"}}]}],
		"children": [{"name": "Body", "children": [{"name": "Head"}]}]}})",
								 "templates/zombie.json");
	ASSERT_TRUE(read.ok()) << read.error().text();
	GameObject& original = buildTemplate(world(), read.value());
	EXPECT_TRUE(original.isTemplate());
	original.getComponent<Probe>()->colliders.clear();
	Probe* source = original.getComponent<Probe>();
	// Added by hand after building, since Outside lives in the world and not in the template's
	// text. It becomes entries[1], after the one read from the file.
	source->entries.push_back({0, Ref<GameObject>(&outside), {}});

	GameObject& a = world().instantiate(original, Vec3(1, 0, 0), kIdentityRotation);
	GameObject& b = world().instantiate(original, Vec3(2, 0, 0), kIdentityRotation);
	for (GameObject* copy : {&a, &b}) {
		Probe* probe = copy->getComponent<Probe>();
		ASSERT_NE(probe, nullptr);
		EXPECT_EQ(probe->other.get(), &copy->transform().find("Body/Head")->gameObject());
		// The field wants a Probe, so "." leads to the component on the copy's own root, which is
		// this very probe.
		EXPECT_EQ(probe->peer.get(), probe);
		EXPECT_EQ(probe->spot.get(), copy->transform().find("Body"));
		EXPECT_EQ(probe->entries[0].target.get(), &copy->transform().find("Body")->gameObject());
		EXPECT_EQ(probe->entries[1].target.get(), &outside);
	}
	// Guards against both copies sharing one Head, whether the original's or the first copy's.
	EXPECT_NE(a.getComponent<Probe>()->other.get(), b.getComponent<Probe>()->other.get());
}

class TemplateFilesTest : public SceneFileTest {
protected:
	TemplateFilesTest() {
		std::filesystem::create_directories(m_content.path() / "templates" / "fx");
		// The temporary folder replaces the whole content folder, so the physics files have to be
		// brought along for whatever reads them from there.
		std::filesystem::copy(std::filesystem::path(ZG_SOURCE_DIR) / "content" / "physics",
							  m_content.path() / "physics", std::filesystem::copy_options::recursive);
		setContentFolder(m_content.path());
		// Empties the shared library, so that a template loaded by an earlier test does not answer
		// for a file of the same name here.
		ContentLibrary::instance().clear();
	}
	// This body runs before m_content is destroyed, so the library is emptied and the folder
	// setting points back to the source tree while the temporary folder still exists.
	~TemplateFilesTest() override {
		ContentLibrary::instance().clear();
		setContentFolder(std::filesystem::path(ZG_SOURCE_DIR) / "content");
	}
	// The path is relative to the content folder and is written with its subfolder and extension.
	// A failed assertion ends only this helper, and the test goes on.
	void write(const std::string& relative, const std::string& text) {
		ASSERT_TRUE(writeFileAtomic(m_content.path() / relative, text));
	}
	testing_support::TempDir m_content;
};

TEST_F(TemplateFilesTest, SceneReferencesToTemplatesAreCheckedAndBuiltOnce) {
	write("templates/fx/spark.json", R"({"template": {"name": "Spark", "components": [{"component": "Probe"}]}})");
	write("templates/fx/plain.json", R"({"template": {"name": "Plain"}})");
	const std::string scene = R"({"objects": [{"name": "A", "components": [{"component": "Probe",
		"peer": {"template": "fx/spark"}, "other": {"template": "fx/spark"}}]}]})";
	// Passing the library makes the reader check that the named templates exist and hold what the
	// fields want, as the two refused scenes below show.
	auto read = readSceneText(scene, "scenes/a.json", &ContentLibrary::instance());
	ASSERT_TRUE(read.ok()) << read.error().text();
	// Two fields name the same template, yet it is listed once.
	EXPECT_EQ(read.value().templateReferences(), (std::vector<std::string>{"fx/spark"}));
	const auto top = buildScene(world(), read.value());
	Probe* probe = top[0]->getComponent<Probe>();
	ASSERT_NE(probe->other.get(), nullptr);
	EXPECT_TRUE(probe->other->isTemplate());
	// Both references must lead into one built template: peer is the Probe on the very object that
	// other points to.
	EXPECT_EQ(probe->peer.get(), probe->other->getComponent<Probe>());

	// The error gives the file that was looked for, so "fx/none" appears as
	// templates/fx/none.json.
	auto missing = readSceneText(R"({"objects": [{"components": [{"component": "Probe",
		"other": {"template": "fx/none"}}]}]})",
								 "scenes/b.json", &ContentLibrary::instance());
	ASSERT_FALSE(missing.ok());
	EXPECT_NE(missing.error().text().find("templates/fx/none.json"), std::string::npos);
	// This template exists but has no Probe, so the error points to the field that wants one.
	auto wrongKind = readSceneText(R"({"objects": [{"components": [{"component": "Probe",
		"peer": {"template": "fx/plain"}}]}]})",
								   "scenes/c.json", &ContentLibrary::instance());
	ASSERT_FALSE(wrongKind.ok());
	EXPECT_NE(wrongKind.error().text().find("Probe/peer"), std::string::npos);
}

// The sound template must not be reported, and the broken one, whose count is true and not a
// number, must be named by file and by the path inside it.
TEST_F(TemplateFilesTest, CheckingAllTemplatesNamesTheFirstBrokenOne) {
	write("templates/fx/good.json", R"({"template": {"name": "Good"}})");
	write("templates/fx/zbad.json", R"({"template": {"name": "Bad", "components": [{"component": "Probe",
		"count": true}]}})");
	const auto problem = ContentLibrary::instance().checkAllTemplates();
	ASSERT_TRUE(problem);
	EXPECT_EQ(problem->file, "templates/fx/zbad.json");
	EXPECT_NE(problem->path.find("Probe/count"), std::string::npos);
}

} // namespace

namespace {

// Needs no world, as the list is only read and nothing is built. The entries keep the order of the
// file.
TEST(SceneList, ListsScenesByNameAndBuildIndexAndRefusesClashes) {
	auto list = platform::readSceneList(
		R"({"scenes": [{"name": "Splash", "buildIndex": 0, "file": "Splash.json"},
		{"name": "Loading", "buildIndex": 1, "file": "Loading.json"}]})",
		"scenes/scenes.json");
	ASSERT_TRUE(list.ok()) << list.error().text();
	ASSERT_EQ(list.value().size(), 2u);
	EXPECT_EQ(list.value()[1].name, "Loading");
	EXPECT_EQ(list.value()[1].buildIndex, 1);

	// For a clash of name or build index the later entry is blamed. A file path that leads out of
	// the folder is reported at its own key, but a missing file key at the entry, since there is
	// no such key to point to.
	const std::pair<const char*, const char*> broken[] = {
		{R"({"scenes": [{"name": "A", "buildIndex": 0, "file": "A.json"}, {"name": "A", "buildIndex": 1,
			"file": "B.json"}]})",
		 "scenes[1]/name"},
		{R"({"scenes": [{"name": "A", "buildIndex": 0, "file": "A.json"}, {"name": "B", "buildIndex": 0,
			"file": "B.json"}]})",
		 "scenes[1]/buildIndex"},
		{R"({"scenes": [{"name": "A", "buildIndex": 0, "file": "../A.json"}]})", "scenes[0]/file"},
		{R"({"scenes": [{"name": "A", "buildIndex": 0}]})", "scenes[0]"},
	};
	for (const auto& [json, path] : broken) {
		SCOPED_TRACE(json);
		auto read = platform::readSceneList(json, "scenes/scenes.json");
		ASSERT_FALSE(read.ok());
		// The whole path must match, not just a part of it as in the broken scene cases.
		EXPECT_EQ(read.error().path, path);
	}
}

} // namespace
