// One sum reads the same wherever it is shown: the HUD's target, the lobby's wallet and the video bonus
// go through one formatter, in the language's currency with its sign, and the texts place the amount
// and the continues left where each language wants them.
#include <gtest/gtest.h>

#include <string>

#include "game/data/StageDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/Util.h"
#include "game/profile/UserInfo.h"
#include "game/ui/UIWindowManager.h"
#include "harness/ScenarioHarness.h"

namespace scenario {
namespace {

using game::eLanguageType;
using game::eUIWindowMsg;
using game::eUIWindowType;

TEST(MoneyTextScenarioTest, EveryWindowShowsOneSumTheSameWayInItsLanguage) {
    struct Case {
        eLanguageType language;
        const char* wallet;     // 750,000 won in the lobby, as the HUD shows the floor-1 target
        const char* bonus;      // the video bonus notice
        const char* continues;  // the game-over button's count
    };
    const Case cases[] = {
        {eLanguageType::KOR, "750,000원", "1,000,000원을 보너스 급여로 받았습니다!", "이어하기(10)"},
        {eLanguageType::ENG, "$750", "$1,000 added to your pay as a bonus!", "Continue (10)"},
        {eLanguageType::JPN, "75,000円", "100,000円のボーナス給与を受け取りました！", "コンティニュー（10）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::EnumName(c.language)));
        ScenarioHarness h;
        h.StartGame([&](game::UserInfo& info) {
            info.LanguageType = c.language;
            info.StageID = 1;
            info.GameMoney = game::STAGEDATA::GetData(1)->Qualify;
        });
        h.Step(2);
        EXPECT_EQ(h.Label("ScreenRoot/Camera/UILobby/Panel/Label_GameMoney"), c.wallet);
        EXPECT_EQ(h.Label("ScreenRoot/Camera/UITopBar/Panel/Label_Qualify"), c.wallet);

        auto* manager = game::UIWindowManager::Get();
        manager->ShowWindow(eUIWindowType::UIRankUpReward, eUIWindowMsg::MSG_SYSTEM_REWARD_OK);
        h.Step(2);
        EXPECT_EQ(h.Label("ScreenRoot/Camera/UIRankUpReward/Panel/Label_Msg"), c.bonus);
        manager->CloseWindow(eUIWindowType::UIRankUpReward);

        manager->ShowWindow(eUIWindowType::UIGameOver);
        h.Step(2);
        EXPECT_EQ(h.Label("ScreenRoot/Camera/UIGameOver/Panel/Button_Replay/Label_AdCount"), c.continues);
    }
}

}  // namespace
}  // namespace scenario
