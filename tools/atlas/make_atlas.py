#!/usr/bin/python3
"""Draws the UI atlas: assets/UI/Atlas/UI.png and UI.json. Run from the repository root with Debian's
python3 (python3-cairo); both files are checked in.

    /usr/bin/python3 tools/atlas/make_atlas.py [--check]

Every sprite name a window layout (`spriteName` anywhere under assets/UI/) or a table (`Icon`,
`IconButton`, `Portait` columns under tables/) uses gets a picture: names we know get their own art,
others a look by their prefix (btn_..., icon_/Icon_..., Button_..., Portrait_..., tutorial_..., or a plain
tile with the name's initial). So after someone adds a layout with new names, a rerun gives them art.
The output is deterministic: the names are sorted and packed the same way every run.

JSON: {"sprites": {"<name>": {"rect": [x, y, w, h], "border": [left, bottom, right, top]}}}, rect in
pixels from the PNG's top-left, border the insets kept unscaled when a sprite is sliced, and "icon" [x, y, w, h]
the box (sprite pixels from its top-left) of a symbol drawn inside it, where one is.
"""

import glob
import io
import json
import math
import os
import sys

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
import make_content  # noqa: E402  (the characters' looks, so portraits match the models)
from outputs import Outputs  # noqa: E402

OUT = os.path.join(ROOT, "assets", "UI", "Atlas")
FONT = "DejaVu Sans"
ATLAS_W = 2048
PAD = 2

# ---- the names in use


LAYOUT_SIZES = {}  # sprite name -> (width, height) of its first widget in a layout
LABELLED = set()  # sprite names of widgets that carry a label of their own


def layout_names():
    names = set()

    def walk(node, where):
        if isinstance(node, dict):
            for comp in node.get("components", []) if isinstance(node.get("components"), list) else []:
                if not isinstance(comp, dict):
                    continue
                v = comp.get("spriteName")
                if isinstance(v, str) and v:
                    w, h = comp.get("width"), comp.get("height")
                    if isinstance(w, (int, float)) and isinstance(h, (int, float)) and w > 0 and h > 0:
                        LAYOUT_SIZES.setdefault(v, (w, h))
                    if any(isinstance(ch, dict) and any(isinstance(c, dict) and c.get("type") == "Label"
                                                        for c in ch.get("components", []))
                           for ch in node.get("children", []) if isinstance(node.get("children"), list)):
                        LABELLED.add(v)
            v = node.get("spriteName")
            if isinstance(v, str) and v and node.get("atlas", "UI") == "UI":
                names.add(v)
            for v in node.values():
                walk(v, where)
        elif isinstance(node, list):
            for v in node:
                walk(v, where)

    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "UI", "**", "*.json"), recursive=True)):
        if os.path.dirname(path) == OUT:
            continue
        try:
            with open(path, encoding="utf-8") as f:
                walk(json.load(f), path)
        except (OSError, ValueError) as e:
            # A layout being edited elsewhere must not stop the atlas; its names come with the next run.
            print(f"make_atlas: {os.path.relpath(path, ROOT)}: skipped ({e})", file=sys.stderr)
    return names


TABLE_COLUMNS = ("Icon", "IconButton", "Portait")


def table_names():
    names = set()
    for path in sorted(glob.glob(os.path.join(ROOT, "tables", "*.txt"))):
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        if not lines:
            continue
        header = lines[0].split("|")
        cols = [header.index(c) for c in TABLE_COLUMNS if c in header]
        for line in lines[1:]:
            cells = line.split("|")
            if len(cells) != len(header):
                continue
            for i in cols:
                if cells[i] and cells[i] != "None":
                    names.add(cells[i])
    return names


# ---- drawing helpers


def hexrgb(h, a=1.0):
    h = h.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
    if len(h) == 8:
        a = int(h[6:8], 16) / 255
    return r, g, b, a


def shade(h, f):
    r, g, b, a = hexrgb(h)
    if f >= 0:
        return (r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a)
    return (r * (1 + f), g * (1 + f), b * (1 + f), a)


