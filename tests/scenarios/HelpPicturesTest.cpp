// The title and the help pages show pictures drawn from the game's models, in every language, by the
// real renderer. The frames are kept as PNGs (title-<lang>.png, help-<n>-<lang>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Rect.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Entity.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/ProfileEnums.h"
#include "game/foundation/UiEnums.h"
#include "game/profile/UserInfo.h"
#include "game/ui/UIWindow.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"
#include "tests/scenarios/PictureFixture.h"

namespace {

using game::eLanguageType;
using game::eUIWindowType;
using pictures::kHeight;
using pictures::kWidth;
using pictures::Shot;

// How much the picture's pixels vary: a flat fill (or a missing sprite's single colour) is near 0.
float Spread(const Shot& s, const engine::Widget& w) {
    const engine::Rect r = w.uiRect();
    const engine::ScreenRoot* root = w.root();
    const engine::Vec2 a = root->UIToScreen({r.x + r.width * 0.1f, r.y + r.height * 0.1f});
    const engine::Vec2 b = root->UIToScreen({r.x + r.width * 0.9f, r.y + r.height * 0.9f});
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = kHeight - static_cast<int>(b.y); y < kHeight - static_cast<int>(a.y); y += 2)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); x += 2, ++n) {
            const engine::Color p = s.At(x, y);
            const double v = (p.r + p.g + p.b) / 3;
            sum += v;
            squares += v * v;
        }
    if (n == 0) return 0;
    const double mean = sum / n;
    return static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
}

class Pictures : public pictures::DrawnGame {
public:
    explicit Pictures(eLanguageType language) {
        if (!window_) return;
        h_->StartGame([&](game::UserInfo& info) { info.LanguageType = language; });
        h_->Step(15);
    }

    // Only `type` is up; the frame once its entrance has ended.
    Shot Show(eUIWindowType type) {
        auto* manager = game::UIWindowManager::Get();
        for (int t = 0; t < static_cast<int>(eUIWindowType::Count); ++t) {
            const auto other = static_cast<eUIWindowType>(t);
            if (h_->IsShown(other)) manager->CloseWindow(other);
        }
        h_->Step(2);
        manager->ShowWindow(type);
        h_->Step(30);
        return Draw();
    }
    engine::Sprite* Picture(eUIWindowType type, const char* path) {
        engine::Entity* e = h_->Find("ScreenRoot/Camera/" + std::string(game::EnumName(type)) + "/" + path);
        return e ? e->GetComponent<engine::Sprite>() : nullptr;
    }
};

// Each help page has its own picture above its text and the title has the office behind it: real
// sprites of their atlases, drawn (not a flat fill), in Korean, English and Japanese.
TEST(HelpPicturesTest, TheTitleAndEveryHelpPageShowTheirPictureInEveryLanguage) {
    SKIP_WITHOUT_GL33();
    const eUIWindowType pages[] = {eUIWindowType::UITutorial1, eUIWindowType::UITutorial2,
                                   eUIWindowType::UITutorial3, eUIWindowType::UITutorial4,
                                   eUIWindowType::UITutorial5, eUIWindowType::UITutorial6,
                                   eUIWindowType::UITutorial7};
    for (eLanguageType language : {eLanguageType::KOR, eLanguageType::ENG, eLanguageType::JPN}) {
        const std::string lang(game::EnumName(language));
        SCOPED_TRACE(lang);
        Pictures pic(language);
        ASSERT_TRUE(pic.error().empty()) << pic.error();
        std::vector<std::pair<eUIWindowType, const char*>> shown = {
            {eUIWindowType::UITitle, "Panel/Background"}};
        for (eUIWindowType page : pages) shown.push_back({page, "Panel/Picture"});
        int n = 0;
        for (auto [type, path] : shown) {
            const std::string name(game::EnumName(type));
            SCOPED_TRACE(name);
            const Shot shot = pic.Show(type);
            pictures::Keep(
                shot, (n == 0 ? std::string("title") : "help-" + std::to_string(n)) + "-" + lang + ".png");
            ++n;
            engine::Sprite* sprite = pic.Picture(type, path);
            ASSERT_NE(sprite, nullptr) << path;
            EXPECT_NE(sprite->atlas, "UI") << "the picture has an atlas of its own";
            EXPECT_FALSE(engine::SpriteAtlas::Find(sprite->atlas).Get(sprite->spriteName).placeholder)
                << sprite->atlas << "/" << sprite->spriteName;
            EXPECT_GT(Spread(shot, *sprite), 0.08f) << "the picture is a flat fill";
        }
    }
}

}  // namespace
