// Every character the game lists has its portrait and its icon in the UI atlas, drawn from its model:
// the sprites are real (not the placeholder checker) at the size the lobby is laid out for, and the
// render of the model they are made from is checked in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "game/data/CharData.h"
#include "tests/game/ContentFixture.h"

namespace game {
namespace {

class PortraitSpriteTest : public ContentFixture {
protected:
    void TearDown() override {
        engine::SpriteAtlas::Reset();
        ContentFixture::TearDown();
    }
};

TEST_F(PortraitSpriteTest, EveryCharacterHasAPortraitAndAnIconMadeFromItsModel) {
    const engine::SpriteAtlas& ui = engine::SpriteAtlas::Find("UI");
    ASSERT_TRUE(ui.loaded());
    const std::filesystem::path renders =
        std::filesystem::path(DESKRAID_SOURCE_ASSETS).parent_path() / "tools" / "atlas" / "renders";
    int characters = 0;
    for (const CharData* c : CHARDATA::GetTable()->DataList()) {
        SCOPED_TRACE(c->PrefabName);
        ++characters;
        const engine::AtlasSprite& portrait = ui.Get(c->Portait);
        EXPECT_FALSE(portrait.placeholder) << c->Portait;
        EXPECT_EQ(portrait.w, 240);
        EXPECT_EQ(portrait.h, 300);
        const engine::AtlasSprite& icon = ui.Get(c->Icon);
        EXPECT_FALSE(icon.placeholder) << c->Icon;
        EXPECT_EQ(icon.w, icon.h);
        EXPECT_TRUE(std::filesystem::is_regular_file(renders / ("bust_" + c->PrefabName + ".png")))
            << "no render of the model; run make_renders, then make_atlas.py";
    }
    EXPECT_EQ(characters, 5);
}

}  // namespace
}  // namespace game