def rrect(cr, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def fill(cr, colour):
    cr.set_source_rgba(*(colour if isinstance(colour, tuple) else hexrgb(colour)))
    cr.fill()


def fill_keep(cr, colour):
    cr.set_source_rgba(*(colour if isinstance(colour, tuple) else hexrgb(colour)))
    cr.fill_preserve()


def stroke(cr, colour, width):
    cr.set_line_width(width)
    cr.set_source_rgba(*(colour if isinstance(colour, tuple) else hexrgb(colour)))
    cr.stroke()


def gradient(cr, x, y, h, top, bottom):
    g = cairo.LinearGradient(x, y, x, y + h)
    g.add_color_stop_rgba(0, *(top if isinstance(top, tuple) else hexrgb(top)))
    g.add_color_stop_rgba(1, *(bottom if isinstance(bottom, tuple) else hexrgb(bottom)))
    cr.set_source(g)
    cr.fill()


def text(cr, s, cx, cy, size, colour="#FFFFFF", outline=None, bold=True):
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    ext = cr.text_extents(s)
    x = cx - ext.width / 2 - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    cr.move_to(x, y)
    cr.text_path(s)
    if outline:
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.set_line_width(size * 0.16)
        cr.set_source_rgba(*hexrgb(outline))
        cr.stroke_preserve()
    cr.set_source_rgba(*hexrgb(colour))
    cr.fill()


def circle(cr, cx, cy, r):
    cr.new_sub_path()
    cr.arc(cx, cy, r, 0, 2 * math.pi)


def star_path(cr, cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        (cr.move_to if i == 0 else cr.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    cr.close_path()


# ---- symbols: drawn white into a box (x, y, s) on whatever plate is under them


def sym_play(cr, x, y, s, c):
    cr.move_to(x + s * 0.3, y + s * 0.2)
    cr.line_to(x + s * 0.82, y + s * 0.5)
    cr.line_to(x + s * 0.3, y + s * 0.8)
    cr.close_path()
    fill(cr, c)


def sym_cross(cr, x, y, s, c):
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(x + s * 0.25, y + s * 0.25)
    cr.line_to(x + s * 0.75, y + s * 0.75)
    cr.move_to(x + s * 0.75, y + s * 0.25)
    cr.line_to(x + s * 0.25, y + s * 0.75)
    stroke(cr, c, s * 0.14)


def sym_check(cr, x, y, s, c):
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.move_to(x + s * 0.2, y + s * 0.52)
    cr.line_to(x + s * 0.42, y + s * 0.74)
    cr.line_to(x + s * 0.82, y + s * 0.28)
    stroke(cr, c, s * 0.14)


def sym_arrow(cr, x, y, s, c, left=False):
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    a, b = (0.72, 0.3) if left else (0.28, 0.7)
    cr.move_to(x + s * a, y + s * 0.5)
    cr.line_to(x + s * b, y + s * 0.5)
    cr.move_to(x + s * (b + (0.2 if left else -0.2)), y + s * 0.3)
    cr.line_to(x + s * b, y + s * 0.5)
    cr.line_to(x + s * (b + (0.2 if left else -0.2)), y + s * 0.7)
    stroke(cr, c, s * 0.13)


def sym_gear(cr, x, y, s, c):
    cx, cy = x + s / 2, y + s / 2
    for i in range(8):
        a = i * math.pi / 4
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(a)
        cr.rectangle(-s * 0.07, -s * 0.38, s * 0.14, s * 0.2)
        cr.restore()
    circle(cr, cx, cy, s * 0.27)
    fill(cr, c)
    circle(cr, cx, cy, s * 0.1)
    cr.set_operator(cairo.OPERATOR_CLEAR)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)


def sym_bag(cr, x, y, s, c):
    rrect(cr, x + s * 0.22, y + s * 0.38, s * 0.56, s * 0.44, s * 0.06)
    fill(cr, c)
    cr.arc(x + s * 0.5, y + s * 0.38, s * 0.15, math.pi, 2 * math.pi)
    stroke(cr, c, s * 0.07)


def sym_trophy(cr, x, y, s, c):
    cr.move_to(x + s * 0.28, y + s * 0.2)
    cr.line_to(x + s * 0.72, y + s * 0.2)
    cr.curve_to(x + s * 0.72, y + s * 0.55, x + s * 0.6, y + s * 0.6, x + s * 0.5, y + s * 0.6)
    cr.curve_to(x + s * 0.4, y + s * 0.6, x + s * 0.28, y + s * 0.55, x + s * 0.28, y + s * 0.2)
    fill(cr, c)
    cr.rectangle(x + s * 0.45, y + s * 0.58, s * 0.1, s * 0.14)
    cr.rectangle(x + s * 0.33, y + s * 0.72, s * 0.34, s * 0.08)
    fill(cr, c)
    cr.arc(x + s * 0.28, y + s * 0.32, s * 0.1, math.pi / 2, 3 * math.pi / 2)
    cr.new_sub_path()
    cr.arc_negative(x + s * 0.72, y + s * 0.32, s * 0.1, math.pi / 2, -math.pi / 2)
    stroke(cr, c, s * 0.05)


def sym_list(cr, x, y, s, c):
    for i in range(3):
        yy = y + s * (0.3 + 0.2 * i)
        circle(cr, x + s * 0.27, yy, s * 0.05)
        fill(cr, c)
        cr.rectangle(x + s * 0.38, yy - s * 0.04, s * 0.38, s * 0.08)
        fill(cr, c)


def sym_question(cr, x, y, s, c):
    text(cr, "?", x + s / 2, y + s / 2, s * 0.7, "#FFFFFF")


def sym_pause(cr, x, y, s, c):
    cr.rectangle(x + s * 0.3, y + s * 0.25, s * 0.13, s * 0.5)
    cr.rectangle(x + s * 0.57, y + s * 0.25, s * 0.13, s * 0.5)
    fill(cr, c)


def sym_note(cr, x, y, s, c):
    circle(cr, x + s * 0.36, y + s * 0.7, s * 0.1)
    circle(cr, x + s * 0.66, y + s * 0.62, s * 0.1)
    fill(cr, c)
    cr.move_to(x + s * 0.44, y + s * 0.7)
    cr.line_to(x + s * 0.44, y + s * 0.25)
    cr.line_to(x + s * 0.74, y + s * 0.18)
    cr.line_to(x + s * 0.74, y + s * 0.62)
    stroke(cr, c, s * 0.06)


def sym_speaker(cr, x, y, s, c):
    cr.move_to(x + s * 0.2, y + s * 0.4)
    cr.line_to(x + s * 0.34, y + s * 0.4)
    cr.line_to(x + s * 0.52, y + s * 0.24)
    cr.line_to(x + s * 0.52, y + s * 0.76)
    cr.line_to(x + s * 0.34, y + s * 0.6)
    cr.line_to(x + s * 0.2, y + s * 0.6)
    cr.close_path()
    fill(cr, c)
    for r in (0.12, 0.22):
        cr.new_sub_path()
        cr.arc(x + s * 0.55, y + s * 0.5, s * r, -0.8, 0.8)
        stroke(cr, c, s * 0.05)


def sym_gem(cr, x, y, s, c=None):
    cx = x + s / 2
    cr.move_to(cx - s * 0.3, y + s * 0.38)
    cr.line_to(cx - s * 0.16, y + s * 0.22)
    cr.line_to(cx + s * 0.16, y + s * 0.22)
    cr.line_to(cx + s * 0.3, y + s * 0.38)
    cr.line_to(cx, y + s * 0.8)
    cr.close_path()
    fill_keep(cr, "#4FC3F7")
    stroke(cr, "#0D5C8C", s * 0.03)
    cr.move_to(cx - s * 0.3, y + s * 0.38)
    cr.line_to(cx + s * 0.3, y + s * 0.38)
    cr.move_to(cx - s * 0.08, y + s * 0.38)
    cr.line_to(cx, y + s * 0.8)
    cr.line_to(cx + s * 0.08, y + s * 0.38)
    stroke(cr, "#B3E5FC", s * 0.025)


def sym_coin(cr, x, y, s, c=None):
    cx, cy, r = x + s / 2, y + s / 2, s * 0.36
    circle(cr, cx, cy + s * 0.03, r)
    fill(cr, "#B8860B")
    circle(cr, cx, cy, r)
    fill_keep(cr, "#FFC83D")
    stroke(cr, "#C7901A", s * 0.04)
    circle(cr, cx, cy, r * 0.72)
    stroke(cr, "#E6A823", s * 0.03)
    text(cr, "$", cx, cy, s * 0.42, "#FFF3C4", outline="#C7901A")


def sym_house(cr, x, y, s, c):
    cr.move_to(x + s * 0.5, y + s * 0.18)
    cr.line_to(x + s * 0.82, y + s * 0.48)
    cr.line_to(x + s * 0.72, y + s * 0.48)
    cr.line_to(x + s * 0.72, y + s * 0.8)
    cr.line_to(x + s * 0.28, y + s * 0.8)
    cr.line_to(x + s * 0.28, y + s * 0.48)
    cr.line_to(x + s * 0.18, y + s * 0.48)
    cr.close_path()
    fill(cr, c)


def sym_restart(cr, x, y, s, c):
    cr.new_sub_path()
    cr.arc(x + s * 0.5, y + s * 0.52, s * 0.24, -math.pi * 0.3, math.pi * 1.4)
    stroke(cr, c, s * 0.09)
    a = -math.pi * 0.3
    px, py = x + s * 0.5 + s * 0.24 * math.cos(a), y + s * 0.52 + s * 0.24 * math.sin(a)
    cr.move_to(px + s * 0.12, py - s * 0.02)
    cr.line_to(px - s * 0.04, py - s * 0.14)
    cr.line_to(px - s * 0.02, py + s * 0.1)
    cr.close_path()
    fill(cr, c)


def sym_exit(cr, x, y, s, c):
    rrect(cr, x + s * 0.2, y + s * 0.2, s * 0.32, s * 0.6, s * 0.04)
    stroke(cr, c, s * 0.07)
    sym_arrow(cr, x + s * 0.22, y, s * 0.7, c)


def sym_gift(cr, x, y, s, c):
    cr.rectangle(x + s * 0.22, y + s * 0.42, s * 0.56, s * 0.38)
    cr.rectangle(x + s * 0.18, y + s * 0.32, s * 0.64, s * 0.12)
    fill(cr, c)
    cr.rectangle(x + s * 0.46, y + s * 0.32, s * 0.08, s * 0.48)
    fill(cr, "#E8505B")
    circle(cr, x + s * 0.4, y + s * 0.26, s * 0.07)
    circle(cr, x + s * 0.6, y + s * 0.26, s * 0.07)
    stroke(cr, c, s * 0.05)


def sym_cloud(cr, x, y, s, c, up=True):
    for cx, cy, r in ((0.36, 0.56, 0.15), (0.52, 0.46, 0.19), (0.68, 0.58, 0.13)):
        circle(cr, x + s * cx, y + s * cy, s * r)
    cr.rectangle(x + s * 0.36, y + s * 0.56, s * 0.32, s * 0.15)
    fill(cr, c)
    cr.move_to(x + s * 0.5, y + s * (0.78 if up else 0.5))
    cr.line_to(x + s * 0.5, y + s * (0.5 if up else 0.78))
    stroke(cr, "#3B7DD8", s * 0.06)
    tip = 0.46 if up else 0.84
    d = 0.08 if up else -0.08
    cr.move_to(x + s * 0.4, y + s * (tip + d))
    cr.line_to(x + s * 0.5, y + s * tip)
    cr.line_to(x + s * 0.6, y + s * (tip + d))
    stroke(cr, "#3B7DD8", s * 0.06)


def sym_plus(cr, x, y, s, c):
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(x + s * 0.5, y + s * 0.25)
    cr.line_to(x + s * 0.5, y + s * 0.75)
    cr.move_to(x + s * 0.25, y + s * 0.5)
    cr.line_to(x + s * 0.75, y + s * 0.5)
    stroke(cr, c, s * 0.14)


def sym_star(cr, x, y, s, c):
    star_path(cr, x + s / 2, y + s / 2, s * 0.36, s * 0.16)
    fill(cr, c)


def sym_fist(cr, x, y, s, c):
    rrect(cr, x + s * 0.26, y + s * 0.3, s * 0.46, s * 0.4, s * 0.12)
    fill(cr, c)
    for i in range(4):
        cr.move_to(x + s * (0.36 + 0.1 * i), y + s * 0.32)
        cr.line_to(x + s * (0.36 + 0.1 * i), y + s * 0.44)
        stroke(cr, "#C76A2E", s * 0.025)
    rrect(cr, x + s * 0.2, y + s * 0.46, s * 0.16, s * 0.14, s * 0.05)
    fill(cr, c)


def sym_lock(cr, x, y, s, c, open_=False):
    rrect(cr, x + s * 0.26, y + s * 0.44, s * 0.48, s * 0.38, s * 0.06)
    fill(cr, c)
    cr.new_sub_path()
    if open_:
        cr.arc(x + s * 0.62, y + s * 0.36, s * 0.14, math.pi, 2 * math.pi)
    else:
        cr.arc(x + s * 0.5, y + s * 0.44, s * 0.16, math.pi, 2 * math.pi)
    stroke(cr, c, s * 0.08)
    circle(cr, x + s * 0.5, y + s * 0.6, s * 0.05)
    fill(cr, "#444444")


def sym_letter(letter):
    def draw(cr, x, y, s, c=None):
        text(cr, letter, x + s / 2, y + s / 2, s * 0.6, "#FFFFFF")
    return draw


def sym_hand(cr, x, y, s, c):
    # A pointing finger.
    rrect(cr, x + s * 0.42, y + s * 0.12, s * 0.16, s * 0.46, s * 0.08)
    rrect(cr, x + s * 0.3, y + s * 0.44, s * 0.42, s * 0.4, s * 0.12)
    fill_keep(cr, "#FFE0C2")
    stroke(cr, "#7A4A2A", s * 0.03)


SYMBOLS = [
    # keyword in the name, symbol
    ("shopgamemoney", sym_coin), ("cloudsave", lambda cr, x, y, s, c: sym_cloud(cr, x, y, s, c, True)),
    ("cloudload", lambda cr, x, y, s, c: sym_cloud(cr, x, y, s, c, False)),
    ("addslot", sym_plus), ("play", sym_play), ("start", sym_play), ("close", sym_cross), ("cancel", sym_cross),
    ("back", lambda cr, x, y, s, c: sym_arrow(cr, x, y, s, c, True)), ("next", sym_arrow), ("ok", sym_check),
    ("confirm", sym_check), ("set", sym_gear), ("shop", sym_bag), ("rank", sym_trophy), ("mission", sym_list),
    ("help", sym_question), ("pause", sym_pause), ("bgm", sym_note), ("sfx", sym_speaker), ("gem", sym_gem),
    ("ad", sym_play), ("lobby", sym_house), ("restart", sym_restart), ("replay", sym_restart), ("exit", sym_exit),
    ("reward", sym_gift), ("event", sym_star), ("attack", sym_fist), ("lock", sym_lock), ("coin", sym_coin),
]


def symbol_for(name):
    key = name.lower()
    for word, sym in SYMBOLS:
        if word in key.split("_")[-1] or key.endswith(word):
            return sym
    rest = key.split("_", 1)[-1]
    return sym_letter(rest[:1].upper() or "?")


# ---- plates

# White labels sit on these: the top of each gradient, the lightest part, keeps 4.5:1 against white.
BUTTON_COLOURS = {
    "normal": ("#2F6FC4", "#1F55A8", "#153D7A"),
    "pressed": ("#1F55A8", "#184A94", "#10336A"),
    "disabled": ("#6E747C", "#5E636A", "#474B51"),
}
GREEN_WORDS = ("play", "start", "ok", "confirm", "next", "reward", "replay", "restart")
RED_WORDS = ("close", "cancel", "exit", "attack")


def button_colours(name, state):
    if state == "disabled":
        return BUTTON_COLOURS["disabled"]
    key = name.lower()
    if any(w in key for w in GREEN_WORDS):
        base = ("#25793A", "#1D6530", "#134A22")
    elif any(w in key for w in RED_WORDS):
        base = ("#C0392B", "#A2301F", "#7A2418")
    elif "gem" in key or "shop" in key or "ad" == key.split("_")[-1]:
        base = ("#7A3FC8", "#6433A8", "#4A2580")
    else:
        base = BUTTON_COLOURS["normal"]
    if state == "pressed":
        return tuple(shade(c, -0.18) for c in base)
    return base


def plate(cr, w, h, colours, radius):
    top, bottom, edge = colours
    rrect(cr, 2, 4, w - 4, h - 6, radius)
    fill(cr, edge)
    rrect(cr, 2, 2, w - 4, h - 7, radius)
    gradient(cr, 0, 2, h - 7, top, bottom)
    rrect(cr, 6, 5, w - 12, (h - 7) * 0.42, radius * 0.7)
    cr.set_source_rgba(1, 1, 1, 0.06)
    cr.fill()


def button_size(name):
    """The button's shape follows its widget: wide ones 220 x 64 (sliced), square ones as drawn."""
    w, h = LAYOUT_SIZES.get(name, (220, 64))
    if w <= h * 1.6:
        side = int(min(160, max(w, h)))
        return side, side
    return 220, 64


def draw_button(name, state="normal", w=220, h=64):
    sym = symbol_for(name) if name != "button" else None
    # A label on a small or square button takes its middle; the symbol would sit under the text.
    if sym and name in LABELLED and LAYOUT_SIZES.get(name, (w, h))[0] < 200:
        sym = None
    s = min(h - 16, 96)
    # A wide button keeps its symbol at the left, so a label can sit beside it.
    x = 12 if w > h * 1.6 else (w - s) / 2
    y = (h - s) / 2 - 1

    def draw(cr):
        colours = button_colours(name, state)
        plate(cr, w, h, colours, 16 if w > h * 1.6 else w * 0.3)
        if sym:
            sym(cr, x, y, s, "#FFFFFF")
    border = (24, 24, 24, 24) if w > h * 1.6 else (0, 0, 0, 0)
    return (w, h, draw, border, (x, y, s, s) if sym else None)


def round_button(symbol, colour, w=128, disabled=False):
    def draw(cr):
        c = "#A0A6AE" if disabled else colour
        circle(cr, w / 2, w / 2 + 3, w / 2 - 4)
        fill(cr, shade(c, -0.45))
        circle(cr, w / 2, w / 2, w / 2 - 4)
        g = cairo.RadialGradient(w * 0.4, w * 0.35, w * 0.05, w / 2, w / 2, w / 2)
        g.add_color_stop_rgba(0, *shade(c, 0.35))
        g.add_color_stop_rgba(1, *hexrgb(c))
        cr.set_source(g)
        cr.fill()
        circle(cr, w / 2, w / 2, w / 2 - 6)
        stroke(cr, (1, 1, 1, 0.7), 4)
        symbol(cr, w * 0.2, w * 0.2, w * 0.6)
    return (w, w, draw, (0, 0, 0, 0), (w * 0.2, w * 0.2, w * 0.6, w * 0.6))


def icon_tile(symbol, colour, w=96):
    def draw(cr):
        rrect(cr, 3, 5, w - 6, w - 7, 18)
        fill(cr, shade(colour, -0.4))
        rrect(cr, 3, 3, w - 6, w - 8, 18)
        gradient(cr, 0, 3, w - 8, shade(colour, 0.3), hexrgb(colour))
        symbol(cr, w * 0.14, w * 0.12, w * 0.72)
    return (w, w, draw, (0, 0, 0, 0), (w * 0.14, w * 0.12, w * 0.72, w * 0.72))


def panel(colour="#46567A", edge="#D8B06A", w=96, h=96, r=22, border=32, header=None):
    def draw(cr):
        rrect(cr, 2, 4, w - 4, h - 6, r)
        fill(cr, (0, 0, 0, 0.25))
        rrect(cr, 2, 2, w - 4, h - 6, r)
        fill_keep(cr, colour)
        stroke(cr, edge, 4)
        if header:
            rrect(cr, 8, 8, w - 16, 18, 8)
            fill(cr, header)
    return (w, h, draw, (border, border, border, border))


# ---- skill and item art (shapes in a unit box)


def art_banana(cr, x, y, s, c=None):
    cr.move_to(x + s * 0.2, y + s * 0.3)
    cr.curve_to(x + s * 0.25, y + s * 0.85, x + s * 0.75, y + s * 0.9, x + s * 0.85, y + s * 0.45)
    cr.curve_to(x + s * 0.7, y + s * 0.7, x + s * 0.35, y + s * 0.7, x + s * 0.3, y + s * 0.28)
    cr.close_path()
    fill_keep(cr, "#F2D43A")
    stroke(cr, "#8A6A10", s * 0.03)
    rrect(cr, x + s * 0.17, y + s * 0.2, s * 0.12, s * 0.12, s * 0.03)
    fill(cr, "#5A3E1B")


def art_shield(cr, x, y, s, c=None):
    cx = x + s / 2
    cr.move_to(cx, y + s * 0.12)
    cr.line_to(cx + s * 0.32, y + s * 0.24)
    cr.curve_to(cx + s * 0.32, y + s * 0.6, cx + s * 0.15, y + s * 0.78, cx, y + s * 0.88)
    cr.curve_to(cx - s * 0.15, y + s * 0.78, cx - s * 0.32, y + s * 0.6, cx - s * 0.32, y + s * 0.24)
    cr.close_path()
    fill_keep(cr, "#6EC6FF")
    stroke(cr, "#1F5F99", s * 0.05)
    cr.move_to(cx, y + s * 0.2)
    cr.line_to(cx, y + s * 0.8)
    stroke(cr, (1, 1, 1, 0.7), s * 0.04)


def art_spoon(cr, x, y, s, c=None):
    cr.save()
    cr.translate(x + s / 2, y + s / 2)
    cr.rotate(-0.6)
    cr.scale(1, 1.4)
    circle(cr, 0, -s * 0.16, s * 0.16)
    cr.restore()
    fill_keep(cr, "#E9EDF2")
    stroke(cr, "#6A737D", s * 0.03)
    cr.move_to(x + s * 0.44, y + s * 0.52)
    cr.line_to(x + s * 0.2, y + s * 0.86)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    stroke(cr, "#C9D0D8", s * 0.09)


def art_speed(cr, x, y, s, c=None):
    cr.move_to(x + s * 0.58, y + s * 0.1)
    cr.line_to(x + s * 0.26, y + s * 0.56)
    cr.line_to(x + s * 0.48, y + s * 0.56)
    cr.line_to(x + s * 0.38, y + s * 0.9)
    cr.line_to(x + s * 0.76, y + s * 0.42)
    cr.line_to(x + s * 0.54, y + s * 0.42)
    cr.close_path()
    fill_keep(cr, "#FFE14A")
    stroke(cr, "#B07A00", s * 0.03)


def art_critical(cr, x, y, s, c=None):
    star_path(cr, x + s / 2, y + s / 2, s * 0.44, s * 0.2, 8, 0)
    fill_keep(cr, "#FF7A1A")
    stroke(cr, "#A02000", s * 0.03)
    star_path(cr, x + s / 2, y + s / 2, s * 0.24, s * 0.12, 8, 0.4)
    fill(cr, "#FFE14A")


def art_illness(cr, x, y, s, c=None):
    for cx, cy, r in ((0.32, 0.55, 0.17), (0.5, 0.42, 0.22), (0.7, 0.56, 0.16), (0.5, 0.62, 0.16)):
        circle(cr, x + s * cx, y + s * cy, s * r)
    fill_keep(cr, "#7BC86C")
    stroke(cr, "#2F6B25", s * 0.025)
    for cx in (0.42, 0.58):
        circle(cr, x + s * cx, y + s * 0.48, s * 0.035)
        fill(cr, "#1E3A18")


def art_joke(cr, x, y, s, c=None):
    rrect(cr, x + s * 0.1, y + s * 0.18, s * 0.8, s * 0.5, s * 0.16)
    cr.move_to(x + s * 0.3, y + s * 0.66)
    cr.line_to(x + s * 0.22, y + s * 0.88)
    cr.line_to(x + s * 0.46, y + s * 0.66)
    fill_keep(cr, "#FFFFFF")
    stroke(cr, "#5A5A5A", s * 0.03)
    for i in range(3):
        circle(cr, x + s * (0.32 + 0.18 * i), y + s * 0.43, s * 0.05)
        fill(cr, "#F07A2A")


def art_card(cr, x, y, s, c=None):
    rrect(cr, x + s * 0.12, y + s * 0.24, s * 0.76, s * 0.52, s * 0.06)
    fill_keep(cr, "#F5F0E0")
    stroke(cr, "#7A6A4A", s * 0.03)
    circle(cr, x + s * 0.32, y + s * 0.46, s * 0.1)
    fill(cr, "#E0A060")
    for i in range(3):
        cr.rectangle(x + s * 0.5, y + s * (0.36 + 0.1 * i), s * 0.3, s * 0.05)
    fill(cr, "#9A8A6A")
    star_path(cr, x + s * 0.78, y + s * 0.3, s * 0.09, s * 0.04)
    fill(cr, "#F2C230")


def art_noad(cr, x, y, s, c=None):
    rrect(cr, x + s * 0.18, y + s * 0.28, s * 0.64, s * 0.44, s * 0.08)
    fill(cr, "#4A4A4A")
    text(cr, "AD", x + s / 2, y + s / 2, s * 0.26, "#FFFFFF")
    circle(cr, x + s / 2, y + s / 2, s * 0.38)
    stroke(cr, "#E53935", s * 0.07)
    cr.move_to(x + s * 0.23, y + s * 0.23)
    cr.line_to(x + s * 0.77, y + s * 0.77)
    stroke(cr, "#E53935", s * 0.07)


def art_up(kind):
    def draw(cr, x, y, s, c=None):
        (art_shield if kind == "mental" else sym_fist)(cr, x, y, s * 0.85, "#FFD1A8")
        cr.move_to(x + s * 0.72, y + s * 0.12)
        cr.line_to(x + s * 0.92, y + s * 0.4)
        cr.line_to(x + s * 0.8, y + s * 0.4)
        cr.line_to(x + s * 0.8, y + s * 0.6)
        cr.line_to(x + s * 0.64, y + s * 0.6)
        cr.line_to(x + s * 0.64, y + s * 0.4)
        cr.line_to(x + s * 0.52, y + s * 0.4)
        cr.close_path()
        fill_keep(cr, "#4CD964")
        stroke(cr, "#1E7A30", s * 0.025)
    return draw


def art_slot(cr, x, y, s, c=None):
    rrect(cr, x + s * 0.16, y + s * 0.16, s * 0.68, s * 0.68, s * 0.12)
    cr.set_dash([s * 0.08, s * 0.05])
    stroke(cr, "#FFFFFF", s * 0.05)
    cr.set_dash([])
    sym_plus(cr, x + s * 0.2, y + s * 0.2, s * 0.6, "#FFFFFF")


def art_unlock(cr, x, y, s, c=None):
    sym_lock(cr, x, y, s, "#FFD34A", open_=True)


def with_tag(draw, tag, colour):
    def tagged(cr, x, y, s, c=None):
        draw(cr, x, y, s, c)
        rrect(cr, x + s * 0.5, y + s * 0.7, s * 0.48, s * 0.28, s * 0.08)
        fill(cr, colour)
        text(cr, tag, x + s * 0.74, y + s * 0.84, s * 0.2, "#FFFFFF")
    return tagged


def gem_pile(count):
    def draw(cr, x, y, s, c=None):
        spots = [(0.5, 0.45, 0.8)] if count <= 1 else (
            [(0.35, 0.5, 0.55), (0.62, 0.45, 0.6)] if count == 2 else
            [(0.3, 0.55, 0.45), (0.7, 0.55, 0.45), (0.5, 0.38, 0.55)] if count == 3 else
            [(0.25, 0.6, 0.4), (0.5, 0.62, 0.4), (0.75, 0.6, 0.4), (0.38, 0.38, 0.45), (0.62, 0.38, 0.45)])
        for cx, cy, k in spots:
            sym_gem(cr, x + s * (cx - k / 2), y + s * (cy - k / 2), s * k)
    return draw


def art_video(cr, x, y, s, c=None):
    rrect(cr, x + s * 0.14, y + s * 0.22, s * 0.72, s * 0.5, s * 0.08)
    fill(cr, "#333A44")
    sym_play(cr, x + s * 0.28, y + s * 0.24, s * 0.46, "#FFFFFF")
    sym_gem(cr, x + s * 0.56, y + s * 0.5, s * 0.44)


SKILL_ART = {
    "Banana": (art_banana, "#FFB347"), "Shield": (art_shield, "#4D8FE0"), "Spoon": (art_spoon, "#8E9AA8"),
    "SpeedUp": (art_speed, "#35A845"), "Critical": (art_critical, "#D8483A"),
    "Monillness": (art_illness, "#6B8E23"), "DadJoke": (art_joke, "#E88AC8"),
}

ITEM_ART = {
    "NoAd": (art_noad, "#9AA0A8"), "EliteIdCard": (art_card, "#C9A227"), "MentalUp": (art_up("mental"), "#4D8FE0"),
    "PhysicalUp": (art_up("physical"), "#D8483A"), "UnlockSkill": (art_unlock, "#7A5AC8"),
    "UnlockSlot": (art_slot, "#2C6FD1"),
}

SHOP_ART = {
    "Gem10": (gem_pile(1), "#2C6FD1"), "Gem55": (gem_pile(2), "#2C6FD1"), "Gem120": (gem_pile(3), "#5E2FA8"),
    "Gem650": (gem_pile(5), "#5E2FA8"), "GemPack100": (with_tag(gem_pile(3), "x100", "#E53935"), "#C9A227"),
    "VideoBonus": (art_video, "#35A845"),
}

# ---- characters: the same colours and traits as their models


def draw_bust(cr, x, y, w, h, look, background=None):
    """Head and shoulders of a look, filling the box."""
    if background:
        rrect(cr, x, y, w, h, min(w, h) * 0.12)
        gradient(cr, x, y, h, shade(background, 0.35), hexrgb(background))
    s = min(w, h / 1.2)
    cx = x + w / 2
    top = y + h - s * 1.15
    suit = look.suit or look.shirt
    width = min(look.width, 1.35)
    # Shoulders and chest.
    sw = s * 0.46 * width
    cr.move_to(cx - sw, y + h)
    cr.curve_to(cx - sw, top + s * 0.85, cx - sw * 0.7, top + s * 0.78, cx, top + s * 0.78)
    cr.curve_to(cx + sw * 0.7, top + s * 0.78, cx + sw, top + s * 0.85, cx + sw, y + h)
    cr.close_path()
    fill_keep(cr, suit)
    stroke(cr, shade(suit, -0.35), s * 0.015)
    if look.suit:
        cr.move_to(cx - s * 0.12, top + s * 0.8)
        cr.line_to(cx, y + h)
        cr.line_to(cx + s * 0.12, top + s * 0.8)
        cr.close_path()
        fill(cr, look.shirt)
    if look.tie:
        cr.move_to(cx - s * 0.035, top + s * 0.82)
        cr.line_to(cx + s * 0.035, top + s * 0.82)
        cr.line_to(cx + s * 0.055, y + h - s * 0.06)
        cr.line_to(cx, y + h)
        cr.line_to(cx - s * 0.055, y + h - s * 0.06)
        cr.close_path()
        fill(cr, look.tie)
    if look.extra == "badge":
        cr.rectangle(cx + sw * 0.45, top + s * 0.95, s * 0.1, s * 0.12)
        fill(cr, "#F2F2F2")
    # Neck and head.
    cr.rectangle(cx - s * 0.08, top + s * 0.62, s * 0.16, s * 0.2)
    fill(cr, shade(look.skin, -0.12))
    hx, hy, hr = cx, top + s * 0.42, s * 0.27
    hair = look.hair
    if look.style == "long":
        rrect(cr, hx - hr * 1.05, hy - hr * 0.5, hr * 2.1, hr * 1.9, hr * 0.5)
        fill(cr, hair)
    if look.style == "ponytail":
        cr.save()
        cr.translate(hx + hr * 0.95, hy + hr * 0.2)
        cr.scale(0.4, 1)
        circle(cr, 0, 0, hr * 0.7)
        cr.restore()
        fill(cr, hair)
    circle(cr, hx, hy, hr)
    fill_keep(cr, look.skin)
    stroke(cr, shade(look.skin, -0.3), s * 0.012)
    # Hair on top.
    if look.style != "bald":
        cr.save()
        cr.new_path()
        cr.arc(hx, hy - hr * 0.05, hr * 1.04, math.pi * 1.02, math.pi * 1.98)
        cr.curve_to(hx + hr * 0.6, hy - hr * 0.55, hx - hr * 0.6, hy - hr * 0.55, hx - hr * 1.03, hy - hr * 0.1)
        cr.close_path()
        fill(cr, hair)
        cr.restore()
    else:
        for sx in (-1, 1):
            cr.save()
            cr.translate(hx + sx * hr * 0.92, hy)
            cr.scale(0.3, 0.55)
            circle(cr, 0, 0, hr * 0.6)
            cr.restore()
            fill(cr, hair)
        circle(cr, hx - hr * 0.35, hy - hr * 0.55, hr * 0.12)
        fill(cr, (1, 1, 1, 0.35))
    if look.style == "bun":
        circle(cr, hx, hy - hr * 1.12, hr * 0.35)
        fill(cr, hair)
    if look.style == "spiky":
        for i in range(5):
            bx = hx - hr * 0.8 + i * hr * 0.4
            cr.move_to(bx - hr * 0.2, hy - hr * 0.7)
            cr.line_to(bx, hy - hr * 1.35)
            cr.line_to(bx + hr * 0.2, hy - hr * 0.7)
            cr.close_path()
            fill(cr, hair)
    if look.style == "slick":
        cr.save()
        cr.translate(hx - hr * 0.1, hy - hr * 0.95)
        cr.scale(1, 0.4)
        circle(cr, 0, 0, hr * 0.8)
        cr.restore()
        fill(cr, hair)
    # Face.
    for ex in (-0.35, 0.35):
        cr.save()
        cr.translate(hx + ex * hr, hy + hr * 0.05)
        cr.scale(0.7, 1)
        circle(cr, 0, 0, hr * 0.11)
        cr.restore()
        fill(cr, "#1E1A1A")
    if look.glasses:
        for ex in (-0.36, 0.36):
            rrect(cr, hx + ex * hr - hr * 0.26, hy - hr * 0.12, hr * 0.52, hr * 0.36, hr * 0.1)
            if getattr(look, "shades", False):
                fill_keep(cr, "#1A1A1A")
            stroke(cr, look.glasses, s * 0.02)
        cr.move_to(hx - hr * 0.1, hy)
        cr.line_to(hx + hr * 0.1, hy)
        stroke(cr, look.glasses, s * 0.02)
    if look.mustache:
        cr.save()
        cr.translate(hx, hy + hr * 0.45)
        cr.scale(1, 0.35)
        circle(cr, 0, 0, hr * 0.35)
        cr.restore()
        fill(cr, look.mustache)
    cr.new_sub_path()
    cr.arc(hx, hy + hr * 0.42, hr * 0.22, 0.2 * math.pi, 0.8 * math.pi)
    stroke(cr, "#8C3B3B", s * 0.018)
    for ex in (-0.62, 0.62):
        circle(cr, hx + ex * hr, hy + hr * 0.35, hr * 0.12)
        fill(cr, (1, 0.5, 0.5, 0.25))
    if look.extra == "mug":
        rrect(cr, x + w * 0.72, y + h * 0.68, w * 0.18, h * 0.22, w * 0.03)
        fill_keep(cr, "#F4F1EA")
        stroke(cr, "#8E5A3C", s * 0.015)


CHAR_BACKGROUNDS = {"CharRookie": "#8EC3E8", "CharPunctual": "#B8E0D2", "CharCaffeine": "#F2C49B",
                    "CharGymBuff": "#F5A3A3", "CharSalesKing": "#D7B8F2"}


def character_look(name):
    fields = make_content.CHARACTER_LOOKS.get(name)
    return make_content.Look(**fields) if fields else None


def portrait(look, background, w=240, h=300):
    def draw(cr):
        draw_bust(cr, 0, 0, w, h, look, background)
        rrect(cr, 2, 2, w - 4, h - 4, min(w, h) * 0.12)
        stroke(cr, "#FFFFFF", 4)
    return (w, h, draw, (0, 0, 0, 0))


def char_icon(look, background, w=96):
    def draw(cr):
        rrect(cr, 3, 3, w - 6, w - 6, 18)
        gradient(cr, 0, 3, w - 6, shade(background, 0.3), hexrgb(background))
        cr.save()
        rrect(cr, 3, 3, w - 6, w - 6, 18)
        cr.clip()
        draw_bust(cr, 6, 8, w - 12, w - 8, look)
        cr.restore()
        rrect(cr, 3, 3, w - 6, w - 6, 18)
        stroke(cr, "#FFFFFF", 3)
    return (w, w, draw, (0, 0, 0, 0))


# ---- pictures drawn from the models by the game's own renderer (tools/renders/make_renders), so the
# portraits, the title and the help pages show the characters as they are played. Their PNGs are
# checked in under tools/atlas/renders; cards, frames and symbols around them are drawn here.

RENDERS = os.path.join(ROOT, "tools", "atlas", "renders")
_RENDERED = {}


def rendered(name):
    if name not in _RENDERED:
        _RENDERED[name] = cairo.ImageSurface.create_from_png(os.path.join(RENDERS, name + ".png"))
    return _RENDERED[name]


def paste(cr, name, x, y, scale=1.0, alpha=1.0):
    """A render at (x, y), scaled, its clear background left clear."""
    cr.save()
    cr.translate(x, y)
    cr.scale(scale, scale)
    cr.set_source_surface(rendered(name), 0, 0)
    cr.get_source().set_filter(cairo.FILTER_GOOD)
    cr.paint_with_alpha(alpha)
    cr.restore()


def rendered_portrait(bust, background, w=240, h=300):
    def draw(cr):
        rrect(cr, 0, 0, w, h, min(w, h) * 0.12)
        gradient(cr, 0, 0, h, shade(background, 0.35), hexrgb(background))
        cr.save()
        rrect(cr, 0, 0, w, h, min(w, h) * 0.12)
        cr.clip()
        paste(cr, bust, 0, 0, w / 240)
        cr.restore()
        rrect(cr, 2, 2, w - 4, h - 4, min(w, h) * 0.12)
        stroke(cr, "#FFFFFF", 4)
    return (w, h, draw, (0, 0, 0, 0))


def rendered_icon(bust, background, w=96):
    def draw(cr):
        rrect(cr, 3, 3, w - 6, w - 6, 18)
        gradient(cr, 0, 3, w - 6, shade(background, 0.3), hexrgb(background))
        cr.save()
        rrect(cr, 3, 3, w - 6, w - 6, 18)
        cr.clip()
        # The head and the shoulders: the bust's upper 200 x 250, centred.
        k = (w - 6) / 196
        paste(cr, bust, 3 - 22 * k, 6 - 12 * k, k)
        cr.restore()
        rrect(cr, 3, 3, w - 6, w - 6, 18)
        stroke(cr, "#FFFFFF", 3)
    return (w, w, draw, (0, 0, 0, 0))


def help_frame(cr, w, h):
    """The floor of the office behind a help picture."""
    rrect(cr, 2, 2, w - 4, h - 4, 22)
    gradient(cr, 0, 0, h, "#DDE5F1", "#B7C5DA")
    rrect(cr, 2, 2, w - 4, h - 4, 22)
    stroke(cr, "#FFFFFF", 4)


def arrow(cr, x0, y0, x1, y1, colour="#FF8A00", width=10):
    a = math.atan2(y1 - y0, x1 - x0)
    cr.move_to(x0, y0)
    cr.line_to(x1 - math.cos(a) * width * 1.6, y1 - math.sin(a) * width * 1.6)
    stroke(cr, colour, width)
    cr.move_to(x1, y1)
    for turn in (2.5, -2.5):
        cr.line_to(x1 + math.cos(a + turn) * width * 2.6, y1 + math.sin(a + turn) * width * 2.6)
    cr.close_path()
    fill(cr, colour)


def burst(cr, x, y, r, colour="#FFD83A"):
    star_path(cr, x, y, r, r * 0.45, points=8)
    fill_keep(cr, colour)
    stroke(cr, "#B26A00", 3)


def key_cap(cr, x, y, letter, s=44):
    rrect(cr, x, y + 4, s, s, 8)
    fill(cr, "#4A5568")
    rrect(cr, x, y, s, s, 8)
    fill_keep(cr, "#F4F6FA")
    stroke(cr, "#4A5568", 2)
    text(cr, letter, x + s / 2, y + s / 2, s * 0.5, "#2B2F36")


def paper(cr, x, y, turn):
    cr.save()
    cr.translate(x, y)
    cr.rotate(turn)
    cr.rectangle(-16, -21, 32, 42)
    fill_keep(cr, "#FFFFFF")
    stroke(cr, "#7A8794", 2)
    for i in range(4):
        cr.move_to(-10, -12 + i * 8)
        cr.line_to(10, -12 + i * 8)
    stroke(cr, "#9AA3AF", 2)
    cr.restore()


HELP_W, HELP_H = 600, 220


def help_goal(cr, w, h):
    paste(cr, "figure_Player", 30, 6, 0.65)
    for i, (cx, cy) in enumerate(((200, 140), (250, 100), (300, 70))):
        sym_coin(cr, cx - 30, cy - 30, 60)
    # The salary bar filling up to the target.
    rrect(cr, 360, 120, 200, 40, 20)
    fill(cr, "#2B2F36")
    rrect(cr, 364, 124, 150, 32, 16)
    fill(cr, "#FF8A00")
    cr.move_to(530, 108)
    cr.line_to(530, 172)
    stroke(cr, "#E53935", 5)
    star_path(cr, 530, 80, 26, 11)
    fill_keep(cr, "#FFD34A")
    stroke(cr, "#B26A00", 3)


def help_move(cr, w, h):
    joy = joystick_bg()[2]
    cr.save()
    cr.translate(20, 30)
    cr.scale(0.73, 0.73)
    circle(cr, 110, 110, 106)
    fill(cr, (0.17, 0.19, 0.24, 0.55))
    joy(cr)
    cr.translate(110 - 45 + 30, 110 - 45 - 22)
    joystick_knob()[2](cr)
    cr.restore()
    for i, k in enumerate("WASD"):
        kx, ky = (226 + 48, 30) if k == "W" else (226 + 48 * (i - 1), 80)
        key_cap(cr, kx, ky, k)
    paste(cr, "figure_PlayerRun", 370, 40, 0.5)
    arrow(cr, 250, 180, 350, 180)
    arrow(cr, 440, 150, 470, 130, width=7)
    paste(cr, "desk_sit", 400, 2, 0.64)


def help_strike(cr, w, h):
    paste(cr, "strike", 60, 0, 0.74)
    burst(cr, 258, 42, 22)
    arrow(cr, 420, 40, 320, 40, width=8)
    for i in range(3):
        circle(cr, 450 + i * 36, 180, 13)
        fill_keep(cr, "#FFD34A")
        stroke(cr, "#B26A00", 3)


def help_boss(cr, w, h):
    paste(cr, "figure_BossRun", 30, 4, 0.66)
    paste(cr, "figure_PlayerRun", 200, 30, 0.58)
    paper(cr, 190, 70, 0.4)
    paper(cr, 230, 110, -0.3)
    arrow(cr, 300, 150, 350, 150)
    paste(cr, "desk_sit", 350, 2, 0.68)
    sym_check(cr, 520, 120, 60, "#35A845")


def help_review(cr, w, h):
    paste(cr, "bust_Boss", 10, 10, 0.66)
    for i, letter in enumerate("SABCDF"):
        cr.save()
        cr.translate(190 + i * 66, 70)
        cr.scale(0.62, 0.62)
        grade(letter)[2](cr)
        cr.restore()
    arrow(cr, 200, 170, 560, 170, "#E53935", 8)
    sym_cross(cr, 520, 10, 48, "#E53935")


def help_skills(cr, w, h):
    for i, name in enumerate(("Banana", "Shield", "SpeedUp")):
        art, colour = SKILL_ART[name]
        cr.save()
        cr.translate(30 + i * 96, 20)
        cr.scale(0.85, 0.85)
        icon_tile(lambda c, x, y, s, a=art: a(c, x, y, s), colour)[2](cr)
        cr.restore()
    for i in range(3):
        rrect(cr, 330 + i * 88, 120, 76, 76, 16)
        fill_keep(cr, (0.17, 0.19, 0.24, 0.5))
        cr.set_dash([8, 6])
        stroke(cr, "#FFFFFF", 3)
        cr.set_dash([])
    arrow(cr, 130, 120, 340, 150)
    sym_hand(cr, 110, 100, 70, None)


def help_revenge(cr, w, h):
    for i in range(4):
        cx = 14 + i * 92
        circle(cr, cx + 50, 120, 54)
        g = cairo.RadialGradient(cx + 50, 120, 6, cx + 50, 120, 54)
        g.add_color_stop_rgba(0, 1, 0.85, 0.3, 0.9)
        g.add_color_stop_rgba(1, 1, 0.85, 0.3, 0)
        cr.set_source(g)
        cr.fill()
        paste(cr, "desk_sit", cx, 40, 0.33)
    sym_coin(cr, 400, 70, 70)
    arrow(cr, 470, 105, 515, 105, width=7)
    sym_gem(cr, 515, 65, 80)


HELP_PICTURES = [help_goal, help_move, help_strike, help_boss, help_review, help_skills, help_revenge]


def help_picture(draw_fn):
    def draw(cr):
        help_frame(cr, HELP_W, HELP_H)
        cr.save()
        rrect(cr, 4, 4, HELP_W - 8, HELP_H - 8, 20)
        cr.clip()
        draw_fn(cr, HELP_W, HELP_H)
        cr.restore()
    return (HELP_W, HELP_H, draw, (0, 0, 0, 0))


def title_picture():
    """The office from the title's render, darkened behind the name at the top."""
    art = rendered("title")
    w, h = art.get_width(), art.get_height()

    def draw(cr):
        cr.set_source_surface(art, 0, 0)
        cr.paint()
        # The gold name needs 4.5:1 against what lies behind it: dusk over the top of the office and a
        # plate behind the name, which leave the boss in his corner in the light.
        g = cairo.LinearGradient(0, 0, 0, h)
        g.add_color_stop_rgba(0, 0.08, 0.1, 0.15, 0.8)
        g.add_color_stop_rgba(0.12, 0.08, 0.1, 0.15, 0.72)
        g.add_color_stop_rgba(0.3, 0.08, 0.1, 0.15, 0.4)
        g.add_color_stop_rgba(0.58, 0.08, 0.1, 0.15, 0.0)
        cr.set_source(g)
        cr.rectangle(0, 0, w, h)
        cr.fill()
        rrect(cr, w * 0.3, h * 0.205, w * 0.4, h * 0.17, h * 0.05)
        fill_keep(cr, (0.08, 0.1, 0.15, 0.72))
        stroke(cr, (0.85, 0.69, 0.42, 0.9), 2)
    return (w, h, draw, (0, 0, 0, 0))


def picture_atlases():
    """Atlases of their own, loaded when their window first shows: the title's office and the help
    pages' pictures are too large for the UI atlas, and the lobby never needs them."""
    return {
        "Title": {"title_office": title_picture()},
        "Help": {f"help_{n + 1}": help_picture(fn) for n, fn in enumerate(HELP_PICTURES)},
    }


def write_picture_atlases(out):
    for atlas, sprites in picture_atlases().items():
        rects, _ = pack(sprites)
        # GL 3.3 takes any size: no power of two, so the title decodes no empty rows.
        width = max(x + w for x, y, w, h in rects.values()) + PAD
        height = max(y + h for x, y, w, h in rects.values()) + PAD
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        entries = {}
        for name in sorted(rects):
            x, y, w, h = rects[name]
            cr = cairo.Context(surface)
            cr.rectangle(x, y, w, h)
            cr.clip()
            cr.translate(x, y)
            sprites[name][2](cr)
            entries[name] = {"rect": [x, y, w, h], "border": [0, 0, 0, 0]}
        encoded = io.BytesIO()
        surface.write_to_png(encoded)
        surface.flush()
        png = os.path.join(OUT, atlas + ".png")
        out.write_bytes(png, encoded.getvalue(), same=lambda path, s=surface: same_pixels(s, path))
        out.write_text(os.path.join(OUT, atlas + ".json"), json.dumps({"sprites": entries}, indent=1, sort_keys=True) + "\n")


GENERIC_LOOK = make_content.Look(skin="#E0C0A0", hair="#6A6A6A", style="short", shirt="#B0B8C0")

# ---- pictures for the intro and the tutorials


def office_scene(caption_colour, beat):
    """A small office scene from the model renders: the rookie at his desk, a blow on a coworker's
    head, the boss after the rookie; `beat` picks which."""
    def draw(cr, w, h):
        cr.rectangle(0, 0, w, h)
        gradient(cr, 0, 0, h, "#DDE5F1", "#B7C5DA")
        cr.rectangle(0, 0, w, h * 0.14)
        fill(cr, "#8F9296")
        for i in range(3):
            cr.rectangle(w * (0.08 + 0.32 * i), h * 0.02, w * 0.2, h * 0.09)
            fill(cr, "#8EC8F0")
        k = h / 315
        if beat == 0:
            paste(cr, "desk_sit", w / 2 - 160 * k * 0.95, h * 0.08, k * 0.95)
        elif beat == 1:
            paste(cr, "strike", w / 2 - 200 * k * 0.95, h * 0.08, k * 0.95)
            burst(cr, w / 2 + 30 * k, h * 0.2, 24 * k)
            sym_coin(cr, w * 0.08, h * 0.1, h * 0.2)
        else:
            paste(cr, "figure_BossRun", w * 0.12, h * 0.04, k * 0.92)
            paste(cr, "figure_PlayerRun", w * 0.55, h * 0.08, k * 0.85)
            paper(cr, w * 0.47, h * 0.3, 0.4)
            paper(cr, w * 0.52, h * 0.5, -0.3)
        cr.rectangle(0, 0, w, h)
        stroke(cr, caption_colour, 6)
    return draw


def picture(draw_fn, w, h):
    def draw(cr):
        draw_fn(cr, w, h)
    return (w, h, draw, (0, 0, 0, 0))


def tutorial_picture(n):
    def draw(cr, w, h):
        office_scene("#2C6FD1", n % 3)(cr, w, h)
        circle(cr, w * 0.9, h * 0.16, h * 0.11)
        fill(cr, "#2C6FD1")
        text(cr, str(n), w * 0.9, h * 0.16, h * 0.14, "#FFFFFF")
    return draw


# ---- the rest of what the windows need


def grade(letter):
    colours = {"S": "#F2C230", "A": "#E53935", "B": "#FB8C00", "C": "#43A047", "D": "#1E88E5", "F": "#757575"}

    def draw(cr):
        circle(cr, 48, 50, 44)
        fill(cr, shade(colours[letter], -0.4))
        circle(cr, 48, 47, 44)
        fill_keep(cr, colours[letter])
        stroke(cr, "#FFFFFF", 4)
        text(cr, letter, 48, 47, 58, "#FFFFFF", outline=shade_hex(colours[letter], -0.45))
    return (96, 96, draw, (0, 0, 0, 0))


def shade_hex(h, f):
    r, g, b, _ = shade(h, f)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


def flag(kind):
    def draw(cr):
        w, h = 72, 48
        cr.save()
        rrect(cr, 0, 0, w, h, 6)
        cr.clip()
        if kind == "kor":
            cr.rectangle(0, 0, w, h)
            fill(cr, "#FFFFFF")
            cr.arc(w / 2, h / 2, 12, math.pi, 2 * math.pi)
            fill(cr, "#CD2E3A")
            cr.arc(w / 2, h / 2, 12, 0, math.pi)
            fill(cr, "#0047A0")
            for bx, by in ((12, 10), (w - 12, 10), (12, h - 10), (w - 12, h - 10)):
                cr.rectangle(bx - 5, by - 4, 10, 8)
            fill(cr, "#222222")
        elif kind == "jpn":
            cr.rectangle(0, 0, w, h)
            fill(cr, "#FFFFFF")
            circle(cr, w / 2, h / 2, 13)
            fill(cr, "#BC002D")
        elif kind == "eng":
            cr.rectangle(0, 0, w, h)
            fill(cr, "#012169")
            cr.move_to(0, 0)
            cr.line_to(w, h)
            cr.move_to(w, 0)
            cr.line_to(0, h)
            stroke(cr, "#FFFFFF", 10)
            cr.move_to(0, 0)
            cr.line_to(w, h)
            cr.move_to(w, 0)
            cr.line_to(0, h)
            stroke(cr, "#C8102E", 4)
            cr.rectangle(w / 2 - 8, 0, 16, h)
            cr.rectangle(0, h / 2 - 8, w, 16)
            fill(cr, "#FFFFFF")
            cr.rectangle(w / 2 - 5, 0, 10, h)
            cr.rectangle(0, h / 2 - 5, w, 10)
            fill(cr, "#C8102E")
        else:  # chn
            cr.rectangle(0, 0, w, h)
            fill(cr, "#DE2910")
            star_path(cr, 14, 14, 8, 3.2)
            fill(cr, "#FFDE00")
        cr.restore()
        rrect(cr, 1, 1, w - 2, h - 2, 6)
        stroke(cr, (0, 0, 0, 0.35), 2)
    return (72, 48, draw, (0, 0, 0, 0))


def badge(label, colour, w=80, h=40):
    def draw(cr):
        rrect(cr, 2, 3, w - 4, h - 5, h / 2 - 2)
        fill(cr, shade(colour, -0.35))
        rrect(cr, 2, 2, w - 4, h - 6, h / 2 - 2)
        fill_keep(cr, colour)
        stroke(cr, "#FFFFFF", 3)
        text(cr, label, w / 2, h / 2 - 1, h * 0.5, "#FFFFFF")
    return (w, h, draw, (h // 2, h // 2, h // 2, h // 2))


def toggle(on):
    def draw(cr):
        w, h = 96, 48
        rrect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2)
        fill(cr, "#4CD964" if on else "#B9BEC6")
        circle(cr, w - 26 if on else 26, h / 2, 18)
        fill_keep(cr, "#FFFFFF")
        stroke(cr, (0, 0, 0, 0.2), 2)
        text(cr, "ON" if on else "OFF", 34 if on else w - 36, h / 2, 14, "#FFFFFF")
    return (96, 48, draw, (0, 0, 0, 0))


def checkbox(checked):
    def draw(cr):
        rrect(cr, 3, 3, 42, 42, 8)
        fill_keep(cr, "#FFFFFF")
        stroke(cr, "#2C6FD1", 4)
        if checked:
            sym_check(cr, 2, 0, 46, "#35A845")
    return (48, 48, draw, (0, 0, 0, 0))


def tab(active):
    def draw(cr):
        w, h = 160, 56
        rrect(cr, 2, 2, w - 4, h + 20, 16)
        # White labels on both: the chosen tab blue, the other slate.
        fill_keep(cr, "#1F55A8" if active else "#4A5468")
        stroke(cr, "#7A5A3A", 4)
    return (160, 56, draw, (24, 0, 24, 24))


def joystick_bg():
    def draw(cr):
        circle(cr, 110, 110, 104)
        fill_keep(cr, (1, 1, 1, 0.18))
        stroke(cr, (1, 1, 1, 0.6), 5)
        circle(cr, 110, 110, 60)
        stroke(cr, (1, 1, 1, 0.3), 3)
        for a in range(4):
            cr.save()
            cr.translate(110, 110)
            cr.rotate(a * math.pi / 2)
            cr.move_to(-12, -80)
            cr.line_to(0, -96)
            cr.line_to(12, -80)
            cr.close_path()
            cr.restore()
        fill(cr, (1, 1, 1, 0.7))
    return (220, 220, draw, (0, 0, 0, 0))


def joystick_knob():
    def draw(cr):
        circle(cr, 45, 48, 40)
        fill(cr, (0, 0, 0, 0.3))
        circle(cr, 45, 45, 40)
        g = cairo.RadialGradient(35, 33, 4, 45, 45, 40)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(1, *hexrgb("#9FB8D8"))
        cr.set_source(g)
        cr.fill()
    return (90, 90, draw, (0, 0, 0, 0))


def loading_bar(background=False):
    def draw(cr):
        w, h = 96, 30
        rrect(cr, 1, 1, w - 2, h - 2, 13)
        if background:
            fill_keep(cr, "#2B2F36")
            stroke(cr, "#FFFFFF", 2)
        else:
            gradient(cr, 0, 1, h - 2, "#8BE38B", "#2E9E3E")
            rrect(cr, 6, 4, w - 12, 8, 4)
            fill(cr, (1, 1, 1, 0.35))
    return (96, 30, draw, (15, 0, 15, 0))


def simple(draw_fn, w, h, border=(0, 0, 0, 0)):
    def draw(cr):
        draw_fn(cr, 0, 0, min(w, h), None)
    return (w, h, draw, border)


def sprite_event_icon():
    def draw(cr):
        star_path(cr, 24, 25, 22, 10)
        fill_keep(cr, "#FFB21E")
        stroke(cr, "#FFFFFF", 3)
    return (48, 48, draw, (0, 0, 0, 0))


def skill_empty():
    def draw(cr):
        rrect(cr, 4, 4, 88, 88, 18)
        fill_keep(cr, (0, 0, 0, 0.25))
        cr.set_dash([10, 6])
        stroke(cr, "#FFFFFF", 4)
        cr.set_dash([])
        sym_plus(cr, 24, 24, 48, (1, 1, 1, 0.8))
    return (96, 96, draw, (0, 0, 0, 0))


def finger():
    def draw(cr):
        sym_hand(cr, 0, 0, 80, None)
    return (80, 80, draw, (0, 0, 0, 0))


# ---- window art: attendance tiles and stamps, shop marks, grade arrows, the result banners


def calendar_tile():
    """A day of the attendance sheet: a dark page under a red binding strip, sliced to any tile."""
    def draw(cr):
        w = h = 96
        rrect(cr, 2, 4, w - 4, h - 6, 16)
        fill(cr, (0, 0, 0, 0.3))
        rrect(cr, 2, 2, w - 4, h - 6, 16)
        fill_keep(cr, "#33405A")
        stroke(cr, "#D8B06A", 4)
        cr.save()
        rrect(cr, 4, 4, w - 8, h - 10, 14)
        cr.clip()
        cr.rectangle(0, 0, w, 22)
        fill(cr, "#8E2B2B")
        cr.restore()
        for x in (30, 66):
            circle(cr, x, 11, 4)
            fill(cr, "#1E2433")
    return (96, 96, draw, (30, 30, 30, 30))


def paid_stamp():
    """Today's pay taken: a red ink seal with a tick, a little askew, no words so it reads in any language."""
    def draw(cr):
        s = 96
        cr.save()
        cr.translate(s / 2, s / 2)
        cr.rotate(-0.22)
        circle(cr, 0, 0, 42)
        stroke(cr, (0.86, 0.13, 0.13, 0.92), 6)
        circle(cr, 0, 0, 33)
        stroke(cr, (0.86, 0.13, 0.13, 0.92), 2.5)
        for i in range(8):
            a = i * math.pi / 4
            star_path(cr, 37.5 * math.cos(a), 37.5 * math.sin(a), 3.2, 1.4)
            fill(cr, (1, 0.92, 0.9, 0.9))
        # Thin enough that the day's amount still reads through it.
        sym_check(cr, -22, -24, 44, (0.90, 0.16, 0.16, 0.9))
        cr.restore()
    return (96, 96, draw, (0, 0, 0, 0))


def empty_slot(w=64):
    """An item place with nothing in it yet."""
    def draw(cr):
        rrect(cr, 5, 5, w - 10, w - 10, 12)
        fill_keep(cr, (0, 0, 0, 0.25))
        cr.set_dash([7, 5])
        stroke(cr, (1, 1, 1, 0.7), 3)
        cr.set_dash([])
    return (w, w, draw, (0, 0, 0, 0))


def selected_marker():
    """Under the chosen language's flag: a gold bar whose point lifts toward the flag."""
    def draw(cr):
        w, h = 96, 16
        cr.move_to(8, 8)
        cr.line_to(w / 2 - 10, 8)
        cr.line_to(w / 2, 1)
        cr.line_to(w / 2 + 10, 8)
        cr.line_to(w - 8, 8)
        cr.arc(w - 8, 11.5, 3.5, -math.pi / 2, math.pi / 2)
        cr.line_to(8, 15)
        cr.arc(8, 11.5, 3.5, math.pi / 2, 3 * math.pi / 2)
        cr.close_path()
        fill_keep(cr, "#FFD34A")
        stroke(cr, "#7A5A1A", 1.5)
    return (96, 16, draw, (0, 0, 0, 0))


def owned_mark():
    """On a shop card the player already has: a green seal with a tick."""
    def draw(cr):
        circle(cr, 24, 25, 21)
        fill(cr, "#1B5E20")
        circle(cr, 24, 24, 21)
        fill_keep(cr, "#2E7D32")
        stroke(cr, "#FFFFFF", 3)
        sym_check(cr, 9, 9, 30, "#FFFFFF")
    return (48, 48, draw, (0, 0, 0, 0))


def exchange_symbol(cr, x, y, s, c=None):
    sym_coin(cr, x, y + s * 0.3, s * 0.55)
    sym_gem(cr, x + s * 0.45, y, s * 0.55)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.move_to(x + s * 0.5, y + s * 0.78)
    cr.curve_to(x + s * 0.78, y + s * 0.8, x + s * 0.9, y + s * 0.7, x + s * 0.85, y + s * 0.55)
    stroke(cr, "#FFFFFF", s * 0.08)


def tab_symbol(draw_fn):
    """A tab's own picture, beside its caption."""
    def draw(cr):
        draw_fn(cr, 2, 2, 44, "#FFFFFF")
    return (48, 48, draw, (0, 0, 0, 0))


def grade_arrow(colour):
    """Between two grades: a thick arrow pointing from the old one to the new."""
    def draw(cr):
        w, h = 80, 60
        cr.move_to(6, 21)
        cr.line_to(44, 21)
        cr.line_to(44, 8)
        cr.line_to(74, 30)
        cr.line_to(44, 52)
        cr.line_to(44, 39)
        cr.line_to(6, 39)
        cr.close_path()
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        fill_keep(cr, colour)
        stroke(cr, "#FFFFFF", 3)
    return (80, 60, draw, (0, 0, 0, 0))


def ribbon(colour, edge):
    """A banner behind a result's title, its ends cut in; sliced so it takes any width."""
    def draw(cr):
        w, h = 160, 72
        for lo, hi in ((0, 34), (w - 34, w)):
            cr.move_to(lo, 14)
            cr.line_to(hi, 14)
            cr.line_to(hi, h - 2)
            cr.line_to(lo, h - 2)
            cr.line_to(lo + (12 if lo == 0 else 22), (h + 12) / 2)
            cr.close_path()
            fill(cr, shade(colour, -0.45))
        rrect(cr, 18, 4, w - 36, h - 16, 8)
        fill_keep(cr, colour)
        stroke(cr, edge, 4)
    return (160, 72, draw, (40, 0, 40, 0))


def fail_seal():
    """Beside a missed target: a red seal with a cross."""
    def draw(cr):
        s = 96
        cr.save()
        cr.translate(s / 2, s / 2)
        cr.rotate(0.2)
        circle(cr, 0, 0, 42)
        fill_keep(cr, (0.55, 0.08, 0.08, 0.95))
        stroke(cr, "#FF8A80", 5)
        sym_cross(cr, -30, -30, 60, "#FFFFFF")
        cr.restore()
    return (96, 96, draw, (0, 0, 0, 0))


def close_cross(w=56):
    """The ad's way out: a dark disc with a white cross, the caption beside it."""
    def draw(cr):
        circle(cr, w / 2, w / 2, w / 2 - 3)
        fill_keep(cr, "#2B2F36")
        stroke(cr, "#FFFFFF", 3)
        sym_cross(cr, w * 0.18, w * 0.18, w * 0.64, "#FFFFFF")
    return (w, w, draw, (0, 0, 0, 0))


def window_art_sprites(known):
    """The pictures of the attendance, shop, settings, grade and result windows; `known` the sprites so
    far, so the attendance's coworker is the very icon the lobby shows."""
    second = "Icon_" + make_content.CHARACTERS[1]
    slot_art, slot_colour = ITEM_ART["UnlockSlot"]
    return {
        "day_bg": calendar_tile(),
        "stamp": paid_stamp(),
        "extra_char_2": known[second],
        "extra_gem_100": icon_tile(with_tag(gem_pile(3), "100", "#E53935"), "#2C6FD1"),
        "extra_gem_200": icon_tile(with_tag(gem_pile(5), "200", "#E53935"), "#5E2FA8"),
        "extra_item_3": icon_tile(slot_art, slot_colour),
        "item_empty": empty_slot(),
        "mark_ex": badge("Ex", "#FB8C00", 56, 40),
        "mark_up": badge("Up", "#43A047", 56, 40),
        "flag_selected": selected_marker(),
        "owned": owned_mark(),
        "tab_icon_item": tab_symbol(sym_bag),
        "tab_icon_exchange": tab_symbol(exchange_symbol),
        "arrow_grade_up": grade_arrow("#2E9E44"),
        "arrow_grade_down": grade_arrow("#D03A2E"),
        "banner_clear": ribbon("#1F5FA8", "#FFD34A"),
        "banner_fail": ribbon("#8A1C1C", "#FF8A80"),
        "seal_fail": fail_seal(),
        "ad_close": close_cross(),
    }


def panel_size(name, default=(96, 96)):
    """Panels are drawn at half their widget's size (stretching twice stays crisp), within bounds."""
    w, h = LAYOUT_SIZES.get(name, default)
    return int(min(480, max(64, w / 2))), int(min(280, max(64, h / 2)))


def known_sprites():
    """Names with art of their own: (w, h, draw(cr), border)."""
    pw, ph = panel_size("window_bg")
    tw, th = panel_size("tooltip_bg", (64, 64))
    k = {
        "window_bg": panel("#2A3348", w=pw, h=ph, r=28, border=40),
        # Behind a grade letter: its red, orange and yellow only read on near black.
        "badge_dark": panel("#08090C", "#D8B06A", 96, 96, 18, 24),
        # Today's tile: a gold frame, so the day and the amount stay readable inside it.
        "day_active": simple(lambda cr, x, y, s, c: (rrect(cr, 4, 4, 138, 103, 16), stroke(cr, "#FFD34A", 6)),
                             146, 111),
        "panel_dark": panel("#2B2F36E6", "#9AA3AF"),
        "panel_light": panel("#FFFFFF", "#B0B8C0"),
        "tooltip_bg": panel("#2B2F36E6", "#FFD34A", tw, th, 16, 20),
        "button_normal": draw_button("button", "normal"),
        "button_pressed": draw_button("button", "pressed"),
        "button_disabled": draw_button("button", "disabled"),
        "tab_on": tab(True), "tab_off": tab(False),
        "check": checkbox(True), "check_off": checkbox(False),
        "joystick_bg": joystick_bg(), "joystick_knob": joystick_knob(),
        "loading_bar": loading_bar(), "loading_bar_bg": loading_bar(True),
        "coin": simple(sym_coin, 80, 80), "gem": simple(sym_gem, 80, 80),
        "money": simple(lambda cr, x, y, s, c: (rrect(cr, 8, 22, 64, 36, 5), fill_keep(cr, "#7BC86C"),
                                                stroke(cr, "#2F6B25", 3), text(cr, "$", 40, 40, 26, "#2F6B25")),
                        80, 80),
        "flag_kor": flag("kor"), "flag_eng": flag("eng"), "flag_jpn": flag("jpn"), "flag_chn": flag("chn"),
        "toggle_on": toggle(True), "toggle_off": toggle(False),
        "lock": simple(lambda cr, x, y, s, c: sym_lock(cr, x, y, s, "#FFD34A"), 64, 64),
        "new": badge("NEW", "#E53935"), "ex": badge("Ex", "#FB8C00", 64, 36), "up": badge("Up", "#43A047", 64, 36),
        "event_icon": sprite_event_icon(), "skill_empty": skill_empty(), "finger": finger(),
        "portrait": rendered_portrait("bust_Coworker", "#C9CED6"),
        "white": (8, 8, lambda cr: (cr.rectangle(0, 0, 8, 8), fill(cr, "#FFFFFF")), (2, 2, 2, 2)),
    }
    for letter in "SABCDF":
        k["grade_" + letter] = grade(letter)
    for i in range(3):
        k[f"intro_{i}"] = picture(office_scene("#FFFFFF", i), 560, 315)
    for name, (art, colour) in SKILL_ART.items():
        k["Icon_Skill_" + name] = icon_tile(lambda cr, x, y, s, a=art: a(cr, x, y, s), colour)
        k["Button_Skill_" + name] = round_button(lambda cr, x, y, s, a=art: a(cr, x, y, s), colour)
        k["Icon_Item_" + name + "Ex"] = icon_tile(with_tag(art, "Ex", "#FB8C00"), colour)
    for name, (art, colour) in ITEM_ART.items():
        k["Icon_Item_" + name] = icon_tile(art, colour)
    for name, (art, colour) in SHOP_ART.items():
        k["Icon_Shop_" + name] = icon_tile(art, colour)
    for name in make_content.CHARACTERS:
        bg = CHAR_BACKGROUNDS.get(name, "#C9CED6")
        k["Portrait_" + name] = rendered_portrait("bust_" + name, bg)
        k["Icon_" + name] = rendered_icon("bust_" + name, bg)
    k.update(window_art_sprites(k))
    return k


def generic_sprite(name):
    """A look by prefix for a name we have no art of our own for."""
    low = name.lower()
    if low.startswith("btn_"):
        for state in ("pressed", "disabled"):
            if low.endswith("_" + state):
                return draw_button(name[: -len(state) - 1], state, *button_size(name[: -len(state) - 1]))
        return draw_button(name, "normal", *button_size(name))
    if low.startswith("button_"):
        return round_button(lambda cr, x, y, s: symbol_for(name)(cr, x, y, s, "#FFFFFF"), "#2C6FD1")
    if low.startswith("portrait_"):
        look = character_look(name.split("_", 1)[1]) or GENERIC_LOOK
        return portrait(look, "#C9CED6")
    if low.startswith("icon_"):
        look = character_look(name.split("_", 1)[1])
        if look:
            return char_icon(look, "#C9CED6")
        return icon_tile(lambda cr, x, y, s: symbol_for(name)(cr, x, y, s, "#FFFFFF"), "#5A7FA8")
    if low.startswith("tutorial_") or low.startswith("intro_"):
        return picture(tutorial_picture(0), 320, 180)
    if low.startswith("flag_"):
        return flag("chn")
    if low.endswith("_bg") or low.startswith("panel"):
        w, h = panel_size(name)
        return panel(w=w, h=h)
    return icon_tile(sym_letter(name[:1].upper()), "#7A8794", 64)


def sprites_for(names):
    known = known_sprites()
    out = {}
    for name in sorted(set(names) | set(known)):
        out[name] = known.get(name) or generic_sprite(name)
    # Every button of a layout also gets its pressed and disabled looks.
    for name in sorted(n for n in names if n.lower().startswith("btn_")):
        for state in ("pressed", "disabled"):
            out.setdefault(f"{name}_{state}", draw_button(name, state, *out[name][:2]))
    return out


def pack(sprites):
    """Shelf packing, tallest first (ties by name), so the layout is the same every run."""
    order = sorted(sprites, key=lambda n: (-sprites[n][1], -sprites[n][0], n))
    x = y = shelf = 0
    rects = {}
    for name in order:
        w, h = sprites[name][0], sprites[name][1]
        if x + w + PAD > ATLAS_W:
            x, y, shelf = 0, y + shelf + PAD, 0
        rects[name] = (x + PAD, y + PAD, w, h)
        x += w + PAD
        shelf = max(shelf, h + PAD)
    height = y + shelf + PAD
    return rects, 1 << (height - 1).bit_length()


def main():
    out = Outputs.from_args("make_atlas", "Draws the UI atlas from the names the layouts and tables use.")
    names = layout_names() | table_names()
    sprites = sprites_for(names)
    rects, height = pack(sprites)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, ATLAS_W, height)
    entries = {}
    for name in sorted(rects):
        x, y, w, h = rects[name]
        draw, border = sprites[name][2], sprites[name][3]
        cr = cairo.Context(surface)
        cr.rectangle(x, y, w, h)
        cr.clip()
        cr.translate(x, y)
        draw(cr)
        entries[name] = {"rect": [x, y, w, h], "border": list(border)}
        # Where a symbol is drawn inside the sprite, so the layout check can keep text off it.
        icon = sprites[name][4] if len(sprites[name]) > 4 else None
        if icon:
            entries[name]["icon"] = [round(v, 1) for v in icon]
    missing = sorted(n for n in names if n not in entries)
    if missing:
        raise SystemExit(f"make_atlas: no picture for {', '.join(missing)}")
    png, js = os.path.join(OUT, "UI.png"), os.path.join(OUT, "UI.json")
    encoded = io.BytesIO()
    surface.write_to_png(encoded)
    surface.flush()
    out.write_bytes(png, encoded.getvalue(), same=lambda path: same_pixels(surface, path))
    out.write_text(js, json.dumps({"sprites": entries}, indent=1, sort_keys=True) + "\n")
    write_picture_atlases(out)
    if not out.check:
        print(f"make_atlas: {len(entries)} sprites in {ATLAS_W}x{height}")
    return out.finish()


def same_pixels(surface, path):
    """The PNG's bytes follow the compression library's version; its pixels are what counts."""
    try:
        old = cairo.ImageSurface.create_from_png(path)
    except (cairo.Error, OSError):
        return False
    return (old.get_format() == surface.get_format() and old.get_width() == surface.get_width()
            and old.get_height() == surface.get_height()
            and bytes(old.get_data()) == bytes(surface.get_data()))


if __name__ == "__main__":
    sys.exit(main())
