#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiBatch.h"
#include "engine/render/WorldDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/RenderFixture.h"

using namespace engine;
using rendertest::Frame;
using rendertest::Near;

namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1};

// The fixture's camera shows 12 units over 360 pixels: 30 pixels a unit, origin at the centre.
int Px(float worldX) {
    return static_cast<int>(320 + worldX * 30);
}
int Py(float worldY) {
    return static_cast<int>(180 + worldY * 30);
}

bool Reddish(const Color& c) {
    return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool Bluish(const Color& c) {
    return c.b > 0.3f && c.b > 2 * c.r;
}

class RenderWorldTest : public rendertest::RenderFixture {};

// A lit box is drawn where the camera math puts it, and nowhere else.
TEST_F(RenderWorldTest, ALitBoxIsDrawnWhereTheCameraMathPutsIt) {
    MakeCamera({1, -1, -20});  // the camera's own place moves the picture
    Shape("Box", "Box", {3, 0, 0}, {2, 2, 2}, kRed);
    const Frame f = Draw();
    Keep(f, "box");
    // Seen from (1, -1): the box spans x 1..3 and y 0..2 in the camera's view.
    EXPECT_TRUE(Reddish(f.At(Px(2), Py(1)))) << "centre";
    EXPECT_TRUE(Reddish(f.At(Px(1.1f), Py(0.1f))));
    EXPECT_TRUE(Reddish(f.At(Px(2.9f), Py(1.9f))));
    for (auto [x, y] : {std::pair{0.8f, 1.0f}, {3.2f, 1.0f}, {2.0f, -0.2f}, {2.0f, 2.2f}})
        EXPECT_FALSE(Reddish(f.At(Px(x), Py(y)))) << x << "," << y;
    // Lit: the face towards the camera is neither black nor the flat colour's full value everywhere.
    const Color c = f.At(Px(2), Py(1));
    EXPECT_GT(c.r, 0.3f);
    EXPECT_LT(c.r, 1.0f);
}

// A nearer box hides a farther one whichever is drawn first.
TEST_F(RenderWorldTest, ANearerBoxHidesAFartherOne) {
    for (bool nearFirst : {true, false}) {
        SceneManager::Reset();
        MakeCamera();
        auto nearBox = [&] { Shape("Near", "Box", {0, 0, -1}, {2, 2, 2}, kBlue); };
        auto farBox = [&] { Shape("Far", "Box", {0.5f, 0.5f, 3}, {3, 3, 3}, kRed); };
        if (nearFirst) {
            nearBox();
            farBox();
        } else {
            farBox();
            nearBox();
        }
        // A different mesh must not change the outcome either.
        const Frame f = Draw();
        EXPECT_TRUE(Bluish(f.At(Px(0), Py(0)))) << "near first: " << nearFirst;
        EXPECT_TRUE(Reddish(f.At(Px(1.5f), Py(1.5f)))) << "the far box shows where the near one is not";
    }
}

// Each shape of the library is drawn, covering its centre and not a point well outside its size.
TEST_F(RenderWorldTest, EveryShapeOfTheLibraryIsDrawnAtItsSize) {
    MakeCamera();
    const char* shapes[] = {"Box",  "RoundedBox", "Cylinder", "Capsule", "Sphere",
                            "Cone", "Wedge",      "Quad",     "Disc"};
    for (const char* name : shapes) {
        SceneManager::Reset();
        MakeCamera();
        auto* m = Shape(name, name, {0, 0, 0}, {2, 2, 2}, kRed);
        if (std::string(name) == "Wedge") m->transform()->SetRotation(Quat::Euler(-90, 0, 0));  // slope up
        const Frame f = Draw();
        EXPECT_TRUE(Reddish(f.At(Px(0), Py(-0.5f)))) << name;
        EXPECT_FALSE(Reddish(f.At(Px(1.4f), Py(0)))) << name;
        EXPECT_FALSE(Reddish(f.At(Px(0), Py(1.4f)))) << name;
    }
}

// The floor of the office rises along (0, 1, 1); a figure standing on it throws a shadow onto it, and
// a figure that casts none leaves it lit.
TEST_F(RenderWorldTest, AShadowDarkensTheFloorBesideAStandingShape) {
    for (bool casts : {true, false}) {
        SceneManager::Reset();
        MakeCamera();
        auto* floor = Shape("Floor", "Box", {0, -0.05f, 0}, {30, 0.1f, 30}, Color{0.8f, 0.8f, 0.8f, 1});
        floor->transform()->SetRotation(Quat::LookRotation({0, 1, 1}, {0, 1, -1}));
        auto* figure = Shape("Figure", "Capsule", {0, 1, 0}, {1, 2, 1}, kBlue);
        figure->castShadows = casts;
        const Frame f = Draw();
        if (casts) Keep(f, "shadow");
        // The default sun shines from the upper left, a little from the camera's side, so the shadow
        // lies to the right of the figure, up the floor.
        const float shade = f.Brightness(Px(0.75f), Py(0.5f));
        const float open = f.Brightness(Px(-3), Py(0.5f));
        if (casts)
            EXPECT_LT(shade, open * 0.85f) << "shadow " << shade << " open floor " << open;
        else
            EXPECT_NEAR(shade, open, 0.02f);
    }
}

// The still office's shadow is kept from frame to frame: a figure that stood still long enough to be
// part of it and then walks off takes its shadow along, and a figure that never moved keeps its own.
TEST_F(RenderWorldTest, AShadowFollowsAFigureThatStartsToMoveAndAStillOneKeepsItsOwn) {
    MakeCamera();
    auto* floor = Shape("Floor", "Box", {0, -0.05f, 0}, {30, 0.1f, 30}, Color{0.8f, 0.8f, 0.8f, 1});
    floor->transform()->SetRotation(Quat::LookRotation({0, 1, 1}, {0, 1, -1}));
    auto* walker = Shape("Walker", "Capsule", {0, 1, 0}, {1, 2, 1}, kBlue);
    Shape("Stander", "Capsule", {-6, 1, 0}, {1, 2, 1}, kBlue);
    for (int i = 0; i <= WorldDrawList::kStillFrames; ++i) Draw();
    // Shadows lie to the right of a figure, up the floor (see above).
    auto shaded = [](const Frame& f, float figureX) {
        return f.Brightness(Px(figureX + 0.75f), Py(0.5f)) < f.Brightness(Px(-3), Py(0.5f)) * 0.85f;
    };
    const Frame still = Draw();
    EXPECT_TRUE(shaded(still, 0));
    EXPECT_TRUE(shaded(still, -6));
    EXPECT_FALSE(shaded(still, 4));

    walker->transform()->SetPosition({4, 1, 0});
    const Frame moved = Draw();
    Keep(moved, "shadow-moved");
    EXPECT_FALSE(shaded(moved, 0)) << "the shadow stayed behind";
    EXPECT_TRUE(shaded(moved, 4));
    EXPECT_TRUE(shaded(moved, -6));

    // Moving on, it leaves no shadow where it was a frame ago.
    walker->transform()->SetPosition({0, 1, 0});
    const Frame back = Draw();
    EXPECT_FALSE(shaded(back, 4)) << "the moving shadow stayed behind";
    EXPECT_TRUE(shaded(back, 0));
    EXPECT_TRUE(shaded(back, -6));
}

// Blended shapes come after the opaque ones, so a glass pane in front of a box tints it whatever the
// order the scene lists them in.
TEST_F(RenderWorldTest, TransparencyIsDrawnAfterOpaque) {
    MakeCamera();
    auto* glass = Shape("Glass", "Quad", {0, 0, -2}, {4, 4, 1}, Color{0.9f, 0.1f, 0.1f, 0.5f});
    glass->unlit = true;
    auto* box = Shape("Box", "Box", {0, 0, 0}, {2, 2, 2}, kBlue);
    box->unlit = true;
    const Color c = Draw().At(Px(0), Py(0));
    EXPECT_GT(c.r, 0.35f);
    EXPECT_GT(c.b, 0.35f);
}

// Among blended things the sorting layer comes first, then the order, then the render queue, then the
// depth (far first): the later one in that order is on top.
TEST_F(RenderWorldTest, BlendedThingsFollowTheSortingRules) {
    struct Case {
        const char* what;
        std::string layerA, layerB;
        int orderA, orderB, queueA, queueB;
        float zA, zB;
        bool aOnTop;
    };
    const Case cases[] = {
        {"layer beats order and depth", "Foreground", "Default", 0, 5, 3000, 3000, 5, -5, true},
        {"order beats queue and depth", "Default", "Default", 2, 1, 3000, 4000, 5, -5, true},
        {"queue beats depth", "Default", "Default", 0, 0, 3100, 3000, 5, -5, true},
        {"nearer on top when all else ties", "Default", "Default", 0, 0, 3000, 3000, -5, 5, true},
        {"farther below when all else ties", "Default", "Default", 0, 0, 3000, 3000, 5, -5, false},
    };
    for (const Case& c : cases) {
        SceneManager::Reset();
        MakeCamera();
        auto quad = [&](const char* name, Color color, const std::string& layer, int order, int queue,
                        float z) {
            auto* q = Shape(name, "Quad", {0, 0, z}, {4, 4, 1}, color);
            q->unlit = true;
            q->sortingLayerName = layer;
            q->sortingOrder = order;
            q->material().renderQueue = queue;
        };
        quad("A", Color{0.9f, 0.1f, 0.1f, 0.9f}, c.layerA, c.orderA, c.queueA, c.zA);
        quad("B", Color{0.1f, 0.1f, 0.9f, 0.9f}, c.layerB, c.orderB, c.queueB, c.zB);
        const Color px = Draw().At(Px(0), Py(0));
        EXPECT_EQ(px.r > px.b, c.aOnTop) << c.what;
    }
}

// Shapes of one mesh and look are one instanced draw however many there are; colours do not split it.
TEST_F(RenderWorldTest, ShapesOfOneMeshAreDrawnInstanced) {
    MakeCamera();
    for (int i = 0; i < 200; ++i)
        Shape("Box" + std::to_string(i), "Box",
              {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, 0}, {0.5f, 0.5f, 0.5f},
              Color{static_cast<float>(i % 7) / 7, 0.5f, 0.5f, 1});
    for (int i = 0; i < 50; ++i)
        Shape("Ball" + std::to_string(i), "Sphere", {static_cast<float>(i) * 0.3f - 7, 5, -1},
              {0.3f, 0.3f, 0.3f}, kRed);
    Draw();
    // Two meshes: a shadow draw and a colour draw each, and a depth draw first for the flat-sided box.
    EXPECT_EQ(RenderStats::Frame().drawCalls, 5);
}

// An unknown mesh name is one error line naming the object and the name, and a magenta box.
TEST_F(RenderWorldTest, AnUnknownMeshIsAVisiblePlaceholderAndOneErrorLine) {
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    MakeCamera();
    Entity* parent = Entity::Create("Desk");
    Shape("Lamp", "Teapot", {0, 0, 0}, {2, 2, 2}, kBlue, parent->transform());
    Frame f = Draw();
    f = Draw();
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Desk/Lamp"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'Teapot'"), std::string::npos) << errors[0];
    EXPECT_TRUE(Near(f.At(Px(0), Py(0)), Color{1, 0, 1, 1}));
}

