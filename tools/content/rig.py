"""The humanoid rig every character, coworker and the boss is built on, their looks, and their clips as
key-framed motion. Used by make_content.py.

The rig stands on its root with +y up and faces +z. The node path to the head is the one game code looks
up; arms hang from the upper spine and legs from the pelvis, each in two parts, so a clip can swing a
whole limb or bend it at the elbow or knee. Angles are Euler degrees: a negative pitch swings a hanging
limb forward, a positive pitch nods the head down, roll tilts sideways.
"""

import math

P = "@Position"
BODY = P + "/Bip001"
PELVIS = BODY + "/Bip001 Pelvis"
SPINE = PELVIS + "/Bip001 Spine"
CHEST = SPINE + "/Bip001 Spine1"
NECK = CHEST + "/Bip001 Neck"
HEAD = NECK + "/Bip001 Head"
ARM_L, ARM_R = CHEST + "/Arm_L", CHEST + "/Arm_R"
FORE_L, FORE_R = ARM_L + "/Forearm_L", ARM_R + "/Forearm_R"
LEG_L, LEG_R = PELVIS + "/Leg_L", PELVIS + "/Leg_R"
SHIN_L, SHIN_R = LEG_L + "/Shin_L", LEG_R + "/Shin_R"
STARS = HEAD + "/Stars"
SWEAT = HEAD + "/Sweat"

REST = {
    BODY: (0, 0, 0),
    PELVIS: (0, 0.5, 0),
    SPINE: (0, 0.1, 0),
    CHEST: (0, 0.2, 0),
    NECK: (0, 0.2, 0),
    HEAD: (0, 0.06, 0),
    ARM_L: (0.25, 0.14, 0), ARM_R: (-0.25, 0.14, 0),
    FORE_L: (0, -0.22, 0), FORE_R: (0, -0.22, 0),
    LEG_L: (0.1, -0.02, 0), LEG_R: (-0.1, -0.02, 0),
    SHIN_L: (0, -0.24, 0), SHIN_R: (0, -0.24, 0),
}

# Seated on a chair whose seat is 0.45 above the floor, the root 0.185 above it (the seat position).
SEAT_DROP = -0.2


def mesh(name, kind, position, size, color, rotation=None, emission=None, unlit=False, shadows=True,
         radius=None, order=None, children=None, scale=None):
    if kind in ("Capsule", "RoundedBox") and radius is None and not children:
        # These shapes are built at their size, one mesh per size: a unit shape scaled by its node keeps
        # every figure's limbs and bodies in a few instanced draws.
        base = scale or [1, 1, 1]
        scale = [round(b * v, 4) for b, v in zip(base, size)]
        size = (1, 1, 1)
    c = {"type": "MeshRenderer", "mesh": kind, "size": [round(v, 4) for v in size], "color": color}
    if radius is not None:
        c["radius"] = radius
    if emission:
        c["emission"] = emission
    if unlit:
        c["unlit"] = True
    if not shadows and unlit:
        c["castShadows"] = False
    if order is not None:
        c["sortingOrder"] = order
    t = {"position": [round(v, 4) for v in position]}
    if rotation:
        t["rotation"] = rotation
    if scale:
        t["scale"] = scale
    node = {"name": name, "transform": t, "components": [c]}
    if children:
        node["children"] = children
    return node


def group(name, position=(0, 0, 0), children=None, rotation=None, scale=None, active=True, components=None):
    t = {"position": list(position)}
    if rotation:
        t["rotation"] = rotation
    if scale:
        t["scale"] = scale
    node = {"name": name, "transform": t}
    if not active:
        node["active"] = False
    if components:
        node["components"] = components
    node["children"] = children or []
    return node


# ---- looks

class Look:
    """What tells a figure apart: skin, hair and its style, shirt, suit (rank), tie, glasses, build."""

    def __init__(self, skin, hair, style, shirt, pants="#3A3F4B", suit=None, tie=None, glasses=None,
                 width=1.0, height=1.0, skirt=False, shoes="#2A2420", extra=None, mustache=None, head=1.0,
                 shades=False):
        self.skin, self.hair, self.style, self.shirt, self.pants = skin, hair, style, shirt, pants
        self.suit, self.tie, self.glasses, self.width, self.height = suit, tie, glasses, width, height
        self.skirt, self.shoes, self.extra, self.mustache, self.head = skirt, shoes, extra, mustache, head
        self.shades = shades

    def colours(self):
        return [c for c in (self.skin, self.hair, self.shirt, self.pants, self.suit, self.tie) if c]


