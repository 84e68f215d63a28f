// make_renders: draws the characters, the boss, a coworker, a desk and the office from their models with
// the game's own renderer (the same GL path as the window, hidden under SDL's offscreen driver), so the
// pictures the UI atlas packs look like what is played. Run from anywhere; the PNGs are checked in.
//
//   make_renders [--check] [--out DIR]      (DIR defaults to tools/atlas/renders)
//
// Rules worth knowing before touching it:
// - Only what draws or poses is kept of a model: its MeshRenderers, Lights and Animation. The game's
//   components (the boss's brain, a coworker's moods) are left out, so the tool needs nothing of the
//   game. Each model is held still in one pose: a clip at a time, never moved on by the frame drawn.
// - Every picture with a clear background is lit by the office's own sun (Scenes/Game, Look01/Sun),
//   as the floor is in play; the title is a corner of the office itself.
// - A picture with a clear background is drawn twice, over black and over white; the difference between
//   the two gives each pixel's coverage, so edges blend onto whatever the atlas puts behind them.
// - Each picture is drawn at two or three times its size and averaged down, which smooths the edges
//   the same way on every run (this Mesa gives the same bytes run after run).
// - --check compares with a small per-channel tolerance, since another Mesa may round a little
//   differently; with no GL 3.3 it says so and passes, unless DESKRAID_REQUIRE_GL is set (CI).
// - A new picture here is packed only once tools/atlas/make_atlas.py uses it; rerun both.
#include <SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlWindowBackend.h"
#include "engine/resources/Assets.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace fs = std::filesystem;
using engine::Vec3;

namespace {

// The window is a 16:9 frame of kWindowW x kWindowH pixels; a shot's frame is a whole fraction of it
// (640 x 360 for the small pictures, 960 x 540 for the title), each of its pixels the mean of a block of
// the window's, and its crop is in its frame's pixels, origin top-left.
constexpr int kWindowW = 1920, kWindowH = 1080, kFrameW = 640, kFrameH = 360;
// How far apart two runs' pixels may be, in 0..255 per channel.
constexpr int kTolerance = 6;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// One model in a shot: a prefab (or a subtree of a scene) placed at a point, turned about y.
struct Model {
    std::string prefab;   // "Prefab/Character/CharRookie", or "Scenes/Game" with `subtree`
    std::string subtree;  // a path of names below the prefab's root; empty for the whole
    Vec3 at;
    float yaw = 180;  // 180 faces the camera
    float scale = 1;
    std::string clip;  // a pose: the model's animation clip, held at `time` seconds
    float time = 0;
};

struct Shot {
    std::string name;  // the PNG's name
    std::vector<Model> models;
    // Where the camera looks (its x and y), how much it shows (half the frame's height, world units),
    // and the part of the frame kept, in frame pixels.
    float lookX = 0, lookY = 0, size = 1;
    int cropX = 0, cropY = 0, cropW = kFrameW, cropH = kFrameH;
    bool clear = true;  // a clear background; else the office behind is part of the picture
    // For a head-and-shoulders shot: centre on this model's head instead of lookX/lookY.
    bool onHead = false;
    int frameW = kFrameW;
};

nlohmann::json* FindChild(nlohmann::json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (auto& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Keeps only the components that draw, all the way down.
void KeepDrawing(nlohmann::json& node) {
    if (node.contains("components")) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : node["components"]) {
            const std::string type = c.value("type", "");
            if (type == "MeshRenderer" || type == "Light" || type == "Animation") kept.push_back(c);
        }
        node["components"] = kept;
    }
    if (node.contains("children"))
        for (auto& c : node["children"]) KeepDrawing(c);
}

// The drawing part of a model; `turn` gets the rotation its root had in its file (a light's direction).
std::unique_ptr<engine::Prefab> DrawingPart(const Model& m, engine::Quat* turn, std::string* error) {
    const auto text = engine::Assets::LoadText(m.prefab + ".json");
    if (!text) {
        *error = "cannot read " + m.prefab + ".json";
        return nullptr;
    }
    nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
    if (tree.is_discarded()) {
        *error = m.prefab + ".json is not JSON";
        return nullptr;
    }
    nlohmann::json* node = &tree;
    size_t from = 0;
    while (from < m.subtree.size()) {
        const size_t slash = std::min(m.subtree.find('/', from), m.subtree.size());
        node = FindChild(*node, m.subtree.substr(from, slash - from));
        if (!node) {
            *error = m.prefab + ".json has no " + m.subtree;
            return nullptr;
        }
        from = slash + 1;
    }
    nlohmann::json part = *node;
    *turn = engine::Quat::identity();
    if (const auto r =
            part.value("transform", nlohmann::json::object()).value("rotation", nlohmann::json::array());
        r.is_array() && r.size() == 3 && r[0].is_number() && r[1].is_number() && r[2].is_number())
        *turn = engine::Quat::Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
    part.erase("transform");
    part["active"] = true;  // a scene's office looks wait for the stage to switch one on
    KeepDrawing(part);
    return std::make_unique<engine::Prefab>(std::move(part), m.prefab + ":" + m.subtree);
}

engine::Transform* FindByName(engine::Transform* t, const std::string& name) {
    if (t->entity()->name == name) return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* found = FindByName(t->GetChild(i), name)) return found;
    return nullptr;
}

