#!/usr/bin/env python3
"""Writes the office content: desk layouts, patrol paths, desk, coworker and character templates, the
boss with his projectile and effects, the skill objects, the critical-strike effect and the two scenes. Run from the repository root; the JSON it writes is checked in.

    python3 tools/content/make_content.py [--check]

The office's picture: the floor is the tilted plane y - z = 10.7, the camera looks along +z, so a point's
screen position is its (x, y) and its depth follows from the floor. Desk points all turn 180 degrees about
the vertical axis: a coworker seated at a front desk then faces the camera (yaw 180) both when the builder
seats him and when he sits down again, and a back-desk coworker (half-turned by the builder) faces away.
With that turn the seat lies 0.8 to the right of the desk's pivot and 0.7 farther away.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import office  # noqa: E402
from outputs import Outputs  # noqa: E402
import rig  # noqa: E402
from rig import Look, mesh, group  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

FLOOR = 10.7  # y - z of the floor plane
SEAT = (-0.8000001, 0.8853552, -0.7024616)


def on_floor(x, y):
    return [x, y, round(y - FLOOR, 4)]


OUT = Outputs("make_content", False)  # main() replaces it with the command line's


def write(rel, obj):
    OUT.write_text(os.path.join(ASSETS, rel), json.dumps(obj, indent=2) + "\n")


# ---- desks

DESK_TYPES = ["Head", "Chief", "Deputy", "Employee", "Revenge"]


def desk_template(desk_type, back):
    name = "Desk" + desk_type + ("B" if back else "")
    # The seat volume covers the chair the occupant sits on (local npcPosition), so a player standing up
    # is inside it and one walking by touches it only when he is right beside the chair.
    seat_volume = {"type": "BoxCollider", "isTrigger": True, "center": [SEAT[0], 0.9, SEAT[2]],
                   "size": [1.4, 2.0, 2.0]}
    return {
        "name": name,
        "components": [seat_volume, {"type": "DeskFSM"}],
        "children": [
            office.desk_model(desk_type, back),
            {"name": "EventBubble", "active": False, "transform": {"position": [SEAT[0], 2.9, SEAT[2]]},
             "components": [{"type": "CameraLookAt"},
                            {"type": "Animation", "defaultClip": "Bob",
                             "clips": [{"name": "Bob", "length": 1.0, "wrapMode": "Loop",
                                        "tracks": [{"path": "Marker", "interpolation": "Smooth",
                                                    "position": [[0, 0, 0, 0], [0.5, 0, 0.18, 0], [1, 0, 0, 0]],
                                                    "scale": [[0, 1, 1, 1], [0.5, 1.12, 1.12, 1.12],
                                                              [1, 1, 1, 1]]}]}]}],
             "children": [office.event_bubble()]},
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

# Rank shows in the suit: employees work in their shirts, deputies wear grey, chiefs navy, heads brown.
SUITS = {"Employee": None, "Deputy": "#7C838C", "Chief": "#24386A", "Head": "#6A4630"}

SKIN = ["#F3D2B5", "#E8B892", "#C98E66", "#9C6A46", "#F6DCC8", "#7A5238"]

# One look per coworker type: hair, skin, shirt, tie, glasses and build tell them apart.
COWORKER_LOOKS = {
    "NpcM00": dict(skin=SKIN[0], hair="#3B2A1E", style="short", shirt="#8EC3E8", tie="#2F4F8F"),
    "NpcM01": dict(skin=SKIN[2], hair="#111111", style="buzz", shirt="#F2F2F2", tie="#B83A3A", glasses="#222222"),
    "NpcM02": dict(skin=SKIN[1], hair="#C58B3B", style="spiky", shirt="#9FD89B", width=1.15),
    "NpcF00": dict(skin=SKIN[4], hair="#6B3A22", style="long", shirt="#F5B7C8", skirt=True, pants="#4A4F6A"),
    "NpcF01": dict(skin=SKIN[3], hair="#1E1410", style="bun", shirt="#F6E08A", glasses="#7A3B8F"),
    "NpcF02": dict(skin=SKIN[1], hair="#D9B26A", style="ponytail", shirt="#B8A6E8", skirt=True, pants="#3A3550"),
    "DeputyM00": dict(skin=SKIN[0], hair="#2A2320", style="short", shirt="#FFFFFF", tie="#3A8F5A"),
    "DeputyM01": dict(skin=SKIN[2], hair="#5A3A24", style="slick", shirt="#CFE3F5", tie="#E0A030", glasses="#333333"),
    "DeputyF00": dict(skin=SKIN[4], hair="#A0522D", style="bun", shirt="#FFFFFF", tie="#C0395A", skirt=True),
    "DeputyF01": dict(skin=SKIN[3], hair="#141014", style="long", shirt="#FDE7D0", glasses="#B5485A"),
    "ChiefM00": dict(skin=SKIN[1], hair="#4A4A4A", style="short", shirt="#FFFFFF", tie="#D23C3C", width=1.2,
                     mustache="#4A4A4A"),
    "ChiefF00": dict(skin=SKIN[0], hair="#3A1F14", style="ponytail", shirt="#E8F0FA", tie="#2EA3A3",
                     glasses="#222222", skirt=True),
    "Head00": dict(skin=SKIN[0], hair="#BFBFBF", style="bald", shirt="#FFFFFF", tie="#7A1F3A", glasses="#8A6A2A",
                   width=1.25),
    "Head01": dict(skin=SKIN[2], hair="#DADADA", style="short", shirt="#F5EBD8", tie="#2A4A7A", mustache="#DADADA"),
    "Head02": dict(skin=SKIN[5], hair="#9A9A9A", style="bun", shirt="#FFFFFF", tie="#6A2A8A", skirt=True,
                   glasses="#222222"),
    "Head03": dict(skin=SKIN[1], hair="#7A7A7A", style="slick", shirt="#E0F0E0", tie="#C07A20", width=1.1),
}


def coworker_look(name):
    fields = dict(COWORKER_LOOKS[name])
    fields.setdefault("suit", SUITS[COWORKERS[name]])
    return Look(**fields)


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


def clips(entries):
    return [{"name": n, "length": l, "wrapMode": "Loop" if loop else "Once"} for n, l, loop in entries]


def animated_clips(entries, motion):
    return rig.clip_entries(motion, entries)


def coworker_template(name):
    return {
        "name": name,
        "tag": "NPC",
        "components": [
            # The body volume: struck through the player's striking volume, touched by the boss.
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 0.5, 0], "radius": 0.4, "height": 1.6},
            {"type": "Animation", "clips": animated_clips(NPC_CLIPS, rig.coworker_clips()), "defaultClip": "Sitdown"},
            {"type": "NpcFSM"},
            {"type": "NpcAni"},
        ],
        "children": [rig.humanoid(coworker_look(name), stars=True)],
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

# The five playable characters; their portraits and icons in the UI atlas use the same colours.
CHARACTER_LOOKS = {
    "CharRookie": dict(skin="#F3D2B5", hair="#7A4A26", style="short", shirt="#FFFFFF", tie="#2E7DD7",
                       pants="#2F3B57", extra="badge"),
    "CharPunctual": dict(skin="#E8B892", hair="#23242A", style="bun", shirt="#7FD1C2", glasses="#C0392B",
                         pants="#34495E", skirt=True),
    "CharCaffeine": dict(skin="#F6DCC8", hair="#E07B39", style="spiky", shirt="#8E5A3C", pants="#4B4B4B",
                         extra="mug"),
    "CharGymBuff": dict(skin="#C98E66", hair="#151515", style="buzz", shirt="#E63946", pants="#1D3557",
                        width=1.35),
    "CharSalesKing": dict(skin="#F3D2B5", hair="#2B1B10", style="slick", shirt="#FFF3C4", suit="#6C3FA0",
                          tie="#F2C230", glasses="#111111", pants="#4A2A70", shades=True),
}
CHARACTERS = list(CHARACTER_LOOKS)


def character_model(name):
    return {
        "name": name,
        "components": [
            {"type": "Animation", "clips": animated_clips(PLAYER_CLIPS, rig.player_clips()), "defaultClip": "Sitdown"},
        ],
        "children": [
            rig.humanoid(Look(**CHARACTER_LOOKS[name])),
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
            {"type": "CapsuleMover", "center": [0, 0.5, 0], "radius": 0.5, "height": 1.6},
            {"type": "PlayerFSM"},
            {"type": "PlayerAni"},
        ],
    }


# Nothing destroys the critical-strike effect once a coworker has placed it, so it has to remove itself.
SELF_REMOVER = {"type": "AutoDestroy", "delay": 0.6}


def npc_critical():
    return {
        "name": "Npc_Critical",
        "transform": {"position": [0, 2.0, 0]},
        "components": [{"type": "CameraLookAt"}, SELF_REMOVER, pulse("Burst", 0.6, 0.4, 1.3, loop=False)],
        "children": [group("Burst", (0, 0, 0), office.stars_burst())],
    }


def pulse(node, length, small, large, loop=True, spin=0):
    """A clip that grows a node from `small` to `large` (and back when it loops), turning it by `spin`."""
    mid = length / 2
    scale = [[0, small, small, small], [mid if loop else length * 0.4, large, large, large]]
    scale.append([length, small, small, small] if loop else [length, large * 0.8, large * 0.8, large * 0.8])
    track = {"path": node, "interpolation": "Smooth", "scale": scale}
    if spin:
        track["rotation"] = [[0, 0, 0, 0], [mid, 0, spin / 2, 0], [length, 0, spin, 0]]
    return {"type": "Animation", "defaultClip": "Play",
            "clips": [{"name": "Play", "length": length, "wrapMode": "Loop" if loop else "Once", "tracks": [track]}]}


# ---- the boss, his effects and the skill objects

# One-shot clips end an action: the boss stands still while they play. The tumble lasts as long as the
# banana lies there (2 s), the rage covers the two seconds before the restart.
BOSS_CLIPS = [
    ("Idle", 1.5, True),
    ("Run", 0.6, True),
    ("Walk", 1.0, True),
    ("Tired", 2.0, False),
    ("Rage", 2.0, False),
    ("Knockdown", 1.5, False),
    ("Skill1", 1.0, False),
    ("Awake", 1.0, False),
    ("Tumble", 2.0, False),
    ("Wait", 1.5, False),
]

PROJECTILE = "Prefab/Skill/Projectile"

# Bigger than anyone, bald with a moustache, a black suit and a red tie.
BOSS_LOOK = Look(skin="#E9B48E", hair="#3A2A22", style="bald", shirt="#FFFFFF", suit="#1B1B1F", tie="#E01E2A",
                 pants="#1B1B1F", width=1.3, mustache="#3A2A22", glasses="#0F0F0F", shades=True)


def enemy_template():
    return {
        "name": "Enemy",
        "tag": "ENEMY",
        "components": [
            # The trigger everything tests for "ENEMY": the player, coworkers, the start point, traps and
            # the roaming obstacles. The boss widens it to wake a coworker.
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 0.8, 0], "radius": 0.5, "height": 1.8},
            # The agent sets the position itself; the kinematic body only lets the volume meet the
            # body-less ones (coworkers, traps, the start point, boxes).
            {"type": "Body", "kinematic": True, "useGravity": False},
            # maxSpeed is the stage's EnemySpeed once the boss starts.
            {"type": "PathFollower", "maxSpeed": 2.0, "replanInterval": 0.5, "replanDistance": 0.5,
             "arriveDistance": 0.2, "rotationSpeed": 720},
            {"type": "Animation", "clips": animated_clips(BOSS_CLIPS, rig.boss_clips()), "defaultClip": "Idle"},
            {"type": "EnemyFSM"},
            {"type": "EnemyAni"},
            {"type": "Projectile", "objProjectile": PROJECTILE},
        ],
        "children": [rig.humanoid(BOSS_LOOK, scale=[1.3, 1.3, 1.3])],
    }


def projectile():
    # No gravity: the throw flies straight at where the head was and on to the office's walls. A throw
    # with nowhere to go (the heads in one place) would hang in the air, so it also goes by itself long
    # after any flight across the office has ended.
    return {
        "name": "Projectile",
        "tag": "PROJECTILE",
        "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.3},
            {"type": "Body", "useGravity": False},
            {"type": "AutoDestroy", "delay": 8.0},
            pulse("Model", 0.4, 1.0, 1.0, spin=360),
        ],
        "children": [group("Model", (0, 0, 0), office.projectile_model())],
    }


def billboard(name, position, model):
    """An effect placed under a node of a character; it keeps this local placement. No collider and no
    animation player, so it changes nothing the actors look up on their owner."""
    return {
        "name": name,
        "transform": {"position": position},
        "components": [{"type": "CameraLookAt"}],
        "children": [group("Model", (0, 0, 0), model)],
    }


# Traps lie at the player's feet. The volume on the root is what the trap's component turns off and
# what the boss reads the tag of; the clip "Active" plays when the boss steps in.
TRAPS = {
    # PrefabName: (tag, component, "Active" clip, plays by itself)
    "SkillBanana": ("SKILL.BANANA", "Banana", ("Active", 0.8, False), False),
    "SkillMonillness": ("SKILL.MONILLNESS", "SkillMonillness", ("Active", 0.8, False), False),
    # The boss ignores it and nothing removes it: the copy shows itself for a while and goes.
    "SkillDadJoke": ("SKILL.DADJOKE", None, ("Active", 1.5, True), True),
}
DADJOKE_LIFETIME = 5.0

# The traps' shapes, the motion while they lie in wait and when the boss steps in.
TRAP_MODELS = {
    "SkillBanana": (office.banana(),
                    [{"path": "Shape", "interpolation": "Smooth",
                      "rotation": [[0, 0, 0, 0], [0.5, 0, 20, 0], [1.0, 0, 0, 0]]}],
                    [{"path": "Shape", "interpolation": "Linear",
                      "rotation": [[0, 0, 0, 0], [0.4, 0, 360, 0], [0.8, 0, 720, 0]],
                      "position": [[0, 0, 0, 0], [0.3, 0, 0.6, 0], [0.8, 0, 0, 0]]}]),
    "SkillMonillness": (office.cloud("#7BC86C", "Puff", 0.9),
                        [{"path": "Shape", "interpolation": "Smooth",
                          "scale": [[0, 1, 1, 1], [0.5, 1.1, 0.9, 1.1], [1.0, 1, 1, 1]]}],
                        [{"path": "Shape", "interpolation": "Smooth",
                          "scale": [[0, 1, 1, 1], [0.3, 2.2, 2.2, 2.2], [0.8, 0.1, 0.1, 0.1]]}]),
    "SkillDadJoke": (office.joke_bubble(),
                     [{"path": "Shape", "interpolation": "Smooth",
                       "position": [[0, 0, 0, 0], [0.5, 0, 0.08, 0], [1.0, 0, 0, 0]]}],
                     [{"path": "Shape", "interpolation": "Smooth",
                       "position": [[0, 0, 0, 0], [0.75, 0, 0.2, 0], [1.5, 0, 0, 0]],
                       "rotation": [[0, 0, 0, -5], [0.75, 0, 0, 5], [1.5, 0, 0, -5]]}]),
}


def trap(name, tag, component, active_clip, plays):
    components = [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.3, 0], "size": [1.0, 1.2, 1.0]}]
    if component:
        components.append({"type": component})
    else:
        components.append({"type": "AutoDestroy", "delay": DADJOKE_LIFETIME})
    look, idle, active = TRAP_MODELS[name]
    model = {
        "name": "Model",
        "components": [
            {"type": "Animation", "clips": clips([("Idle", 1.0, True), active_clip]),
             "defaultClip": "Active" if plays else "Idle"},
        ],
        "children": [group("Shape", (0, 0, 0), look)],
    }
    model["components"][0]["clips"][0]["tracks"] = idle
    model["components"][0]["clips"][1]["tracks"] = active
    return {"name": name, "tag": tag, "components": components, "children": [model]}


# Effects of the self-applied skills, placed under the player's "PlayerModel/@Position" and destroyed by
# the player when the skill runs out.
SELF_EFFECTS = {
    "SkillShield": ([0, 0.8, 0], [1.4, 1.4, 1.4]),
    "SkillSpoon": ([0.35, 0.9, 0.3], [0.4, 0.4, 0.4]),
    "SkillSpeedUp": ([0, 0.05, 0], [1.2, 0.1, 1.2]),
    "SkillCritical": ([0, 1.9, 0], [0.6, 0.6, 0.6]),
}


SELF_MODELS = {
    # A see-through bubble round the player.
    "SkillShield": [mesh("Bubble", "Sphere", (0, 0, 0), (1, 1, 1), "#6EC6FF55", emission="#10304A", order=5,
                         shadows=False)],
    # The spoon held up as a guard.
    "SkillSpoon": [mesh("Handle", "Capsule", (0, -0.4, 0), (0.15, 0.9, 0.15), "#D9DEE4"),
                   mesh("Bowl", "Sphere", (0, 0.25, 0), (0.55, 0.75, 0.25), "#E9EDF2", emission="#202428")],
    # A glowing ring at the feet.
    "SkillSpeedUp": [mesh("Ring", "Cylinder", (0, 0, 0), (1, 1, 1), "#7CFF6B88", emission="#2A8020", unlit=True,
                          order=5, shadows=False)],
    # A fiery star over the head.
    "SkillCritical": [mesh("Flame", "Cone", (0, 0, 0), (0.8, 1.0, 0.8), "#FF5A1FCC", emission="#A02000",
                           unlit=True, order=5, shadows=False),
                      mesh("Core", "Sphere", (0, -0.15, 0), (0.5, 0.5, 0.5), "#FFD34A", emission="#806000",
                           unlit=True, order=6, shadows=False)],
}


def self_effect(name, position, scale):
    # Inert like the boss's effects: the player's clip companion takes the first animation player below him.
    return {
        "name": name,
        "transform": {"position": position, "scale": scale},
        "children": [group("Model", (0, 0, 0), SELF_MODELS[name])],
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
        (0, "Front", row(["Chief", "Employee", "Employee", "Chief", "Deputy", "Chief"],
                         ["ChiefF00", "NpcF00", "Player", "ChiefM00", "DeputyM00", "ChiefF00"])),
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

# The scene's point graph links two nodes up to this far apart (written into the scene below).
PATH_LINK = 3.7

# What a desk with its chair and seated coworker covers on the floor, relative to its pivot (all desk
# points are turned 180 degrees): x from -0.8 (top) to +1.2 (the coworker's body), floor height from
# -0.5 (top) to +1.1 (the coworker's body).
DESK_X = (-0.8, 1.2)
DESK_Y = (-0.5, 1.1)
OFFICE_X = (0.0, 20.0)

# Node columns: the two row ends and the passages between neighbouring desk columns.
PATH_COLUMNS = [0.6, 3.7, 6.7, 9.7, 12.7, 15.7, 19.1]
# Node heights on the floor, alternating aisle and desk row, 1.55 apart: close enough to link straight
# up and down a passage, far enough that no diagonal link (3 across) cuts a desk corner.
AISLES = [1.3, 4.4, 7.5, 10.6]
ROW_LEVELS = [2.85, 5.95, 9.05]  # for ROW_Y 2.8, 5.8, 8.6
ENEMY_START = [14.7, 9.25, -1.45]


def read_stage_pairs():
    """{enemy path: [desk layouts]} from the stage table."""
    pairs = {}
    with open(os.path.join(ROOT, "tables", "StageData.txt"), encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("|")
        desk, path = header.index("DeskSlot"), header.index("EnemyPath")
        for line in f:
            cells = line.rstrip("\n").split("|")
            if len(cells) == len(header) and cells[path] != "None":
                pairs.setdefault(cells[path], []).append(cells[desk])
    return pairs


def desk_rects(layout_names):
    rects = []
    for name in layout_names:
        for row_index, _, desks in LAYOUTS[name]:
            y = ROW_Y[row_index]
            for x, desk_type, _ in desks:
                if desk_type != "None":
                    rects.append((x + DESK_X[0], x + DESK_X[1], y + DESK_Y[0], y + DESK_Y[1]))
    return rects


def crosses(a, b, rects):
    """Whether the floor segment a-b ((x, floor y) pairs) runs through a desk."""
    steps = max(1, int(math.dist(a, b) / 0.02))
    for i in range(steps + 1):
        t = i / steps
        x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        if any(x0 < x < x1 and y0 < y < y1 for x0, x1, y0, y1 in rects):
            return True
    return False


def linked(a, b):
    """The scene graph's rule, on the tilted floor: a floor step dy also moves dy along z."""
    return math.sqrt((a[0] - b[0]) ** 2 + 2 * (a[1] - b[1]) ** 2) <= PATH_LINK


