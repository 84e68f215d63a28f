/*
 * Tests how JSON files become prefabs, scenes and text assets, and how prefabs become entity trees
 * whose components are filled by reflection. Probe carries a field of each kind under test, and
 * its OnCreate writes to a shared journal what it could see at that moment. The fixture resets the
 * world, registers the components and points Assets at the test data before each test, then undoes
 * the global settings. Most tests load or parse a prefab, spawn it, and compare the resulting
 * Probe and the captured log with what the JSON says.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using ::testing::UnorderedElementsAre;

namespace restest {
// The gap at 1 makes value and position differ, so "mood": 2 giving Angry shows that a number in
// JSON is the enumerator's value, not its index.
enum class Mood { Calm = 0, Angry = 2 };
enum class Size { Small = 0, Big = 1 };  // no names: integers only
}  // namespace restest

// Stands outside restest because a specialization has to be declared in a namespace that encloses
// the template's own. It also has to come before the first use that would instantiate the template
// for Mood.
template <>
struct engine::EnumNames<restest::Mood> {
    // The match is exact, so "calm" gives nullopt just as "Sleepy" does. The field then keeps its
    // default and one error is logged.
    static std::optional<restest::Mood> FromName(std::string_view s) {
        if (s == "Calm") return restest::Mood::Calm;
        if (s == "Angry") return restest::Mood::Angry;
        return std::nullopt;
    }
};

namespace restest {

// Outlives each test, so the fixture empties it. Tests compare it without regard to order, as the
// order in which components wake is not part of what they check.
std::vector<std::string> journal;

struct Clip {
    std::string name;
    float length = 0;
    bool loop = false;
    // A reference inside a struct inside a vector: the deepest place where spawning has to
    // redirect a reference into the new copy.
    Ref<Transform> anchor;
};
// A JSON key that is not listed here is reported, as with "speed" in a clip, which gives "unknown
// field".
DESKRAID_STRUCT(Clip, DESKRAID_FIELD(name), DESKRAID_FIELD(length), DESKRAID_FIELD(loop),
                DESKRAID_FIELD(anchor))

class Probe : public Component {
public:
    std::string label;
    int count = 0;
    float speed = 0;
    bool flag = false;
    Vec3 offset;
    Quat turn;
    // The failing tint cases compare with Color::white(), so they rely on this default being
    // white.
    Color tint;
    Rect area;
    Mood mood = Mood::Calm;
    Size size = Size::Small;
    Ref<Transform> seat;
    Ref<Entity> buddy;
    Ref<Probe> peer;
    std::vector<Vec3> points;
    std::vector<Ref<Transform>> waypoints;
    std::vector<Clip> clips;

    // What the rest of the copy looked like when this one woke.
    void OnCreate() override {
        // An empty reference prints as "-". The clip part is added only when there are clips, so
        // the label's Probe writes "title: seat=- peer=-" while the desk's ends in "clip=Panel".
        std::string s =
            label + ": seat=" + (seat ? seat->name() : "-") + " peer=" + (peer ? peer->label : "-");
        if (!clips.empty()) s += " clip=" + (clips[0].anchor ? clips[0].anchor->name() : "-");
        journal.push_back(s);
    }
};
DESKRAID_COMPONENT(Probe, engine::Component, DESKRAID_FIELD(label), DESKRAID_FIELD(count),
                   DESKRAID_FIELD(speed), DESKRAID_FIELD(flag), DESKRAID_FIELD(offset), DESKRAID_FIELD(turn),
                   DESKRAID_FIELD(tint), DESKRAID_FIELD(area), DESKRAID_FIELD(mood), DESKRAID_FIELD(size),
                   DESKRAID_FIELD(seat), DESKRAID_FIELD(buddy), DESKRAID_FIELD(peer), DESKRAID_FIELD(points),
                   DESKRAID_FIELD(waypoints), DESKRAID_FIELD(clips))

class Boss : public Probe {
public:
    int rage = 0;
};
// Lists only its own field. The label of a Boss is reached through the link to Probe, which is why
// the base is named here.
DESKRAID_COMPONENT(Boss, Probe, DESKRAID_FIELD(rage))

void RegisterTestComponents() {
    // The derived type first: linking to the base must not depend on the order.
    DESKRAID_REGISTER(Boss);
    DESKRAID_REGISTER(Probe);
}

}  // namespace restest

namespace {

using restest::Probe;

// Built from the path the compiler was given for this source, so the data folder has to stay
// beside it. If that path is relative, the tests depend on the working directory.
std::filesystem::path DataDir() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

// Compares with a tolerance because turning by 90 degrees in floats does not give exact zeros.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        restest::RegisterTestComponents();
        restest::RegisterTestComponents();  // twice is harmless
        Assets::SetRoots({DataDir()});
        // Drops the lines that Probes of earlier tests in this process left behind.
        restest::journal.clear();
    }
    void TearDown() override {
        FrameLoop::ResetWorld();
        // The loader and the roots are global settings that single tests replace. Without these
        // resets they would carry over into the next test.
        SceneManager::SetSceneLoader(nullptr);
        Assets::ResetRoots();
    }
    // The path is relative to root, as in "Panel/Label". Null means either that the path leads
    // nowhere or that the object has no Probe.
    static Probe* ProbeAt(Entity* root, std::string_view path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->entity()->GetComponent<Probe>() : nullptr;
    }
    FrameLoop loop;
};

TEST_F(AssetsTest, ReferencesPointIntoTheirOwnCopy) {
    const Prefab* desk = Assets::Load("Prefab/Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->errorCount(), 0);
    EXPECT_EQ(Assets::Load("Prefab/Desk.json"), desk);  // cached

    Entity* holder = Entity::Create("Holder");
    // Moves the parent off the origin so that local and world values differ; otherwise the check
    // of local placement could not tell them apart.
    holder->transform()->SetPosition({10, 0, 0});
    Entity* a = Spawn(*desk, holder->transform());
    Entity* b = Spawn(*desk, Vec3{-5, 0, 0}, Quat::identity());

    EXPECT_EQ(a->name, "Desk");
    EXPECT_EQ(a->tag, "DESK");
    EXPECT_EQ(a->layer, 3);
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    ExpectNear(a->transform()->localPosition(), {1, 2, 3});  // file values are local under the parent
    // The scale enters the seat's place: 0.5 along x times 2 is (1, 0, 0), the yaw turns it into
    // (0, 0, -1), and added to the desk's world position (10 + 1, 2, 3) it gives (11, 2, 2).
    ExpectNear(a->transform()->localScale(), {2, 2, 2});
    // Seat sits 0.5 along the desk's x, scaled by 2 and turned by the 90 degree yaw.
    ExpectNear(a->transform()->Find("Seat")->position(), {11, 2, 2});
    ExpectNear(b->transform()->position(), {-5, 0, 0});  // this overload takes world values
    // The file's scale still applies: -5 + 0.5 * 2 = -4.
    ExpectNear(b->transform()->Find("Seat")->position(),
               {-4, 0, 0});  // the given rotation replaces the file's

    // Both copies are checked because a reference left pointing at the prefab, or at the other
    // copy, would still be non-null and look right by name. Only comparing pointers within each
    // copy shows the difference.
    for (Entity* copy : {a, b}) {
        SCOPED_TRACE(copy == a ? "a" : "b");
        Probe* p = copy->GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        Transform* seat = copy->transform()->Find("Seat");
        Transform* panel = copy->transform()->Find("Panel");
        EXPECT_EQ(p->seat.Get(), seat);
        EXPECT_EQ(p->buddy.Get(), copy);
        EXPECT_EQ(p->peer.Get(), ProbeAt(copy, "Panel/Label"));
        ASSERT_EQ(p->waypoints.size(), 2u);
        EXPECT_EQ(p->waypoints[0].Get(), seat);
        EXPECT_EQ(p->waypoints[1].Get(), panel);
        ASSERT_EQ(p->clips.size(), 1u);
        EXPECT_EQ(p->clips[0].name, "sit");
        EXPECT_FLOAT_EQ(p->clips[0].length, 1.5f);
        EXPECT_TRUE(p->clips[0].loop);
        EXPECT_EQ(p->clips[0].anchor.Get(), panel);
        EXPECT_EQ(ProbeAt(copy, "Panel/Label")->count, 7);
    }
}

TEST_F(AssetsTest, AwakeSeesTheWholeCopy) {
    Entity* copy = Spawn(*Assets::Load("Prefab/Desk"));
    // Both created components saw every field and reference in place; the inactive one waits.
    EXPECT_THAT(restest::journal,
                UnorderedElementsAre("desk: seat=Seat peer=title clip=Panel", "title: seat=- peer=-"));
    Probe* hidden = ProbeAt(copy, "Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->created());
    // Activation creates the component at once; no frame runs before the next check.
    copy->transform()->Find("Hidden")->entity()->SetActive(true);
    EXPECT_TRUE(hidden->created());
}

TEST_F(AssetsTest, ContentFaultsNameFileAndPlaceOnceAndTheRestLoads) {
    // Opened before the load so that it catches faults whether they are reported while loading or
    // while spawning.
    LogCapture log;
    const Prefab* faulty = Assets::Load("Prefab/Faulty");
    ASSERT_NE(faulty, nullptr);
    Entity* first = Spawn(*faulty);
    // The second spawn is there for the log check: the matcher wants each message exactly once, so
    // a fault repeated per spawn would fail.
    Spawn(*faulty);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                UnorderedElementsAre(
                    "Prefab/Faulty.json: unknown key 'colour'",
                    "Prefab/Faulty.json: components[0].count: expected a whole number, got \"three\"",
                    "Prefab/Faulty.json: components[0]: 'Probe' has no field 'cuont'",
                    "Prefab/Faulty.json: components[0].seat: '@Nope' names no object of this prefab",
                    "Prefab/Faulty.json: components[0].clips[0].length: expected a number, got \"long\"",
                    "Prefab/Faulty.json: children[1].components[0]: unknown component type 'Foo'",
                    "Prefab/Faulty.json: children[1].components[1].peer: '@C' has no Probe"));

    EXPECT_EQ(first->name, "Faulty");  // named after its file
    Probe* root = first->GetComponent<Probe>();
    EXPECT_EQ(root->label, "kept");
    // A value that cannot be read leaves the field at its default while its neighbours, such as
    // label, are still set.
    EXPECT_EQ(root->count, 0);
    EXPECT_FALSE(root->seat);
    ASSERT_EQ(root->clips.size(), 1u);
    // The clip with the bad length stays in the list with its good fields, so one fault does not
    // shift or drop list elements.
    EXPECT_EQ(root->clips[0].name, "a");
    Probe* b = ProbeAt(first, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->label, "b");
    EXPECT_EQ(b->buddy.Get(), first->transform()->Find("A")->entity());
    // The object '@C' exists but lacks the component that the reference type needs, so the
    // reference stays empty. The buddy of the same component still resolves.
    EXPECT_FALSE(b->peer);
}

TEST_F(AssetsTest, MissingAndMalformedFilesGiveNullWithOneError) {
    LogCapture log;
    EXPECT_EQ(Assets::Load("Prefab/Broken"), nullptr);
    EXPECT_EQ(Assets::Load("Prefab/Broken"), nullptr);
    EXPECT_EQ(Assets::Load("Prefab/Missing"), nullptr);
    EXPECT_EQ(Assets::Load("../Prefab/Desk"), nullptr);
    EXPECT_EQ(Assets::Load("Prefab/HugeNumber"), nullptr);  // used to abort the process
    auto errors = log.Texts(LogLevel::Error);
    // Five loads but four errors: the second try at Broken returns null again without another
    // line.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("Prefab/Broken.json: malformed JSON at line 3, column 36"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("Prefab/Missing.json"));
    EXPECT_THAT(errors[2], ::testing::HasSubstr("'../Prefab/Desk'"));
    EXPECT_THAT(errors[3], ::testing::StartsWith("Prefab/HugeNumber.json: unreadable JSON"));
}

// The parser reads scenes without their layout: each text must give the same value, or fail the same
// way, either way. Spaces between two word characters are the ones that matter.
TEST(WithoutLayout, KeepsTheValueAndTheVerdict) {
    // "[1 2]", "[tru e]" and "[- 1]" are invalid, yet with the space simply removed they would
    // become the valid [12], [true] and [-1]. A comment between two numbers poses the same trap.
    // The string cases check that spaces inside quotes survive and that an escaped quote does not
    // end the string early.
    const char* texts[] = {
        "{ \"a b\" : [ 1 , 2.5 , -3 ] ,\n\t\"c\" : { } }",
        "[1 2]",
        "[tru e]",
        "[- 1]",
        "[\"  spaced  \\\" quote \\\\\" , \"x\"]",
        "// a line comment\n[1, /* a block */ 2]",
        "[1 /* between */ 2]",
        "[1 // to the line end\n, 2]",
        "[\"unterminated ",
        "  \r\n  ",
    };
    // A failed parse becomes nullopt, and two nullopts compare equal, so one comparison covers
    // both "same value" and "both fail".
    const auto parse = [](std::string_view text) -> std::optional<nlohmann::json> {
        try {
            return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    };
    for (const char* text : texts) {
        const std::string compact = WithoutLayout(text);
        EXPECT_EQ(parse(compact), parse(text)) << text << "\nbecame\n" << compact;
    }
    // Comparing values would also pass if nothing were removed; this exact text shows that the
    // layout really goes.
    EXPECT_EQ(WithoutLayout("{\n  \"a\": [\n    1,\n    2\n  ]\n}\n"), "{\"a\":[1,2]}");
}