class Studio {
public:
    bool Open(std::string* error) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::FrameLoop::ResetWorld();
        engine::RegisterEngineComponents();
        engine::WindowOptions o;
        o.title = "make_renders";
        o.width = kWindowW;
        o.height = kWindowH;
        o.hidden = true;
        o.vsync = false;
        auto win = engine::SdlWindowBackend::Open(o, error);
        if (!win) return false;
        window_ = win.get();
        loop_ = std::make_unique<engine::FrameLoop>(std::move(win));
        return true;
    }

    // The shot's picture, or an empty one with the reason in error.
    Picture Take(const Shot& shot, std::string* error) {
        if (!shot.clear) return Draw(shot, engine::Camera::kDefaultBackground, error);
        Picture black = Draw(shot, engine::Color{0, 0, 0, 1}, error);
        if (black.rgba.empty()) return black;
        Picture white = Draw(shot, engine::Color{1, 1, 1, 1}, error);
        if (white.rgba.empty()) return white;
        Picture out = black;
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            // Over black a pixel is a*c, over white a*c + (1 - a): the difference is 1 - a.
            int spread = 0;
            for (int c = 0; c < 3; ++c) spread += white.rgba[i + c] - black.rgba[i + c];
            const int alpha = std::clamp(255 - spread / 3, 0, 255);
            for (int c = 0; c < 3; ++c)
                out.rgba[i + c] =
                    alpha ? static_cast<uint8_t>(std::min(255, black.rgba[i + c] * 255 / alpha)) : 0;
            out.rgba[i + 3] = static_cast<uint8_t>(alpha);
        }
        return out;
    }

    ~Studio() {
        engine::SceneManager::Reset();
        loop_.reset();
        engine::FrameLoop::ResetWorld();
    }

private:
    Picture Draw(const Shot& shot, engine::Color background, std::string* error) {
        engine::SceneManager::Reset();
        engine::Transform* head = nullptr;
        float headScale = 1;
        for (const Model& m : shot.models) {
            engine::Quat turn;
            auto prefab = DrawingPart(m, &turn, error);
            if (!prefab) return {};
            engine::Entity* e = engine::Spawn(*prefab, m.at, engine::Quat::Euler(0, m.yaw, 0) * turn);
            e->transform()->SetLocalScale({m.scale, m.scale, m.scale});
            kept_.push_back(std::move(prefab));
            if (auto* anim = e->GetComponent<engine::Animation>()) {
                // Held still: the frame drawn must not move it on.
                anim->speed = 0;
                if (!m.clip.empty() && !anim->Play(m.clip)) {
                    *error = m.prefab + " has no clip " + m.clip;
                    return {};
                }
                anim->SetTime(m.time);
                anim->Advance(0);  // samples the pose that ApplyPose writes
                anim->ApplyPose();
            }
            if (shot.onHead && !head) {
                head = FindByName(e->transform(), "Bip001 Head");
                if (head) headScale = head->worldScale().y;
            }
        }
        if (shot.onHead && !head) {
            *error = "no model of the shot has a Bip001 Head";
            return {};
        }
        float x = shot.lookX, y = shot.lookY, size = shot.size;
        if (head) {
            // The head and the shoulders below it; a bigger figure is framed the same.
            x = head->position().x;
            y = head->position().y + 0.1f * headScale;
            size = shot.size * headScale;
        }
        engine::Entity* cam = engine::Entity::Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        cam->transform()->SetPosition({x, y, -40});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = size;
        camera->backgroundColor = background;
        window_->RequestCapture();
        loop_->Frame(1.0f / 60);
        const std::vector<uint8_t>& frame = window_->capturedPixels();
        const int fw = window_->drawableWidth(), fh = window_->drawableHeight();
        const int super = kWindowW / shot.frameW;
        if (fw != kWindowW || fh != kWindowH || frame.size() != size_t(fw) * size_t(fh) * 4) {
            *error = "the frame came back " + std::to_string(fw) + "x" + std::to_string(fh);
            return {};
        }
        Picture out;
        out.w = shot.cropW;
        out.h = shot.cropH;
        out.rgba.resize(size_t(out.w) * size_t(out.h) * 4);
        for (int py = 0; py < out.h; ++py)
            for (int px = 0; px < out.w; ++px)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int sy = 0; sy < super; ++sy)
                        for (int sx = 0; sx < super; ++sx) {
                            const int fx = (shot.cropX + px) * super + sx,
                                      fy = (shot.cropY + py) * super + sy;
                            sum += frame[(size_t(fy) * size_t(fw) + size_t(fx)) * 4 + size_t(c)];
                        }
                    out.rgba[(size_t(py) * size_t(out.w) + size_t(px)) * 4 + size_t(c)] =
                        static_cast<uint8_t>((sum + super * super / 2) / (super * super));
                }
        return out;
    }

    engine::SdlWindowBackend* window_ = nullptr;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::vector<std::unique_ptr<engine::Prefab>> kept_;
};

