"""The office's furniture, rooms and effects, composed from the renderer's shapes. Used by make_content.py.

The camera looks straight along +z at a floor tilted by 45 degrees, so only two kinds of faces show: the
upright fronts of things (facing -z) and surfaces lying parallel to the floor. A desk top or a chair seat
is therefore a slab tilted with the floor (FLOOR_SLAB) at its height above it; fronts stand upright.
Positions here are offsets in world axes from an object's pivot on the floor: `at(x, depth, height)` is
the point `depth` farther up the floor and `height` above it.
"""

import math

from rig import mesh, group

FLOOR_SLAB = [-45, 0, 0]  # a box whose local y is the floor's normal and local z runs up the floor
SQRT2 = math.sqrt(2)


def at(x, depth, height):
    return (x, depth + height, depth)


def slab(name, x, depth, height, width, length, thickness, color, **kw):
    """A flat piece lying parallel to the floor: `length` is its extent in depth (z)."""
    return mesh(name, "Box", at(x, depth, height), (width, thickness, length * SQRT2), color, rotation=FLOOR_SLAB,
                **kw)


def upright(name, x, depth, bottom, width, height, thickness, color, kind="Box", **kw):
    """A front standing on the floor (or at `bottom` above it), facing the camera."""
    return mesh(name, kind, at(x, depth, bottom + height / 2), (width, height, thickness), color, **kw)


# ---- desks

SEAT_X, SEAT_DEPTH, SEAT_HEIGHT = 0.8, 0.7024616, 0.8853552 - 0.7024616  # the seat, in world offsets

DESK_LOOKS = {
    # type: (width, monitors, top, front, nameplate or None, lamp)
    "Employee": (1.3, 1, "#C9CED6", "#9AA3AF", None, False),
    "Deputy": (1.5, 2, "#D9B98C", "#A98458", "#D8DEE6", False),
    "Chief": (1.7, 2, "#A8744A", "#7A5032", "#E9D27A", True),
    "Head": (1.9, 3, "#6E4A32", "#4B3121", "#F2C744", True),
    "Revenge": (1.5, 1, "#D66A5E", "#9E3B33", "#FFEB7A", False),
}


def chair(depth_sign):
    """The chair under the seat; its back is behind the sitter (farther for a front desk)."""
    back_depth = SEAT_DEPTH + 0.3 * depth_sign
    return group("Chair", (0, 0, 0), [
        slab("Seat", SEAT_X, SEAT_DEPTH, 0.45, 0.55, 0.5, 0.08, "#2F3A4A"),
        upright("Back", SEAT_X, back_depth, 0.5, 0.52, 0.55, 0.08, "#34404F", kind="RoundedBox", radius=0.04),
        upright("Post", SEAT_X, SEAT_DEPTH, 0.0, 0.06, 0.42, 0.06, "#5A5F66", kind="Cylinder"),
        slab("Foot", SEAT_X, SEAT_DEPTH, 0.03, 0.5, 0.45, 0.04, "#5A5F66"),
    ])


def monitors(count, x0, width, depth, facing_camera):
    nodes = []
    gap = width / count
    for i in range(count):
        x = x0 - width / 2 + gap * (i + 0.5)
        screen = {"emission": "#1D4F8F"} if facing_camera else {}
        colour = "#7FC4FF" if facing_camera else "#2B2F36"
        nodes.append(upright(f"Monitor{i}", x, depth, 0.82, min(0.5, gap - 0.06), 0.36, 0.05, colour, **screen))
        nodes.append(upright(f"Stand{i}", x, depth + 0.04, 0.76, 0.06, 0.08, 0.04, "#2B2F36"))
    return nodes