def hair_nodes(look):
    h, s = look.hair, look.style
    nodes = []
    if s != "bald":
        nodes.append(mesh("Hair", "Sphere", (0, 0.24, -0.03), (0.43, 0.3, 0.42), h))
    if s == "long":
        nodes.append(mesh("HairBack", "RoundedBox", (0, 0.08, -0.13), (0.42, 0.42, 0.16), h))
    elif s == "bun":
        nodes.append(mesh("Bun", "Sphere", (0, 0.38, -0.12), (0.18, 0.18, 0.18), h))
    elif s == "ponytail":
        nodes.append(mesh("Tail", "Capsule", (0, 0.12, -0.22), (0.12, 0.3, 0.12), h, rotation=[-30, 0, 0]))
    elif s == "spiky":
        for i, (x, z, r) in enumerate([(-0.12, 0.02, 25), (0, 0.04, 0), (0.12, 0.02, -25), (0, -0.1, 0)]):
            nodes.append(mesh(f"Spike{i}", "Cone", (x, 0.4, z), (0.12, 0.16, 0.12), h, rotation=[0, 0, r]))
    elif s == "bald":
        nodes.append(mesh("SideL", "Sphere", (0.18, 0.14, -0.04), (0.08, 0.12, 0.2), h))
        nodes.append(mesh("SideR", "Sphere", (-0.18, 0.14, -0.04), (0.08, 0.12, 0.2), h))
    elif s == "slick":
        nodes.append(mesh("Quiff", "Capsule", (0, 0.35, 0.08), (0.1, 0.34, 0.12), h, rotation=[0, 0, 90]))
    elif s == "buzz":
        nodes[0] = mesh("Hair", "Sphere", (0, 0.21, -0.02), (0.41, 0.3, 0.4), h)
    return nodes


def head_nodes(look, stars):
    skin = look.skin
    nodes = [mesh("Face", "Sphere", (0, 0.17, 0), (0.4, 0.4, 0.38), skin)]
    nodes += hair_nodes(look)
    for side, x in (("L", 0.08), ("R", -0.08)):
        nodes.append(mesh(f"Eye{side}", "Sphere", (x, 0.17, 0.18), (0.05, 0.07, 0.03), "#1E1A1A", shadows=False))
    nodes.append(mesh("Mouth", "Box", (0, 0.07, 0.185), (0.09, 0.02, 0.02), "#8C3B3B", shadows=False))
    if look.glasses:
        # Clear lenses under a rim of the frame's colour; dark ones for those who wear shades.
        lens = "#1A1A1A" if look.shades else "#DCEBF5"
        for side, x in (("L", 0.085), ("R", -0.085)):
            nodes.append(mesh(f"Lens{side}", "RoundedBox", (x, 0.175, 0.2), (0.11, 0.08, 0.02), lens))
            nodes.append(mesh(f"Rim{side}", "Box", (x, 0.22, 0.205), (0.12, 0.02, 0.02), look.glasses))
        nodes.append(mesh("Bridge", "Box", (0, 0.19, 0.205), (0.08, 0.015, 0.015), look.glasses))
    if look.mustache:
        nodes.append(mesh("Mustache", "Capsule", (0, 0.1, 0.19), (0.06, 0.2, 0.05), look.mustache,
                          rotation=[0, 0, 90], shadows=False))
    if stars:
        # Hidden at scale 0 until the stun clip grows it; it then turns round the head.
        ring = []
        for i in range(3):
            a = i * 2 * math.pi / 3
            ring.append(mesh(f"Star{i}", "Sphere", (0.3 * math.cos(a), 0, 0.3 * math.sin(a)), (0.15, 0.15, 0.15),
                             "#FFD83A", emission="#B08A00", unlit=True, shadows=False))
        nodes.append(group("Stars", (0, 0.46, 0), ring, scale=[0, 0, 0]))
    # Drops of sweat for the tired boss, hidden the same way.
    nodes.append(group("Sweat", (0.2, 0.3, 0.1), [mesh("Drop", "Sphere", (0, 0, 0), (0.07, 0.1, 0.07), "#8FD3FF",
                                                   unlit=True, shadows=False)], scale=[0, 0, 0]))
    return nodes