const char* const kCharacters[] = {"CharRookie", "CharPunctual", "CharCaffeine", "CharGymBuff",
                                   "CharSalesKing"};

// A bust fills a 240 x 300 card: the head in its upper half, the shoulders below.
Shot Bust(const std::string& name, const std::string& prefab, const std::string& clip) {
    Shot s;
    s.name = "bust_" + name;
    s.models = {{prefab, "", {0, 0, 0}, 205, 1, clip, 0}};
    s.onHead = true;
    s.size = 0.62f;
    s.cropW = 240;
    s.cropH = 300;
    s.cropX = (kFrameW - s.cropW) / 2;
    s.cropY = (kFrameH - s.cropH) / 2;
    return s;
}

// Whole figures and small groups for the help pages: a frame of w x h around (x, y), showing
// `height` world units from bottom to top.
Shot Group(const std::string& name, std::vector<Model> models, float x, float y, float height, int w, int h) {
    Shot s;
    s.name = name;
    s.models = std::move(models);
    s.lookX = x;
    s.lookY = y;
    s.size = height / 2 * static_cast<float>(kFrameH) / static_cast<float>(h);
    s.cropW = w;
    s.cropH = h;
    s.cropX = (kFrameW - w) / 2;
    s.cropY = (kFrameH - h) / 2;
    return s;
}

// Points on the office floor, which rises along (0, 1, 1): z follows y.
Vec3 Floor(float x, float y) {
    return {x, y, y};
}

std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    for (const char* c : kCharacters) shots.push_back(Bust(c, std::string("Prefab/Character/") + c, "Idle"));
    shots.push_back(Bust("Boss", "Prefab/NPC/Enemy", "Idle"));
    shots.push_back(Bust("Coworker", "Prefab/NPC/NpcM00", "Walk"));
    const std::string rookie = "Prefab/Character/CharRookie", boss = "Prefab/NPC/Enemy";
    // A desk as a stage places it (turned to face the camera), its seat 0.8 to its right on screen.
    const Model desk{"Prefab/NPC/DeskEmployee", "", {0, 0, 0}, 180, 1, "", 0};
    const Vec3 seat{0.8f, 0.885f, 0.702f};
    shots.push_back(
        Group("figure_Player", {{rookie, "", {0, 0, 0}, 200, 1, "Idle", 0}}, 0, 0.95f, 2.1f, 200, 320));
    shots.push_back(
        Group("figure_PlayerRun", {{rookie, "", {0, 0, 0}, 120, 1, "Run", 0.15f}}, 0, 0.95f, 2.1f, 200, 320));
    shots.push_back(
        Group("figure_BossRun", {{boss, "", {0, 0, 0}, 240, 1, "Run", 0.15f}}, 0, 1.25f, 2.7f, 240, 320));
    // Sitting down at a free desk.
    shots.push_back(
        Group("desk_sit", {desk, {rookie, "", seat, 180, 1, "Sitdown", 5}}, 0.3f, 1.1f, 2.4f, 320, 300));
    // A blow on a seated coworker's head from his side.
    shots.push_back(Group("strike",
                          {desk,
                           {"Prefab/NPC/NpcM00", "", seat, 180, 1, "Damage", 0.1f},
                           {rookie, "", Floor(1.7f, 0.7f), 270, 1, "Attack", 0.18f}},
                          0.7f, 1.1f, 2.4f, 360, 300));
    {
        // The title: the office, a row of desks at work, the five characters in front and the boss
        // coming from his corner.
        Shot s;
        s.name = "title";
        s.clear = false;
        s.frameW = 960;
        s.cropW = 960;
        s.cropH = 540;
        s.models = {{"Scenes/Game", "Office/Look01", {0, 0, -10.7f}, 0, 1, "", 0}};
        const char* const seated[] = {"NpcM00", "NpcF00", "NpcM01", "NpcF01"};
        for (int i = 0; i < 4; ++i) {
            const Vec3 at{4.0f + 3.6f * static_cast<float>(i), 5.8f, -4.9f};
            s.models.push_back({"Prefab/NPC/DeskEmployee", "", at, 180, 1, "", 0});
            s.models.push_back({std::string("Prefab/NPC/") + seated[i], "", at + Vec3{0.8f, 0.885f, 0.702f},
                                180, 1, "Sitdown", 5});
        }
        s.models.push_back({boss, "", {16.6f, 7.2f, 7.2f - 10.7f}, 235, 1.4f, "Run", 0.2f});
        // Left and right of the middle, where the title's buttons go.
        const float xs[] = {2.4f, 4.7f, 7.0f, 13.0f, 15.3f}, yaws[] = {200, 190, 180, 170, 160};
        for (int i = 0; i < 5; ++i) {
            const float y = 2.1f + (i % 2 ? 0.45f : 0.0f);
            s.models.push_back({std::string("Prefab/Character/") + kCharacters[i],
                                "",
                                {xs[i], y, y - 10.7f},
                                yaws[i],
                                1.7f,
                                "Idle",
                                0.4f * static_cast<float>(i)});
        }
        s.lookX = 10;
        s.lookY = 7.0f;
        s.size = 5.6f;
        shots.push_back(s);
    }
    // Every picture is lit by the office's own sun, as the floor is in play.
    for (Shot& shot : shots)
        if (shot.clear)
            shot.models.insert(shot.models.begin(), {"Scenes/Game", "Office/Look01/Sun", {}, 0, 1, "", 0});
    return shots;
}

