// Hostile layouts: trees too deep or too large are refused with one line naming the file, before
// anything recursive walks them; a tree at the limits still loads and places.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/PrefabSpawn.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// `levels` objects, each the only child of the one above.
std::string Chain(size_t levels) {
    // Wraps the leaf in levels - 1 parents, so 3 gives two parents and the leaf. Counting from 1
    // avoids computing levels - 1, which would wrap round for 0; 0 and 1 both give the lone leaf.
    std::string text;
    for (size_t i = 1; i < levels; ++i) text += R"({"name":"N","children":[)";
    text += R"({"name":"Leaf"})";
    for (size_t i = 1; i < levels; ++i) text += "]}";
    return text;
}

// The root counts as an object too, so the tree holds count + 1 of them.
std::string Siblings(size_t count) {
    std::string text = R"({"children":[)";
    for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::string("{}");
    return text + "]}";
}

// Points Assets at a temporary folder of its own, named by process id so that test processes
// running side by side do not overwrite each other's layout. The roots and the cache are static,
// so TearDown puts them back before deleting the folder.
class LayoutBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        root_ = fs::temp_directory_path() / ("layout-bounds-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "UI");
        Assets::SetRoots({root_});
        Assets::ClearCache();
    }
    void TearDown() override {
        FrameLoop::ResetWorld();
        Assets::ClearCache();
        Assets::ResetRoots();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Load. Each call replaces the same file.
    void Write(const std::string& text) { std::ofstream(root_ / "UI/UITitle.json") << text; }

    fs::path root_;
    FrameLoop loop;
};

TEST_F(LayoutBoundsTest, TreesBeyondTheLimitsAreRefusedWithOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The second and third rows are one past their limits: MaxDepth + 2 objects put the leaf at
    // level MaxDepth + 1, and MaxObjects children plus the root make MaxObjects + 1. The last
    // nests inside a field, where counting children would not notice it.
    const Case cases[] = {
        {"10,000 levels of children", Chain(10000), "levels of \"children\" deep"},
        {"one level too deep", Chain(Prefab::MaxDepth + 2), "levels of \"children\" deep"},
        {"too many objects", Siblings(Prefab::MaxObjects), "objects"},
        {"a field nested 100,000 arrays deep",
         R"({"components":[{"type":"Label","text":)" + std::string(100000, '[') + std::string(100000, ']') +
             "}]}",
         "levels of JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one asset name, so a cached result would hide the new text.
        Assets::ClearCache();
        Write(c.text);
        LogCapture log;
        EXPECT_EQ(Assets::Load("UI/UITitle"), nullptr);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind from position 0 can match only at the start, so this checks that the line begins
        // with the file's name.
        EXPECT_EQ(errors[0].rfind("UI/UITitle.json: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST_F(LayoutBoundsTest, ATreeAtTheLimitsLoadsAndPlaces) {
    // The root is level 0, so MaxDepth + 1 objects in a chain is the deepest allowed.
    Write(Chain(Prefab::MaxDepth + 1));
    // Spans both loads, so the final count covers the deep tree and the wide one.
    LogCapture log;
    const Prefab* prefab = Assets::Load("UI/UITitle");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->errorCount(), 0);
    Entity* top = Spawn(*prefab);
    size_t depth = 0;
    // Counts the steps down to the leaf: MaxDepth + 1 objects in a chain have MaxDepth steps
    // between them.
    for (Transform* t = top->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, Prefab::MaxDepth);

    Assets::ClearCache();
    Write(Siblings(Prefab::MaxObjects - 1));
    ASSERT_NE(Assets::Load("UI/UITitle"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Goes past Assets and its file reading. A constructor cannot return null, so the refusal shows as
// one error and a root without children.
TEST(PrefabBounds, ATreeHandedOverDirectlyIsCheckedToo) {
    LogCapture log;
    Prefab prefab(nlohmann::json::parse(Chain(Prefab::MaxDepth + 2)), "UI/Direct.json");
    EXPECT_EQ(prefab.errorCount(), 1);
    EXPECT_TRUE(prefab.root().children.empty());
}

}  // namespace