def humanoid(look, stars=False, scale=None):
    """The rig under "@Position" with the look's meshes on its nodes."""
    w = look.width
    top = look.suit or look.shirt
    sleeve = look.suit or look.shirt
    hips = mesh("Hips", "RoundedBox", (0, 0.02, 0), (0.34 * w, 0.16, 0.22), look.pants)
    if look.skirt:
        hips = mesh("Skirt", "Cone", (0, -0.04, 0), (0.44 * w, 0.3, 0.3), look.pants)
    legs = []
    for side, sign in (("L", 1), ("R", -1)):
        shoe = mesh("Shoe" + side, "RoundedBox", (0, -0.24, 0.04), (0.12, 0.07, 0.2), look.shoes)
        leg_colour = look.skin if look.skirt else look.pants
        legs.append(group("Leg_" + side, REST[LEG_L if sign > 0 else LEG_R], [
            mesh("Thigh" + side, "Capsule", (0, -0.12, 0), (0.13 * w ** 0.5, 0.3, 0.13 * w ** 0.5), look.pants),
            group("Shin_" + side, (0, -0.24, 0), [
                mesh("Calf" + side, "Capsule", (0, -0.11, 0), (0.11, 0.26, 0.11), leg_colour), shoe]),
        ]))
    arms = []
    for side, sign in (("L", 1), ("R", -1)):
        hand = mesh("Hand" + side, "Sphere", (0, -0.22, 0), (0.1, 0.1, 0.1), look.skin)
        fore_children = [mesh("Forearm" + side + "Mesh", "Capsule", (0, -0.1, 0), (0.1, 0.24, 0.1), sleeve), hand]
        if look.extra == "mug" and side == "R":
            fore_children.append(mesh("Mug", "Cylinder", (0, -0.26, 0.07), (0.1, 0.13, 0.1), "#F4F1EA",
                                      children=[mesh("Coffee", "Disc", (0, 0.066, 0), (0.08, 0.08, 1), "#4A2C1A",
                                                     rotation=[90, 0, 0])]))
        rest = REST[ARM_L if sign > 0 else ARM_R]
        arms.append(group("Arm_" + side, (rest[0] * w, rest[1], rest[2]), [
            mesh("UpperArm" + side, "Capsule", (0, -0.1, 0), (0.11 * w ** 0.5, 0.26, 0.11 * w ** 0.5), sleeve),
            group("Forearm_" + side, (0, -0.22, 0), fore_children),
        ]))
    chest_children = [
        mesh("Chest", "RoundedBox", (0, 0.06, 0), (0.44 * w, 0.26, 0.26 * min(w, 1.2)), top),
    ]
    if look.suit:
        # The shirt and tie show in the jacket's opening.
        chest_children.append(mesh("Shirt", "Box", (0, 0.07, 0.125 * min(w, 1.2)), (0.12, 0.22, 0.02), look.shirt,
                                   shadows=False))
    if look.tie:
        chest_children.append(mesh("Tie", "Box", (0, 0.04, 0.14 * min(w, 1.2)), (0.05, 0.2, 0.02), look.tie,
                                   shadows=False))
    if look.extra == "badge":
        chest_children.append(mesh("Badge", "Box", (0.12 * w, 0.08, 0.135), (0.07, 0.09, 0.02), "#F2F2F2",
                                   shadows=False))
    chest_children += arms
    chest_children.append(group("Bip001 Neck", REST[NECK], [
        mesh("NeckMesh", "Cylinder", (0, 0.0, 0), (0.12, 0.12, 0.12), look.skin),
        group("Bip001 Head", REST[HEAD], head_nodes(look, stars), scale=[look.head] * 3),
    ]))
    spine = group("Bip001 Spine", REST[SPINE], [
        mesh("Belly", "RoundedBox", (0, 0.06, 0), (0.38 * w, 0.2, 0.24 * min(w, 1.2)), top),
        group("Bip001 Spine1", REST[CHEST], chest_children),
    ])
    pelvis = group("Bip001 Pelvis", REST[PELVIS], [hips] + legs + [spine])
    body = group("Bip001", (0, 0, 0), [pelvis], scale=scale)
    return group("@Position", (0, 0, 0), [body])


# ---- clips

def _key(t, v):
    return [round(t, 4)] + [round(x, 4) for x in v]