struct FieldCase {
    // Pasted after the "type" entry of a single Probe, so it holds key and value without the
    // surrounding braces.
    const char* fields;
    std::function<bool(const Probe&)> check;
    // Matched as a prefix right after "inline.json: ", so it has to begin with the place of the
    // fault, such as "components[0].count".
    const char* error;  // expected fragment, or "" for none
};

TEST_F(AssetsTest, FieldValuesAndTheirErrors) {
    using restest::Mood;
    using restest::Size;
    // The failing cases also check what is left behind: a scalar keeps its default, while a list
    // keeps its length and its good elements. For numbers, 3.0 counts as whole, 3.5 does not, and
    // 1e12 is beyond a 32-bit int. In "#FF000080" the last pair is alpha, hex 80 being 128; a
    // colour of three numbers gets alpha 1. A missing "y" in an offset stays 0.
    const FieldCase cases[] = {
        {R"("mood": "Angry")", [](const Probe& p) { return p.mood == Mood::Angry; }, ""},
        {R"("mood": 2)", [](const Probe& p) { return p.mood == Mood::Angry; }, ""},
        {R"("mood": "Sleepy")", [](const Probe& p) { return p.mood == Mood::Calm; },
         "components[0].mood: expected a number or a name of this enumeration, got \"Sleepy\""},
        {R"("size": 1)", [](const Probe& p) { return p.size == Size::Big; }, ""},
        {R"("size": "Big")", [](const Probe& p) { return p.size == Size::Small; },
         "components[0].size: expected"},
        {R"("count": 3.0)", [](const Probe& p) { return p.count == 3; }, ""},
        {R"("count": 3.5)", [](const Probe& p) { return p.count == 0; },
         "components[0].count: expected a whole number"},
        {R"("count": 1e12)", [](const Probe& p) { return p.count == 0; }, "components[0].count: expected"},
        {R"("speed": 2)", [](const Probe& p) { return p.speed == 2.0f; }, ""},
        {R"("flag": 1)", [](const Probe& p) { return !p.flag; },
         "components[0].flag: expected true or false, got 1"},
        {R"("label": 5)", [](const Probe& p) { return p.label.empty(); },
         "components[0].label: expected a string"},
        {R"("offset": {"x": 1, "z": 3})", [](const Probe& p) { return p.offset == Vec3(1, 0, 3); }, ""},
        {R"("offset": [1, 2])", [](const Probe& p) { return p.offset == Vec3(); },
         "components[0].offset: expected"},
        {R"("turn": [0, 90, 0])", [](const Probe& p) { return Quat::Angle(p.turn, Quat::Yaw(90)) < 0.01f; },
         ""},
        {R"("tint": "#FF000080")", [](const Probe& p) { return p.tint == Color::FromRGBA32(255, 0, 0, 128); },
         ""},
        {R"("tint": [0, 0.5, 1])", [](const Probe& p) { return p.tint == Color(0, 0.5f, 1, 1); }, ""},
        {R"("tint": [2, 0, 0])", [](const Probe& p) { return p.tint == Color::white(); },
         "components[0].tint"},
        {R"("tint": "#GG0000")", [](const Probe& p) { return p.tint == Color::white(); },
         "components[0].tint"},
        {R"("area": [1, 2, 30, 40])", [](const Probe& p) { return p.area == Rect(1, 2, 30, 40); }, ""},
        {R"("points": [[1, 2, 3], "x"])",
         [](const Probe& p) { return p.points.size() == 2 && p.points[0] == Vec3(1, 2, 3); },
         "components[0].points[1]: expected [x, y, z]"},
        {R"("clips": [{"name": "run", "speed": 1}])",
         [](const Probe& p) { return p.clips.size() == 1 && p.clips[0].name == "run"; },
         "components[0].clips[0].speed: unknown field"},
        {R"("peer": "Label")", [](const Probe& p) { return !p.peer; },
         "components[0].peer: expected \"@path\" or null"},
        {R"("buddy": null)", [](const Probe& p) { return !p.buddy; }, ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // A new capture for each case, so that the count of errors below belongs to this case
        // alone.
        LogCapture log;
        auto prefab = Prefab::Parse(std::string(R"({"components": [{"type": "Probe", )") + c.fields + "}]}",
                                    "inline.json");
        ASSERT_NE(prefab, nullptr);
        Entity* g = Spawn(*prefab);
        EXPECT_TRUE(c.check(*g->GetComponent<Probe>()));
        auto errors = log.Texts(LogLevel::Error);
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], ::testing::StartsWith(std::string("inline.json: ") + c.error));
        } else {
            // The message is evaluated only when the check fails, that is when errors is not
            // empty, so errors[0] exists whenever it is read.
            EXPECT_TRUE(errors.empty()) << errors[0];
        }
    }
}

