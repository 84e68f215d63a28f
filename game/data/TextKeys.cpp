/*
 * Builds the numbered humour keys and gathers the keys that code looks up by itself. CodeKeys
 * joins three sources in order: the named constants, one humour key per stage, and the value names
 * of eUIWindowMsg. A constant added to the header joins the list only once it is also named here.
 */
#include "game/data/TextKeys.h"

#include "game/foundation/EnumReflection.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/UiEnums.h"

namespace game::TextKeys {

// The stage is not range-checked: 3 gives "text_ui_msg_humor_3" whether or not such a row exists.
std::string MsgHumor(int stage) {
    return std::string(MsgHumorPrefix) + std::to_string(stage);
}

std::vector<std::string> CodeKeys() {
    std::vector<std::string> keys;
    // MsgHumorPrefix is left out because it is only the start of a key; the stage loop adds the
    // whole ones.
    for (std::string_view key : {BtnOk,
                                 BtnCancel,
                                 MsgGameQuit,
                                 MsgGameRestart,
                                 LblAdCount,
                                 LblAdDesc,
                                 MsgCloudSaveConfirm,
                                 MsgCloudLoadConfirm,
                                 MsgChangeLanguage,
                                 MsgShopBuy,
                                 MsgSaveFailed,
                                 MsgSaveReasonFull,
                                 MsgSaveReasonReadOnly,
                                 MsgSaveReasonDamaged,
                                 MsgSaveReasonOther,
                                 MsgSaveMoved,
                                 MsgProfileRepaired,
                                 MsgProfileRestored,
                                 HintWalk,
                                 HintStrike,
                                 HintSit,
                                 HintSkip,
                                 BossChase,
                                 BossRage,
                                 LblContinue})
        keys.emplace_back(key);
    // The result's and the lobby's unlock texts.
    for (std::string_view key :
         {MsgUnlockSkill, MsgUnlockFloor, LblUnlockFloor, MsgSkillOpensOn, MsgCharJoinsAfter})
        keys.emplace_back(key);
    for (int stage = GlobalType::StartStage; stage <= GlobalType::LastStage; ++stage)
        keys.push_back(MsgHumor(stage));
    // A value's name is itself the key, so renaming a value changes which row is needed. Count is
    // only the end marker.
    for (eUIWindowMsg msg : EnumValues<eUIWindowMsg>())
        if (msg != eUIWindowMsg::Count) keys.emplace_back(EnumName(msg));
    return keys;
}

}  // namespace game::TextKeys