class Clip:
    """Collects keys per node; positions are offsets from the node's rest position."""

    def __init__(self, length):
        self.length = length
        self.nodes = {}

    def _node(self, path):
        return self.nodes.setdefault(path, {"position": [], "rotation": [], "scale": []})

    def rot(self, path, keys):
        self._node(path)["rotation"] += [_key(t, v) for t, v in keys]
        return self

    def move(self, path, keys):
        rest = REST.get(path, (0, 0, 0))
        self._node(path)["position"] += [_key(t, (rest[0] + v[0], rest[1] + v[1], rest[2] + v[2])) for t, v in keys]
        return self

    def size(self, path, keys):
        self._node(path)["scale"] += [_key(t, v) for t, v in keys]
        return self

    def tracks(self):
        out = []
        for path, ch in self.nodes.items():
            t = {"path": path, "interpolation": "Smooth"}
            for k in ("position", "rotation", "scale"):
                if ch[k]:
                    # A later key at the same time replaces an earlier one.
                    t[k] = sorted({key[0]: key for key in ch[k]}.values(), key=lambda key: key[0])
            out.append(t)
        return out


def seated(c, keys_at=None):
    """Legs bent on the chair, the body lowered onto it, for the whole clip."""
    L = c.length
    ts = keys_at or [0, L]
    c.move(BODY, [(t, (0, SEAT_DROP, 0)) for t in ts])
    for leg, shin in ((LEG_L, SHIN_L), (LEG_R, SHIN_R)):
        c.rot(leg, [(t, (-85, 0, 0)) for t in ts])
        c.rot(shin, [(t, (85, 0, 0)) for t in ts])
    return c


def typing(c, fast=False):
    L = c.length
    n = 4 if fast else 2
    for arm, fore, phase in ((ARM_L, FORE_L, 0), (ARM_R, FORE_R, 1)):
        keys_a, keys_f = [], []
        for i in range(n * 2 + 1):
            t = L * i / (n * 2)
            up = (i + phase) % 2
            keys_a.append((t, (-40 - 6 * up, 0, 0)))
            keys_f.append((t, (-45 - 10 * up, 0, 0)))
        c.rot(arm, keys_a).rot(fore, keys_f)
    c.rot(HEAD, [(0, (10, 0, 0)), (L / 2, (14, 8 if fast else 4, 0)), (L, (10, 0, 0))])
    c.rot(SPINE, [(0, (6, 0, 0)), (L / 2, (8, 0, 0)), (L, (6, 0, 0))])
    return c


def walk_cycle(c, stride=30, arms=25, bob=0.04, lean=0):
    L = c.length
    for leg, shin, arm, fore, sign in ((LEG_L, SHIN_L, ARM_L, FORE_L, 1), (LEG_R, SHIN_R, ARM_R, FORE_R, -1)):
        c.rot(leg, [(0, (-stride * sign, 0, 0)), (L / 2, (stride * sign, 0, 0)), (L, (-stride * sign, 0, 0))])
        c.rot(shin, [(0, (10, 0, 0)), (L / 4, (40 if sign > 0 else 5, 0, 0)), (L / 2, (10, 0, 0)),
                     (3 * L / 4, (5 if sign > 0 else 40, 0, 0)), (L, (10, 0, 0))])
        c.rot(arm, [(0, (arms * sign, 0, 0)), (L / 2, (-arms * sign, 0, 0)), (L, (arms * sign, 0, 0))])
        c.rot(fore, [(0, (-25, 0, 0)), (L, (-25, 0, 0))])
    c.move(BODY, [(0, (0, 0, 0)), (L / 4, (0, bob, 0)), (L / 2, (0, 0, 0)), (3 * L / 4, (0, bob, 0)), (L, (0, 0, 0))])
    if lean:
        c.rot(SPINE, [(0, (lean, 0, 0)), (L, (lean, 0, 0))])
    return c


def breathe(c, depth=0.015):
    L = c.length
    c.move(SPINE, [(0, (0, 0, 0)), (L / 2, (0, depth, 0)), (L, (0, 0, 0))])
    c.rot(ARM_L, [(0, (0, 0, 4)), (L / 2, (0, 0, 7)), (L, (0, 0, 4))])
    c.rot(ARM_R, [(0, (0, 0, -4)), (L / 2, (0, 0, -7)), (L, (0, 0, -4))])
    return c