TEST_F(AssetsTest, RegistryLinksBasesAndAddsByName) {
    const ComponentType* boss = ComponentRegistry::Find("Boss");
    ASSERT_NE(boss, nullptr);
    // Boss was registered before Probe, so this link cannot come from simply looking up the base
    // at registration time.
    EXPECT_EQ(boss->base, ComponentRegistry::Find("Probe"));
    auto prefab =
        Prefab::Parse(R"({"components": [{"type": "Boss", "rage": 9, "label": "chief"}]})", "boss.json");
    auto* b = Spawn(*prefab)->GetComponent<restest::Boss>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rage, 9);
    EXPECT_EQ(b->label, "chief");  // a field of the base

    Entity* g = Entity::Create("G");
    EXPECT_NE(dynamic_cast<restest::Boss*>(AddComponentByName(*g, "Boss")), nullptr);
    LogCapture log;
    EXPECT_EQ(AddComponentByName(*g, "Nope"), nullptr);
    EXPECT_TRUE(log.Contains("'Nope'"));
}

TEST_F(AssetsTest, CopyOfALiveObjectRemapsReferencesIntoTheCopy) {
    Entity* original = Spawn(*Assets::Load("Prefab/Desk"));
    Entity* outside = Entity::Create("Outside");
    // In the prefab buddy points at the desk itself. Redirecting it outside gives one reference
    // that must not be remapped, next to the others that must.
    original->GetComponent<Probe>()->buddy = outside;

    Entity* copy = Spawn(*original);
    Probe* p = copy->GetComponent<Probe>();
    Transform* seat = copy->transform()->Find("Seat");
    Transform* panel = copy->transform()->Find("Panel");
    EXPECT_EQ(p->seat.Get(), seat);
    EXPECT_EQ(p->peer.Get(), ProbeAt(copy, "Panel/Label"));
    ASSERT_EQ(p->waypoints.size(), 2u);
    EXPECT_EQ(p->waypoints[0].Get(), seat);
    EXPECT_EQ(p->waypoints[1].Get(), panel);
    EXPECT_EQ(p->clips[0].anchor.Get(), panel);
    EXPECT_EQ(p->buddy.Get(), outside);  // outside the copied tree: unchanged
    // The original must keep its own references; remapping in place would have moved them to the
    // copy.
    EXPECT_EQ(original->GetComponent<Probe>()->seat.Get(), original->transform()->Find("Seat"));
}

