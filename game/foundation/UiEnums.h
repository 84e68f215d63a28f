/*
 * Gives the windows, notices and message box choices explicit integer values, and pairs each
 * enumeration with an EnumTable specialization that lists its enumerators for the reflection
 * helpers. The two halves are kept in step by hand: a new enumerator takes the next free value
 * before Count, Count rises by one, and the table gains an entry. Because the names serve as
 * layout names and text keys, renaming an enumerator also changes what is looked up under it.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/foundation/EnumReflection.h"

// Enumerations of the windows. A window type's name is its layout ("UI/{0}"), a notice's name is the key
// of its text.
namespace game {

enum class eUIWindowType : int32_t {
    UIClear = 0,
    UIGameOver = 1,
    UIPause = 2,
    UITopBar = 3,
    UILobby = 4,
    UISet = 5,
    UIShop = 6,
    UICount = 7,
    UICoin = 8,
    UITooltip = 9,
    UIRankUp = 10,
    UIRankDown = 11,
    UITitle = 12,
    UITutorial1 = 13,
    UITutorial2 = 14,
    UITutorial3 = 15,
    UITutorial4 = 16,
    UITutorial5 = 17,
    UITutorial6 = 18,
    UIInform = 19,
    UIShopBuy = 20,
    UIAllClear = 21,
    UIReward = 22,
    UIWaiting = 23,
    UIWindowMessage = 24,
    UIRankUpReward = 25,
    UIEventRevenge = 26,
    UIIntro = 27,
    UIAttendance = 28,
    // The tutorial values are not contiguous: 1 to 6 hold 13 to 18, but this one is 29. Adding an
    // offset to UITutorial1 therefore works only up to UITutorial6; an offset of 6 gives 19, which
    // is UIInform.
    UITutorial7 = 29,
    // One past the last window value, so it equals the number of windows as long as the values run
    // from 0 without gaps.
    Count = 30,
};

template <>
struct EnumTable<eUIWindowType> {
    // The array's size is deduced from its entries, so nothing in this declaration notices a
    // forgotten enumerator. Count is listed too, which makes 31 entries for 30 windows; code that
    // walks the entries meets it as well.
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eUIWindowType, UIClear),         GAME_ENUM_ENTRY(eUIWindowType, UIGameOver),
        GAME_ENUM_ENTRY(eUIWindowType, UIPause),         GAME_ENUM_ENTRY(eUIWindowType, UITopBar),
        GAME_ENUM_ENTRY(eUIWindowType, UILobby),         GAME_ENUM_ENTRY(eUIWindowType, UISet),
        GAME_ENUM_ENTRY(eUIWindowType, UIShop),          GAME_ENUM_ENTRY(eUIWindowType, UICount),
        GAME_ENUM_ENTRY(eUIWindowType, UICoin),          GAME_ENUM_ENTRY(eUIWindowType, UITooltip),
        GAME_ENUM_ENTRY(eUIWindowType, UIRankUp),        GAME_ENUM_ENTRY(eUIWindowType, UIRankDown),
        GAME_ENUM_ENTRY(eUIWindowType, UITitle),         GAME_ENUM_ENTRY(eUIWindowType, UITutorial1),
        GAME_ENUM_ENTRY(eUIWindowType, UITutorial2),     GAME_ENUM_ENTRY(eUIWindowType, UITutorial3),
        GAME_ENUM_ENTRY(eUIWindowType, UITutorial4),     GAME_ENUM_ENTRY(eUIWindowType, UITutorial5),
        GAME_ENUM_ENTRY(eUIWindowType, UITutorial6),     GAME_ENUM_ENTRY(eUIWindowType, UIInform),
        GAME_ENUM_ENTRY(eUIWindowType, UIShopBuy),       GAME_ENUM_ENTRY(eUIWindowType, UIAllClear),
        GAME_ENUM_ENTRY(eUIWindowType, UIReward),        GAME_ENUM_ENTRY(eUIWindowType, UIWaiting),
        GAME_ENUM_ENTRY(eUIWindowType, UIWindowMessage), GAME_ENUM_ENTRY(eUIWindowType, UIRankUpReward),
        GAME_ENUM_ENTRY(eUIWindowType, UIEventRevenge),  GAME_ENUM_ENTRY(eUIWindowType, UIIntro),
        GAME_ENUM_ENTRY(eUIWindowType, UIAttendance),    GAME_ENUM_ENTRY(eUIWindowType, UITutorial7),
        GAME_ENUM_ENTRY(eUIWindowType, Count),
    };
};

// One-line notices of the notice and waiting windows.
enum class eUIWindowMsg : int32_t {
    MSG_SYSTEM_GAME_PLAYING = 0,
    MSG_SYSTEM_SAME_SKILL = 1,
    MSG_SYSTEM_SHOP_BUY_ITEM = 2,
    MSG_SYSTEM_SHOP_BUY_ITEM_OK = 3,
    MSG_SYSTEM_SHOP_BUY_ITEM_ERR = 4,
    MSG_SYSTEM_SHOP_NO_CASH = 5,
    MSG_SYSTEM_AD_REQUEST_FAIL = 6,
    MSG_SYSTEM_GAME_NO_REWARD = 7,
    MSG_SYSTEM_CLOUD_SAVE = 8,
    MSG_SYSTEM_CLOUD_LOAD = 9,
    MSG_SYSTEM_REWARD_OK = 10,
    MSG_SYSTEM_SHOP_NO_GAMEMONEY = 11,
    MSG_SYSTEM_SHOP_EXCHANGE_OK = 12,
    MSG_SYSTEM_CLOUD_SIGNED_OUT = 13,
    MSG_SYSTEM_CLOUD_SAVE_OK = 14,
    MSG_SYSTEM_CLOUD_SAVE_ERR = 15,
    MSG_SYSTEM_CLOUD_LOAD_OK = 16,
    MSG_SYSTEM_CLOUD_LOAD_ERR = 17,
    MSG_SYSTEM_CLOUD_LOAD_EMPTY = 18,
    MSG_SYSTEM_CLOUD_AUTO_SAVE_ERR = 19,
    // Stays one above the highest notice value, so a notice added with the value 20 moves this to
    // 21.
    Count = 20,
};

template <>
struct EnumTable<eUIWindowMsg> {
    // Follows the order of the enumeration and ends with Count, giving 21 entries for 20 notices.
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_GAME_PLAYING),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SAME_SKILL),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SHOP_BUY_ITEM),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SHOP_BUY_ITEM_OK),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SHOP_BUY_ITEM_ERR),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SHOP_NO_CASH),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_AD_REQUEST_FAIL),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_GAME_NO_REWARD),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_SAVE),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_LOAD),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_REWARD_OK),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SHOP_NO_GAMEMONEY),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_SHOP_EXCHANGE_OK),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_SIGNED_OUT),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_SAVE_OK),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_SAVE_ERR),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_LOAD_OK),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_LOAD_ERR),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_LOAD_EMPTY),
        GAME_ENUM_ENTRY(eUIWindowMsg, MSG_SYSTEM_CLOUD_AUTO_SAVE_ERR),
        GAME_ENUM_ENTRY(eUIWindowMsg, Count),
    };
};

// The buttons the message box shows.
enum class eMessageType : int32_t {
    // These numbers do not match eMessageResultType: OK is 1 here and 0 there, Cancel is 2 here
    // and 1 there. A cast from one to the other would turn OK into Cancel, so convert by name.
    OKCancel = 0,
    OK = 1,
    Cancel = 2,
    Count = 3,
};

template <>
struct EnumTable<eMessageType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eMessageType, OKCancel),
        GAME_ENUM_ENTRY(eMessageType, OK),
        GAME_ENUM_ENTRY(eMessageType, Cancel),
        GAME_ENUM_ENTRY(eMessageType, Count),
    };
};

// The button the user pressed in the message box.
enum class eMessageResultType : int32_t {
    OK = 0,
    Cancel = 1,
    Count = 2,
};

template <>
struct EnumTable<eMessageResultType> {
    // OK and Cancel also appear in eMessageType's table, but each table belongs to its own enum
    // type, so the equal names do not clash.
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eMessageResultType, OK),
        GAME_ENUM_ENTRY(eMessageResultType, Cancel),
        GAME_ENUM_ENTRY(eMessageResultType, Count),
    };
};

}  // namespace game