def strike(c, arm=ARM_R, fore=FORE_R):
    """Raise the arm over the head and bring it down in front."""
    L = c.length
    c.rot(arm, [(0, (0, 0, 0)), (L * 0.35, (-170, 0, 0)), (L * 0.7, (-50, 0, 0)), (L, (-20, 0, 0))])
    c.rot(fore, [(0, (0, 0, 0)), (L * 0.35, (-40, 0, 0)), (L * 0.7, (-10, 0, 0)), (L, (-10, 0, 0))])
    c.rot(SPINE, [(0, (0, 0, 0)), (L * 0.35, (-8, 0, 0)), (L * 0.7, (18, 0, 0)), (L, (6, 0, 0))])
    return c


def fall_back(c, start, end, lie=0.12):
    """Topples backwards from time start to end and lies on the back."""
    mid = (start + end) / 2
    c.rot(BODY, [(0, (0, 0, 0)), (start, (0, 0, 0)), (mid, (-50, 0, 0)), (end, (-90, 0, 0)), (c.length, (-90, 0, 0))])
    c.move(BODY, [(0, (0, 0, 0)), (start, (0, 0, 0)), (mid, (0, 0.15, 0)), (end, (0, lie, 0)),
                  (c.length, (0, lie, 0))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (0, 0, 0)), (start, (0, 0, 0)), (mid, (-60, 0, 70 * sign)), (end, (-20, 0, 80 * sign)),
                    (c.length, (-20, 0, 80 * sign))])
    return c


def coworker_clips():
    clips = {}
    c = seated(typing(Clip(1.5)))
    clips["Sitdown"] = c
    clips["Action"] = seated(typing(Clip(2.0), fast=True))
    # The counter-attack: half up from the chair, a slap with the right arm.
    c = seated(strike(Clip(0.6)))
    clips["Attack"] = c
    # The guard after a blow: arms up before the face, held while he is struck.
    c = seated(Clip(1.0))
    for arm, fore, sign in ((ARM_L, FORE_L, 1), (ARM_R, FORE_R, -1)):
        c.rot(arm, [(0, (-80, 0, -15 * sign)), (0.5, (-85, 0, -12 * sign)), (1.0, (-80, 0, -15 * sign))])
        c.rot(fore, [(0, (-95, 0, 0)), (1.0, (-95, 0, 0))])
    c.rot(HEAD, [(0, (12, 0, 0)), (0.5, (15, 0, 0)), (1.0, (12, 0, 0))])
    clips["Counter"] = c
    # A blow knocks the head aside and the body back.
    c = seated(Clip(0.4))
    c.rot(HEAD, [(0, (0, 0, 0)), (0.08, (-20, 0, 25)), (0.25, (-5, 0, -8)), (0.4, (0, 0, 0))])
    c.rot(SPINE, [(0, (0, 0, 0)), (0.08, (-12, 0, 8)), (0.4, (0, 0, 0))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (0, 0, 0)), (0.1, (-30, 0, 40 * sign)), (0.4, (-10, 0, 10 * sign))])
    clips["Damage"] = c
    # Stunned: slumped in the chair, head lolling, stars round the head (held after the clip).
    c = seated(Clip(1.0))
    c.rot(SPINE, [(0, (0, 0, 0)), (0.3, (-18, 0, 0)), (1.0, (-15, 0, 0))])
    c.rot(HEAD, [(0, (0, 0, 0)), (0.25, (-25, 0, 20)), (0.5, (-20, 0, -22)), (0.75, (-25, 0, 18)),
                 (1.0, (-30, 0, 12))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (0, 0, 0)), (0.4, (5, 0, 12 * sign)), (1.0, (5, 0, 10 * sign))])
    c.size(STARS, [(0, (0, 0, 0)), (0.3, (1, 1, 1)), (1.0, (1, 1, 1))])
    c.rot(STARS, [(0, (0, 0, 0)), (0.5, (0, 180, 0)), (1.0, (0, 359, 0))])
    clips["Stun"] = c
    # Waking by himself: shakes his head, the stars fade, a stretch.
    c = seated(Clip(1.2))
    c.rot(HEAD, [(0, (-30, 0, 12)), (0.3, (0, 0, -15)), (0.5, (0, 0, 15)), (0.7, (0, 0, -8)), (1.2, (0, 0, 0))])
    c.rot(SPINE, [(0, (-15, 0, 0)), (0.6, (-10, 0, 0)), (1.2, (0, 0, 0))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (5, 0, 10 * sign)), (0.6, (-160, 0, 15 * sign)), (1.2, (0, 0, 4 * sign))])
    c.size(STARS, [(0, (1, 1, 1)), (0.5, (0, 0, 0)), (1.2, (0, 0, 0))])
    clips["Wake"] = c
    # Woken by the boss: a start that lifts him off the chair, the stars gone at once.
    c = seated(Clip(0.8))
    c.move(BODY, [(0, (0, SEAT_DROP, 0)), (0.15, (0, SEAT_DROP + 0.25, 0)), (0.4, (0, SEAT_DROP, 0)),
                  (0.8, (0, SEAT_DROP, 0))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (0, 0, 0)), (0.15, (-150, 0, 30 * sign)), (0.5, (-20, 0, 10 * sign)), (0.8, (0, 0, 4 * sign))])
    c.rot(HEAD, [(0, (-30, 0, 10)), (0.15, (-15, 0, 0)), (0.8, (0, 0, 0))])
    c.size(STARS, [(0, (1, 1, 1)), (0.1, (0, 0, 0)), (0.8, (0, 0, 0))])
    clips["Awake"] = c
    clips["Walk"] = walk_cycle(Clip(1.0))
    return clips


