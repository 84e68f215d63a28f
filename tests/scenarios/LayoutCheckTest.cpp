// Every window, in every language, at 1280 x 720 and at 800 x 600, read from what the UI hands the
// renderer: each label's text fits its box at its real font size and is not cut by a clip or the screen
// edge; no picture drawn into a sprite (a button's symbol, a tile's mark) and no other sprite lies over
// a label's glyphs; no two texts run together; no two clickable widgets overlap; text is at least 14 px at
// 1280 x 720 (scaled with the picture); and every glyph has a contrast of 4.5:1 against what is drawn behind
// it, over a dark and over a light office alike (a label with nothing solid behind it has to read on both).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Assets.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/Widget.h"
#include "game/autoplay/ScreenInput.h"
#include "game/data/STRING.h"
#include "game/foundation/EnumReflection.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/profile/UserInfo.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Stage.h"
#include "game/ui/BossAlert.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/StageHints.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"

namespace scenario {
namespace {

using engine::Color;
using engine::Rect;
// What the UI drew, as the test keeps it after the frame.
using UIDrawCommand = engine::UIDrawRecord;
using game::eLanguageType;
using game::eUIWindowMsg;
using game::eUIWindowType;

constexpr float kMinTextAt720 = 14;
constexpr float kMinContrast = 4.5f;

// ---- colour

float Linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(const Color& top, const Color& under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// ---- sprites as drawn: a screen point to a texel of the atlas, through the slice borders

// One axis of a sliced sprite: the screen offset `d` into a run of `screen` pixels to an offset into
// `size` texels with borders `lo` and `hi` kept at `scale`. Plain sprites stretch.
float ToTexel(float d, float screen, int size, int lo, int hi, float scale, bool sliced) {
    if (!sliced || lo + hi <= 0) return d / screen * static_cast<float>(size);
    const float l = static_cast<float>(lo) * scale, h = static_cast<float>(hi) * scale;
    if (d < l) return d / scale;
    if (d > screen - h) return static_cast<float>(size) - (screen - d) / scale;
    const float mid = std::max(1.0f, screen - l - h);
    return static_cast<float>(lo) + (d - l) / mid * static_cast<float>(size - lo - hi);
}
// The inverse, for a picture's box inside the sprite.
float ToScreen(float t, float screen, int size, int lo, int hi, float scale, bool sliced) {
    if (!sliced || lo + hi <= 0) return t / static_cast<float>(size) * screen;
    const float l = static_cast<float>(lo) * scale, h = static_cast<float>(hi) * scale;
    if (t < static_cast<float>(lo)) return t * scale;
    if (t > static_cast<float>(size - hi)) return screen - (static_cast<float>(size) - t) * scale;
    const float mid = std::max(1.0f, screen - l - h);
    return l + (t - static_cast<float>(lo)) / std::max(1.0f, static_cast<float>(size - lo - hi)) * mid;
}

bool Inside(const UIDrawCommand& c, float x, float y) {
    if (x < c.rect.xMin() || x >= c.rect.xMax() || y < c.rect.yMin() || y >= c.rect.yMax()) return false;
    return !c.clipped || (x >= c.clip.xMin() && x < c.clip.xMax() && y >= c.clip.yMin() && y < c.clip.yMax());
}

// An atlas whose pixels went to a graphics card (an earlier test in this process drew it) has freed
// its copy; this check reads them, so it brings them back from the file.
bool HasPixels(const engine::Image& image) {
    auto& im = const_cast<engine::Image&>(image);
    if (im.rgba.empty() && im.refill) im.refill(im);
    return im.rgba.size() >= static_cast<size_t>(im.width) * static_cast<size_t>(im.height) * 4;
}

Color SpriteColourAt(const UIDrawCommand& c, float x, float y) {
    const auto& s = engine::SpriteAtlas::Find(c.atlas).Get(c.spriteName);
    Color texel{1, 1, 1, 1};
    if (s.image && !s.placeholder && s.w > 0 && s.h > 0 && HasPixels(*s.image)) {
        const bool sliced = c.spriteType == 1;
        const float tx = ToTexel(x - c.rect.xMin(), c.rect.width, s.w, s.left, s.right, c.pixelScale, sliced);
        // Screen y runs up, the picture's rows down: measure from the top.
        const float ty =
            ToTexel(c.rect.yMax() - y, c.rect.height, s.h, s.top, s.bottom, c.pixelScale, sliced);
        const int px = s.x + std::clamp(static_cast<int>(tx), 0, s.w - 1);
        const int py = s.y + std::clamp(static_cast<int>(ty), 0, s.h - 1);
        const uint8_t* p = &s.image->rgba[(static_cast<size_t>(py) * s.image->width + px) * 4];
        texel = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    if (c.spriteType == 2 && c.fillAmount < 1) texel.a *= c.fillAmount;  // a part-filled bar, on average
    Color out{texel.r * c.color.r, texel.g * c.color.g, texel.b * c.color.b, texel.a * c.color.a};
    if (c.gray) {
        const float g = 0.299f * out.r + 0.587f * out.g + 0.114f * out.b;
        out.r = out.g = out.b = g;
    }
    return out;
}

// The boxes (sprite pixels from its top-left) of the pictures drawn into sprites, from the atlas's JSON.
struct PictureBox {
    float x, y, w, h;
};
const std::map<std::string, PictureBox>& PicturesInSprites() {
    static const std::map<std::string, PictureBox> boxes = [] {
        std::map<std::string, PictureBox> out;
        const auto path = engine::Assets::Locate("UI/Atlas/UI.json");
        if (!path) return out;
        std::ifstream in(*path);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("sprites")) return out;
        for (const auto& [name, v] : doc["sprites"].items())
            if (v.contains("icon") && v["icon"].is_array() && v["icon"].size() == 4)
                out[name] = {v["icon"][0].get<float>(), v["icon"][1].get<float>(), v["icon"][2].get<float>(),
                             v["icon"][3].get<float>()};
        return out;
    }();
    return boxes;
}
std::optional<Rect> PictureOnScreen(const UIDrawCommand& c) {
    const auto& boxes = PicturesInSprites();
    const auto it = boxes.find(c.spriteName);
    if (it == boxes.end()) return std::nullopt;
    const auto& s = engine::SpriteAtlas::Find(c.atlas).Get(c.spriteName);
    if (s.placeholder || s.w <= 0 || s.h <= 0) return std::nullopt;
    const bool sliced = c.spriteType == 1;
    const PictureBox& b = it->second;
    const float x0 = ToScreen(b.x, c.rect.width, s.w, s.left, s.right, c.pixelScale, sliced);
    const float x1 = ToScreen(b.x + b.w, c.rect.width, s.w, s.left, s.right, c.pixelScale, sliced);
    const float t0 = ToScreen(b.y, c.rect.height, s.h, s.top, s.bottom, c.pixelScale, sliced);
    const float t1 = ToScreen(b.y + b.h, c.rect.height, s.h, s.top, s.bottom, c.pixelScale, sliced);
    return Rect{c.rect.xMin() + x0, c.rect.yMax() - t1, x1 - x0, t1 - t0};
}

float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0 && h > 0 ? w * h : 0;
}
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// ---- a label as the renderer lays it out

struct Laid {
    const engine::TextLayout* layout = nullptr;
    float x0 = 0, y0 = 0, boxW = 0, boxH = 0;
    std::vector<Rect> glyphs;  // ink boxes, screen pixels
    std::vector<int> runs;     // the colour run of each
    Rect ink;                  // around all of them
};
Laid Lay(const UIDrawCommand& c) {
    Laid out;
    out.x0 = std::ceil(c.rect.xMin());
    out.y0 = std::ceil(c.rect.yMin());
    out.boxW = std::max(0.0f, std::floor(c.rect.xMax()) - out.x0);
    out.boxH = std::max(0.0f, std::floor(c.rect.yMax()) - out.y0);
    if (out.boxW < 1 || out.boxH < 1) return out;
    engine::TextStyle style;
    style.font = c.font;
    style.pixelSize = c.fontSize;
    style.width = out.boxW;
    style.height = out.boxH;
    style.alignment = c.alignment;
    style.overflow = static_cast<engine::TextOverflow>(std::clamp(c.overflow, 0, 3));
    style.multiLine = c.multiLine;
    std::vector<std::string_view> texts;
    if (c.runs.empty())
        texts.push_back(c.text);
    else
        for (const auto& r : c.runs) texts.push_back(r.text);
    out.layout = &engine::TextLayout::Lay(texts, style);
    bool first = true;
    for (const auto& g : out.layout->glyphs) {
        if (g.w <= 0 || g.h <= 0) continue;
        const Rect r{out.x0 + static_cast<float>(g.x), out.y0 + static_cast<float>(g.y),
                     static_cast<float>(g.w), static_cast<float>(g.h)};
        out.glyphs.push_back(r);
        out.runs.push_back(g.run);
        if (first) {
            out.ink = r;
            first = false;
        } else {
            const float x0 = std::min(out.ink.xMin(), r.xMin()), y0 = std::min(out.ink.yMin(), r.yMin());
            const float x1 = std::max(out.ink.xMax(), r.xMax()), y1 = std::max(out.ink.yMax(), r.yMax());
            out.ink = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return out;
}

Color RunColour(const UIDrawCommand& c, int run) {
    if (c.runs.empty() || run < 0 || static_cast<size_t>(run) >= c.runs.size()) return c.color;
    return c.runs[static_cast<size_t>(run)].color;
}

// ---- the checks over one picture

std::string Where(const Rect& r) {
    char b[64];
    std::snprintf(b, sizeof b, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
    return b;
}

struct Finding {
    std::string window, rule, what;
};

// The first code points of a text, for a finding.
std::string Opening(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes) + "...";
}

std::string Short(const std::string& path, const std::string& window) {
    const std::string head = "ScreenRoot/Camera/" + window + "/";
    return path.rfind(head, 0) == 0 ? path.substr(head.size()) : path;
}

void CheckPicture(const std::vector<UIDrawCommand>& list, const std::string& window, int screenW, int screenH,
                  std::vector<Finding>& found) {
    const std::string prefix = "ScreenRoot/Camera/" + window + "/";
    const float scale = static_cast<float>(screenH) / engine::ScreenRoot::kDesignHeight;
    const int minPixels = static_cast<int>(std::floor(kMinTextAt720 * scale + 0.5f));
    const Rect screen{0, 0, static_cast<float>(screenW), static_cast<float>(screenH)};
    auto add = [&](const std::string& rule, const std::string& what) {
        found.push_back({window, rule, what});
    };

    for (size_t i = 0; i < list.size(); ++i) {
        const UIDrawCommand& c = list[i];
        if (c.kind != UIDrawCommand::Kind::Label || c.objectPath.rfind(prefix, 0) != 0) continue;
        const std::string name = Short(c.objectPath, window) + " \"" + Opening(c.text, 40) + "\"";
        const Laid laid = Lay(c);
        if (!laid.layout || laid.glyphs.empty()) continue;
        // Wholly outside its clip: a list entry scrolled away, not shown at all.
        if (c.clipped && Overlap(c.clip, laid.ink) <= 0) continue;

        if (laid.layout->width > static_cast<int>(laid.boxW) ||
            laid.layout->height > static_cast<int>(laid.boxH))
            add("overflows its box", name);
        else if (!Contains(screen, laid.ink) || (c.clipped && !Contains(c.clip, laid.ink)))
            add("cut off", name);
        if (laid.layout->pixelSize < minPixels) {
            // What the text would need at the smallest size allowed, to say how far off it is.
            UIDrawCommand at = c;
            at.fontSize = minPixels;
            at.overflow = static_cast<int>(engine::TextOverflow::Clip);
            const Laid need = Lay(at);
            add("text too small", name + " at " + std::to_string(laid.layout->pixelSize) + " px, needs " +
                                      std::to_string(minPixels) + " (" + std::to_string(need.layout->width) +
                                      "x" + std::to_string(need.layout->height) + " in " +
                                      std::to_string(static_cast<int>(laid.boxW)) + "x" +
                                      std::to_string(static_cast<int>(laid.boxH)) + ")");
        }

        // Sprites over the glyphs: one drawn behind that does not hold the whole text is a picture in its
        // way, and so is anything drawn in front; a backing plate's own drawn picture counts too. What lies
        // under the topmost sprite that holds the whole text is hidden by that plate.
        size_t plate = 0;
        for (size_t j = 0; j < i; ++j)
            if (list[j].kind == UIDrawCommand::Kind::Sprite && Contains(list[j].rect, laid.ink)) plate = j;
        for (size_t j = plate; j < list.size(); ++j) {
            const UIDrawCommand& s = list[j];
            if (j == i || s.kind != UIDrawCommand::Kind::Sprite || s.objectPath.rfind(prefix, 0) != 0)
                continue;
            if (Overlap(s.rect, laid.ink) <= 0) continue;
            const bool backing = j < i && Contains(s.rect, laid.ink);
            // A panel far larger than the text that it runs off: an edge, which the contrast check reads.
            if (j < i && !backing && s.rect.width * s.rect.height > 4 * laid.ink.width * laid.ink.height)
                continue;
            Rect over = s.rect;
            if (backing) {
                const auto picture = PictureOnScreen(s);
                if (!picture) continue;
                over = *picture;
            }
            for (const Rect& g : laid.glyphs)
                if (Overlap(over, g) > 0.25f * g.width * g.height) {
                    add("picture over text", name + " under " + Short(s.objectPath, window) + " (" +
                                                 s.spriteName + ") " + Where(g) + " and " + Where(over));
                    break;
                }
        }

        // Contrast of every glyph against what is drawn behind it, over a dark and a light office.
        float worst = 100;
        Color worstInk, worstBehind;
        for (size_t g = 0; g < laid.glyphs.size(); ++g) {
            const Rect& r = laid.glyphs[g];
            const Color ink = RunColour(c, laid.runs[g]);
            for (float fy : {0.3f, 0.7f})
                for (float fx : {0.3f, 0.7f}) {
                    const float x = r.xMin() + r.width * fx, y = r.yMin() + r.height * fy;
                    for (const Color office : {Color{0.1f, 0.1f, 0.1f, 1}, Color{0.9f, 0.9f, 0.9f, 1}}) {
                        Color behind = office;
                        for (size_t j = 0; j < i; ++j)
                            if (list[j].kind == UIDrawCommand::Kind::Sprite && Inside(list[j], x, y))
                                behind = Over(SpriteColourAt(list[j], x, y), behind);
                        const float k = Contrast(Over(ink, behind), behind);
                        if (k < worst) {
                            worst = k;
                            worstInk = Over(ink, behind);
                            worstBehind = behind;
                        }
                    }
                }
        }
        if (worst < kMinContrast) {
            std::ostringstream s;
            s.precision(2);
            auto hex = [](const Color& c) {
                char b[8];
                std::snprintf(b, sizeof b, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                              static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
                return std::string(b);
            };
            s << std::fixed << name << " at " << worst << ":1 (" << hex(worstInk) << " on "
              << hex(worstBehind) << ")";
            add("low contrast", s.str());
        }
    }

    // Texts side by side keep apart: two labels whose ink runs together read as one.
    struct Ink {
        std::string name;
        Rect ink;
    };
    std::vector<Ink> inks;
    for (const UIDrawCommand& c : list) {
        if (c.kind != UIDrawCommand::Kind::Label || c.objectPath.rfind(prefix, 0) != 0) continue;
        const Laid laid = Lay(c);
        if (laid.glyphs.empty() || (c.clipped && Overlap(c.clip, laid.ink) <= 0)) continue;
        const Rect& r = laid.ink;
        inks.push_back({Short(c.objectPath, window) + " \"" + Opening(c.text, 24) + "\"",
                        {r.x - 1, r.y - 1, r.width + 2, r.height + 2}});
    }
    for (size_t a = 0; a < inks.size(); ++a)
        for (size_t b = a + 1; b < inks.size(); ++b)
            if (Overlap(inks[a].ink, inks[b].ink) > 0)
                add("texts run together", inks[a].name + " and " + inks[b].name);

    // Clickable widgets of the window that a touch could reach.
    struct Hit {
        std::string path;
        Rect rect;
    };
    std::vector<Hit> hits;
    for (const UIDrawCommand& c : list)
        if (c.kind == UIDrawCommand::Kind::Sprite && c.objectPath.rfind(prefix, 0) == 0) {
            const engine::Entity* e = engine::UITestDriver::Find(c.objectPath);
            if (!e) continue;
            const auto* b = e->GetComponent<engine::Button>();
            const auto* t = e->GetComponent<engine::Toggle>();
            if ((b && b->clickable) || t) {
                Rect r = c.rect;
                if (c.clipped) {  // only the part a scrolled list shows takes touches
                    const float x0 = std::max(r.xMin(), c.clip.xMin()),
                                y0 = std::max(r.yMin(), c.clip.yMin());
                    const float x1 = std::min(r.xMax(), c.clip.xMax()),
                                y1 = std::min(r.yMax(), c.clip.yMax());
                    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                }
                hits.push_back({c.objectPath, r});
            }
        }
    for (size_t a = 0; a < hits.size(); ++a)
        for (size_t b = a + 1; b < hits.size(); ++b)
            if (hits[a].path != hits[b].path && Overlap(hits[a].rect, hits[b].rect) > 1)
                add("clickables overlap",
                    Short(hits[a].path, window) + " and " + Short(hits[b].path, window));
}

// ---- showing every window

struct Shown {
    eUIWindowType type;
    std::optional<eUIWindowMsg> msg;
    eUIWindowType under = eUIWindowType::Count;  // a window it needs beneath it
    const char* tap = nullptr;                   // then tapped inside it: a tab
    bool eventBoard = false;                     // the HUD on a revenge floor, with its board up
    int feedback = 0;                            // the HUD with a later hint (1, 2) or a boss banner (3, 4)
    bool cleared = false;  // a result window after the target was met, with what the clear opened
};

std::vector<Shown> EveryWindow() {
    std::vector<Shown> out;
    for (int t = 0; t < static_cast<int>(eUIWindowType::Count); ++t) {
        const auto type = static_cast<eUIWindowType>(t);
        // The count-down closes itself and starts the clock, so it goes last; the tooltip only shows text
        // a control hands it.
        if (type == eUIWindowType::UICount || type == eUIWindowType::UITooltip) continue;
        if (type == eUIWindowType::UIInform) {
            for (eUIWindowMsg m :
                 {eUIWindowMsg::MSG_SYSTEM_GAME_PLAYING, eUIWindowMsg::MSG_SYSTEM_SAME_SKILL,
                  eUIWindowMsg::MSG_SYSTEM_SHOP_BUY_ITEM_ERR, eUIWindowMsg::MSG_SYSTEM_AD_REQUEST_FAIL,
                  eUIWindowMsg::MSG_SYSTEM_GAME_NO_REWARD, eUIWindowMsg::MSG_SYSTEM_SHOP_NO_GAMEMONEY,
                  eUIWindowMsg::MSG_SYSTEM_SHOP_EXCHANGE_OK})
                out.push_back({type, m, eUIWindowType::Count});
            continue;
        }
        if (type == eUIWindowType::UIWaiting) {
            out.push_back({type, eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE, eUIWindowType::Count});
            out.push_back({type, eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD, eUIWindowType::Count});
            continue;
        }
        if (type == eUIWindowType::UIRankUpReward) {
            out.push_back({type, eUIWindowMsg::MSG_SYSTEM_REWARD_OK, eUIWindowType::Count});
            continue;
        }
        if (type == eUIWindowType::UIReward) {
            out.push_back({type, std::nullopt, eUIWindowType::UIAllClear});
            continue;
        }
        out.push_back({type, std::nullopt, eUIWindowType::Count});
        if (type == eUIWindowType::UIShop)
            out.push_back({type, std::nullopt, eUIWindowType::Count, "Panel/Tab_Exchange"});
        if (type == eUIWindowType::UITopBar) {
            out.push_back({type, std::nullopt, eUIWindowType::Count, nullptr, true});
            for (int f = 1; f <= 4; ++f)
                out.push_back({type, std::nullopt, eUIWindowType::Count, nullptr, false, f});
        }
        if (type == eUIWindowType::UIClear)
            out.push_back({type, std::nullopt, eUIWindowType::Count, nullptr, false, 0, true});
    }
    out.push_back({eUIWindowType::UICount, std::nullopt, eUIWindowType::Count});
    return out;
}

class LayoutCheck {
public:
    explicit LayoutCheck(eLanguageType language) {
        auto render = std::make_unique<engine::NullRenderBackend>();
        drawn_ = render.get();
        drawn_->KeepUI();
        h_ = std::make_unique<ScenarioHarness>(20240611, std::move(render));
        h_->StartGame([&](game::UserInfo& info) {
            info.LanguageType = language;
            info.GameMoney = 123'456'789;  // long amounts: the widest a label has to hold
            info.TotalSalary = 987'654'321;
            info.MaxSalary = 987'654'321;
            info.Cash = 12'345;
            // Every item owned: the lobby lists them all.
            info.ItemList.clear();
            for (int32_t item = 1; item <= 13; ++item) info.ItemList.push_back(item);
        });
        h_->Step(15);
    }

    void CloseAll() {
        auto* manager = game::UIWindowManager::Get();
        for (int t = 0; t < static_cast<int>(eUIWindowType::Count); ++t) {
            const auto type = static_cast<eUIWindowType>(t);
            if (type != eUIWindowType::UITopBar && h_->IsShown(type)) manager->CloseWindow(type);
        }
        h_->Step(2);
    }

    void Show(const Shown& w) {
        CloseAll();
        auto* manager = game::UIWindowManager::Get();
        // A result with no salary is a missed target; a cleared one has moved the profile on a floor.
        const game::Stage* stage = h_->Manager() ? h_->Manager()->stage.get() : nullptr;
        if (game::PlayerFSM* player = h_->Player())
            player->salary = w.cleared && stage ? stage->Info.Qualify : 0;
        game::USER::INFO().StageID =
            stage ? stage->Info.Index + (w.cleared ? 1 : 0) : game::USER::INFO().StageID;
        if (w.under != eUIWindowType::Count) manager->ShowWindow(w.under);
        if (w.type == eUIWindowType::UIWindowMessage)
            game::MESSAGE::Show(game::eMessageType::OKCancel,
                                game::STRING::GET("text_ui_msg_game_restart", "{0}"),
                                [](game::eMessageResultType) {});
        else if (w.type == eUIWindowType::UIShopBuy && game::User::INSTANCE())
            game::User::INSTANCE()->BuyItem = 1, manager->ShowWindow(w.type);
        else if (w.msg)
            manager->ShowWindow(w.type, *w.msg);
        else
            manager->ShowWindow(w.type);
        h_->Step(w.type == eUIWindowType::UICount ? 1 : 20);  // the entrance tween ends
        if (w.eventBoard)
            if (auto* bar = dynamic_cast<game::UITopBar*>(h_->Window(eUIWindowType::UITopBar))) {
                bar->ShowEventBoard();
                bar->ShowFingerPoint();
                h_->Step(2);
            }
        if (w.feedback > 0)
            if (auto* bar = dynamic_cast<game::UITopBar*>(h_->Window(eUIWindowType::UITopBar))) {
                // The first hint shows on the plain HUD already.
                if (game::StageHints* hints = bar->hints())
                    hints->GoTo(w.feedback == 1   ? game::StageHints::Step::Strike
                                : w.feedback == 2 ? game::StageHints::Step::Sit
                                                  : game::StageHints::Step::Walk);
                if (w.feedback >= 3 && bar->alert())
                    bar->alert()->Show(w.feedback == 3 ? game::BossAlert::Kind::Chase
                                                       : game::BossAlert::Kind::Rage);
                h_->Step(8);  // the banner's fade-in is over
            }
        if (w.tap) {
            game::ScreenInput::Tap(engine::UITestDriver::Find(
                "ScreenRoot/Camera/" + std::string(game::EnumName(w.type)) + "/" + w.tap));
            h_->Step(5);
        }
    }

    void CheckAt(int width, int height, const std::string& window, std::vector<Finding>& found) {
        const engine::Viewport picture = engine::LetterboxViewport(width, height);
        engine::Screen::SetSize(picture.width, picture.height);
        h_->Step();
        CheckPicture(drawn_->lastUI(), window, picture.width, picture.height, found);
    }

    ScenarioHarness& harness() { return *h_; }

private:
    engine::NullRenderBackend* drawn_ = nullptr;
    std::unique_ptr<ScenarioHarness> h_;
};

std::string SizeName(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

TEST(LayoutCheckTest, EveryWindowFitsReadsAndTakesTouchesInEveryLanguageAndSize) {
    std::vector<std::string> lines;
    std::set<std::string> windows;
    for (eLanguageType language : {eLanguageType::KOR, eLanguageType::ENG, eLanguageType::JPN}) {
        LayoutCheck check(language);
        for (const Shown& w : EveryWindow()) {
            check.Show(w);
            std::string name(game::EnumName(w.type));
            if (!check.harness().IsShown(w.type)) {
                lines.push_back(name + " " + std::string(game::EnumName(language)) + ": did not show");
                windows.insert(name);
                continue;
            }
            for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
                std::vector<Finding> found;
                check.CheckAt(width, height, name, found);
                for (const Finding& f : found) {
                    lines.push_back(f.window + " " + std::string(game::EnumName(language)) + " " +
                                    SizeName(width, height) + ": " + f.rule + ": " + f.what);
                    windows.insert(f.window);
                }
            }
        }
        engine::Screen::SetSize(1280, 720);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string report;
    for (const std::string& l : lines) report += l + "\n";
    std::string names;
    for (const std::string& w : windows) names += (names.empty() ? "" : ", ") + w;
    EXPECT_TRUE(lines.empty()) << lines.size() << " findings in " << windows.size() << " windows (" << names
                               << "):\n"
                               << report;
}

}  // namespace
}  // namespace scenario