// World text is drawn in its colour at its object, and still reads when its object is turned round to
// face the camera.
TEST_F(RenderWorldTest, TextMeshIsDrawnAtItsObjectWhicheverWayItFaces) {
    for (float yaw : {0.0f, 180.0f}) {
        SceneManager::Reset();
        MakeCamera();
        Entity* g = Entity::Create("Pop");
        g->transform()->SetPosition({2, 2, 0});
        g->transform()->SetRotation(Quat::Euler(0, yaw, 0));
        auto* t = g->AddComponent<TextMesh>();
        t->text = "+1,500";
        t->fontSize = 30;
        t->color = Color{1, 0.85f, 0.1f, 1};
        const Frame f = Draw();
        bool found = false;
        for (int dx = -30; dx <= 30 && !found; ++dx)
            for (int dy = -10; dy <= 10 && !found; ++dy)
                found = Near(f.At(Px(2) + dx, Py(2) + dy), t->color, 0.15f);
        EXPECT_TRUE(found) << "yaw " << yaw;
        EXPECT_FALSE(Near(f.At(Px(-2), Py(-2)), t->color, 0.15f));
    }
}

// A 4:3 window shows black bars above and below and the 16:9 picture between them.
TEST_F(RenderWorldTest, ANarrowWindowShowsBlackBarsAroundTheSixteenByNinePicture) {
    OpenWindow(640, 480);
    MakeCamera();
    Shape("Box", "Box", {0, 0, 0}, {2, 2, 2}, kRed);
    const Frame f = Draw();
    Keep(f, "letterbox");
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    const Color black{0, 0, 0, 1};
    for (int y : {0, 59, 421, 479}) EXPECT_TRUE(Near(f.At(320, y), black, 0.01f)) << "bar row " << y;
    EXPECT_TRUE(Near(f.At(5, 65), Camera::kDefaultBackground, 0.02f)) << "picture starts after the bar";
    EXPECT_TRUE(Reddish(f.At(320, 240))) << "the world is centred in the picture";
}

