#!/usr/bin/env python3
"""Writes the hostage mission's content: its scenes (the mission, the briefings, the result
screen), templates, controllers, clips and sprites (its sounds come from make_sounds.py). The city blocks are built around the
rifle's fifteen placements (the table in src/sniper/hostage/SniperControl.cpp, read from there):
each mission's guards, hostage and hiding points stand where the rifle first looks, on a deck at
the height its first view crosses, so a mission starts with its guards in sight.

Run from the repository root: python3 tools/hostage_assets.py
"""

import json
import math
import os
import random

import generated  # tools/generated.py: where to write, and the mark each file carries
import how_to_play  # tools/how_to_play.py: the card that teaches the kind

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RESOURCE_TEMPLATES = "resources/templates/"  # the templates looked up by name

# "Level": position, Euler radians (x, y, z), guards, from the rifle's own table (one source: the
# game reads it, this lays the city out around it). Content group k - 1 belongs to mission k.
PLACEMENTS = [(tuple(row[0:3]), tuple(row[3:6]), row[7])
              for row in generated.cpp_table("sniper/hostage/SniperControl.cpp", "placements")]
assert all(row[6] == k for k, row in enumerate(generated.cpp_table("sniper/hostage/SniperControl.cpp", "placements")))
FALLBACK = tuple(generated.cpp_table("sniper/hostage/SniperControl.cpp", "fallback_position"))

# How far ahead of a level view its mission stands (a pitched view sets its own distance).
# Near enough that a guard stands 60 pixels or more tall in the scope at 1280x720 (the scope's
# 25 degrees over 720 rows: a 1.9 m guard at 48 m).
LEVEL_DISTANCE = {1: 40, 2: 42, 3: 44, 4: 46, 5: 48, 8: 42, 9: 40, 10: 38, 11: 40}
CHEST = 1.3       # height of the aim above a guard's feet
EYE = 1.6         # the rifle's eye above the roof it lies on
GUARD_SPEED = 1.4
HOSTAGE_SPEED = 4.0
# A shot that drops no guard raises the alarm 1 s later (the fire button goes) and the guards'
# fire kills the hostage some 3.3 s after that. Each hiding point is a run of over a second from
# the one before, so no second shot can follow a miss there in time; the last is a run longer
# than the alarm, so a miss on the way never brings the hostage home.
HIDE_STEP = 5.0
BACK = 11.0       # the deck's far edge, from its centre away from the rifle
LAST_RUN = 13.0   # how far the last run also goes along the deck, back the way it came


def patrol(k):
    """How far a guard of mission k walks to each side of his post (m), and how much of that
    walk hangs behind a sheet on a washing line between him and the rifle: the later the
    mission, the wider the walk and the rarer and shorter a clear shot."""
    d = (k - 1) / 14.0
    return 1.5 + 1.0 * d, (0.0 if k < 3 else 0.25 + 0.45 * (k - 3) / 12.0)


def deck_half(k, guards, distance):
    reach = patrol(k)[0]
    spacing = max(4.5, distance * 0.06, 2 * reach + 1.2)
    hides = HIDE_STEP * guards / 2.0 + 3.0  # the last leg runs back, away from the rifle
    return spacing, max(spacing * guards / 2.0 + 4.0, hides, 12.0)

BRIEFINGS = [
    ("THE LAUNDRY YARD", "One guard walks the yard behind the old laundry, where the\nhostage kneels by the vans. Raise the scope, follow him and take\nhim down with one clean shot. Every shot sends the hostage\nrunning to the next cover: a shot that drops nobody alerts\nthe guards, and they will not wait."),
    ("DOCK STREET", "Two guards keep the hostage on the roof deck over Dock\nStreet. Take them one at a time; the hostage runs for cover\nat every shot."),
    ("THE GARAGE ROOF", "Three guards patrol the garage roof across the avenue.\nWatch their loops and wait until each one is clear of the\nhostage before you fire."),
    ("WEST TERRACE", "Four guards hold the west terrace. They walk close to each\nother: pick them off before the first miss gives you away."),
    ("LAUNDRY YARD AGAIN", "The gang is back at the laundry yard, five strong, farther\nout this time. Lead your shots and keep count of your six\nrounds: the rifle reloads after the sixth."),
    ("THE COURTYARD", "From the same roof, look down into the courtyard below.\nOne guard, close and low: tilt the scope down to find him."),
    ("COURTYARD WATCH", "Two guards in the courtyard now. One miss and both turn on\nthe hostage."),
    ("MARKET ROOF", "Three guards on the market roof east of you. They pass\nbehind each other on their rounds: one bullet, one guard."),
    ("THE PLATFORM", "Four guards on the loading platform. The hostage is tied\nnear the edge; mind your aim when it runs."),
    ("RAIL YARD", "Three guards hold the rail yard office roof. The hostage\nwaits for your first shot to run."),
    ("RIVER GATE", "Three guards at the river gate, seen almost level from the\nembankment. Keep the scope steady."),
    ("TOWER VIEW", "You are high on the tower: three guards in the square far\nbelow. Look down steeply and take them one by one."),
    ("TOWER VIEW, NIGHT SHIFT", "Four guards in the square under the tower. The last one\nstands right beside the hostage: wait for your moment."),
    ("NORTH ALLEY", "Five guards in the north alley, close to you and walking\nfast. Six rounds, five guards: make them count."),
    ("THE LAST STAND", "Seven guards in the plaza under the clock. This is the\nlast hostage: clear the plaza and bring it home."),
]


def forward(yaw):
    return (math.sin(yaw), 0.0, math.cos(yaw))


def right_of(yaw):
    return (math.cos(yaw), 0.0, -math.sin(yaw))


def add(a, b, s=1.0):
    return (a[0] + b[0] * s, a[1] + b[1] * s, a[2] + b[2] * s)


def r3(v):
    return [round(c, 3) for c in v]


def mesh(shape, color, emissive=False, material=None):
    c = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if emissive:
        c["emissive"] = True
    if material:
        c["material"] = material
    return c


# The city's walls: the same warm and cool stones as the other campaigns' streets.
FACADES = [[0.82, 0.78, 0.7, 1], [0.65, 0.68, 0.74, 1], [0.75, 0.62, 0.52, 1], [0.58, 0.6, 0.56, 1],
           [0.88, 0.86, 0.8, 1], [0.5, 0.55, 0.66, 1], [0.7, 0.5, 0.45, 1]]
