/*
 * Follows content from JSON text to decoded values and live objects. The main fixture loads a
 * small tree template and a grove that embeds it twice; its tests instantiate the grove to check
 * flattening, overrides, references, callback order and the independence of copies. Another test
 * decodes a data asset, a second fixture exercises a component's check across its own fields, and
 * a parameterised suite feeds in broken content and looks for the expected fragment in the error.
 * Exact names, values and paths in the JSON are repeated in the expectations, so both must change
 * together.
 */
#include "engine/content/Fields.h"
#include "engine/testing/Probe.h"
#include "engine/testing/TestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

// The root refers to "Tip" before that child appears, which needs late binding, and Tip's empty
// path refers back to the root. Tip starts inactive so that an override has something to switch
// on. The three different m_value numbers tell the probes apart.
constexpr const char* kTree = R"({"object": {
    "name": "Tree", "tag": "Resource",
    "components": [{"type": "Probe", "m_value": 1, "m_target": {"ref": "Tip"}}],
    "children": [
        {"name": "Trunk", "position": [0, 1, 0], "components": [{"type": "Probe", "m_value": 2}]},
        {"name": "Tip", "position": [0, 3, 0], "active": false,
         "components": [{"type": "Probe", "m_value": 3, "m_peer": {"ref": ""}}]}
    ]}})";

// Left embeds the tree with no overrides and Right has two, so each override can be compared with
// an untouched copy. "Right/Trunk" reaches through an instance into a node that came from the
// other template.
constexpr const char* kGrove = R"({"object": {
    "name": "Grove",
    "components": [{"type": "Probe", "m_peers": [{"ref": "Left"}, {"ref": "Right/Trunk"}]}],
    "children": [
        {"template": "tree", "name": "Left", "position": [-5, 0, 0]},
        {"template": "tree", "name": "Right", "position": [5, 0, 0],
         "overrides": [{"path": "Trunk", "component": "Probe", "values": {"m_value": 20}},
                       {"path": "Tip", "active": true}]}
    ]}})";

class TemplateTest : public TestWorld {
protected:
    // The tree goes in first because compiling the grove looks it up by name. A failed ASSERT here
    // keeps the test body from running with a null grove. The journal is cleared last, so a test
    // sees only what it causes itself.
    void SetUp() override {
        AddContent("tree", kTree);
        m_grove = AddTemplate("grove", kGrove);
        ASSERT_TRUE(m_grove);
        ProbeJournal().clear();
    }
    // Needs an object that has a Probe, as the result of GetComponent is dereferenced directly;
    // every node of both templates carries one.
    static Probe& ProbeOf(Transform& t) { return *t.GetGameObject().GetComponent<Probe>(); }
    std::shared_ptr<const Template> m_grove;
};