def desk_model(desk_type, back):
    width, count, top, front, plate, lamp = DESK_LOOKS[desk_type]
    # The desk stands in front of the sitter: nearer the camera at a front desk, farther at a back desk.
    # It sits left of the seat so the monitors leave the sitter in view; its far edge stays within the
    # floor the boss's paths keep clear.
    centre_x = 1.2 - width / 2
    depth = 0.0 if not back else 1.25
    length = 0.7 if not back else 0.6
    near = depth - length / 2
    nodes = [
        slab("Top", centre_x, depth, 0.75, width, length, 0.06, top),
        upright("Front", centre_x, near, 0.0, width, 0.72, 0.04, front),
        upright("Drawer", centre_x + width / 2 - 0.25, near - 0.025, 0.25, 0.36, 0.22, 0.02, top),
    ]
    mon_depth = depth + (0.15 if not back else 0.1)
    span = 0.45 * count
    nodes += monitors(count, centre_x - width / 2 + 0.1 + span / 2, span, mon_depth, back)
    if plate:
        nodes.append(upright("Nameplate", centre_x + width / 2 - 0.3, near + 0.08, 0.78, 0.34, 0.1, 0.05, plate,
                             kind="Wedge"))
    if lamp:
        nodes.append(upright("Lamp", centre_x - width / 2 + 0.15, depth, 0.78, 0.05, 0.35, 0.05, "#3A3A3A",
                             kind="Cylinder"))
        nodes.append(mesh("LampShade", "Cone", at(centre_x - width / 2 + 0.15, depth, 1.18), (0.2, 0.14, 0.2),
                          "#F3D36B", emission="#5A4A10"))
    nodes.append(upright("Mug", centre_x + width / 2 - 0.15, depth + 0.1, 0.78, 0.08, 0.1, 0.08, "#E8E2D0",
                         kind="Cylinder"))
    nodes.append(slab("Papers", centre_x + 0.1, depth - 0.05, 0.785, 0.3, 0.2, 0.01, "#F7F7F2"))
    nodes.append(chair(1 if not back else -1))
    # The desk pivot is turned 180 degrees by every layout: the model turns back to world axes.
    return group("Model", (0, 0, 0), nodes, rotation=[0, 180, 0])


def event_bubble():
    """The revenge desk's marker: a bright balloon with an exclamation mark, turned to the camera."""
    return group("Marker", (0, 0, 0), [
        mesh("Balloon", "Sphere", (0, 0, 0), (0.9, 0.9, 0.9), "#FFB21E", emission="#7A4A00", unlit=True, order=20,
             shadows=False),
        mesh("Point", "Cone", (0, -0.5, 0), (0.3, 0.3, 0.3), "#FFB21E", rotation=[180, 0, 0], unlit=True, order=20,
             shadows=False),
        mesh("Bar", "RoundedBox", (0, 0.1, 0.46), (0.14, 0.4, 0.05), "#FFFFFF", unlit=True, order=21, shadows=False),
        mesh("Dot", "Sphere", (0, -0.22, 0.46), (0.15, 0.15, 0.05), "#FFFFFF", unlit=True, order=21, shadows=False),
    ])


# ---- props

def plant(name, x, depth, size=1.0):
    return group(name, at(x, depth, 0), [
        upright("Pot", 0, 0, 0, 0.4 * size, 0.4 * size, 0.4 * size, "#B5643C", kind="Cylinder"),
        mesh("Leaves", "Sphere", at(0, 0, 0.7 * size), (0.75 * size, 0.65 * size, 0.6 * size), "#3E9A4F"),
        mesh("Leaves2", "Sphere", at(0.15 * size, 0, 0.95 * size), (0.45 * size, 0.45 * size, 0.4 * size),
             "#4DB35E"),
    ])


def printer(name, x, depth):
    return group(name, at(x, depth, 0), [
        upright("Cabinet", 0, 0, 0, 0.9, 0.55, 0.6, "#D9DCE0"),
        upright("Body", 0, 0, 0.55, 0.8, 0.35, 0.55, "#EEF0F2"),
        slab("Lid", 0, 0, 0.91, 0.8, 0.5, 0.03, "#8A9099"),
        upright("Panel", 0.25, -0.28, 0.7, 0.2, 0.12, 0.02, "#3FA7E0", emission="#10384F"),
        slab("Paper", -0.1, -0.2, 0.72, 0.4, 0.2, 0.02, "#FFFFFF"),
    ])


def water_cooler(name, x, depth):
    return group(name, at(x, depth, 0), [
        upright("Stand", 0, 0, 0, 0.45, 0.9, 0.45, "#E6E8EA"),
        upright("Bottle", 0, 0, 0.9, 0.36, 0.5, 0.36, "#8FD0F5", kind="Cylinder"),
        upright("Tap", 0.08, -0.23, 0.6, 0.06, 0.06, 0.04, "#3B82C4"),
    ])


