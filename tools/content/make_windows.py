#!/usr/bin/env python3
"""Writes the layouts of the windows around play that carry lists and reward tables: the lobby with its
character, skill and item lists and the three skill slots, the shop with its two tabbed lists, the
attendance window with its fifteen days and four extra rewards, the intro pages, and the count-down
before play. Run from the repository root; the JSON it writes is checked in.

    python3 tools/content/make_windows.py [--check]

Positions are UI units from the screen's centre on the 1280 x 720 design screen, y up. Entry templates sit
inside their list, hidden; the lists copy them.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from outputs import Outputs  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


OUT = Outputs("make_windows", False)  # main() replaces it with the command line's


def write(rel, obj):
    OUT.write_text(os.path.join(ASSETS, rel), json.dumps(obj, indent=2) + "\n")


def node(name, pos=(0, 0), components=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["transform"] = {"position": [pos[0], pos[1], 0]}
    n["components"] = components or []
    if children:
        n["children"] = children
    return n


def sprite(name, w, h, depth=None, **extra):
    c = {"type": "Sprite", "atlas": "UI", "spriteName": name, "width": w, "height": h}
    if depth is not None:
        c["depth"] = depth
    c.update(extra)
    return c


def label(w, h, size, text="", depth=None, **extra):
    c = {"type": "Label", "text": text, "fontSize": size, "width": w, "height": h}
    if depth is not None:
        c["depth"] = depth
    c.update(extra)
    return c


def text_key(key):
    return {"type": "UIString", "key": key}


# The atlas draws a wide button's symbol at its left, 12..60 of its 220 pixels with 24-pixel slice
# borders; the label takes the rest, so no text lies on the symbol.
SYMBOL_RIGHT = 60


def symbol_right(w):
    return 24 + (SYMBOL_RIGHT - 24) * (w - 48) / (220 - 48)


def button(name, pos, sprite_name, key, w=220, h=64, size=26):
    left, right = symbol_right(w) + 4, w - 12
    return node(name, pos, [sprite(sprite_name, w, h), {"type": "Button"}],
                [node("Label", ((left + right) / 2 - w / 2, 0),
                      [label(int(right - left), h - 16, size, depth=1), text_key(key)])])


def count_label(pos, depth):
    """A use count on a dark badge in a corner of its icon, so the icon never shows through the digits;
    the badge comes and goes with the count."""
    return node("Label_LimitCount", pos, [label(30, 24, 18, depth=depth + 1)],
                [node("Badge", (0, 0), [sprite("badge_dark", 34, 28, depth=depth)])], active=False)


def panel(depth, children):
    return node("Panel", (0, 0), [
        {"type": "WidgetLayer", "depth": depth},
        {"type": "ScaleTween", "from": [0.8, 0.8, 1], "to": [1, 1, 1], "duration": 0.2, "unscaled": True},
    ], children)


def window(name, window_class, fields, children, popup=False):
    comp = {"type": window_class, "WindowType": name, "IsPopup": popup}
    comp.update(fields)
    return {"name": name, "active": False, "components": [comp], "children": children}


def grid(cell_w, cell_h, per_line):
    return {"type": "Grid", "arrangement": "Horizontal", "cellWidth": cell_w, "cellHeight": cell_h,
            "perLine": per_line, "skipInactive": True}


# ---- lobby

# The bottom row: 5 x 200 wide at 212 apart spans 1048 of the panel's 1100.
BOTTOM_W, BOTTOM_STEP = 200, 212

def lobby():
    char_entry = node("CharEntry", (0, 0), [
        sprite("slot_bg", 80, 80, depth=1),
        {"type": "Toggle", "group": 1, "activeSprite": "@Panel/CharList/CharEntry/Sprite_Selected",
         "onChange": [{"target": "@", "method": "OnChangeCharacter"}]},
        {"type": "Character", "spriteIcon": "@Panel/CharList/CharEntry/Sprite_Icon",
         "spriteSelected": "@Panel/CharList/CharEntry/Sprite_Selected"},
    ], [
        node("Sprite_Icon", (0, 0), [sprite("portrait", 64, 64, depth=2)]),
        node("Sprite_Selected", (0, 0), [sprite("check", 84, 84, depth=3)], active=False),
    ], active=False)
    char_list = node("CharList", (-490, 215), [
        {"type": "UICharacterSlot", "charContainer": "@Panel/CharList/CharEntry", "uiGrid": "@Panel/CharList/Grid"},
    ], [node("Grid", (0, 0), [grid(90, 90, 0)]), char_entry])

    skill_entry = node("SkillEntry", (0, 0), [
        sprite("slot_bg", 64, 64, depth=1),
        {"type": "Skill", "dragCopy": True, "restriction": "None",
         "labelName": "@Panel/SkillList/SkillEntry/Label_Name",
         "labelDesc": "@Panel/SkillList/SkillEntry/Label_Desc",
         "spriteIcon": "@Panel/SkillList/SkillEntry/Sprite_Icon",
         "spriteEquip": "@Panel/SkillList/SkillEntry/Sprite_Equip",
         "spriteLock": "@Panel/SkillList/SkillEntry/Sprite_Lock",
         "labelFloor": "@Panel/SkillList/SkillEntry/Sprite_Lock/Label_Floor"},
    ], [
        node("Sprite_Icon", (0, 4), [sprite("skill_empty", 52, 52, depth=2)]),
        # Below the tile on the window, two lines at most, so a long name keeps a readable size.
        node("Label_Name", (0, -58), [label(80, 48, 14, depth=3)]),
        node("Label_Desc", (0, -80), [label(240, 40, 14, depth=3)], active=False),
        node("Sprite_Equip", (22, 22), [sprite("check", 24, 24, depth=3)], active=False),
        # Takes the touch, so a locked skill cannot be picked up; the floor that opens it on a dark
        # plate at its foot.
        node("Sprite_Lock", (0, 0), [sprite("lock", 64, 64, depth=5, raycastTarget=True)], [
            node("Label_Floor", (0, -22), [label(56, 20, 14, depth=7)],
                 [node("Badge", (0, 0), [sprite("badge_dark", 52, 22, depth=6)])]),
        ], active=False),
    ], active=False)
    skill_list = node("SkillList", (-200, 122), [
        {"type": "UISkillInventory", "skillContainer": "@Panel/SkillList/SkillEntry",
         "uiGrid": "@Panel/SkillList/Grid"},
    ], [node("Grid", (0, 0), [grid(84, 118, 6)]), skill_entry])

    item_entry = node("ItemEntry", (0, 0), [
        sprite("slot_bg", 46, 46, depth=1, raycastTarget=True),
        {"type": "Item", "labelName": "@Panel/ItemList/ItemEntry/Label_Name",
         "labelDesc": "@Panel/ItemList/ItemEntry/Label_Desc", "spriteIcon": "@Panel/ItemList/ItemEntry/Sprite_Icon"},
    ], [
        node("Sprite_Icon", (0, 0), [sprite("item_empty", 38, 38, depth=2)]),
        # Icons only, so every item the shop sells fits in two rows; holding one shows its name and what it
        # does in the tooltip.
        node("Label_Name", (0, -49), [label(80, 48, 14, depth=3)], active=False),
        node("Label_Desc", (0, -74), [label(240, 40, 14, depth=3)], active=False),
    ], active=False)
    item_list = node("ItemList", (-210, -140), [
        {"type": "UIItemInventory", "itemContainer": "@Panel/ItemList/ItemEntry", "uiGrid": "@Panel/ItemList/Grid"},
    ], [node("Grid", (0, 0), [grid(51, 54, 10)]), item_entry])

    slots = []
    for i in range(3):
        path = "@Panel/SkillSlot_Sprite %d" % (i + 1)
        comps = [sprite("skill_empty", 90, 90, depth=1, raycastTarget=True,
                        color=[1, 1, 1, 1] if i < 2 else [0.5, 0.5, 0.5, 1]),
                 {"type": "UISkillSlot", "slotNo": i, "spriteIcon": path + "/Sprite_Icon",
                  "spriteEx": path + "/Sprite_Ex", "spriteUp": path + "/Sprite_Up",
                  "labelLimitCount": path + "/Label_LimitCount"}]
        if i < 2:
            comps.append({"type": "DropZone"})
        # Under the portrait, the left one clear of the frame's rim.
        slots.append(node("SkillSlot_Sprite %d" % (i + 1), (-490 + 100 * i, -150), comps, [
            node("Sprite_Icon", (0, 0), [sprite("skill_empty", 72, 72, depth=2)], active=False),
            node("Sprite_Ex", (-30, 30), [sprite("mark_ex", 28, 20, depth=3)], active=False),
            node("Sprite_Up", (30, 30), [sprite("mark_up", 28, 20, depth=3)], active=False),
            count_label((32, -32), 4),
        ]))

    fields = {
        "spritePortrait": "@Panel/Sprite_Portrait", "labelName": "@Panel/Label_Name",
        "labelGameMoney": "@Panel/Label_GameMoney", "buttonPlay": "@Panel/Button_Play",
        "buttonRank": "@Panel/Button_Rank", "buttonMission": "@Panel/Button_Mission",
        "buttonShop": "@Panel/Button_Shop", "buttonSet": "@Panel/Button_Set",
        "buttonAddSlot": "@Panel/Button_AddSlot", "buttonShopGameMoney": "@Panel/Button_ShopGameMoney",
        "equipSkillList": ["@Panel/SkillSlot_Sprite %d" % (i + 1) for i in range(3)],
    }
    children = [
        node("Background", (0, 0), [sprite("window_bg", 1100, 640)]),
        node("Label_Title", (0, 290), [label(700, 56, 40), text_key("text_ui_lbl_character")]),
    ] + [
        # Five across inside the frame, with its rim clear at both ends.
        button(name, (BOTTOM_STEP * (i - 2), -250), sprite_name, key, w=BOTTOM_W)
        for i, (name, sprite_name, key) in enumerate((
            ("Button_Play", "btn_play", "text_ui_btn_play"),
            ("Button_Rank", "btn_rank", "text_ui_btn_rank"),
            ("Button_Mission", "btn_mission", "text_ui_btn_mission"),
            ("Button_Shop", "btn_shop", "text_ui_btn_shop"),
            ("Button_Set", "btn_set", "text_ui_btn_settings")))
    ] + [
        button("Button_AddSlot", (380, -120), "btn_addslot", "text_ui_btn_add_slot"),
        button("Button_ShopGameMoney", (380, 200), "btn_shopgamemoney", "text_ui_btn_exchange"),
        node("Sprite_Portrait", (-400, 68), [sprite("portrait", 144, 180)]),  # the portraits are 4:5
        node("Label_Name", (-400, -45), [label(300, 40, 28)]),
        node("Label_GameMoney", (380, 260), [label(300, 40, 28)]),
        node("Label_Skill", (5, 176), [label(400, 36, 26), text_key("text_ui_lbl_skill")]),
        node("Label_Item", (5, -96), [label(400, 36, 26), text_key("text_ui_lbl_item")]),
        char_list, skill_list, item_list,
    ] + slots
    return window("UILobby", "UILobby", fields, [panel(10, children)])


# ---- shop

def shop_entry(list_path):
    p = list_path + "/Entry"
    # A card: icon and name on top, the description in full below at a readable size, the price last.
    return node("Entry", (0, 0), [
        # Sliced, so the rim keeps its width on a card this much larger than the tile it is drawn for.
        sprite("slot_bg", CARD_W, CARD_H, depth=1, spriteType=1),
        {"type": "UIShopItem", "spriteIcon": p + "/Sprite_Icon", "spriteMoneyType": p + "/Button_Buy/Sprite_MoneyType",
         "labelName": p + "/Label_Name", "labelDesc": p + "/Label_Desc",
         "labelMoneyType": p + "/Button_Buy/Label_MoneyType", "labelPrice": p + "/Button_Buy/Label_Price",
         "buttonBuy": p + "/Button_Buy", "spriteOwned": p + "/Sprite_Owned"},
    ], [
        node("Sprite_Icon", (-76, 52), [sprite("item_empty", 44, 44, depth=2)]),
        # On the icon's lower corner, clear of the name.
        node("Sprite_Owned", (-62, 36), [sprite("owned", 24, 24, depth=3)], active=False),
        # Clear of the card's rounded rim on every side.
        node("Label_Name", (20, 48), [label(136, 48, 15, depth=2)]),
        node("Label_Desc", (0, -8), [label(CARD_W - 20, 80, 14, depth=2)]),
        node("Button_Buy", (0, -64), [sprite("btn_buy", 150, 30, depth=2), {"type": "Button"}], [
            node("Sprite_MoneyType", (-56, 0), [sprite("gem", 24, 24, depth=3)], active=False),
            node("Label_MoneyType", (-50, 0), [label(36, 24, 14, depth=3)], active=False),
            node("Label_Price", (12, 0), [label(104, 26, 16, depth=3)]),
        ]),
    ], active=False)


# Five cards a row and three rows hold every item the shop sells inside the window.
CARD_W, CARD_H = 206, 166
CELL_W, CELL_H = 214, 170
COLUMNS = 5


def shop():
    lists = []
    for name, item_type, tab, active in (("ItemList", "Item", "Tab_Item", True),
                                         ("ExchangeList", "GameMoney", "Tab_Exchange", False)):
        path = "@Panel/" + name
        lists.append(node(name, (-CELL_W * (COLUMNS - 1) / 2, 111), [
            {"type": "UIShopList", "itemType": item_type, "container": path + "/Entry", "uiGrid": path + "/Grid",
             "tab": "@Panel/" + tab},
        ], [node("Grid", (0, 0), [grid(CELL_W, CELL_H, COLUMNS)]), shop_entry(path)], active=active))

    def tab(name, pos, key, icon, on):
        return node(name, pos, [
            sprite("tab_off", 220, 56),
            {"type": "Toggle", "group": 2, "value": on, "activeSprite": "@Panel/%s/Sprite_On" % name,
             "onChange": [{"target": "@", "method": "OnChangeToggle"}]},
        # The toggle shows its mark by its alpha, so the mark stays active on the tab that starts off.
        ], [node("Sprite_On", (0, 0), [sprite("tab_on", 220, 56, depth=1)]),
            # The tab's picture at its left, the caption in the rest.
            node("Sprite_Icon", (-78, 0), [sprite(icon, 36, 36, depth=2)]),
            node("Label", (22, 0), [label(156, 40, 24, depth=2), text_key(key)])])

    fields = {"labelGameMoney": "@Panel/Label_GameMoney", "labelGem": "@Panel/Label_Gem",
              "buttonClose": "@Panel/Button_Close"}
    children = [
        node("Background", (0, 0), [sprite("window_bg", 1100, 640)]),
        # The balances beside the title and the tabs beside the close button, so three rows of cards fit.
        node("Label_Title", (0, 290), [label(400, 56, 40), text_key("text_ui_title_shop")]),
        node("Label_GameMoney", (-400, 290), [label(220, 40, 26)]),
        node("Label_Gem", (400, 290), [label(220, 40, 26)]),
        button("Button_Close", (440, 230), "btn_close", "text_ui_btn_close", w=200, h=56, size=22),
        tab("Tab_Item", (-150, 230), "text_ui_lbl_item", "tab_icon_item", True),
        tab("Tab_Exchange", (150, 230), "text_ui_btn_exchange", "tab_icon_exchange", False),
    ] + lists
    return window("UIShop", "UIShop", fields, [panel(20, children)])


# ---- attendance

# What each day of the term pays (salary), and the extra reward of each of the first four terms.
DAILY = [("GameMoney", 100000 * (1 + d // 5)) for d in range(14)] + [("GameMoney", 1000000)]
EXTRA = [("Char", 2), ("Gem", 100), ("Gem", 200), ("Item", 3)]


def attendance():
    days = []
    rewards = []
    for d, (kind, value) in enumerate(DAILY):
        name = "Day_%d" % (d + 1)
        x = -450 + 150 * (d % 5)
        y = 140 - 115 * (d // 5)
        days.append(node(name, (x, y), [sprite("day_bg", 140, 105, depth=1)], [
            # Over today's highlight.
            node("Label_No", (-40, 30), [label(40, 26, 20, depth=3)]),
            node("Label_GameMoney", (0, -10), [label(130, 28, 18, depth=3)]),
            node("Stamp", (0, 0), [sprite("stamp", 90, 90, depth=4),
                                   {"type": "ScaleTween", "from": [2, 2, 1], "to": [1, 1, 1], "duration": 0.3,
                                    "unscaled": True}], active=False),
            node("Active", (0, 0), [sprite("day_active", 146, 111, depth=2)], active=False),
        ]))
        rewards.append({"ItemType": kind, "Value": value, "Reward": "@Panel/Days/" + name})
    extras = []
    extra_rewards = []
    for k, (kind, value) in enumerate(EXTRA):
        name = "Extra_%d" % (k + 1)
        extras.append(node(name, (0, 0), [sprite("day_bg", 180, 230, depth=1)], [
            node("Label", (0, 80), [label(170, 30, 20, depth=2), text_key("text_ui_lbl_attendance_extra")]),
            node("Sprite_Icon", (0, 0), [sprite("extra_%s_%d" % (kind.lower(), value), 100, 100, depth=2)]),
            node("Stamp_Scale", (0, 0), [sprite("stamp", 120, 120, depth=4),
                                         {"type": "ScaleTween", "from": [2, 2, 1], "to": [1, 1, 1], "duration": 0.3,
                                          "unscaled": True}], active=False),
        ], active=False))
        extra_rewards.append({"ItemType": kind, "Value": value, "Reward": "@Panel/Extras/" + name})
    fields = {"buttonReward": "@Panel/Button_Reward", "buttonClose": "@Panel/Button_Close",
              "RewardList": rewards, "ExtraRewardList": extra_rewards}
    children = [
        node("Background", (0, 0), [sprite("window_bg", 1100, 640)]),
        node("Label_Title", (0, 290), [label(700, 56, 40), text_key("text_ui_title_attendance")]),
        node("Label_Msg", (0, 225), [label(1000, 60, 20), text_key("text_ui_msg_attendance")]),
        node("Days", (0, 0), [], days),
        node("Extras", (400, 25), [], extras),
        button("Button_Reward", (-150, -250), "btn_reward", "text_ui_btn_reward"),
        button("Button_Close", (150, -250), "btn_close", "text_ui_btn_close"),
    ]
    return window("UIAttendance", "UIAttendance", fields, [panel(10, children)])


# ---- intro

INTRO_PAGES = 3


def continue_line(at, depth):
    """The "click or press any key" line of a screen that waits, on its own small plate."""
    return [
        node("Plate_Continue", at, [sprite("panel_dark", 560, 40, depth=depth)]),
        node("Label_Continue", at, [label(520, 32, 20, depth=depth + 5), text_key("text_ui_lbl_continue")]),
    ]


def intro():
    pages = []
    for p in range(INTRO_PAGES):
        pages.append(node("Page%d" % p, (0, 0), [sprite("intro_%d" % p, 1280, 720, depth=1 + p), {"type": "Button"}], [
            # The page's line on a dark plate, so it reads over any part of the picture.
            node("Plate", (0, -250), [sprite("panel_dark", 1060, 110, depth=5 + p)]),
            node("Label_Msg", (0, -250), [label(1000, 90, 28, depth=10 + p), text_key("text_ui_msg_intro_%d" % (p + 1))]),
        ] + continue_line((0, -328), 5 + p), active=p == 0))
    fields = {"buttonList": ["@Panel/Page%d" % p for p in range(INTRO_PAGES)]}
    children = [node("Background", (0, 0), [sprite("window_bg", 1100, 640)])] + pages
    return window("UIIntro", "UIIntro", fields, [panel(30, children)])


# ---- count-down

COUNT_STEPS = 3    # 3, 2, 1, a second each, as the Count123 sound ticks them
GO_LENGTH = 0.8    # then "Go!" alone, before the clock runs


def count_down():
    # The window's own tween is the count: its length is the steps and the "Go!", and its end closes
    # the window. The digit and the word share the centre; the window shows one at a time.
    fields = {"labelCount": "@Panel/Label_Count", "labelGo": "@Panel/Label_Go", "countTween": "@",
              "goLength": GO_LENGTH}
    comp = {"type": "UICount", "WindowType": "UICount", "IsPopup": False}
    comp.update(fields)
    count = {"type": "ScaleTween", "from": [1, 1, 1], "to": [1, 1, 1], "duration": COUNT_STEPS + GO_LENGTH,
             "onFinished": [{"target": "@", "component": "UICount", "method": "Close"}]}
    digit = node("Label_Count", (0, 0), [
        label(500, 120, 96, "3"),
        {"type": "ScaleTween", "from": [1.6, 1.6, 1], "to": [1, 1, 1], "duration": 1, "style": "Loop",
         "method": "EaseOut"},
    ])
    go = node("Label_Go", (0, 0), [
        label(700, 120, 80),
        text_key("text_ui_lbl_count_start"),
        {"type": "ScaleTween", "from": [1.6, 1.6, 1], "to": [1, 1, 1], "duration": 0.3, "method": "EaseOut"},
    ], active=False)
    return {"name": "UICount", "active": False, "components": [comp, count],
            "children": [node("Panel", (0, 0), [{"type": "WidgetLayer", "depth": 20}], [digit, go])]}


def main():
    global OUT
    OUT = Outputs.from_args("make_windows", "Writes the layouts of the list windows.")
    write("UI/UILobby.json", lobby())
    write("UI/UIShop.json", shop())
    write("UI/UIAttendance.json", attendance())
    write("UI/UIIntro.json", intro())
    write("UI/UICount.json", count_down())
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
