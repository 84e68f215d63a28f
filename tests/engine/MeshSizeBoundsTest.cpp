#include <gtest/gtest.h>

#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"

using namespace engine;

namespace {

// A shape size no figure could have (1e30 would make it vanish off every camera) or one no float can
// hold is one error naming the prefab and the field, and the shape keeps its default size, so it shows.
TEST(MeshSizeBounds, AbsurdShapeSizesAreReportedAndTheDefaultSizeKept) {
    struct Case {
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        {R"("size": [1e30, 0.5, 0.5])", "size: expected numbers within 1000 either side of 0"},
        {R"("size": {"x": -5000})", "size: expected numbers within 1000"},
        {R"("size": [1, 1e39, 1])", "size: expected [x, y, z]"},
        {R"("radius": 1e39)", "radius: expected a number in range"},
        {R"("radius": 1e30)", "radius: expected numbers within 1000"},
    };
    RegisterEngineComponents();
    for (const Case& c : cases) {
        FrameLoop::ResetWorld();
        const std::string text =
            std::string(R"({"components": [{"type": "MeshRenderer", "mesh": "Capsule", )") + c.field + "}]}";
        LogCapture log;
        auto prefab = Prefab::Parse(text, "Prefab/Figure.json");
        ASSERT_TRUE(prefab) << c.field;
        Entity* figure = Spawn(*prefab);
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.field;
        EXPECT_TRUE(log.Contains("Prefab/Figure.json: components[0]." + std::string(c.reason)))
            << log.lines()[0].text;
        auto* mesh = figure->GetComponent<MeshRenderer>();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->size.x, 1.0f) << c.field;
        EXPECT_EQ(mesh->size.y, 1.0f) << c.field;
        EXPECT_EQ(mesh->radius, 0.0f) << c.field;
        EXPECT_EQ(mesh->mesh, "Capsule") << "the rest of the component is read";
    }
    FrameLoop::ResetWorld();
}

}  // namespace