TEST_F(AssetsTest, SceneLoaderBuildsTheSceneFromItsFile) {
    Assets::InstallSceneLoader();
    SceneManager::LoadScene("Office");
    // LoadScene is followed by a frame before the active scene is examined, here and for the
    // missing scene below.
    loop.Frame(1.0f / 60);
    Scene& scene = SceneManager::ActiveScene();
    EXPECT_EQ(scene.name, "Office");
    auto roots = scene.RootEntities();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "Camera");
    ExpectNear(roots[0]->transform()->position(), {0, 0, -10});
    Probe* camera = roots[0]->GetComponent<Probe>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->buddy.Get(), roots[1]);
    EXPECT_EQ(camera->seat.Get(), roots[1]->transform()->Find("Chair"));
    // The camera already saw Chair, which sits under the other root, so the whole scene is in
    // place before OnCreate runs.
    EXPECT_THAT(restest::journal, UnorderedElementsAre("camera: seat=Chair peer=-"));
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(camera->started());

    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    loop.Frame(1.0f / 60);
    EXPECT_THAT(log.Texts(LogLevel::Error), UnorderedElementsAre(::testing::HasSubstr("'Nowhere'")));
}

// A program that cannot start without some content names every missing piece and the folders searched.
TEST_F(AssetsTest, MissingContentNamesWhatAndWhere) {
    EXPECT_EQ(Assets::MissingContent({"Data/Table", "Data/Config", "Data/Notes"}), "");
    const std::string line = Assets::MissingContent({"Data/Table", "Scenes/Gone", "Data/Lost"});
    // The missing names come in the order they were asked for, joined by a comma; those that were
    // found are left out.
    EXPECT_NE(line.find("Scenes/Gone, Data/Lost"), std::string::npos) << line;
    EXPECT_EQ(line.find("Data/Table"), std::string::npos) << line;
    EXPECT_NE(line.find(DataDir().string()), std::string::npos) << line;
    EXPECT_NE(line.find("DESKRAID_ASSETS"), std::string::npos) << line;
}