def enemy_path(name, layout_names):
    """Nodes along every aisle, and in the passages between desks wherever their links stay clear of the
    desks: the graph then runs only through corridors. Neighbouring passages of a full row are 3 apart
    and would link straight through the desk between them, so such a row gets every other passage."""
    rects = desk_rects(layout_names)
    nodes = []  # (name, (x, floor y))

    def add(node_name, point, required=False):
        for _, other in nodes:
            if linked(point, other) and crosses(point, other, rects):
                if required:
                    raise SystemExit(f"{name}: {node_name} would link through a desk")
                return
        nodes.append((node_name, point))

    for y in AISLES:
        for x in PATH_COLUMNS:
            add(f"Node_{x}_{y}", (x, y), required=True)
    for y in ROW_LEVELS:
        for x in PATH_COLUMNS:
            add(f"Node_{x}_{y}", (x, y))
    start = (ENEMY_START[0], ENEMY_START[1])
    add("Node_Start", start, required=True)
    children = [{"name": n, "transform": {"position": on_floor(*p)}} for n, p in nodes if n != "Node_Start"]
    children.append({"name": "Node_Start", "transform": {"position": ENEMY_START}})
    return {"name": name, "children": children}


ENEMY_PATHS = ["EnemyPath01", "EnemyPath02", "EnemyPath03", "EnemyPath04", "EnemyPath05", "EnemyPath06"]


