#!/usr/bin/env python3
"""Writes the office content: desk layouts, patrol paths, desk, coworker and character templates, the
critical-strike effect and the two scenes. Run from the repository root; the JSON it writes is checked in.

    python3 tools/content/make_content.py

The office's picture: the floor is the tilted plane y - z = 10.7, the camera looks along +z, so a point's
screen position is its (x, y) and its depth follows from the floor. Desk points all turn 180 degrees about
the vertical axis: a coworker seated at a front desk then faces the camera (yaw 180) both when the builder
seats him and when he sits down again, and a back-desk coworker (half-turned by the builder) faces away.
With that turn the seat lies 0.8 to the right of the desk's pivot and 0.7 farther away.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

FLOOR = 10.7  # y - z of the floor plane
SEAT = (-0.8000001, 0.8853552, -0.7024616)


def on_floor(x, y):
    return [x, y, round(y - FLOOR, 4)]


def write(rel, obj):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")


def shape(name, position=None, scale=None, extra=None, active=True, children=None):
    node = {"name": name}
    if not active:
        node["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if scale is not None:
        t["scale"] = scale
    if t:
        node["transform"] = t
    node["components"] = [{"type": "Renderer"}] + (extra or [])
    if children:
        node["children"] = children
    return node


# ---- desks

DESK_TYPES = ["Head", "Chief", "Deputy", "Employee", "Revenge"]


def desk_template(desk_type, back):
    name = "Desk" + desk_type + ("B" if back else "")
    # The seat volume covers the chair the occupant sits on (local npcPosition), so a player standing up
    # is inside it and one walking by touches it only when he is right beside the chair.
    seat_volume = {"type": "BoxCollider", "isTrigger": True, "center": [SEAT[0], 0.9, SEAT[2]],
                   "size": [1.4, 2.0, 2.0]}
    top_y = 0.55 if not back else 0.45
    return {
        "name": name,
        "components": [seat_volume, {"type": "DeskFSM"}],
        "children": [
            shape("Top", [0, top_y, 0], [1.6, 0.1, 1.0]),
            shape("Monitor", [0.2, top_y + 0.4, 0.35 if not back else -0.35], [0.8, 0.6, 0.1]),
            shape("Chair", [SEAT[0], 0.4, SEAT[2]], [0.6, 0.6, 0.6]),
            shape("EventBubble", [SEAT[0], 2.7, SEAT[2]], [0.8, 0.8, 0.8],
                  extra=[{"type": "CameraLookAt"}], active=False),
        ],
    }


# ---- coworkers

COWORKERS = {
    "ChiefF00": "Chief", "ChiefM00": "Chief",
    "DeputyF00": "Deputy", "DeputyF01": "Deputy", "DeputyM00": "Deputy", "DeputyM01": "Deputy",
    "NpcF00": "Employee", "NpcF01": "Employee", "NpcF02": "Employee",
    "NpcM00": "Employee", "NpcM01": "Employee", "NpcM02": "Employee",
    "Head00": "Head", "Head01": "Head", "Head02": "Head", "Head03": "Head",
}

# Hit reactions stay short so a struck coworker is ready for the next blow 0.61 s later; the stun pose is
# held well inside the ten-second stun.
NPC_CLIPS = [
    ("Action", 2.0, True),
    ("Attack", 0.6, False),
    ("Counter", 1.0, True),
    ("Damage", 0.4, False),
    ("Sitdown", 1.5, True),
    ("Stun", 1.0, False),
    ("Wake", 1.2, False),
    ("Walk", 1.0, True),
    ("Awake", 0.8, False),
]


def clips(spec):
    return [{"name": n, "length": l, "wrapMode": "Loop" if loop else "Once"} for n, l, loop in spec]


def bone_chain(leaf_children=None):
    names = ["Bip001", "Bip001 Pelvis", "Bip001 Spine", "Bip001 Spine1", "Bip001 Neck", "Bip001 Head"]
    heights = [0.0, 0.45, 0.2, 0.2, 0.2, 0.15]
    node = {"name": names[-1], "transform": {"position": [0, heights[-1], 0]}}
    if leaf_children:
        node["children"] = leaf_children
    for n, h in zip(reversed(names[:-1]), reversed(heights[:-1])):
        node = {"name": n, "transform": {"position": [0, h, 0]}, "children": [node]}
    return {"name": "@Position", "children": [node]}


def coworker_template(name):
    return {
        "name": name,
        "tag": "NPC",
        "components": [
            # The body volume: struck through the player's striking volume, touched by the boss.
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 0.5, 0], "radius": 0.4, "height": 1.6},
            {"type": "Animation", "clips": clips(NPC_CLIPS), "defaultClip": "Sitdown"},
            {"type": "NpcFSM"},
            {"type": "NpcAni"},
            {"type": "Renderer"},
        ],
        "children": [bone_chain()],
    }


# ---- the player and the character models

# The swing ends well before a coworker takes the next blow (0.61 s), so one press lands one strike.
PLAYER_CLIPS = [
    ("Idle", 1.5, True),
    ("Run", 0.6, True),
    ("Attack", 0.45, False),
    ("Damage", 0.5, False),
    ("Die", 1.0, False),
    ("Sitdown", 1.5, True),
]

CHARACTERS = ["CharRookie", "CharPunctual", "CharCaffeine", "CharGymBuff", "CharSalesKing"]


def character_model(name):
    return {
        "name": name,
        "components": [
            {"type": "Animation", "clips": clips(PLAYER_CLIPS), "defaultClip": "Sitdown"},
            {"type": "Renderer"},
        ],
        "children": [
            bone_chain(),
            # The striking volume, in front of the body: it reaches a coworker's body from about a
            # metre away and still does after two blows have pushed him back.
            {"name": "Strike", "tag": "HEAD",
             "components": [{"type": "SphereCollider", "isTrigger": True, "center": [0, 0.6, 0.7], "radius": 0.6}]},
        ],
    }


def player_body():
    return {
        "name": "Player",
        "tag": "Player",
        "components": [
            {"type": "CharacterController", "center": [0, 0.5, 0], "radius": 0.5, "height": 1.6},
            {"type": "PlayerFSM"},
            {"type": "PlayerAni"},
        ],
    }


# Nothing destroys the critical-strike effect once a coworker has placed it, so it has to remove itself.
# No component that does so is registered yet; name it here once one is, e.g.
#     SELF_REMOVER = {"type": "AutoDestroy", "delay": 0.6}
SELF_REMOVER = None


def npc_critical():
    components = [{"type": "Renderer", "sortingOrder": 10}, {"type": "CameraLookAt"}]
    if SELF_REMOVER:
        components.append(SELF_REMOVER)
    return {
        "name": "Npc_Critical",
        "transform": {"position": [0, 2.0, 0]},
        "components": components,
    }


# ---- desk layouts

ROW_Y = [2.8, 5.8, 8.6]  # desk pivots; seats sit 0.885 higher
COLUMNS = [2, 5, 8, 11, 14, 17]
PLAYER_COLUMN = 8


def layout(name, rows):
    """rows: list of (row index, direction, [(column x, desk type, npc type), ...])."""
    points = []
    for row, direction, desks in rows:
        for x, desk_type, npc in desks:
            points.append({
                "name": f"Desk_{row}_{x}",
                "transform": {"position": on_floor(x, ROW_Y[row]), "rotation": [0, 180, 0]},
                "components": [{"type": "DeskSlot", "deskType": desk_type, "deskDir": direction, "npcType": npc}],
            })
    return {"name": name, "children": points}


def row(types, npcs, columns=COLUMNS):
    return list(zip(columns, types, npcs))


LAYOUTS = {
    # Stage 1 and 2: six employees around the player, deputies behind, chief and head at the back.
    "DeskSlot01": [
        (0, "Front", row(["Employee"] * 6, ["NpcM00", "NpcF00", "Player", "NpcM01", "NpcF01", "NpcM02"])),
        (1, "Back", row(["Employee", "Deputy", "Employee", "Deputy", "Employee", "Employee"],
                        ["NpcF02", "DeputyM00", "NpcM00", "DeputyF00", "NpcF00", "NpcM01"])),
        (2, "Front", row(["Chief", "Head", "Deputy"], ["ChiefM00", "Head00", "DeputyM01"], [2, 5, 8])),
    ],
    "DeskSlot02": [
        (0, "Front", row(["Employee"] * 6, ["NpcF01", "NpcM02", "Player", "NpcF00", "NpcM00", "NpcF02"])),
        (1, "Back", row(["Deputy", "Employee", "Deputy", "Employee", "Deputy", "Employee"],
                        ["DeputyF01", "NpcM01", "DeputyM00", "NpcF01", "DeputyM01", "NpcM02"])),
        (2, "Front", row(["Chief", "Head", "Employee", "None"], ["ChiefF00", "Head01", "None", "None"],
                         [2, 5, 8, 11])),
    ],
    "DeskSlot03": [
        (0, "Front", row(["Employee", "Deputy", "Employee", "Employee", "Deputy", "Employee"],
                         ["NpcM01", "DeputyF00", "Player", "NpcF02", "DeputyM01", "NpcM00"])),
        (1, "Back", row(["Deputy", "Employee", "Chief", "Employee", "Deputy", "Employee"],
                        ["DeputyM00", "NpcF00", "ChiefM00", "NpcM02", "DeputyF01", "NpcF01"])),
        (2, "Front", row(["Head", "Chief", "Head"], ["Head02", "ChiefF00", "Head00"], [2, 5, 8])),
    ],
    "DeskSlot04": [
        (0, "Back", row(["Deputy", "Employee", "Employee", "Deputy", "Employee", "Deputy"],
                        ["DeputyF01", "NpcM02", "Player", "DeputyM00", "NpcF00", "DeputyF00"])),
        (1, "Front", row(["Chief", "Deputy", "Employee", "Chief", "Deputy", "Employee"],
                         ["ChiefF00", "DeputyM01", "NpcF02", "ChiefM00", "DeputyF01", "NpcM01"])),
        (2, "Front", row(["Head", "Head", "Employee"], ["Head03", "Head01", "None"], [2, 5, 8])),
    ],
    "DeskSlot05": [
        (0, "Front", row(["Deputy", "Chief", "Employee", "Deputy", "Chief", "Deputy"],
                         ["DeputyM01", "ChiefM00", "Player", "DeputyF00", "ChiefF00", "DeputyM00"])),
        (1, "Back", row(["Chief", "Deputy", "Deputy", "Chief", "Deputy", "Employee"],
                        ["ChiefF00", "DeputyF01", "DeputyM00", "ChiefM00", "DeputyM01", "NpcF01"])),
        (2, "Front", row(["Head", "Head", "Head"], ["Head00", "Head02", "Head03"], [2, 5, 8])),
    ],
    "DeskSlot06": [
        (0, "Front", row(["Chief", "Deputy", "Employee", "Chief", "Deputy", "Chief"],
                         ["ChiefF00", "DeputyF00", "Player", "ChiefM00", "DeputyM00", "ChiefF00"])),
        (1, "Back", row(["Deputy", "Chief", "Deputy", "Chief", "Deputy", "Chief"],
                        ["DeputyM01", "ChiefM00", "DeputyF01", "ChiefF00", "DeputyM00", "ChiefM00"])),
        (2, "Front", row(["Head", "Head", "Head", "Head"], ["Head00", "Head01", "Head02", "Head03"], [2, 5, 8, 11])),
    ],
    # The revenge event stage: everyone around the player sits at a revenge desk.
    "DeskSlot07": [
        (0, "Front", row(["Revenge", "Revenge", "Employee", "Revenge", "Revenge", "Revenge"],
                         ["ChiefM00", "DeputyF00", "Player", "ChiefF00", "DeputyM00", "NpcM01"])),
        (1, "Back", row(["Revenge"] * 6, ["NpcF00", "DeputyM01", "ChiefM00", "NpcM02", "DeputyF01", "ChiefF00"])),
    ],
}


# ---- boss patrol paths

PATH_COLUMNS = [1, 3.5, 6.5, 9.5, 12.5, 15.5, 18.5]
PATH_ROWS = [1.6, 5.2, 8.2, 10.6]


def enemy_path(name, rows, columns):
    nodes = []
    for y in rows:
        for x in columns:
            nodes.append({"name": f"Node_{x}_{y}", "transform": {"position": on_floor(x, y)}})
    nodes.append({"name": "Node_Start", "transform": {"position": [14.7, 9.25, -1.45]}})
    return {"name": name, "children": nodes}


ENEMY_PATHS = {
    "EnemyPath01": (PATH_ROWS, PATH_COLUMNS),
    "EnemyPath02": (PATH_ROWS, PATH_COLUMNS),
    "EnemyPath03": (PATH_ROWS, PATH_COLUMNS),
    "EnemyPath04": (PATH_ROWS, PATH_COLUMNS),
    "EnemyPath05": (PATH_ROWS, PATH_COLUMNS),
    "EnemyPath06": (PATH_ROWS, PATH_COLUMNS),
}


# ---- roaming obstacles

def roaming(name, roamers, boxes):
    children = []
    for i, (x, y) in enumerate(roamers):
        children.append({
            "name": f"Roamer{i:02d}", "tag": "ROAMER", "transform": {"position": on_floor(x, y)},
            "components": [
                {"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.4, "height": 1.6},
                {"type": "Animation", "clips": clips([("Walk", 1.0, True)]), "defaultClip": "Walk"},
                {"type": "Renderer"},
            ],
        })
    for i, (x, y) in enumerate(boxes):
        children.append({
            "name": f"Box{i:02d}", "tag": "BOX", "transform": {"position": on_floor(x, y)},
            "components": [{"type": "BoxCollider", "center": [0, 0.4, 0], "size": [0.9, 0.8, 0.9]},
                           {"type": "Renderer"}],
        })
    return {"name": name, "children": children}


ROAMING = {
    "RoamingNPC01": ([(12.5, 5.0)], [(6.5, 8.0)]),
    "RoamingNPC02": ([(12.5, 5.0), (3.5, 8.0)], [(6.5, 8.0), (15.5, 5.0)]),
}


# ---- scenes

def ui_root(extra_children=None):
    gray = {
        "name": "GrayBG",
        "active": False,
        "components": [
            {"type": "UIPanel", "depth": 1},
            {"type": "UISprite", "width": 2560, "height": 1440, "color": [0, 0, 0, 0.55], "raycastTarget": True,
             "depth": 0},
        ],
    }
    camera = {
        "name": "Camera",
        "components": [{"type": "UICamera"}, {"type": "FullScreenUtil", "IsUICam": True}],
        "children": [gray],
    }
    return {
        "name": "UIRoot",
        "transform": {"position": [0, -100, 0]},
        "components": [{"type": "UIRoot"}, {"type": "UIWindowManager", "bg": "@UIRoot/Camera/GrayBG"}],
        "children": [camera] + (extra_children or []),
    }


def wall(name, center, size):
    return {
        "name": name,
        "transform": {"position": center},
        "components": [{"type": "BoxCollider", "size": size}, {"type": "OfficeFSM"}, {"type": "Renderer"}],
    }


def game_scene():
    depth = 60  # walls reach far along z so they bound the whole tilted floor
    office = {
        "name": "Office",
        "children": [
            shape("Floor", [10, 6, 6 - FLOOR], [20, 12, 1]),
            wall("Wall_Left", [-0.5, 6, -5], [1, 16, depth]),
            wall("Wall_Right", [20.5, 6, -5], [1, 16, depth]),
            wall("Wall_Bottom", [10, -0.5, -5], [22, 1, depth]),
            wall("Wall_Top", [10, 12.5, -5], [22, 1, depth]),
        ],
    }
    return {
        "name": "Game",
        "children": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [10, 6, -30]},
             "components": [{"type": "FullScreenUtil"}]},
            office,
            {"name": "StartPoint", "tag": "START", "transform": {"position": [14.7, 9.25, -1.45]},
             "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1, 2, 1]}]},
            {"name": "Pathfinder", "components": [{"type": "Pathfinder", "graphs": [{"maxDistance": 3.7}]}]},
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            ui_root(),
        ],
    }


def title_scene():
    return {
        "name": "Title",
        "children": [
            {"name": "Title", "components": [{"type": "Title"}]},
            ui_root(),
        ],
    }


def main():
    for t in DESK_TYPES:
        write(f"Prefab/NPC/Desk{t}.json", desk_template(t, False))
        write(f"Prefab/NPC/Desk{t}B.json", desk_template(t, True))
    for name in COWORKERS:
        write(f"Prefab/NPC/{name}.json", coworker_template(name))
    write("Prefab/Character/Player.json", player_body())
    for name in CHARACTERS:
        write(f"Prefab/Character/{name}.json", character_model(name))
    write("Prefab/Effect/Npc_Critical.json", npc_critical())
    for name, rows in LAYOUTS.items():
        write(f"Prefab/Stage/{name}.json", layout(name, rows))
    for name, (rows, columns) in ENEMY_PATHS.items():
        write(f"Prefab/Stage/{name}.json", enemy_path(name, rows, columns))
    for name, (roamers, boxes) in ROAMING.items():
        write(f"Prefab/NPC/{name}.json", roaming(name, roamers, boxes))
    write("Scenes/Game.json", game_scene())
    write("Scenes/Title.json", title_scene())


if __name__ == "__main__":
    main()