def cabinet(name, x, depth, drawers=3, colour="#8E98A3"):
    nodes = [upright("Body", 0, 0, 0, 0.6, 0.3 * drawers + 0.1, 0.55, colour)]
    for i in range(drawers):
        nodes.append(upright(f"Handle{i}", 0, -0.28, 0.2 + 0.3 * i, 0.2, 0.04, 0.02, "#D5D9DE"))
    return group(name, at(x, depth, 0), nodes)


def boss_corner(theme):
    """The boss's own corner round his start point: a rug, a big desk with a leather chair, a bookcase."""
    x, d = 16.6, 9.25
    return group("BossCorner", (0, 0, 0), [
        slab("Rug", x - 0.5, d - 0.1, 0.005, 5.6, 2.4, 0.01, theme["rug"], shadows=False),
        group("BossDesk", at(17.6, 10.3, 0), [
            slab("Top", 0, 0, 0.8, 2.2, 0.8, 0.08, "#5B3520"),
            upright("Front", 0, -0.4, 0, 2.2, 0.78, 0.05, "#43261A"),
            upright("Plate", 0.5, -0.36, 0.82, 0.5, 0.12, 0.05, "#F2C744", kind="Wedge"),
            upright("Monitor", -0.4, 0.1, 0.85, 0.6, 0.4, 0.05, "#2B2F36"),
        ]),
        group("BossChair", at(17.6, 10.95, 0), [
            upright("Back", 0, 0, 0.45, 0.75, 0.9, 0.15, "#1F1A18", kind="RoundedBox", radius=0.08),
        ]),
        group("Bookcase", at(13.6, 11.2, 0), [
            upright("Case", 0, 0, 0, 1.2, 1.5, 0.35, "#6B4A33"),
        ] + [upright(f"Books{i}", -0.35 + 0.23 * i, -0.18, 0.1 + 0.5 * (i % 3), 0.18, 0.35, 0.02,
                     ["#B8433A", "#3B6FB6", "#E0B43B", "#4B9A5A"][i % 4]) for i in range(4)]),
        plant("BossPlant", 19.5, 10.9, 1.2),
    ])


# ---- the office per stage

THEMES = {
    # stage index: floor, floor pattern, wall, trim, rug, light tint, props
    1: ("#B9C3CC", "#A9B4BE", "#E8E4D8", "#8C7A66", "#6E3B3B", "#FFFFFF", "plants"),
    2: ("#C2B8A8", "#B2A795", "#E6E9EE", "#7A8794", "#3B4E6E", "#FFF6E8", "plants"),
    3: ("#A9B8A6", "#98A894", "#EDE6D6", "#6F5B47", "#5A3B6E", "#FFFFFF", "printers"),
    4: ("#B4AEC4", "#A39CB5", "#E4E8E0", "#5C6B7A", "#6E5A3B", "#F2F4FF", "printers"),
    5: ("#C9B59A", "#B8A387", "#DDE6EA", "#4E6A7E", "#3B6E5A", "#FFF2DF", "cabinets"),
    6: ("#9FB0BF", "#8FA0B0", "#F0E6E0", "#8A5A4A", "#6E3B52", "#FFFFFF", "cabinets"),
    7: ("#B8A0A0", "#A88F8F", "#E8E0EC", "#6B5A7A", "#2E4A6E", "#FFEFEF", "plants"),
    8: ("#A7B79B", "#96A789", "#ECE8DC", "#5E5140", "#7A2E2E", "#FFF8E0", "printers"),
    9: ("#8E9AA8", "#7E8A98", "#D8DDE3", "#39424D", "#4A2E6E", "#E8F0FF", "cabinets"),
    10: ("#A39583", "#938573", "#E2D6C6", "#5B3E2A", "#2E5E4A", "#FFE8D0", "plants"),
    11: ("#6F7A8A", "#626C7B", "#CFC8D8", "#2F2A3A", "#8A1E1E", "#E0E4FF", "everything"),
    1001: ("#E0A8A0", "#D0968E", "#FFE9C8", "#B0463A", "#B0463A", "#FFE0D0", "party"),
}


def theme_dict(index):
    floor, pattern, wall, trim, rug, light, props = THEMES[index]
    return {"floor": floor, "pattern": pattern, "wall": wall, "trim": trim, "rug": rug, "light": light,
            "props": props}


TOP_WALL = 11.6  # floor height of the back wall's foot: beyond the top aisle, inside the screen