# ---- roaming obstacles

# The player's mover has no gravity and slides along what it touches, and walking up the screen moves
# him along the tilted floor (up and away at once). An upright box would only stop the "away" part: he
# would slide up its front and over it. So a box's volume stands square to the floor (turned by the
# floor's 45 degrees about x) and its picture stands upright again on a child.
FLOOR_TILT = [-45, 0, 0]
UPRIGHT = [45, 0, 0]


def roaming(name, roamers, boxes):
    children = []
    for i, (x, y) in enumerate(roamers):
        children.append({
            "name": f"Roamer{i:02d}", "tag": "ROAMER", "transform": {"position": on_floor(x, y)},
            "components": [
                {"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.4, "height": 1.6},
                {"type": "Animation", "clips": animated_clips([("Walk", 1.0, True)], rig.coworker_clips()),
                 "defaultClip": "Walk"},
            ],
            "children": [rig.humanoid(Look(skin="#E8B892", hair="#4A2E1A", style="short", shirt="#F2A65A",
                                           pants="#5A4A3A", extra="badge"))],
        })
    for i, (x, y) in enumerate(boxes):
        children.append({
            "name": f"Box{i:02d}", "tag": "BOX", "transform": {"position": on_floor(x, y), "rotation": FLOOR_TILT},
            "components": [{"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.9, 1.2, 0.9]}],
            "children": [{"name": "Model", "transform": {"rotation": UPRIGHT}, "children": [
                mesh("Carton", "Box", (0, 0.6, 0), (0.9, 1.2, 0.9), "#C89B62"),
                mesh("Tape", "Box", (0, 0.6, -0.46), (0.2, 1.2, 0.02), "#E8D8A8", shadows=False),
                mesh("Label", "Box", (0.2, 0.85, -0.46), (0.3, 0.2, 0.02), "#FFFFFF", shadows=False)]}],
        })
    return {"name": name, "children": children}


ROAMING = {
    "RoamingNPC01": ([(12.5, 5.0)], [(6.5, 8.0)]),
    "RoamingNPC02": ([(12.5, 5.0), (3.5, 8.0)], [(6.5, 8.0), (15.5, 5.0)]),
}


# ---- scenes

# The frame-rate display of the game scene (F3), over every window. It sits on the right under the top
# strip, between the pause button and the attack button, where the HUD has nothing, and well clear of
# the screen's edge, which small pictures round to a pixel or so either way.
FPS_DISPLAY = {
    "name": "UIFPS",
    "components": [{"type": "UIFPS", "label": "@ScreenRoot/Camera/UIFPS/Label", "updateInterval": 0.5}],
    "children": [{
        "name": "Label",
        "active": False,
        "transform": {"position": [550, 190, 0]},
        "components": [{"type": "WidgetLayer", "depth": 90},
                       {"type": "Label", "text": "", "fontSize": 20, "width": 160, "height": 28}],
    }],
}


def ui_root(extra_children=None, camera_children=()):
    gray = {
        "name": "GrayBG",
        "active": False,
        "components": [
            {"type": "WidgetLayer", "depth": 1},
            {"type": "Sprite", "atlas": "UI", "spriteName": "white", "width": 2560, "height": 1440, "color": [0, 0, 0, 0.55],
             "raycastTarget": True,
             "depth": 0},
        ],
    }
    camera = {
        "name": "Camera",
        "components": [{"type": "PointerRouter"}, {"type": "FullScreenUtil", "IsUICam": True}],
        "children": [gray] + list(camera_children),
    }
    return {
        "name": "ScreenRoot",
        "transform": {"position": [0, -100, 0]},
        "components": [{"type": "ScreenRoot"}, {"type": "UIWindowManager", "bg": "@ScreenRoot/Camera/GrayBG"}],
        "children": [camera] + (extra_children or []),
    }


def wall(name, center, size):
    # The colliders only; the walls' look belongs to each stage's office look.
    return {
        "name": name,
        "transform": {"position": center},
        "components": [{"type": "BoxCollider", "size": size}, {"type": "OfficeFSM"}],
    }


# Every stage of the table and the event stage has its own look of the office.
LOOKS = [i for i in range(1, 12)] + [1001]


def game_scene():
    depth = 60  # walls reach far along z so they bound the whole tilted floor
    office_node = {
        "name": "Office",
        "components": [{"type": "OfficeLook"}],
        "children": [office.office_look(i) for i in LOOKS] + [
            wall("Wall_Left", [-0.5, 6, -5], [1, 16, depth]),
            wall("Wall_Right", [20.5, 6, -5], [1, 16, depth]),
            wall("Wall_Bottom", [10, -0.5, -5], [22, 1, depth]),
            wall("Wall_Top", [10, 12.5, -5], [22, 1, depth]),
        ],
    }
    return {
        "name": "Game",
        "children": [
            # Framed a little wider than the floor so the back wall with its windows and clock shows.
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [10, 6.45, -30]},
             "components": [{"type": "Camera", "orthographicSize": 6.65}, {"type": "FullScreenUtil"},
                            {"type": "AudioListener"}]},
            office_node,
            {"name": "StartPoint", "tag": "START", "transform": {"position": ENEMY_START},
             "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1, 2, 1]}]},
            {"name": "Pathfinder", "components": [{"type": "Pathfinder", "graphs": [{"maxDistance": PATH_LINK}]}]},
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            ui_root(camera_children=[FPS_DISPLAY]),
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
    global OUT
    OUT = Outputs.from_args("make_content", "Writes the office's templates, layouts and scenes.")
    for t in DESK_TYPES:
        write(f"Prefab/NPC/Desk{t}.json", desk_template(t, False))
        write(f"Prefab/NPC/Desk{t}B.json", desk_template(t, True))
    for name in COWORKERS:
        write(f"Prefab/NPC/{name}.json", coworker_template(name))
    write("Prefab/Character/Player.json", player_body())
    for name in CHARACTERS:
        write(f"Prefab/Character/{name}.json", character_model(name))
    write("Prefab/Effect/Npc_Critical.json", npc_critical())
    write("Prefab/NPC/Enemy.json", enemy_template())
    write(PROJECTILE + ".json", projectile())
    write("Prefab/Effect/EnemyAngry.json", billboard("EnemyAngry", [0, 2.2, 0], office.steam()))
    write("Prefab/Skill/MonillnessEnemy.json",
          billboard("MonillnessEnemy", [0, 0.45, 0], office.cloud("#8BD47A", "Puff", 0.7)))
    for name, (tag, component, active_clip, plays) in TRAPS.items():
        write(f"Prefab/Skill/{name}.json", trap(name, tag, component, active_clip, plays))
    for name, (position, scale) in SELF_EFFECTS.items():
        write(f"Prefab/Skill/{name}.json", self_effect(name, position, scale))
    for name, rows in LAYOUTS.items():
        write(f"Prefab/Stage/{name}.json", layout(name, rows))
    pairs = read_stage_pairs()
    for name in ENEMY_PATHS:
        # A path no stage names serves every layout.
        write(f"Prefab/Stage/{name}.json", enemy_path(name, pairs.get(name, list(LAYOUTS))))
    for name, (roamers, boxes) in ROAMING.items():
        write(f"Prefab/NPC/{name}.json", roaming(name, roamers, boxes))
    write("Scenes/Game.json", game_scene())
    write("Scenes/Title.json", title_scene())
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