def player_clips():
    clips = {}
    clips["Idle"] = breathe(Clip(1.5))
    clips["Run"] = walk_cycle(Clip(0.6), stride=45, arms=45, bob=0.06, lean=10)
    c = strike(Clip(0.45))
    c.move(BODY, [(0, (0, 0, 0)), (0.3, (0, 0, 0.12)), (0.45, (0, 0, 0.05))])
    clips["Attack"] = c
    # Knocked back: thrown backwards off his feet for a moment.
    c = Clip(0.5)
    c.move(BODY, [(0, (0, 0, 0)), (0.15, (0, 0.12, -0.25)), (0.5, (0, 0, -0.3))])
    c.rot(SPINE, [(0, (0, 0, 0)), (0.15, (-25, 0, 0)), (0.5, (-5, 0, 0))])
    c.rot(HEAD, [(0, (0, 0, 0)), (0.12, (-30, 0, 10)), (0.5, (0, 0, 0))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (0, 0, 0)), (0.15, (-120, 0, 40 * sign)), (0.5, (-10, 0, 10 * sign))])
    clips["Damage"] = c
    # Caught: falls flat on his back, stars in his eyes.
    c = fall_back(Clip(1.0), 0.1, 0.55)
    c.rot(HEAD, [(0, (0, 0, 0)), (0.55, (-20, 0, 0)), (0.8, (-20, 0, 20)), (1.0, (-20, 0, -15))])
    clips["Die"] = c
    clips["Sitdown"] = seated(typing(Clip(1.5)))
    return clips