PAVEMENT = [0.55, 0.55, 0.52, 1]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None, active=True,
        comment=None):
    o = {"name": name}
    if comment:
        o["comment"] = comment
    if tag:
        o["tag"] = tag
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def write_json(rel, data):
    path = os.path.join(generated.assets_out(), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(generated.mark(data, __file__), f, indent=1)
        f.write("\n")


# ---- people --------------------------------------------------------------------------------

def figure_parts(body, skin, helmet=None, weapon=False):
    """Capsule figure, feet at 0: legs, body, head, arms (and a rifle)."""
    parts = [
        obj("LegL", (-0.14, 0.45, 0), scale=(0.2, 0.45, 0.2), components=[mesh("capsule", [0.15, 0.15, 0.17, 1])]),
        obj("LegR", (0.14, 0.45, 0), scale=(0.2, 0.45, 0.2), components=[mesh("capsule", [0.15, 0.15, 0.17, 1])]),
        obj("Body", (0, 1.15, 0), scale=(0.5, 0.45, 0.3), components=[mesh("capsule", body)]),
        obj("Head", (0, 1.68, 0), scale=(0.26, 0.28, 0.26), components=[mesh("sphere", skin)]),
        obj("ArmL", (-0.33, 1.15, 0.05), scale=(0.14, 0.36, 0.14), components=[mesh("capsule", body)]),
        obj("ArmR", (0.33, 1.15, 0.05), scale=(0.14, 0.36, 0.14), components=[mesh("capsule", body)]),
    ]
    if helmet:
        parts.append(obj("Helmet", (0, 1.8, 0), scale=(0.3, 0.14, 0.3), components=[mesh("sphere", helmet)]))
        parts.append(obj("Band", (0, 1.75, 0), scale=(0.31, 0.04, 0.31),
                         components=[mesh("cylinder", [1.0, 0.3, 0.2, 1], True)]))
    if weapon:
        parts.append(obj("Rifle", (0.22, 1.2, 0.35), scale=(0.08, 0.1, 0.7), components=[mesh("box", [0.1, 0.1, 0.1, 1])]))
    return parts


def blob_shadow(size):
    """A soft shadow on the ground under its parent: two stacked translucent discs, laid on the
    first surface under the parent each frame by BlobShadow. Kept the last child, so that
    children found by index keep theirs."""
    return obj("BlobShadow", components=[{"type": "BlobShadow", "size": size}], children=[
        obj("Outer", scale=(1, 0.01, 1), components=[mesh("cylinder", [0, 0, 0, 0.22])]),
        obj("Inner", scale=(0.6, 0.012, 0.6), components=[mesh("cylinder", [0, 0, 0, 0.25])])])


def animator(controller):
    """An animator whose clips carry its object: the walk and run move it by root motion."""
    return {"type": "Animator", "controller": controller, "apply_root_motion": True}


def guard(name, position, yaw_deg, route, hostage, group_path):
    return obj(name, position, (0, yaw_deg, 0), tag="Enemy", components=[
        {"type": "EnemyControler", "waypoints": f"{group_path}/{route}", "hostage": f"{group_path}/Hostage",
         "muzzlePosition": f"{group_path}/{name}/Muzzle", "patroling": True},
        animator("hostage/Guard"),
        {"type": "AudioSource"},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.9, "center": [0, 1.0, 0]},
        {"type": "PhysicsBody", "is_kinematic": True, "use_gravity": False},
    ], children=figure_parts([0.45, 0.16, 0.14, 1], [0.85, 0.66, 0.5, 1], [0.2, 0.22, 0.2, 1], True) + [
        obj("Muzzle", (0.22, 1.2, 0.75)), blob_shadow(1.1)])


def hostage_object(position, yaw_deg, group_path):
    return obj("Hostage", position, (0, yaw_deg, 0), tag="Hostage", components=[
        {"type": "Hostage", "waypoints": f"{group_path}/HidingPoints"},
        animator("hostage/Hostage"),
        {"type": "BoxCollider", "size": [0.7, 1.8, 0.5], "center": [0, 0.95, 0]},
        {"type": "PhysicsBody", "is_kinematic": True, "use_gravity": False},
    ], children=[obj("Figure", children=figure_parts([0.95, 0.9, 0.85, 1], [0.95, 0.78, 0.62, 1]) + [
        obj("Blindfold", (0, 1.7, 0.05), scale=(0.28, 0.07, 0.25), components=[mesh("box", [0.9, 0.75, 0.2, 1])])]),
        blob_shadow(1.0)])


def trigger_point(name, position, tag, size=(1.6, 2.2, 1.6)):
    return obj(name, position, tag=tag, components=[
        {"type": "BoxCollider", "is_trigger": True, "size": list(size), "center": [0, 1.1, 0]}])


# ---- one mission's content group -------------------------------------------------------------

def roof_spots():
    """Each rifle position once, with the roof it lies on: (centre x, z, half size, top)."""
    spots = {}
    for (pos, rad, _g) in PLACEMENTS:
        spots.setdefault(pos, []).append(rad[1])
    roofs = []
    for pos, yaws in spots.items():
        fx = sum(forward(y)[0] for y in yaws)
        fz = sum(forward(y)[2] for y in yaws)
        size = 10.0
        cx = pos[0] - math.copysign(size / 2 - 0.8, fx)
        cz = pos[2] - math.copysign(size / 2 - 0.8, fz)
        roofs.append((pos, cx, cz, size / 2, pos[1] - EYE))
    return roofs


def clear_of_roofs(pos, centre, radius):
    for (rpos, cx, cz, half, _top) in roof_spots():
        if math.hypot(centre[0] - cx, centre[2] - cz) < radius + half:
            return False
        if rpos != pos and seg_dist_2d((cx, cz), pos, centre) < half * 1.5 + 1.0:
            return False
    return True


_layouts = {}


def mission_layout(k):
    """Where mission k stands: straight ahead of the rifle's first view when that ground is
    free, else turned aside (the player turns to find it), at the distance where the first
    view's pitch meets a guard's chest."""
    if k in _layouts:
        return _layouts[k]
    (pos, rad, guards) = PLACEMENTS[k - 1]
    pitch, yaw0 = rad[0], rad[1]
    if pitch > 0.05:
        distance = (pos[1] - CHEST) / math.tan(pitch)
        deck = 0.0
    else:
        distance = LEVEL_DISTANCE[k]
        deck = pos[1] - CHEST - distance * math.tan(pitch)
    radius = max(deck_half(k, guards, distance)[1] - 2.0, 12.0)
    for turn in (0, 12, -12, 24, -24, 36, -36, 48, -48, 60, -60, 75, -75, 90, -90):
        yaw = yaw0 + math.radians(turn)
        f, r = forward(yaw), right_of(yaw)
        centre = add((pos[0], 0, pos[2]), f, distance)
        centre = (centre[0], deck, centre[2])
        if clear_of_roofs(pos, centre, radius):
            break
    else:
        raise SystemExit(f"mission {k}: no free ground around the rifle's view")
    _layouts[k] = (pos, yaw, guards, distance, deck, centre, f, r)
    return _layouts[k]