// A click at a button's pixel position reaches its handler through the window's own event path, on a
// letterboxed window too.
TEST_F(RenderWorldTest, AClickAtAButtonsPixelRunsItsHandler) {
    OpenWindow(640, 480);  // bars of 60 pixels above and below
    Entity* root = Entity::Create("ScreenRoot");
    root->AddComponent<ScreenRoot>();
    Entity* cam = Entity::Create("Camera", root->transform());
    cam->AddComponent<PointerRouter>();
    Entity* b = Entity::Create("Button", cam->transform());
    b->transform()->SetLocalPosition({320, 180, 0});  // UI units; the right upper quarter
    auto* s = b->AddComponent<Sprite>();
    s->spriteName = "btn";
    s->width = 120;
    s->height = 80;
    s->raycastTarget = true;
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    MethodCall::Add(button->onClick, [&] { ++clicks; });
    Draw();

    // The button's centre: 1280 x 720 UI units on a 640 x 360 picture, below a 60 pixel bar.
    auto click = [&](int x, int y) {
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            }
            SDL_PushEvent(&e);
            Draw();
        }
    };
    click(320 + 160, 60 + 180 - 90);
    EXPECT_EQ(clicks, 1);
    click(320 + 160, 60 + 180 + 90);  // mirrored below the centre: not the button
    EXPECT_EQ(clicks, 1);

    // A finger on a touch screen reaches it the same way (SDL gives its place as a share of the window).
    auto tap = [&](float x, float y) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            e.tfinger.x = x / 640;
            e.tfinger.y = y / 480;
            SDL_PushEvent(&e);
            Draw();
        }
    };
    tap(320 + 160, 60 + 180 - 90);
    EXPECT_EQ(clicks, 2);
    tap(10, 30);  // on the bar above the picture: nothing
    EXPECT_EQ(clicks, 2);
}

}  // namespace