TEST_F(AssetsTest, TextAssetsByExtensionAndRoot) {
    EXPECT_EQ(Assets::LoadText("Data/Table"), "source copy\n");  // .txt before .json
    EXPECT_EQ(Assets::LoadText("Data/Config"), "only json\n");
    EXPECT_EQ(Assets::LoadText("Data/Notes"), "plain file\n");
    EXPECT_TRUE(Assets::Exists("Data/Notes"));
    EXPECT_TRUE(Assets::Exists("Prefab/Desk"));
    EXPECT_FALSE(Assets::Exists("Data/Missing"));
    {
        LogCapture log;
        EXPECT_EQ(Assets::LoadText("Data/Missing"), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Data/Missing"));
    }
    Assets::SetRoots({DataDir() / "Overlay", DataDir()});
    EXPECT_EQ(Assets::LoadText("Data/Table"), "build copy\n");  // the first root that has it wins
    EXPECT_EQ(Assets::LoadText("Data/Config"), "only json\n");

    // The empty entry between the two colons is dropped, leaving two roots. ResetRoots has to
    // follow, as that is where the variable takes effect.
    setenv("DESKRAID_ASSETS", "/x/a::/x/b", 1);
    Assets::ResetRoots();
    EXPECT_EQ(Assets::Roots(), (std::vector<std::filesystem::path>{"/x/a", "/x/b"}));
    // Unset before the next reset; otherwise the fixture's own ResetRoots would bring these paths
    // back.
    unsetenv("DESKRAID_ASSETS");
    Assets::ResetRoots();
    EXPECT_EQ(Assets::Roots(),
              (std::vector<std::filesystem::path>{DESKRAID_BUILD_ASSETS, DESKRAID_SOURCE_ASSETS}));
}

}  // namespace