def boss_clips():
    clips = {}
    c = breathe(Clip(1.5), 0.02)
    for arm, fore in ((ARM_L, FORE_L), (ARM_R, FORE_R)):
        c.rot(fore, [(0, (-20, 0, 0)), (1.5, (-20, 0, 0))])
    clips["Idle"] = c
    clips["Walk"] = walk_cycle(Clip(1.0), stride=25, arms=20)
    clips["Run"] = walk_cycle(Clip(0.6), stride=45, arms=50, bob=0.07, lean=14)
    # Out of breath: bent over, hands on the knees, sweating.
    c = Clip(2.0)
    c.rot(SPINE, [(0, (0, 0, 0)), (0.4, (40, 0, 0)), (1.2, (36, 0, 0)), (2.0, (40, 0, 0))])
    c.move(BODY, [(0, (0, 0, 0)), (0.4, (0, -0.08, 0)), (2.0, (0, -0.08, 0))])
    for leg, shin in ((LEG_L, SHIN_L), (LEG_R, SHIN_R)):
        c.rot(leg, [(0, (0, 0, 0)), (0.4, (-25, 0, 0)), (2.0, (-25, 0, 0))])
        c.rot(shin, [(0, (0, 0, 0)), (0.4, (30, 0, 0)), (2.0, (30, 0, 0))])
    for arm in (ARM_L, ARM_R):
        c.rot(arm, [(0, (0, 0, 0)), (0.4, (-55, 0, 0)), (2.0, (-55, 0, 0))])
    c.rot(HEAD, [(0, (0, 0, 0)), (0.4, (-30, 0, 0)), (0.8, (-20, 0, 0)), (1.2, (-30, 0, 0)), (1.6, (-20, 0, 0)),
                 (2.0, (-30, 0, 0))])
    c.size(SWEAT, [(0, (0, 0, 0)), (0.4, (1, 1, 1)), (2.0, (1, 1, 1))])
    clips["Tired"] = c
    # Rage: stamps and shakes both fists over his head.
    c = Clip(2.0)
    shake = [(i * 0.2, (-160 + (15 if i % 2 else 0), 0, 0)) for i in range(11)]
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(t, (p, 0, -10 * sign)) for t, (p, _, _) in shake])
    c.move(BODY, [(i * 0.25, (0, 0.06 if i % 2 else 0, 0)) for i in range(9)])
    c.rot(HEAD, [(0, (-15, 0, 0)), (2.0, (-15, 0, 0))])
    clips["Rage"] = c
    c = fall_back(Clip(1.5), 0.05, 0.5)
    clips["Knockdown"] = c
    # The throw: wind up behind the head, let go in front.
    c = Clip(1.0)
    c.rot(ARM_R, [(0, (0, 0, 0)), (0.35, (-190, 0, -10)), (0.55, (-70, 0, 0)), (1.0, (0, 0, 0))])
    c.rot(FORE_R, [(0, (0, 0, 0)), (0.35, (-60, 0, 0)), (0.55, (-5, 0, 0)), (1.0, (0, 0, 0))])
    c.rot(SPINE, [(0, (0, 0, 0)), (0.35, (-12, 20, 0)), (0.55, (15, -15, 0)), (1.0, (0, 0, 0))])
    clips["Skill1"] = c
    # Getting up from the floor.
    c = Clip(1.0)
    c.rot(BODY, [(0, (-90, 0, 0)), (0.5, (-35, 0, 0)), (1.0, (0, 0, 0))])
    c.move(BODY, [(0, (0, 0.12, 0)), (0.5, (0, 0.05, 0)), (1.0, (0, 0, 0))])
    c.rot(HEAD, [(0, (0, 0, 0)), (0.7, (0, 0, 15)), (1.0, (0, 0, 0))])
    clips["Awake"] = c
    # Slipping on the peel: feet fly up, he lands on his back and lies there.
    c = Clip(2.0)
    c.rot(BODY, [(0, (0, 0, 0)), (0.2, (-40, 0, 0)), (0.45, (-100, 0, 0)), (0.6, (-90, 0, 0)), (2.0, (-90, 0, 0))])
    c.move(BODY, [(0, (0, 0, 0)), (0.2, (0, 0.4, 0)), (0.45, (0, 0.35, 0)), (0.6, (0, 0.12, 0)), (2.0, (0, 0.12, 0))])
    for leg in (LEG_L, LEG_R):
        c.rot(leg, [(0, (0, 0, 0)), (0.3, (-70, 0, 0)), (0.6, (-20, 0, 0)), (2.0, (-20, 0, 0))])
    for arm, sign in ((ARM_L, 1), (ARM_R, -1)):
        c.rot(arm, [(0, (0, 0, 0)), (0.3, (-150, 0, 40 * sign)), (0.6, (-20, 0, 80 * sign)), (2.0, (-20, 0, 80 * sign))])
    clips["Tumble"] = c
    # Waiting: hands on the hips, looking round.
    c = Clip(1.5)
    for arm, fore, sign in ((ARM_L, FORE_L, 1), (ARM_R, FORE_R, -1)):
        c.rot(arm, [(0, (0, 0, 35 * sign)), (1.5, (0, 0, 35 * sign))])
        c.rot(fore, [(0, (-80, 0, 0)), (1.5, (-80, 0, 0))])
    c.rot(HEAD, [(0, (0, 0, 0)), (0.4, (0, 40, 0)), (0.9, (0, -40, 0)), (1.5, (0, 0, 0))])
    clips["Wait"] = c
    return clips


def clip_entries(clips, lengths):
    """Clip JSON in the template's order, lengths and wrap modes as game code expects them."""
    out = []
    for name, length, loop in lengths:
        c = clips.get(name)
        entry = {"name": name, "length": length, "wrapMode": "Loop" if loop else "Once"}
        if c is not None:
            assert abs(c.length - length) < 1e-6, (name, c.length, length)
            entry["tracks"] = c.tracks()
        out.append(entry)
    return out