def mission_group(k):
    pos, yaw, guards, distance, deck, centre, f, r = mission_layout(k)
    path = f"Level/Mission{k}"
    yaw_deg = math.degrees(yaw)
    # Spread the guards across the view, 4.5 units or 3.4 degrees apart at the least and wider
    # than their walks, so that no guard's walk reaches a neighbour's waypoints or sheet.
    spacing, half = deck_half(k, guards, distance)
    reach, hidden = patrol(k)
    # No post on the line to the hostage: an odd count shifts half a step aside.
    shift = spacing / 2.0 if guards % 2 else 0.0
    lateral = [spacing * (i - (guards - 1) / 2.0) + shift for i in range(guards)]
    children = []
    scenery = []
    if deck > 0.05:
        scenery.append(obj("Deck", add(centre, (0, -deck / 2.0, 0)), (0, yaw_deg, 0),
                           (2 * half, deck, 24), components=[mesh("box", [0.5, 0.48, 0.45, 1]), {"type": "BoxCollider"}]))
    else:
        scenery.append(obj("Yard", add(centre, (0, 0.03, 0)), (0, yaw_deg, 0), (2 * half, 1, 24),
                           components=[mesh("plane", [0.42, 0.4, 0.37, 1])]))
    # The hiding points run along the deck, HIDE_STEP apart, then LAST_LEG to the safe door; the
    # hostage starts one step before the first. From mission 10 on it kneels in front of the
    # guards, so that a careless shot may find it on its way.
    side = 1.0 if k % 2 else -1.0
    count = guards + 1
    depth = 4.0 if k < 10 else -2.5
    start = -HIDE_STEP * (guards + 1) / 2.0
    hostage_pos = add(add(centre, f, depth), r, side * start)
    for g, x in enumerate(lateral):
        post = add(centre, r, x)
        route = f"Route{g}"
        # A loop of three across the view: to one end of his walk, a step back behind the middle,
        # the other end, and so on. He starts at the first end, clear of every sheet; no other
        # point of his loop, or of a neighbour's, is within reach of his path.
        pts = [add(post, r, reach), add(post, f, 1.2), add(post, r, -reach)]
        children.append(obj(route, children=[trigger_point(f"Point{i}", p, "Trigger", (1.0, 2.2, 1.0))
                                             for i, p in enumerate(pts)]))
        children.append(guard(f"Guard{g}", pts[0], yaw_deg, route, "Hostage", path))
        if hidden > 0:
            # Sheets on a washing line across the middle of his walk, on the rifle's line to his
            # chest two metres before him: he is in the clear only at the ends of his walk.
            eye = (pos[0], pos[1], pos[2])
            chest = add(post, (0, CHEST, 0))
            to_eye = [e - c for e, c in zip(eye, chest)]
            length = math.sqrt(sum(v * v for v in to_eye))
            at = add(chest, [v / length for v in to_eye], 2.0)
            # The share of his walk it hides, the ends of his walk left clear.
            width = min(2 * reach * hidden, 2 * reach - 1.2)
            # Taller seen from far above, where the step back behind the middle shows over a short one.
            tall = 1.5 if PLACEMENTS[k - 1][1][0] < 0.3 else 2.6
            scenery.append(obj(f"Sheet{g}", at, (0, yaw_deg, 0), (width, tall, 0.08),
                               components=[mesh("box", [[0.92, 0.9, 0.84, 1], [0.75, 0.82, 0.9, 1],
                                                        [0.9, 0.78, 0.72, 1]][g % 3]), {"type": "BoxCollider"}]))
            for end in (-1, 1):
                foot = add(at, r, end * (width / 2 + 0.1))
                top = at[1] + 0.9
                scenery.append(obj(f"Pole{g}{'L' if end < 0 else 'R'}", (foot[0], top / 2, foot[2]),
                                   scale=(0.08, top, 0.08), components=[mesh("cylinder", [0.3, 0.28, 0.25, 1])]))
    hides = []
    for h in range(count):
        if h < count - 1:
            p = add(add(centre, f, depth + 0.5 * h), r, side * (start + HIDE_STEP * (h + 1)))
        else:  # back across the deck to the safe door at its far edge, a long run
            p = add(add(centre, f, BACK), r, side * (start + HIDE_STEP * (h - 1) - LAST_RUN))
        hides.append(trigger_point(f"Hide{h}", p, "WayPoint"))
        if h < count - 1 and depth > 0:  # a crate behind each; none among the guards' walks
            scenery.append(obj(f"Crate{h}", add(add(p, f, 1.4), (0, 0.5, 0)), (0, yaw_deg + 15 * h, 0),
                               (1.2, 1.0, 1.2), components=[mesh("box", [0.55, 0.4, 0.22, 1]), {"type": "BoxCollider"}]))
    safe = hides[-1]["position"]
    scenery.append(obj("SafeDoor", add(add(safe, f, 1.6), (0, 1.4, 0)), (0, yaw_deg, 0), (2.2, 2.8, 0.3),
                       components=[mesh("box", [0.2, 0.5, 0.25, 1], True)]))
    children.append(obj("HidingPoints", children=hides))
    children.append(hostage_object(hostage_pos, yaw_deg + 180.0, path))
    # Cover along the back of the deck, so the guards have something to walk in front of.
    for w in range(3):
        scenery.append(obj(f"Wall{w}", add(add(add(centre, f, 9.0), r, (w - 1) * half * 0.6), (0, 1.25, 0)),
                           (0, yaw_deg, 0), (half * 0.5, 2.5, 0.6),
                           components=[mesh("box", [0.62, 0.6, 0.55, 1]), {"type": "BoxCollider"}]))
    # The alarm: a shot that drops no guard turns them all on the hostage.
    return obj(f"Mission{k}", active=False,
               comment=f"Mission {k}: {guards} guard(s), {count} hiding points; the rifle looks here from {distance:.0f} units.",
               components=[{"type": "GuardAlarm", "notice": "Canvas/AlertNotice"}],
               children=scenery + children), (centre, half, deck)


# ---- the city around the placements -----------------------------------------------------------