// The first frames without a world draw the world's passes once over nothing (to have the driver
// compile them before the office is shown): those frames look and count the same as the first, and the
// world drawn after them is the one a fresh window draws, its shadow included.
TEST_F(RenderWorldTest, TheWarmUpBeforeTheFirstWorldLeavesNoMark) {
    const Frame first = Draw();
    const int firstCalls = RenderStats::Frame().drawCalls;
    for (int i = 0; i < 8; ++i) {
        const Frame f = Draw();
        EXPECT_EQ(f.rgba, first.rgba) << "frame " << i + 2;
        EXPECT_EQ(RenderStats::Frame().drawCalls, firstCalls) << "frame " << i + 2;
    }
    MakeCamera();
    auto* floor = Shape("Floor", "Box", {0, -0.05f, 0}, {30, 0.1f, 30}, Color{0.8f, 0.8f, 0.8f, 1});
    floor->transform()->SetRotation(Quat::LookRotation({0, 1, 1}, {0, 1, -1}));
    Shape("Figure", "Capsule", {0, 1, 0}, {1, 2, 1}, kBlue);
    Shape("Pane", "Box", {2, 1, -1}, {1, 1, 0.1f}, Color{0.9f, 0.1f, 0.1f, 0.5f});
    const Frame afterWarmUp = Draw();
    OpenWindow(640, 360);
    const Frame fresh = Draw();
    EXPECT_EQ(afterWarmUp.rgba, fresh.rgba);
}
