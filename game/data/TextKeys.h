#pragma once
#include <string>
#include <string_view>
#include <vector>

// The text keys the code passes to STRING::GET itself; every other key comes from table columns or
// from the layouts. The table check verifies that each of them has a row in the text table.
namespace game::TextKeys {

inline constexpr std::string_view BtnOk = "text_ui_btn_ok";
inline constexpr std::string_view BtnCancel = "text_ui_btn_cancel";
inline constexpr std::string_view MsgGameQuit = "text_ui_msg_game_quit";
inline constexpr std::string_view MsgGameRestart = "text_ui_msg_game_restart";
inline constexpr std::string_view LblAdCount = "text_ui_lbl_ad_count";
inline constexpr std::string_view LblAdDesc = "text_ui_lbl_ad_desc";
inline constexpr std::string_view MsgCloudSaveConfirm = "text_ui_msg_cloud_save_confirm";
inline constexpr std::string_view MsgCloudLoadConfirm = "text_ui_msg_cloud_load_confirm";
inline constexpr std::string_view MsgChangeLanguage = "text_ui_msg_change_language";
inline constexpr std::string_view MsgShopBuy = "text_ui_msg_shop_buy";
// On the clear window, what the clear opened ({0}: a skill's name, the next floor's name).
inline constexpr std::string_view MsgUnlockSkill = "text_ui_msg_unlock_skill";
inline constexpr std::string_view MsgUnlockFloor = "text_ui_msg_unlock_floor";
// On a locked skill of the lobby: the floor number on its tile, the floor's name when held.
inline constexpr std::string_view LblUnlockFloor = "text_ui_lbl_unlock_floor";
inline constexpr std::string_view MsgSkillOpensOn = "text_ui_msg_skill_opens_on";
// Held on a coworker not hired yet in the lobby.
inline constexpr std::string_view MsgCharJoinsAfter = "text_ui_msg_char_joins_after";
inline constexpr std::string_view MsgHumorPrefix = "text_ui_msg_humor_";
// The one notice of a save that failed ({0}: one of the reasons), and of a damaged file kept aside.
inline constexpr std::string_view MsgSaveFailed = "text_ui_msg_save_failed";
inline constexpr std::string_view MsgSaveReasonFull = "text_ui_msg_save_reason_full";
inline constexpr std::string_view MsgSaveReasonReadOnly = "text_ui_msg_save_reason_readonly";
inline constexpr std::string_view MsgSaveReasonDamaged = "text_ui_msg_save_reason_damaged";
inline constexpr std::string_view MsgSaveReasonOther = "text_ui_msg_save_reason_other";
inline constexpr std::string_view MsgSaveMoved = "text_ui_msg_save_moved";
// A loaded profile held values the game cannot play and was mended; a kept profile was brought back.
inline constexpr std::string_view MsgProfileRepaired = "text_ui_msg_profile_repaired";
inline constexpr std::string_view MsgProfileRestored = "text_ui_msg_profile_restored";
// The first stage's hints ({0}: a key's name), the boss's banners, and the line wherever the game waits.
inline constexpr std::string_view HintWalk = "text_ui_hint_walk";
inline constexpr std::string_view HintStrike = "text_ui_hint_strike";
inline constexpr std::string_view HintSit = "text_ui_hint_sit";
inline constexpr std::string_view HintSkip = "text_ui_hint_skip";
inline constexpr std::string_view BossChase = "text_ui_boss_chase";
inline constexpr std::string_view BossRage = "text_ui_boss_rage";
inline constexpr std::string_view LblContinue = "text_ui_lbl_continue";

// The clear window's line for a stage: "text_ui_msg_humor_" followed by the stage number.
std::string MsgHumor(int stage);

// Every key above (the humour line of each regular stage), then every eUIWindowMsg value name.
std::vector<std::string> CodeKeys();

}  // namespace game::TextKeys