def floor_nodes(theme):
    nodes = [slab("Floor", 10, 6, -0.06, 24, 14, 0.1, theme["floor"], shadows=False)]
    # Carpet tiles in a checker, one slab per row of tiles so the floor stays a few draws.
    for r in range(6):
        for c in range(5):
            if (r + c) % 2 == 0:
                nodes.append(slab(f"Tile_{r}_{c}", 2 + 4 * c, 1 + 2 * r, -0.005, 4, 2, 0.01, theme["pattern"],
                                  shadows=False))
    return nodes


def walls(theme):
    wall, trim = theme["wall"], theme["trim"]
    nodes = [
        upright("BackWall", 10, TOP_WALL + 0.4, 0, 26, 3.2, 0.2, wall),
        upright("Skirting", 10, TOP_WALL + 0.28, 0, 26, 0.15, 0.04, trim),
    ]
    for i, x in enumerate([2.2, 6.6, 13.4]):
        nodes.append(upright(f"Window{i}", x, TOP_WALL + 0.29, 0.35, 2.6, 0.8, 0.03, "#9FD4F2",
                             emission="#23465A"))
        nodes.append(upright(f"WindowBar{i}", x, TOP_WALL + 0.28, 0.35, 0.06, 0.8, 0.03, trim))
        nodes.append(upright(f"WindowSill{i}", x, TOP_WALL + 0.27, 0.3, 2.75, 0.06, 0.03, trim))
    nodes.append(upright("Door", 10.1, TOP_WALL + 0.29, 0, 1.0, 1.3, 0.03, "#8B6A4A"))
    nodes.append(upright("DoorKnob", 10.45, TOP_WALL + 0.27, 0.6, 0.08, 0.08, 0.03, "#E8C45A", kind="Sphere"))
    nodes.append(group("Clock", at(17.6, TOP_WALL + 0.28, 1.05), [
        mesh("Face", "Cylinder", (0, 0, 0), (0.5, 0.04, 0.5), "#FAFAF5", rotation=[90, 0, 0]),
        mesh("Rim", "Cylinder", (0, 0, 0.01), (0.56, 0.03, 0.56), trim, rotation=[90, 0, 0]),
        mesh("Hour", "Box", (0, 0.06, -0.03), (0.03, 0.14, 0.01), "#222222"),
        mesh("Minute", "Box", (0.07, 0, -0.03), (0.16, 0.025, 0.01), "#222222"),
    ]))
    # The side walls show only their tops from this camera: strips beside the floor.
    for name, x in (("LeftWall", -0.45), ("RightWall", 20.45)):
        nodes.append(slab(name, x, 5.6, 0.6, 0.5, 12.5, 0.1, wall))
        nodes.append(slab(name + "Edge", x + (0.22 if x < 10 else -0.22), 5.6, 0.62, 0.06, 12.5, 0.1, trim))
    return nodes


def props(theme):
    kind = theme["props"]
    nodes = [plant("Plant0", 0.6, 0.6), plant("Plant1", 19.4, 0.6, 0.9), water_cooler("WaterCooler", 11.4, 11.3)]
    if kind in ("printers", "everything", "party"):
        nodes.append(printer("Printer", 5.2, 11.25))
    if kind in ("cabinets", "everything"):
        nodes += [cabinet("Cabinet0", 3.8, 11.3), cabinet("Cabinet1", 4.45, 11.3, colour="#A3ADB8")]
    if kind in ("plants", "everything", "party"):
        nodes += [plant("Plant2", 8.6, 11.2, 0.8), plant("Plant3", 0.6, 11.0, 1.1)]
    if kind == "party":
        for i, (x, c) in enumerate([(1.5, "#FF6B6B"), (4.5, "#FFD93B"), (7.5, "#6BCBFF"), (12.5, "#9BE36B"),
                                    (15.5, "#FF8AD8"), (18.5, "#FFB347")]):
            nodes.append(mesh(f"Balloon{i}", "Sphere", at(x, TOP_WALL + 0.1, 1.1), (0.4, 0.5, 0.4), c,
                              emission="#202020"))
    return nodes


def look_name(index):
    return f"Look{index:02d}"