def seg_dist_2d(p, a, b):
    ax, az, bx, bz, px, pz = a[0], a[2], b[0], b[2], p[0], p[1]
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * dx + (pz - az) * dz) / L))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def city(areas):
    rng = random.Random(15)
    objects = [obj("Ground", (200, 0, 170), scale=(500, 1, 400), components=[
        mesh("plane", [0.3, 0.33, 0.3, 1]), {"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.1, 0]}])]
    # The roof each rifle lies on: its eye 1.6 above, the roof reaching back from the view.
    roofs = []
    for n, (pos, cx, cz, half, top) in enumerate(roof_spots()):
        roofs.append((cx, cz, half))
        objects.append(obj(f"RifleRoof{n}", (cx, top / 2, cz), scale=(2 * half, top, 2 * half),
                           components=[mesh("box", [0.55, 0.5, 0.46, 1], material="building"), {"type": "BoxCollider"}]))
    sights = []
    for k in range(1, 16):
        pos, yaw, guards, distance, deck, centre, f, r = mission_layout(k)
        half = areas[k - 1][1]
        for s in (-1, 0, 1):
            sights.append((pos, add(centre, r, s * half)))
    blocked = []
    n = 0
    for gx in range(60, 340, 22):
        for gz in range(80, 290, 22):
            w, d = rng.uniform(9, 15), rng.uniform(9, 15)
            h = rng.choice([6, 8, 10, 12, 14, 18, 22, 26])
            x, z = gx + rng.uniform(-3, 3), gz + rng.uniform(-3, 3)
            reach = math.hypot(w, d) / 2 + 3.0
            if any(seg_dist_2d((x, z), a, b) < reach for a, b in sights):
                continue
            if any(math.hypot(x - c[0], z - c[2]) < reach + half for c, half, _ in areas):
                continue
            if any(math.hypot(x - rx, z - rz) < reach + rh for rx, rz, rh in roofs):
                continue
            shade = rng.uniform(0.55, 0.8)
            objects.append(obj(f"Building{n}", (x, h / 2, z), scale=(w, h, d), components=[
                mesh("box", FACADES[int(shade * 1000) % len(FACADES)], material="building"), {"type": "BoxCollider"}]))
            # Its pavement, flat on the ground (no collider: the street's walkers keep their feet).
            objects.append(obj(f"Pavement{n}", (x, 0.02, z), scale=(w + 4, 1, d + 4),
                               components=[mesh("plane", PAVEMENT, material="kerb")]))
            n += 1
    return obj("City", children=objects, comment="Blocks around the rifle's roofs; every mission's line of sight kept clear.")


# ---- the rifle -------------------------------------------------------------------------------

def rifle_camera():
    hand = [0.85, 0.66, 0.5, 1]
    return obj("RifleCamera", FALLBACK, tag="MainCamera", comment="Placed by SniperControl from \"Level\".", components=[
        {"type": "Camera", "field_of_view": 65, "near_plane": 0.05, "far_plane": 900},
        {"type": "AudioSource"},
        {"type": "SniperControl", "fireSound": "hostage/rifle_shot", "reloadingSound": "hostage/reload",
         "startSound": "hostage/bolt", "level": "Level", "bullets": "Canvas/Magazine",
         "totallEnemiesText": "Canvas/GuardsPanel/Total", "killedEnemiesText": "Canvas/GuardsPanel/Left",
         "totallEnemies": 0},
        {"type": "AimPoint", "aimWhite": "Reticle", "aimRed": "Reticle", "enemiesKilledText": "Canvas/GuardsPanel/Left",
         "speedToRotate": 500},
        {"type": "LookController", "turn_speed": 40, "mouse_turn": 2.5, "max_pitch": 70, "zoom_reference": 65,
         "max_tilt": 0.3},
    ], children=[
        obj("AimOrigin", comment="The aim ray starts here, along the camera's view.", children=[
            obj("Muzzle", (0.18, -0.16, 1.3))]),
        obj("Holder", children=[
            obj("SniperBody", (0, 0, 0), components=[
                {"type": "Animator", "controller": "hostage/Rifle"},
                {"type": "SniperBody"},
            ], children=[
                obj("Sleeve", (0.2, -0.24, 0.2), (8, 0, 0), (0.08, 0.08, 0.3), components=[mesh("box", [0.2, 0.24, 0.2, 1])]),
                obj("Hand", (0.17, -0.19, 0.36), scale=(0.06, 0.05, 0.08), components=[mesh("sphere", hand)]),
                obj("Mk12", (0.14, -0.14, 0.45), comment="The rifle: stock, receiver, barrel, scope.", children=[
                    obj("Stock", (0, -0.03, -0.12), scale=(0.04, 0.07, 0.22), components=[mesh("box", [0.18, 0.16, 0.14, 1])]),
                    obj("Receiver", (0, 0, 0.1), scale=(0.035, 0.045, 0.25), components=[mesh("box", [0.1, 0.1, 0.11, 1])]),
                    obj("Barrel", (0, 0.005, 0.42), (90, 0, 0), (0.015, 0.2, 0.015), components=[mesh("cylinder", [0.08, 0.08, 0.09, 1])]),
                    obj("Scope", (0, 0.05, 0.1), (90, 0, 0), (0.025, 0.1, 0.025), components=[mesh("cylinder", [0.05, 0.05, 0.06, 1])]),
                ]),
            ]),
        ]),
    ])


# ---- the HUD --------------------------------------------------------------------------------

def rect(anchor, offset, size, pivot=None, stretch=False, whole_screen=False):
    c = {"type": "UiRect", "anchor": anchor, "offset": offset, "size": size}
    if whole_screen:
        c["whole_screen"] = True  # lines up with the 3D view, whatever strip a banner takes
    if pivot:
        c["pivot"] = pivot
    if stretch:
        c["stretch"] = True
    return c


def portrait(anchor, offset, size, pivot=None):
    """Where a UI element goes instead on a screen taller than wide."""
    c = {"type": "PortraitRect", "anchor": anchor, "offset": offset, "size": size}
    if pivot:
        c["pivot"] = pivot
    return c


def image(color, sprite=None):
    c = {"type": "Image", "color": color, "fill_amount": 1.0}
    if sprite:
        c["sprite"] = sprite
    return c


def text_of(o):
    """The Text component of a scene-file object, wherever it stands among its components."""
    return next(c for c in o["components"] if c["type"] == "Text")


def text(t, size, color=(1, 1, 1, 1), align="center"):
    return {"type": "Text", "text": t, "font_size": size, "color": list(color), "align": align}


def button(name, anchor, offset, size, color, label, click=None, down=None, up=None, label_size=28, active=True,
           sprite=None, shortcut=None):
    b = {"type": "Button", "on_click": [], "on_down": [], "on_up": []}
    for key, calls in (("on_click", click), ("on_down", down), ("on_up", up)):
        for target, call in calls or []:
            b[key].append({"target": target, "call": call})
    children = []
    if label:
        children.append(obj("Label", components=[rect([0.5, 0.5], [0, 0], size, stretch=True), text(label, label_size)]))
    components = [rect(anchor, offset, size), image(color, sprite), b]
    if shortcut:
        components.append({"type": "ButtonShortcut", "key": shortcut})
    return obj(name, components=components, children=children, active=active)


def full_screen_button():
    """The page's full-screen switch, in the panel's top-right corner (hidden off the page)."""
    b = button("FullScreen", [1, 1], [-110, -56], [200, 88], (0.2, 0.24, 0.32, 0.9), "FULL SCREEN", label_size=22)
    b["components"].append({"type": "FullScreenButton"})
    return b


def panel(name, children, color=(0, 0, 0, 0.6), active=True, sound=None):
    components = [rect([0.5, 0.5], [0, 0], [1280, 720], stretch=True), image(list(color))]
    if sound:  # heard as the panel opens
        components.append({"type": "AudioSource", "clip": sound, "play_on_create": True})
    return obj(name, components=components, children=children, active=active)


def lock_brackets(half, arm, thickness, color):
    """Four corner brackets round an aim mark, shown only while it is on a target: the cue is a
    shape, not a colour alone."""
    parts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            corner = ("L" if sx < 0 else "R") + ("B" if sy < 0 else "T")
            parts.append(obj(corner + "H", components=[rect([0.5, 0.5], [sx * (half - arm / 2), sy * half], [arm, thickness]),
                                                       image(color)]))
            parts.append(obj(corner + "V", components=[rect([0.5, 0.5], [sx * half, sy * (half - arm / 2)], [thickness, arm]),
                                                       image(color)]))
    return obj("Lock", components=[rect([0.5, 0.5], [0, 0], [2 * half, 2 * half])], children=parts, active=False)


def hud():
    rifle = "RifleCamera"
    scope = [
        # The round view fills the screen's height; dark bars either side of it.
        # Black all round the reticle, out past the screen's edges whatever its shape: rims sized
        # to the screen left bands of the city showing wherever the canvas was scaled (a banner).
        # They overlap the reticle's black corners a little, and the top and bottom reach under the
        # sides, so no seam shows where they meet (nor where their rounded corners are).
        obj("RimLeft", components=[rect([0.5, 0.5], [-356, 0], [3000, 3000], pivot=[1, 0.5]), image([0, 0, 0, 1])]),
        obj("RimRight", components=[rect([0.5, 0.5], [356, 0], [3000, 3000], pivot=[0, 0.5]), image([0, 0, 0, 1])]),
        obj("RimTop", components=[rect([0.5, 0.5], [0, 356], [728, 3000], pivot=[0.5, 0]), image([0, 0, 0, 1])]),
        obj("RimBottom", components=[rect([0.5, 0.5], [0, -356], [728, 3000], pivot=[0.5, 1]), image([0, 0, 0, 1])]),
        obj("Reticle", components=[rect([0.5, 0.5], [0, 0], [720, 720]), image([1, 1, 1, 1], "Reticle")]),
        # Over the reticle's centre: green while a guard within a shot's reach is under the aim.
        obj("OnTarget", components=[rect([0.5, 0.5], [0, 0], [18, 18]), image([0, 0, 0, 0]),
                                    {"type": "AimMark", "shot": "RifleCamera", "aim": "RifleCamera/AimOrigin",
                                     "mark": "Canvas/ScopeView/OnTarget", "lock_mark": "Canvas/ScopeView/OnTarget/Lock",
                                     "free_color": [0, 0, 0, 0], "locked_color": [0.2, 1, 0.35, 1]}],
            children=[lock_brackets(30, 14, 4, [0.2, 1, 0.35, 1])]),
    ]
    pause_buttons = [
        button("Resume", [0.5, 0.5], [0, 40], [320, 80], [0.2, 0.7, 0.3, 1], "RESUME", click=[(rifle, "SniperControl.Resume")]),
        button("Restart", [0.5, 0.5], [0, -60], [320, 80], [0.8, 0.55, 0.15, 1], "RETRY", click=[(rifle, "SniperControl.Restart")]),
        button("Menu", [0.5, 0.5], [0, -160], [320, 80], [0.25, 0.3, 0.5, 1], "MAIN MENU", click=[(rifle, "SniperControl.MainMenu")]),
        how_to_play.pause_button("Canvas", [0, -260], size=(320, 80)),
    ]
    magazine = [obj(f"Round{i}", components=[rect([0, 0.5], [12 + i * 22, 0], [14, 40], pivot=[0, 0.5]),
                                               image([0.95, 0.75, 0.3, 1])]) for i in range(6)]
    children = [
        # 0
        obj("ScopeView", components=[rect([0.5, 0.5], [0, 0], [1280, 720], stretch=True, whole_screen=True)],
            children=scope, active=False),
        # 1
        button("AimToggle", [1, 0], [-300, 110], [140, 140], [1, 1, 1, 0.9], None,
               click=[(rifle, "SniperControl.Aiming")], sprite="Aim", shortcut="Zoom"),
        # 2
        button("FireButton", [1, 0], [-120, 170], [170, 170], [0.85, 0.2, 0.15, 0.9], "FIRE",
               down=[(rifle, "SniperControl.Fire")], up=[(rifle, "SniperControl.FireUP")], label_size=32, active=False),
        # 3
        obj("GuardsPanel", components=[rect([0, 1], [30, -40], [250, 56], pivot=[0, 0.5]), image([0, 0, 0, 0.5])], children=[
            obj("Caption", components=[rect([0, 0.5], [10, 0], [110, 40], pivot=[0, 0.5]), text("GUARDS", 22, (1, 0.85, 0.3, 1), "left")]),
            obj("Left", components=[rect([0, 0.5], [120, 0], [50, 48], pivot=[0, 0.5]), text("0", 36, align="right")]),
            obj("Total", components=[rect([0, 0.5], [172, 0], [74, 48], pivot=[0, 0.5]), text(" / 0", 36, (0.8, 0.8, 0.8, 1), "left")]),
        ]),
        # 4
        obj("Magazine", components=[rect([0, 1], [30, -110], [150, 48], pivot=[0, 0.5]), image([0, 0, 0, 0.5])], children=magazine),
        # 5
        obj("HostageShot", components=[rect([0.5, 0.5], [0, 120], [900, 90]), image([0.5, 0, 0, 0.7])], children=[
            obj("Label", components=[rect([0.5, 0.5], [0, 0], [900, 90], stretch=True), text("YOU SHOT THE HOSTAGE", 52, (1, 0.9, 0.9, 1))])],
            active=False),
        # 6
        # The pause panel's first piece dims the view and what lies under it; its second (13),
        # over the rest of the HUD, dims that too and holds the title and the buttons.
        panel("PauseShade", [], color=(0, 0, 0, 0.35), active=False),
        # 7
        button("PauseButton", [1, 1], [-56, -56], [88, 88], [0, 0, 0, 0.5], "II", click=[(rifle, "SniperControl.Pause")], label_size=30),
        # 8
        # The hint for the hands in use: keys with a keyboard, touches on a touch screen (InputHints).
        obj("Hint", components=[rect([0.5, 0], [0, 30], [1200, 36]), portrait([0.5, 1], [0, -262], [660, 56])], children=[
            obj("Keys", components=[rect([0.5, 0.5], [0, 0], [1200, 36], stretch=True),
                                    text("Drag or arrow keys to aim  -  scope button (Z) to zoom  -  tap FIRE (Space) with a guard in the reticle", 20, (1, 1, 1, 0.8))]),
            obj("Touch", components=[rect([0.5, 0.5], [0, 0], [1200, 36], stretch=True),
                                     text("Drag to aim  -  scope button to zoom  -  tap FIRE with a guard in the reticle", 20, (1, 1, 1, 0.8))])]),
        # 9
        # Under the objective (landscape) or the hint (portrait), never over the words above it.
        obj("AlertNotice", components=[rect([0.5, 1], [0, -135], [900, 70]), portrait([0.5, 1], [0, -335], [680, 70]),
                                       image([0.6, 0.05, 0.05, 0.75])], children=[
            obj("Label", components=[rect([0.5, 0.5], [0, 0], [900, 70], stretch=True), text("THE GUARDS HEARD YOU", 40, (1, 0.9, 0.8, 1))])],
            active=False),
        # 10
        # In portrait the title, the objective and the hint go under the guards' count and the rounds.
        obj("Title", components=[rect([0.5, 1], [0, -40], [600, 50]), portrait([0.5, 1], [0, -160], [600, 50]),
                                 text("HOSTAGE RESCUE", 34, (1, 0.85, 0.3, 1))]),
        # 11
        obj("HipDot", components=[rect([0.5, 0.5], [0, 0], [6, 6], whole_screen=True), image([1, 1, 1, 0.8])]),
        # 12
        obj("Objective", components=[rect([0.5, 1], [0, -78], [1100, 30]), portrait([0.5, 1], [0, -210], [660, 56]),
                                     text("Take out every guard. Every shot sends the hostage to cover.", 20, (1, 1, 1, 0.85))]),
        # 13
        panel("PauseMenu", [obj("Title", components=[rect([0.5, 0.5], [0, 170], [800, 90]), text("PAUSED", 64, (1, 0.85, 0.3, 1))])]
              + pause_buttons + [full_screen_button()], color=(0, 0, 0, 0.5), active=False),
        # 14
        obj("MissShadow", comment="A faint red edge while the guards are alerted would go here; kept empty.",
            components=[rect([0.5, 0.5], [0, 0], [1280, 720], stretch=True)]),
        # 15
        panel("Loading", [obj("Label", components=[rect([0.5, 0.5], [0, 0], [600, 80]), text("LOADING...", 48)])],
              color=(0.02, 0.03, 0.08, 1), active=False),
        # 16
        how_to_play.card("Canvas", "Canvas/HowToPlayCard"),
    ]
    return obj("Canvas", components=[rect([0.5, 0.5], [0, 0], [1280, 720]), {"type": "Canvas", "reference_size": [1280, 720]},
                                     how_to_play.component("hostage", "Canvas/HowToPlayCard", []),
                                     {"type": "InputHints", "touch_only": ["Canvas/Hint/Touch"], "keys_only": ["Canvas/Hint/Keys"]}],
               children=children, comment="The sniper HUD: its children have fixed roles by index (0 scope, 1 aim toggle, 2 fire, 5 hostage shot, 6 and 13 pause, 15 loading).")


def gameplay_scene():
    groups, areas = [], []
    for k in range(1, 16):
        g, area = mission_group(k)
        groups.append(g)
        areas.append(area)
    return {"objects": [
        obj("MissionNumber", components=[{"type": "HostageLevel"}], comment="Writes \"Level\" = \"level\" + 1 as the scene is built."),
        obj("Sun", rotation=(48, -40, 0), components=[{"type": "Light", "kind": "directional", "color": [1.0, 0.92, 0.8, 1.0], "intensity": 0.9}]),
        obj("Sky", components=[{"type": "Environment", "sky_top": [0.25, 0.42, 0.7, 1], "sky_horizon": [0.75, 0.78, 0.8, 1],
                                "fog_color": [0.72, 0.75, 0.78, 1], "fog_start": 120.0, "fog_end": 600.0,
                                "ambient": [0.5, 0.5, 0.55, 1], "ground_ambient": [0.3, 0.28, 0.26, 1]}]),
        city(areas),
        obj("Level", children=groups, comment="Content group k - 1 belongs to mission k; SniperControl switches one on."),
        rifle_camera(),
        hud(),
    ]}


# ---- the briefings and the result screen -------------------------------------------------------

def briefing_scene():
    with open(os.path.join(ROOT, "scenes/shell/Loading.json")) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    briefing = next(c for c in canvas["children"] if c["name"] == "Briefing")
    for n, desc in enumerate(briefing["children"]):
        title, story = BRIEFINGS[n]
        guards = PLACEMENTS[n][2]
        parts = {c["name"]: c for c in desc["children"]}
        text_of(parts["Title"])["text"] = f"MISSION {n + 1}: {title}"
        text_of(parts["Objective"])["text"] = f"GUARDS {guards}      ROUNDS 6      ONE HOSTAGE"
        turn = round(math.degrees(mission_layout(n + 1)[1] - PLACEMENTS[n][1][1]))
        if turn:
            story += f"\nThey are {abs(turn)} degrees to your {'right' if turn > 0 else 'left'}."
        text_of(parts["Story"])["text"] = story
    header = next(c for c in canvas["children"] if c["name"] == "Header")
    text_of(header)["text"] = "HOSTAGE BRIEFING"
    return scene


def result_scene():
    panel_children = lambda title, colour, line: [
        obj("Title", components=[rect([0.5, 0.5], [0, 180], [1000, 90]), text(title, 64, colour)]),
        obj("Line", components=[rect([0.5, 0.5], [0, 110], [1000, 40]), text(line, 26)]),
    ]
    return {"objects": [
        obj("MainCamera", (0, 20, -60), (15, 0, 0), tag="MainCamera", components=[{"type": "Camera"}]),
        obj("Result", components=[
            {"type": "HowToPlay", "win_panels": ["Canvas/Won"]},
            {"type": "MissionResult", "wonPanel": "Canvas/Won", "lostPanel": "Canvas/Lost", "nextButton": "Canvas/Next",
             "completePanel": "Canvas/Complete", "missionText": "Canvas/Mission", "loading": "Canvas/Loading", "Click": "click"},
            {"type": "AudioSource"}]),
        obj("Canvas", components=[rect([0.5, 0.5], [0, 0], [1280, 720]), {"type": "Canvas", "reference_size": [1280, 720]}], children=[
            panel("Background", [], color=(0.05, 0.07, 0.12, 1)),
            obj("Mission", components=[rect([0.5, 1], [0, -60], [600, 50]), text("MISSION 1", 36, (1, 0.85, 0.3, 1))]),
            panel("Won", panel_children("HOSTAGE RESCUED", (0.4, 1, 0.5, 1), "Every guard is down and the hostage is safe."),
                  color=(0, 0, 0, 0), active=False, sound="win"),
            panel("Lost", panel_children("MISSION FAILED", (1, 0.35, 0.3, 1), "The hostage did not make it."),
                  color=(0, 0, 0, 0), active=False, sound="lose"),
            panel("Complete", [obj("Line", components=[rect([0.5, 0.5], [0, 40], [1000, 40]),
                                                       text("That was the last hostage: every mission is done.", 26, (1, 0.85, 0.3, 1))])],
                  color=(0, 0, 0, 0), active=False),
            button("Next", [0.5, 0.5], [0, -30], [320, 80], [0.2, 0.7, 0.3, 1], "NEXT MISSION", click=[("Result", "MissionResult.Next")], active=False),
            button("Retry", [0.5, 0.5], [-180, -140], [320, 80], [0.8, 0.55, 0.15, 1], "RETRY", click=[("Result", "MissionResult.Retry")]),
            button("Menu", [0.5, 0.5], [180, -140], [320, 80], [0.25, 0.3, 0.5, 1], "MAIN MENU", click=[("Result", "MissionResult.Menu")]),
            panel("Loading", [obj("Label", components=[rect([0.5, 0.5], [0, 0], [600, 80]), text("LOADING...", 48)])],
                  color=(0.02, 0.03, 0.08, 1), active=False),
        ]),
    ]}


# ---- templates and controllers -------------------------------------------------------------------

def ragdoll_template():
    """The ragdoll: the guard's figure as capsules on joints, falling back from the shot."""
    body, skin, dark = [0.45, 0.16, 0.14, 1], [0.85, 0.66, 0.5, 1], [0.15, 0.15, 0.17, 1]
    # name, centre, scale (a unit capsule: radius 0.5, height 2), colour, parent, pivot (world), swing
    limbs = [
        ("Torso", (0, 1.2, 0), (0.5, 0.4, 0.3), body, None, None, 0),
        ("Head", (0, 1.78, 0), (0.26, 0.14, 0.26), skin, "Torso", (0, 1.62, 0), 0.5),
        ("ArmL", (-0.34, 1.2, 0.05), (0.14, 0.3, 0.14), body, "Torso", (-0.34, 1.5, 0.05), 1.2),
        ("ArmR", (0.34, 1.2, 0.05), (0.14, 0.3, 0.14), body, "Torso", (0.34, 1.5, 0.05), 1.2),
        ("LegL", (-0.14, 0.4, 0), (0.2, 0.4, 0.2), dark, "Torso", (-0.14, 0.8, 0), 0.7),
        ("LegR", (0.14, 0.4, 0), (0.2, 0.4, 0.2), dark, "Torso", (0.14, 0.8, 0), 0.7),
    ]
    children, joined, parents, swings = [], [], [], []
    for name, centre, scale, colour, parent, pivot, swing in limbs:
        kids = []
        if pivot:
            local = tuple((p - c) / s for p, c, s in zip(pivot, centre, scale))
            kids.append(obj("Pivot", local))
            joined.append(name)
            parents.append(parent)
            swings.append(swing)
        children.append(obj(name, centre, scale=scale, children=kids, components=[
            mesh("capsule", colour), {"type": "CapsuleCollider"}, {"type": "PhysicsBody", "mass": 3}]))
    return {"object": obj("RagDollMarine", comment="A shot guard: capsules on joints that fall where it stood.",
                          components=[{"type": "RagdollJoints", "limbs": joined, "parents": parents, "swing": swings}],
                          children=children)}


def templates():
    """The templates the mission looks up by name: the tracer, the muzzle flash, the ragdoll."""
    write_json(RESOURCE_TEMPLATES + "Bullet.json", {"object": obj(
        "Bullet", comment="The rifle's tracer: flies from the muzzle and is gone; the aim ray decides the kill.",
        components=[{"type": "BulletTracer", "speed": 320, "life": 0.5}], children=[
            obj("Streak", (0, 0, 0), (90, 0, 0), (0.05, 1.2, 0.05), components=[mesh("cylinder", [1.0, 0.9, 0.5, 1], True)])])})
    write_json(RESOURCE_TEMPLATES + "Gun.json", {"object": obj(
        "Gun", comment="A guard's muzzle flash, hung at its muzzle; the guard's clip removes it.", children=[
            obj("Flash", (0, 0, 0.2), scale=(0.25, 0.25, 0.45), components=[mesh("sphere", [1.0, 0.75, 0.25, 1], True)]),
            obj("Glow", (0, 0, 0.25), components=[{"type": "Light", "kind": "point", "color": [1.0, 0.7, 0.3, 1], "range": 6, "intensity": 2.0}])])})
    write_json(RESOURCE_TEMPLATES + "RagDollMarine.json", ragdoll_template())
    controllers()


# ---- clips and controllers ---------------------------------------------------------------------


STAND = {"LegL": (-0.14, 0.45, 0), "LegR": (0.14, 0.45, 0), "Body": (0, 1.15, 0), "Head": (0, 1.68, 0),
         "ArmL": (-0.33, 1.15, 0.05), "ArmR": (0.33, 1.15, 0.05)}


def keys(*pairs):
    return [[round(t, 3), r3(v)] for t, v in pairs]


def clip(name, length, loop=False, tracks=None, curves=None, events=None):
    c = {"length": length, "loop": loop}
    if tracks:
        c["tracks"] = tracks
    if curves:
        c["curves"] = {k: [[t, v] for t, v in ks] for k, ks in curves.items()}
    if events:
        c["events"] = [{"time": t, "call": call} for t, call in events]
    write_json(f"clips/hostage/{name}.json", c)


def swing(prefix, length, legs, arms, speed=None):
    """A walking or running loop: legs and arms swing in opposite pairs."""
    tracks = {}
    for part, amount in (("LegL", legs), ("LegR", -legs), ("ArmL", -arms), ("ArmR", arms)):
        tracks[prefix + part] = {"rotation": keys((0, (amount, 0, 0)), (length / 2, (-amount, 0, 0)), (length, (amount, 0, 0)))}
    return tracks


def controllers():
    rifle_low, rifle_up = (0.14, -0.14, 0.45), (0.0, -0.06, 0.32)
    clip("RifleShow", 0.8, tracks={"Mk12": {"position": keys((0, (0.14, -0.45, 0.35)), (0.6, rifle_low))}},
         events=[(0.05, "StartLoadAnimation")])
    clip("RifleIdle", 2.0, True, tracks={"Mk12": {"position": keys((0, rifle_low), (1.0, add(rifle_low, (0, 0.006, 0))), (2.0, rifle_low))}})
    clip("RifleScopeUp", 0.3, tracks={"Mk12": {"position": keys((0, rifle_low), (0.3, rifle_up))}}, events=[(0.3, "AimingOn")])
    clip("RifleScoped", 1.0, True, tracks={"Mk12": {"position": keys((0, rifle_up))}})
    clip("RifleScopeDown", 0.3, tracks={"Mk12": {"position": keys((0, rifle_up), (0.3, rifle_low))}}, events=[(0.0, "AimingOf")])
    # The shot leaves at once; the end of the recoil ends a held shot.
    clip("RifleFire", 0.5, tracks={"Mk12": {"position": keys((0, rifle_up), (0.06, add(rifle_up, (0, 0.01, -0.06))), (0.5, rifle_up)),
                                            "rotation": keys((0, (0, 0, 0)), (0.06, (-6, 0, 0)), (0.5, (0, 0, 0)))}},
         events=[(0.02, "FireMomentAnimation"), (0.45, "Reload")])
    # The bolt worked and a fresh magazine in: a held shot ends as it starts.
    clip("RifleReload", 1.6, tracks={"Mk12": {"position": keys((0, rifle_low), (0.4, add(rifle_low, (0, -0.12, -0.05))), (1.2, add(rifle_low, (0, -0.12, -0.05))), (1.6, rifle_low)),
                                              "rotation": keys((0, (0, 0, 0)), (0.4, (20, 0, 25)), (1.2, (20, 0, 25)), (1.6, (0, 0, 0)))}},
         events=[(0.0, "Reload"), (0.1, "StartLoadAnimation")])
    rifle = {"parameters": {"ShowGun": "trigger", "Fire": "trigger", "Reload": "trigger", "Aiming": "bool"}}
    rifle.update({
        "states": {n: {"clip": f"hostage/Rifle{n}"} for n in ("Show", "Idle", "ScopeUp", "Scoped", "ScopeDown", "Fire", "Reload")},
        "default": "Show",
        "transitions": [
            {"from": "any", "to": "Reload", "when": ["Reload"]},
            {"from": "Show", "to": "Idle", "exit_time": 1},
            {"from": "Idle", "to": "ScopeUp", "when": ["Aiming"]},
            {"from": "ScopeUp", "to": "Scoped", "exit_time": 1},
            {"from": "Scoped", "to": "Fire", "when": ["Fire"]},
            {"from": "Scoped", "to": "ScopeDown", "when": ["!Aiming"]},
            {"from": "Fire", "to": "Scoped", "exit_time": 1},
            {"from": "ScopeDown", "to": "Idle", "exit_time": 1},
            {"from": "Reload", "to": "ScopeUp", "when": ["Aiming"], "exit_time": 1},
            {"from": "Reload", "to": "Idle", "when": ["!Aiming"], "exit_time": 1},
        ]})
    write_json("controllers/hostage/Rifle.json", rifle)

    clip("GuardWalk", 1.0, True, tracks=swing("", 1.0, 25, 10), curves={"Speed": [(0, GUARD_SPEED), (1.0, GUARD_SPEED)]})
    clip("GuardIdle", 2.0, True, tracks={"Body": {"position": keys((0, STAND["Body"]), (1, add(STAND["Body"], (0, 0.02, 0))), (2, STAND["Body"]))}},
         curves={"Speed": [(0, 0), (2, 0)]})
    # The rifle comes up to the shoulder; the shot at 0.3 s, the flash gone at 0.6 s.
    clip("GuardFire", 0.8, True, tracks={
        "Rifle": {"position": keys((0, (0.22, 1.2, 0.35)), (0.2, (0.12, 1.45, 0.45)))},
        "ArmR": {"rotation": keys((0, (0, 0, 0)), (0.2, (-80, 0, 0)))},
        "ArmL": {"rotation": keys((0, (0, 0, 0)), (0.2, (-70, 20, 0)))}},
         curves={"Speed": [(0, 0), (0.8, 0)]}, events=[(0.3, "FireMomentEnemy"), (0.6, "MuzzleDestroy")])
    guard_ctrl = {"parameters": {"Patroling": "bool", "Fire": "bool", "Speed": "float"}}
    guard_ctrl.update({
        "states": {"Idle": {"clip": "hostage/GuardIdle"}, "Walk": {"clip": "hostage/GuardWalk"}, "Fire": {"clip": "hostage/GuardFire"}},
        "default": "Idle",
        "transitions": [
            {"from": "any", "to": "Fire", "when": ["Fire"], "fade": 0.1},
            {"from": "Fire", "to": "Idle", "when": ["!Fire"], "fade": 0.2},
            {"from": "Idle", "to": "Walk", "when": ["Patroling"], "fade": 0.2},
            {"from": "Walk", "to": "Idle", "when": ["!Patroling"], "fade": 0.2},
        ]})
    write_json("controllers/hostage/Guard.json", guard_ctrl)

    kneel = {"Figure": {"position": keys((0, (0, -0.45, 0)))},
             "Figure/LegL": {"rotation": keys((0, (-80, 0, 0)))}, "Figure/LegR": {"rotation": keys((0, (-80, 0, 0)))}}
    clip("HostageKneel", 2.0, True, tracks=kneel, curves={"Speed": [(0, 0), (2, 0)]})
    run = swing("Figure/", 0.6, 35, 30)
    run["Figure"] = {"position": keys((0, (0, 0, 0)), (0.3, (0, 0.06, 0)), (0.6, (0, 0, 0)))}
    clip("HostageRun", 0.6, True, tracks=run, curves={"Speed": [(0, HOSTAGE_SPEED), (0.6, HOSTAGE_SPEED)]})
    clip("HostageApplase", 1.0, True, tracks={
        "Figure": {"position": keys((0, (0, 0, 0)))},
        "Figure/ArmL": {"position": keys((0, (-0.33, 1.6, 0.05))), "rotation": keys((0, (0, 0, -160)), (0.5, (0, 0, -140)), (1.0, (0, 0, -160)))},
        "Figure/ArmR": {"position": keys((0, (0.33, 1.6, 0.05))), "rotation": keys((0, (0, 0, 160)), (0.5, (0, 0, 140)), (1.0, (0, 0, 160)))}},
         curves={"Speed": [(0, 0), (1, 0)]})
    clip("HostageDead", 1.0, tracks={"Figure": {"position": keys((0, (0, 0, 0)), (0.8, (0, 0.2, 0))),
                                                "rotation": keys((0, (0, 0, 0)), (0.8, (-88, 0, 0)))}},
         curves={"Speed": [(0, 0), (1, 0)]})
    hostage_ctrl = {"parameters": {"Run": "bool", "Speed": "float", "Applase": "trigger", "Dead": "trigger"}}
    hostage_ctrl.update({
        "states": {n: {"clip": f"hostage/Hostage{n}"} for n in ("Kneel", "Run", "Applase", "Dead")},
        "default": "Kneel",
        # The clap at the last hiding point holds: the free run sets "Run" there too.
        "transitions": [
            {"from": "any", "to": "Dead", "when": ["Dead"]},
            {"from": "any", "to": "Applase", "when": ["Applase"], "fade": 0.2},
            {"from": "Kneel", "to": "Run", "when": ["Run"], "fade": 0.15},
            {"from": "Run", "to": "Kneel", "when": ["!Run"], "fade": 0.2},
        ]})
    write_json("controllers/hostage/Hostage.json", hostage_ctrl)


# ---- sprites ----------------------------------------------------------------------------------

def sprites():
    os.makedirs(os.path.join(generated.assets_out(), "resources/sprites"), exist_ok=True)
    n = 128

    def icon(scoped):
        def pixel(x, y):
            cx, cy = x - n / 2 + 0.5, y - n / 2 + 0.5
            d = math.hypot(cx, cy)
            if d > 62:
                return (0, 0, 0, 0)
            if d > 56:
                return (255, 255, 255, 255)
            ring = abs(d - 30) < 3
            cross = (abs(cx) < 2.5 or abs(cy) < 2.5) and d < 50 and (d > 12 or not scoped)
            if ring or cross:
                return (255, 255, 255, 255)
            return (20, 20, 20, 170) if not scoped else (120, 20, 20, 190)
        return pixel

    generated.write_bmp("resources/sprites/Aim.bmp", n, n, icon(False))
    generated.write_bmp("resources/sprites/Regular.bmp", n, n, icon(True))
    # The scope's reticle shows 720 to 1080 px tall: drawn at twice its first 256 px, in the same
    # proportions, with antialiased edges, so stretched it stays smooth.
    m, k = 512, 2
    cover = generated.coverage

    def reticle(x, y):
        cx, cy = x - m / 2 + 0.5, y - m / 2 + 0.5
        d = math.hypot(cx, cy)
        near = min(abs(cx), abs(cy))  # distance to the nearer cross line's axis
        dark = max(cover(123 * k - d),                               # the black round the lens
                   cover(max(near - 0.8 * k, 4 * k - d)),            # fine cross lines, open at the centre
                   cover(max(near - 2.2 * k, 70 * k - d)))           # thick outer ends of the lines
        dot = cover(d - 2.5 * k)
        if dot > dark:
            return (230, 30, 30, round(255 * dot))
        grey = round(10 * cover(d - 127 * k))  # a faint ring at the lens's rim, black past it
        return (grey, grey, grey, round(255 * dark))

    generated.write_bmp("resources/sprites/Reticle.bmp", m, m, reticle)



def main():
    templates()
    sprites()
    write_json("scenes/hostage/GamePlay.json", gameplay_scene())
    write_json("scenes/hostage/Loading.json", briefing_scene())
    write_json("scenes/hostage/GameOver.json", result_scene())
    write_json("campaigns/hostage.json", {"scenes": [
        {"name": "Splash", "file": "shell/Splash"},
        {"name": "MainManu", "file": "shell/MainManu"},
        {"name": "LevelSelection", "file": "shell/LevelSelection"},
        {"name": "GamePlay", "file": "hostage/GamePlay"},
        {"name": "Loading", "file": "hostage/Loading"},
        {"name": "Level1", "file": "hostage/GamePlay"},
        {"name": "MainMenu", "file": "shell/MainManu"},
        {"name": "GameOver", "file": "hostage/GameOver"},
    ]})


if __name__ == "__main__":
    main()