TEST_F(TemplateTest, NestedInstancesAreFlattenedWithOverrides) {
    // The grove's root plus two trees of three nodes: 1 + 2 * 3 = 7.
    EXPECT_EQ(m_grove->Nodes().size(), 7u);
    GameObject& grove = Instantiate(*m_grove);
    Transform& left = *grove.GetTransform().Find("Left");
    Transform& right = *grove.GetTransform().Find("Right");
    // Left sets no tag of its own, so this one must come from the embedded root.
    EXPECT_EQ(left.GetGameObject().GetTag(), Tag::Of("Resource"));
    EXPECT_EQ(ProbeOf(*left.Find("Trunk")).m_value, 2);
    EXPECT_EQ(ProbeOf(*right.Find("Trunk")).m_value, 20);
    EXPECT_FALSE(left.Find("Tip")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(right.Find("Tip")->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(right.Find("Trunk")->Position().x, 5.f);
}

// Both copies are alive at once, so a reference bound to the other copy, or left as a placeholder,
// fails in one of the two rounds.
TEST_F(TemplateTest, ReferencesBindToTheNewCopy) {
    GameObject& first = Instantiate(*m_grove);
    GameObject& second = Instantiate(*m_grove);
    for (GameObject* grove : {&first, &second}) {
        Transform& t = grove->GetTransform();
        Probe& root = ProbeOf(t);
        ASSERT_EQ(root.m_peers.size(), 2u);
        EXPECT_EQ(root.m_peers[0].Get(), &ProbeOf(*t.Find("Left")));
        EXPECT_EQ(root.m_peers[1].Get(), &ProbeOf(*t.Find("Right/Trunk")));
        // References written inside the nested template are relative to that template's root.
        EXPECT_EQ(ProbeOf(*t.Find("Left")).m_target.Get(), &t.Find("Left/Tip")->GetGameObject());
        // Tip's empty path means the root of the tree template, which in this instance bears the
        // name Right.
        EXPECT_EQ(ProbeOf(*t.Find("Right/Tip")).m_peer.Get(), &ProbeOf(*t.Find("Right")));
    }
}

TEST_F(TemplateTest, InstantiateRunsAwakeAndEnableForTheWholeTreeAndDefersStart) {
    GameObject& grove = Instantiate(*m_grove, Vector3(1, 2, 3), Euler(0, 90, 0));
    // Parents come before children, and each object's Awake is followed at once by its OnEnable.
    // Six active objects give twelve entries; Left's Tip is inactive and logs nothing, so the
    // single Tip is the one under Right.
    EXPECT_THAT(ProbeJournal(), ElementsAre("Grove:Awake", "Grove:OnEnable", "Left:Awake", "Left:OnEnable",
                                            "Trunk:Awake", "Trunk:OnEnable", "Right:Awake", "Right:OnEnable",
                                            "Trunk:Awake", "Trunk:OnEnable", "Tip:Awake", "Tip:OnEnable"));
    EXPECT_FLOAT_EQ(grove.GetTransform().Position().y, 2.f);
    ProbeJournal().clear();
    Frames(1);
    // Start was absent from the list above and comes with the first frame, once, since only one of
    // the two Tips is active.
    EXPECT_EQ(std::count(ProbeJournal().begin(), ProbeJournal().end(), "Tip:Start"), 1);
}

// Changes the first copy before making the second: a value shared with the prototype would show up
// as 99 instead of 2.
TEST_F(TemplateTest, CopyIsIndependentOfThePrototype) {
    GameObject& a = Instantiate(*m_grove);
    ProbeOf(*a.GetTransform().Find("Left/Trunk")).m_value = 99;
    GameObject& b = Instantiate(*m_grove);
    EXPECT_EQ(ProbeOf(*b.GetTransform().Find("Left/Trunk")).m_value, 2);
}

// A data asset exercising every value kind a designer writes.
enum class Mood { Calm = 0, Angry = 1 };
}  // namespace
// A specialisation has to sit in a namespace that encloses its template, so the unnamed namespace
// is closed for it and opened again below. The order of the entries is also the order in which the
// error for an unknown name lists them.
template <> struct EnumNames<Mood> {
    static constexpr std::pair<Mood, std::string_view> values[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
};
namespace {

struct Step {
    static void Describe(Fields<Step>& f) { f("amount", &Step::amount)("mood", &Step::mood); }
    int amount = 0;
    Mood mood = Mood::Calm;
};

// The strings are the JSON keys. A key outside this list is an error, which the "sped" case below
// relies on.
struct Tuning {
    static void Describe(Fields<Tuning>& f) {
        f("speed", &Tuning::speed)("mood", &Tuning::mood)("offset", &Tuning::offset)("tint", &Tuning::tint)
         ("curve", &Tuning::curve)("ramp", &Tuning::ramp)("steps", &Tuning::steps)("spawn", &Tuning::spawn)
         ("names", &Tuning::names)("slots", &Tuning::slots);
    }
    float speed = 0;
    Mood mood = Mood::Calm;
    Vector3 offset{0.f};
    Color tint;
    AnimationCurve curve;
    Gradient ramp;
    std::vector<Step> steps;
    AssetRef<Template> spawn;
    std::vector<std::string> names;
    std::array<int, 3> slots{};
};

TEST_F(TemplateTest, DataAssetsDecodeEveryValueKind) {
    Content().RegisterDataType<Tuning>("Tuning");
    AddContent("tuning", R"({"data": "Tuning", "values": {
        "speed": 2.5, "mood": "Angry", "offset": [1, 2, 3], "tint": "#FF000080",
        "curve": [[0, 0], [1, 10, 10, 10]], "ramp": {"colors": [["#000000", 0], ["#FFFFFF", 1]]},
        "steps": [{"amount": 3, "mood": "Angry"}, {"amount": 4}], "spawn": "tree",
        "names": ["a", "b"], "slots": [7, 8]}})");
    auto tuning = Content().Find<Tuning>("tuning");
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(tuning->offset.z, 3.f);
    // The last two hex digits are alpha: 80 in hex is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(tuning->tint.a, 128 / 255.f, 1e-3f);
    EXPECT_FLOAT_EQ(tuning->curve.Evaluate(1), 10.f);
    EXPECT_FLOAT_EQ(tuning->curve.Evaluate(7), 10.f);   // clamped after the last key
    // Halfway between black at 0 and white at 1.
    EXPECT_NEAR(tuning->ramp.Evaluate(0.5f).r, 0.5f, 1e-3f);
    ASSERT_EQ(tuning->steps.size(), 2u);
    EXPECT_EQ(tuning->steps[0].mood, Mood::Angry);
    // Compares addresses: the reference must lead to the very template the library returns by
    // name, not to a second compilation of it.
    EXPECT_EQ(tuning->spawn.Get(), Content().FindTemplate("tree").get());
    // The JSON gives two values for three slots, so the last keeps its initial 0.
    EXPECT_THAT(tuning->slots, ElementsAre(7, 8, 0));
}

// A component whose values must agree with each other, which no single field's type can check.
class Gauge final : public Component {
public:
    static void Describe(Fields<Gauge>& f) { f("m_min", &Gauge::m_min)("m_max", &Gauge::m_max); }
    // Only a minimum above the maximum fails; equal bounds pass.
    void Link(DecodeContext& context) {
        if (m_min > m_max) context.Fail("m_min must not exceed m_max");
    }
    int m_min = 0;
    int m_max = 10;
};

class ComponentLink : public TestWorld {
protected:
    ComponentLink() {
        Content().Components().Register<Gauge>("Gauge");
        // Valid by itself, with m_min at its default 0 and m_max at 5, so that a later override
        // can break it.
        AddContent("gauge", R"({"object": {"name": "Dial", "components": [{"type": "Gauge", "m_max": 5}]}})");
    }
};

TEST_F(ComponentLink, ChecksTheValuesOfEachComponentAndNamesItsObject) {
    // 5 is within the default maximum of 10, so the error text is empty; the 11 in the next case
    // is not.
    EXPECT_EQ(ContentErrorOf("ok", R"({"object": {"name": "Fine", "components": [{"type": "Gauge", "m_min": 5}]}})"),
              "");
    const std::string own = ContentErrorOf(
        "bad", R"({"object": {"name": "Root", "children": [{"name": "Needle",
                   "components": [{"type": "Gauge", "m_min": 11}]}]}})");
    EXPECT_NE(own.find("bad.json: /object/children/0/components/0: object \"Needle\": m_min must not exceed m_max"),
              std::string::npos) << own;
}

