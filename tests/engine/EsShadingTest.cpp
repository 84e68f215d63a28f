// The browser speaks OpenGL ES 3.0: the same shader sources under a "#version 300 es" prelude. The
// desktop driver compiles that dialect too, so the browser's shaders are checked without a browser.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/Gl.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Assets.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/RenderFixture.h"

using namespace engine;
using rendertest::Frame;

namespace {

TEST(ShaderPreludeTest, TheVersionLineIsReplacedAndNothingElse) {
    const std::string prelude = "#version 300 es\nprecision highp float;\n";
    struct Case {
        const char* source;
        std::string expected;
    } cases[] = {
        {"#version 330 core\nvoid main() {}\n", prelude + "void main() {}\n"},
        {"void main() {}\n", prelude + "void main() {}\n"},  // no version line: the code is kept whole
        {"#version 330 core", prelude},
        {"", prelude},
    };
    for (const Case& c : cases) EXPECT_EQ(gl::WithPrelude(c.source, prelude), c.expected) << c.source;
}

class EsShadingTest : public rendertest::RenderFixture {
protected:
    void TearDown() override {
        RenderFixture::TearDown();
        gl::SetEsShadingForTesting(std::nullopt);
        SpriteAtlas::Reset();
        FontLibrary::Get().Reset();
        Assets::ResetRoots();
    }

    // A lit floor with a shadow-casting figure, a sprite and a label: every program the renderer has.
    Frame DrawScene(bool es) {
        gl::SetEsShadingForTesting(es);
        Assets::SetRoots({std::filesystem::path(__FILE__).parent_path() / "data"});
        SpriteAtlas::Reset();
        FontLibrary::Get().Reset();
        SceneManager::Reset();
        OpenWindow(640, 360);
        MakeCamera();
        auto* floor = Shape("Floor", "Box", {0, -0.05f, 0}, {30, 0.1f, 30}, Color{0.8f, 0.8f, 0.8f, 1});
        floor->transform()->SetRotation(Quat::LookRotation({0, 1, 1}, {0, 1, -1}));
        Shape("Figure", "Capsule", {0, 1, 0}, {1, 2, 1}, Color{0.1f, 0.2f, 0.9f, 1});
        Entity* root = Entity::Create("ScreenRoot");
        root->AddComponent<ScreenRoot>();
        Entity* ui = Entity::Create("Camera", root->transform());
        ui->AddComponent<PointerRouter>();
        Entity* s = Entity::Create("panel", ui->transform());
        s->transform()->SetLocalPosition({-200, 100, 0});
        auto* sprite = s->AddComponent<Sprite>();
        sprite->atlas = "Test";
        sprite->spriteName = "panel";
        sprite->width = sprite->height = 96;
        Entity* l = Entity::Create("Label", ui->transform());
        l->transform()->SetLocalPosition({150, -120, 0});
        auto* label = l->AddComponent<Label>();
        label->text = "Desk Raid";
        label->width = 300;
        label->height = 60;
        label->fontSize = 40;
        Draw();  // the first frame lays the text out
        return Draw();
    }
};

TEST_F(EsShadingTest, TheEsDialectDrawsTheSamePictureAsTheDesktops) {
    const Frame desktop = DrawScene(false);
    const Frame es = DrawScene(true);
    Keep(es, "es-shading");
    ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
    ASSERT_FALSE(es.rgba.empty());
    size_t differing = 0;
    for (size_t i = 0; i < es.rgba.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(es.rgba[i + k]) - int(desktop.rgba[i + k])) > 8) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, es.rgba.size() / 4 / 200) << "pixels that differ between the two dialects";
    // And the picture holds the shadow, which only the depth pass and the compare sampler draw.
    const float shade = es.Brightness(320 + 22, 180 + 15), open = es.Brightness(320 - 90, 180 + 15);
    EXPECT_LT(shade, open * 0.85f);
}

}  // namespace