def office_look(index):
    """Everything drawn of the office for one stage, under one inactive group the office turns on. The
    group sits at the floor's origin, so `at` places its parts by their floor height."""
    theme = theme_dict(index)
    # The sun of the stage, from the upper left and a little behind the camera, tinted by the theme.
    r, g, b = (int(theme["light"][i:i + 2], 16) / 255 for i in (1, 3, 5))
    sun = {"name": "Sun", "transform": {"rotation": [50.2, 57.3, 0]},
           "components": [{"type": "Light", "color": [round(r, 3), round(g, 3), round(b, 3)], "intensity": 0.75,
                           "shadowStrength": 0.55}]}
    return group(look_name(index), (0, 0, -10.7),
                 [sun] + floor_nodes(theme) + walls(theme) + props(theme) + [boss_corner(theme)], active=False)


# ---- effects

def stars_burst():
    """The critical strike's burst: rays round a bright core."""
    rays = []
    for i in range(8):
        a = i * 45
        rays.append(mesh(f"Ray{i}", "Cone", (0.32 * math.sin(math.radians(a)), 0.32 * math.cos(math.radians(a)), 0),
                         (0.16, 0.36, 0.16), "#FFE14A" if i % 2 else "#FF7A1A", rotation=[0, 0, -a], unlit=True,
                         order=10, shadows=False))
    return [mesh("Core", "Sphere", (0, 0, 0), (0.4, 0.4, 0.4), "#FFFFFF", emission="#FFE14A", unlit=True, order=11,
                 shadows=False)] + rays


def steam():
    return [mesh(f"Puff{i}", "Sphere", (x, 0, 0), (0.25, 0.25, 0.25), "#F4F4F4CC", unlit=True, order=10,
                 shadows=False) for i, x in enumerate((-0.3, 0, 0.3))]


def cloud(colour, name="Cloud", size=1.0):
    puffs = [(0, 0, 0.55), (-0.3, -0.05, 0.4), (0.3, -0.05, 0.42), (-0.12, 0.2, 0.36), (0.16, 0.18, 0.34)]
    return [mesh(f"{name}{i}", "Sphere", (x * size, y * size, 0), (r * size, r * size * 0.85, r * size), colour,
                 unlit=True, order=10, shadows=False) for i, (x, y, r) in enumerate(puffs)]


def banana():
    return [
        mesh("Peel", "Capsule", (0, 0.08, 0), (0.14, 0.5, 0.14), "#F2D43A", rotation=[0, 0, 70]),
        mesh("FlapL", "Capsule", (0.16, 0.04, 0.08), (0.1, 0.32, 0.08), "#E8C52C", rotation=[60, 0, 40]),
        mesh("FlapR", "Capsule", (-0.16, 0.04, 0.08), (0.1, 0.32, 0.08), "#E8C52C", rotation=[60, 0, -40]),
        mesh("Tip", "Sphere", (0.24, 0.16, 0), (0.07, 0.07, 0.07), "#5A3E1B"),
    ]


def joke_bubble():
    return [
        mesh("Bubble", "RoundedBox", (0, 1.9, 0), (1.1, 0.7, 0.12), "#FFFFFF", radius=0.25, unlit=True, order=10,
             shadows=False),
        mesh("Tail", "Cone", (-0.25, 1.45, 0), (0.2, 0.3, 0.1), "#FFFFFF", rotation=[180, 0, 0], unlit=True, order=10,
             shadows=False),
        mesh("Dot0", "Sphere", (-0.28, 1.9, -0.07), (0.13, 0.13, 0.05), "#F07A2A", unlit=True, order=11, shadows=False),
        mesh("Dot1", "Sphere", (0, 1.9, -0.07), (0.13, 0.13, 0.05), "#F07A2A", unlit=True, order=11, shadows=False),
        mesh("Dot2", "Sphere", (0.28, 1.9, -0.07), (0.13, 0.13, 0.05), "#F07A2A", unlit=True, order=11, shadows=False),
    ]


def projectile_model():
    """A thrown stapler: body, top and a shine."""
    return [
        mesh("Base", "RoundedBox", (0, -0.05, 0), (0.5, 0.12, 0.2), "#2E2E33", radius=0.04),
        mesh("Top", "RoundedBox", (0, 0.07, 0), (0.5, 0.1, 0.18), "#D63A3A", radius=0.04),
        mesh("Shine", "Box", (0.05, 0.12, -0.05), (0.3, 0.02, 0.04), "#FF9C9C", unlit=True, shadows=False),
    ]