Picture ReadPng(const fs::path& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return p;
    p.w = rgba->w;
    p.h = rgba->h;
    p.rgba.resize(size_t(p.w) * size_t(p.h) * 4);
    for (int y = 0; y < p.h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(p.w) * 4, p.rgba.data() + size_t(y) * size_t(p.w) * 4);
    SDL_FreeSurface(rgba);
    return p;
}

std::string WritePng(const fs::path& path, Picture& p) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.w, p.h, 32, p.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return SDL_GetError();
    const fs::path temp = path.string() + ".part";
    const bool ok = IMG_SavePNG(s, temp.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) return IMG_GetError();
    std::error_code ec;
    fs::rename(temp, path, ec);
    return ec ? ec.message() : std::string();
}

// Empty when the two are the same within the tolerance; else what differs.
std::string Difference(const Picture& want, const Picture& have) {
    if (want.w != have.w || want.h != have.h)
        return "is " + std::to_string(have.w) + "x" + std::to_string(have.h) + ", the model gives " +
               std::to_string(want.w) + "x" + std::to_string(want.h);
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < want.rgba.size(); ++i) {
        const int d = std::abs(int(want.rgba[i]) - int(have.rgba[i]));
        worst = std::max(worst, d);
        if (d > kTolerance) ++off;
    }
    if (off == 0) return {};
    return std::to_string(off) + " channel values differ by more than " + std::to_string(kTolerance) +
           " (at most " + std::to_string(worst) + ")";
}

int Usage() {
    std::fprintf(stderr, "usage: make_renders [--check] [--out DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    fs::path out = fs::path(DESKRAID_SOURCE_DIR) / "tools" / "atlas" / "renders";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            return Usage();
        }
    }
    engine::Assets::SetRoots({fs::path(DESKRAID_SOURCE_DIR) / "assets"});
    Studio studio;
    std::string error;
    if (!studio.Open(&error)) {
        if (std::getenv("DESKRAID_REQUIRE_GL")) {
            std::fprintf(stderr, "make_renders: %s\n", error.c_str());
            return 1;
        }
        std::printf("make_renders: skipped, the renders are not checked: %s\n", error.c_str());
        return 0;
    }
    if (!check) fs::create_directories(out);
    int stale = 0;
    const std::vector<Shot> shots = Shots();
    for (const Shot& shot : shots) {
        Picture p = studio.Take(shot, &error);
        if (p.rgba.empty()) {
            std::fprintf(stderr, "make_renders: %s: %s\n", shot.name.c_str(), error.c_str());
            return 1;
        }
        const fs::path file = out / (shot.name + ".png");
        const Picture old = ReadPng(file);
        const std::string diff = old.rgba.empty() ? "is missing or unreadable" : Difference(p, old);
        if (diff.empty()) continue;
        if (check) {
            std::fprintf(stderr, "make_renders: %s %s; run make_renders\n", file.string().c_str(),
                         diff.c_str());
            ++stale;
        } else if (std::string why = WritePng(file, p); !why.empty()) {
            std::fprintf(stderr, "make_renders: cannot write %s: %s\n", file.string().c_str(), why.c_str());
            return 1;
        }
    }
    if (!check)
        std::printf("make_renders: %zu pictures in %s\n", shots.size(), out.string().c_str());
    else if (!stale)
        std::printf("make_renders: %zu pictures up to date\n", shots.size());
    return stale ? 1 : 0;
}