// 6 would pass against the class default of 10 and fails only against the 5 set in the embedded
// template, so the check must see the merged values. The message says Left, not Dial, because the
// instance's name is applied before its overrides.
TEST_F(ComponentLink, ChecksAgainAfterAnInstanceOverridesValues) {
    const std::string error = ContentErrorOf(
        "panel", R"({"object": {"name": "Panel", "children": [{"template": "gauge", "name": "Left",
                     "overrides": [{"component": "Gauge", "values": {"m_min": 6}}]}]}})");
    EXPECT_NE(error.find("object \"Left\": m_min must not exceed m_max"), std::string::npos) << error;
}

// Wraps a leaf in `depth` parents, so 70 gives 71 levels. The text is static because the test case
// keeps just a pointer into it; a second call would replace the text behind the first pointer.
const std::string& DeepTemplate(int depth) {
    static std::string text;
    std::string node = R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) node = R"({"name": "n", "children": [)" + node + "]}";
    text = R"({"object": )" + node + "}";
    return text;
}

// Holds plain pointers, so the strings must outlive the registered cases.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* expected;   // the line must contain this
};

class ContentErrors : public TestWorld, public ::testing::WithParamInterface<ErrorCase> {};

// The tree is there for the case that overrides it. The asset must be called "broken", as one case
// embeds a template of that name to contain itself.
TEST_P(ContentErrors, NameTheFilePathAndWhatWasExpected) {
    Content().RegisterDataType<Tuning>("Tuning");
    AddContent("tree", kTree);
    const std::string error = ContentErrorOf("broken", GetParam().json);
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Each expected text is a fragment of the message, often with the JSON path in front. 4294967296
// is 2 to the power of 32 and does not fit a 32-bit int; 1e999 is beyond a double, so parsing
// already fails. The names become part of the test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Content, ContentErrors, ::testing::Values(
    ErrorCase{"syntax", R"({"object": {"name": "x",}})", "invalid JSON at byte"},
    ErrorCase{"neither_object_nor_data", R"({"thing": 1})", "expected {\"object\""},
    ErrorCase{"unknown_field", R"({"data": "Tuning", "values": {"sped": 1}})", "/values/sped: unknown field"},
    ErrorCase{"wrong_type", R"({"data": "Tuning", "values": {"speed": "fast"}})", "/values/speed: expected a number"},
    ErrorCase{"unknown_enum", R"({"data": "Tuning", "values": {"mood": "Sleepy"}})",
              "/values/mood: unknown name \"Sleepy\", expected one of: Calm, Angry"},
    ErrorCase{"nested_wrong_type", R"({"data": "Tuning", "values": {"steps": [{"amount": 1.5}]}})",
              "/values/steps/0/amount: expected a whole number"},
    ErrorCase{"unknown_asset", R"({"data": "Tuning", "values": {"spawn": "bush"}})",
              "/values/spawn: unknown template \"bush\""},
    ErrorCase{"unknown_data_type", R"({"data": "Nope", "values": {}})", "/data: unknown data type"},
    ErrorCase{"dangling_reference",
              R"({"object": {"name": "a", "components": [{"type": "Probe", "m_target": {"ref": "Missing"}}]}})",
              "/object/components/0/m_target: the reference \"Missing\" names no object"},
    ErrorCase{"reference_to_wrong_component",
              R"({"object": {"name": "a", "components": [{"type": "Probe", "m_peer": {"ref": "b"}}],
                  "children": [{"name": "b"}]}})",
              "has no component of the referenced type"},
    ErrorCase{"unknown_component", R"({"object": {"name": "a", "components": [{"type": "Nope"}]}})",
              "/object/components/0/type: unknown component type \"Nope\""},
    ErrorCase{"unknown_layer", R"({"object": {"name": "a", "layer": "Lava"}})", "/object/layer: unknown layer"},
    ErrorCase{"bad_override_path", R"({"object": {"template": "tree", "overrides": [{"path": "Leaf", "active": false}]}})",
              "/object/overrides/0/path: no object \"Leaf\""},
    ErrorCase{"template_contains_itself", R"({"object": {"name": "a", "children": [{"template": "broken"}]}})",
              "contains itself"},
    ErrorCase{"infinite_number", R"({"data": "Tuning", "values": {"speed": 1e999}})", "invalid JSON"},
    ErrorCase{"nesting_too_deep", DeepTemplate(70).c_str(), "nested deeper than 64 levels"},
    ErrorCase{"int_out_of_range", R"({"data": "Tuning", "values": {"slots": [4294967296]}})", "in range"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
