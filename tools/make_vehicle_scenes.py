#!/usr/bin/env python3
"""Writes the vehicle campaign's files: its scene list, the rescue vehicles' templates, the
mission scene (a city of streets and blocks, the vehicles, the targets for every mission, the
HUD) and the briefings. The city is laid out here, from a fixed seed, so that a change of plan
(another street, a target farther out) is one edit and a rerun:

    tools/make_vehicle_scenes.py && build/citystrike validate
"""

import json
import random
from pathlib import Path

import generated  # tools/generated.py: where to write, and the mark each file carries
import how_to_play  # tools/how_to_play.py: the card that teaches the kind

ASSETS = Path(__file__).resolve().parent.parent / "assets"

# ---- the city -------------------------------------------------------------------------

XS = list(range(-280, 281, 40))                       # x of the north-south streets
ZS = list(range(-160, 401, 40))                       # z of the east-west streets
ROAD = 12.0                                           # street width
BLOCK = 40.0 - ROAD                                   # block side between streets
WEST, EAST, SOUTH, NORTH = XS[0] - 20, XS[-1] + 20, ZS[0] - 20, ZS[-1] + 20  # the city wall
START = (0.0, -160.0)                                 # the rescue station's corner, facing north
PARKS = {(-100, 60), (60, -60), (140, 100), (-140, -140), (20, 140), (-220, 260), (180, 300), (-60, 340),
         (260, -100), (100, 220), (-260, 20)}
STATION = (-20, -140)                                 # the hospital block

ASPHALT = [0.2, 0.21, 0.23, 1]
PAVEMENT = [0.55, 0.55, 0.52, 1]
GRASS = [0.3, 0.5, 0.28, 1]
LINE = [0.85, 0.75, 0.3, 1]
TREE_GREENS = [[0.2, 0.45, 0.18, 1], [0.26, 0.5, 0.2, 1], [0.18, 0.4, 0.22, 1]]
FACADES = [[0.82, 0.78, 0.7, 1], [0.65, 0.68, 0.74, 1], [0.75, 0.62, 0.52, 1], [0.58, 0.6, 0.56, 1],
           [0.88, 0.86, 0.8, 1], [0.5, 0.55, 0.66, 1], [0.7, 0.5, 0.45, 1]]

# Mission 0, the first shift, chains three targets up the main street (its run ends at the
# third, the scene's CheckPoint 2), with nothing in the way.
MISSION0 = [(0.0, -110.0), (0.0, -50.0), (0.0, 30.0)]

# Missions 1..15, one target each, on a street: where it lies, and how long (in seconds of
# the planning estimate below) the way there must be once the mission's closed streets are
# in: each roadblock goes on the best way left, until the way round is that long. So the
# clocks of the missions' table fill up as the missions go on, and every mission winds its
# own way through the city.
MISSIONS = [
    ((-200.0, 180.0), 45), ((240.0, 240.0), 60), ((-280.0, 300.0), 75),
    ((280.0, 180.0), 91), ((-240.0, 60.0), 105), ((100.0, 320.0), 116),
    ((20.0, 120.0), 145), ((-280.0, 100.0), 156), ((180.0, 280.0), 167), ((-100.0, 320.0), 178),
    ((-180.0, 240.0), 187), ((60.0, 400.0), 195), ((280.0, 340.0), 202), ((-280.0, 380.0), 209),
    ((260.0, 400.0), 216),
]
SINGLE = [spot for spot, _ in MISSIONS]

# The planning estimate of a way: seconds per metre of street and per turn, as a careful driver
# takes them (the vehicle bot's own figures are measured, in the architecture page).
SECONDS_PER_METRE = 1 / 13.0
SECONDS_PER_TURN = 3.0
SECONDS_PER_U_TURN = 12.0
DIRECTIONS = [(0, 1), (1, 0), (0, -1), (-1, 0)]  # north, east, south, west


def junctions():
    return {(float(x), float(z)) for x in XS for z in ZS}


def segment(a, b):
    """The street between two neighbouring crossings, the same whichever end is named first."""
    return (a, b) if a <= b else (b, a)


def segment_of(spot):
    """The street segment a spot lies on (a spot on a crossing lies on the one north or east)."""
    x, z = spot
    if x in XS:
        low = max(v for v in ZS if v <= z) if z < ZS[-1] else ZS[-2]
        return segment((x, float(low)), (x, float(low + 40)))
    low = max(v for v in XS if v <= x) if x < XS[-1] else XS[-2]
    return segment((float(low), z), (float(low + 40), z))


def neighbours(node):
    return NEIGHBOURS.get(node, ())


def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    return DIRECTIONS.index(((dx > 0) - (dx < 0), (dz > 0) - (dz < 0)))


def shortest_way(spot, closed, start=START, heading=0):
    """The quickest way along the streets from `start` (driving `heading`) to `spot`, not through
    the `closed` segments: (the crossings to drive through then the spot, estimated seconds), or
    (None, inf) when no way is left."""
    import heapq
    a, b = segment_of(spot)
    goal_seg = segment(a, b)
    best = {(start, heading): 0.0}
    came = {}
    queue = [(0.0, 0, start, heading)]  # the count in second place settles ties without comparing nodes
    pushed = 0
    done = None
    while queue:
        cost, _, node, d = heapq.heappop(queue)
        if node == "spot":
            done = (node, d)
            break
        if cost > best.get((node, d), float("inf")):
            continue
        steps = [(nd, other, 40.0) for nd, other in neighbours(node) if segment(node, other) not in closed]
        if node in (a, b) and goal_seg not in closed:
            steps.append((direction(node, spot) if node != spot else d, "spot", abs(spot[0] - node[0]) + abs(spot[1] - node[1])))
        for nd, other, length in steps:
            turn = 0.0 if nd == d else SECONDS_PER_U_TURN if (nd - d) % 4 == 2 else SECONDS_PER_TURN
            c = cost + length * SECONDS_PER_METRE + turn
            if c < best.get((other, nd), float("inf")):
                best[(other, nd)] = c
                came[(other, nd)] = (node, d)
                pushed += 1
                heapq.heappush(queue, (c, pushed, other, nd))
    if not done:
        return None, float("inf")
    points, state = [spot], came[done]
    while state[0] != start:
        points.append(state[0])
        state = came[state]
    return points[::-1], best[done]


def turns_of(points, start=START):
    """The crossings of a way where it turns, then its end: a crossing driven straight over is
    no waypoint, for a driver or for the guide."""
    turns, before = [], start
    for here, after in zip(points, points[1:]):
        if (here[0] - before[0]) * (after[1] - here[1]) != (here[1] - before[1]) * (after[0] - here[0]):
            turns.append(here)
        before = here
    return turns + points[-1:]


def way_segments(points, start=START):
    crossings = [start] + [p for p in points[:-1]]
    return [segment(p, q) for p, q in zip(crossings, crossings[1:])]


def closures(n, spot, seconds):
    """Mission n's closed streets: each goes on the best way left where it lengthens that way
    the most, the last where it just makes `seconds` (never at the station's own corner nor on
    the target's street); of equal ones the mission's own dice choose."""
    rng = random.Random(1000 + n)
    closed = set()
    way, cost = shortest_way(spot, RIVER)
    keep = {segment_of(spot)} | {segment(START, other) for _, other in neighbours(START)}
    while cost < seconds:
        tries = []
        for s in way_segments(way):
            if s in keep or s in closed:
                continue
            trial, trial_cost = shortest_way(spot, RIVER | closed | {s})
            if trial:
                tries.append((trial_cost, rng.random(), s, trial))
        if not tries:
            raise SystemExit(f"mission {n}: no roadblock lengthens the way past {cost:.0f} s")
        # The one that just makes the time, or else the one that lengthens the way the most.
        enough = [t for t in tries if t[0] >= seconds]
        cost, _, s, way = min(enough) if enough else max(tries)
        closed.add(s)
    return sorted(closed), way, cost


JUNCTIONS = junctions()
NEIGHBOURS = {node: [(d, (node[0] + 40 * dx, node[1] + 40 * dz)) for d, (dx, dz) in enumerate(DIRECTIONS)
                     if (node[0] + 40 * dx, node[1] + 40 * dz) in JUNCTIONS] for node in JUNCTIONS}

# The river between the streets at z 120 and 160, crossed by three bridges: every other street
# that runs north-south ends at its banks. The railway between the streets at x 120 and 160,
# crossed at four level crossings: every other street that runs east-west ends at its fences.
# They split the city into districts that few ways join.
RIVER_SOUTH, RIVER_NORTH = 120.0, 160.0
BRIDGES = [-200.0, 40.0, 240.0]
RAIL_WEST, RAIL_EAST = 120.0, 160.0
LEVEL_CROSSINGS = [-120.0, 40.0, 240.0, 360.0]
RIVER = frozenset({segment((float(x), RIVER_SOUTH), (float(x), RIVER_NORTH)) for x in XS if x not in BRIDGES} |
                  {segment((RAIL_WEST, float(z)), (RAIL_EAST, float(z))) for z in ZS if z not in LEVEL_CROSSINGS})


def text_of(o):
    """The Text component of a scene-file object, wherever it stands among its components."""
    return next(c for c in o["components"] if c["type"] == "Text")


assert all(x in XS or z in ZS for x, z in SINGLE + MISSION0), "targets lie on streets"

LEVEL_TIME_0 = 120  # the scene's clock, for mission 0 (and numbers past the table)
TIMES = [250, 250, 250, 200, 200, 200] + [280] * 9


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, color, emissive=False, material=None):
    m = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if emissive:
        m["emissive"] = True
    if material:
        m["material"] = material
    return m


def solid(name, position, scale, color, shape="box", material=None):
    return obj(name, position, scale=scale, components=[mesh(shape, color, material=material), {"type": "BoxCollider"}])


def blob_shadow(size):
    """A soft shadow on the ground under its parent: two stacked translucent discs, laid on the
    first surface under the parent each frame by BlobShadow. Kept the last child, so that
    children found by index keep theirs."""
    return obj("BlobShadow", components=[{"type": "BlobShadow", "size": size}], children=[
        obj("Outer", scale=[1, 0.01, 1], components=[mesh("cylinder", [0, 0, 0, 0.22])]),
        obj("Inner", scale=[0.6, 0.012, 0.6], components=[mesh("cylinder", [0, 0, 0, 0.25])])])


def tree(name, position, shade):
    """A trunk with a collider and a crown of three flattened spheres in two greens; only the
    trunk stops anything, as it always did."""
    green = TREE_GREENS[shade % len(TREE_GREENS)]
    return obj(name, position, children=[
        solid("Trunk", [0, 1.5, 0], [0.5, 3, 0.5], [0.4, 0.28, 0.18, 1], "cylinder"),
        obj("Crown", [0, 4.2, 0], scale=[3.4, 3.0, 3.4], components=[mesh("sphere", green)]),
        obj("CrownTop", [0.3, 5.5, -0.2], scale=[2.3, 2.1, 2.3], components=[mesh("sphere", [g * 1.15 for g in green[:3]] + [1])]),
        obj("CrownSide", [-0.9, 3.9, 0.6], scale=[2.0, 1.7, 2.0], components=[mesh("sphere", [g * 0.85 for g in green[:3]] + [1])])])


def lamp(name, position, facing):
    """A street lamp at a pavement's edge: pole and arm over the road, no collider (it stands
    on the pavement, where the vehicle never drives)."""
    dx, dz = facing
    return obj(name, position, children=[
        obj("Pole", [0, 2.5, 0], scale=[0.16, 5, 0.16], components=[mesh("cylinder", [0.25, 0.27, 0.3, 1])]),
        obj("Arm", [dx * 0.6, 5.0, dz * 0.6], scale=[0.1 + abs(dx) * 1.1, 0.1, 0.1 + abs(dz) * 1.1],
            components=[mesh("box", [0.25, 0.27, 0.3, 1])]),
        obj("Lamp", [dx * 1.15, 4.9, dz * 1.15], scale=[0.45, 0.15, 0.45], components=[mesh("box", [1, 0.95, 0.75, 1], True)])])


def stretches(low, high, gaps, width):
    """The spans of [low, high] left between gaps `width` wide centred on `gaps`."""
    cuts = sorted(g for g in gaps if low < g < high)
    edges = [low] + [e for g in cuts for e in (g - width / 2, g + width / 2)] + [high]
    return [(a, b) for a, b in zip(edges[::2], edges[1::2]) if b - a > 0.1]


def river():
    """Water between two quay walls across the whole city, and the bridges over it: a deck
    painted over the water, with a railing on each side."""
    south, north = RIVER_SOUTH + ROAD / 2, RIVER_NORTH - ROAD / 2
    mid = (south + north) / 2
    parts = [obj("River", [(WEST + EAST) / 2, 0.03, mid], scale=[EAST - WEST, 1, north - south],
                 components=[mesh("plane", [0.18, 0.36, 0.52, 1])])]
    for i, (a, b) in enumerate(stretches(WEST, EAST, BRIDGES, ROAD + 0.4)):
        for side, z in (("S", south + 0.3), ("N", north - 0.3)):
            parts.append(solid(f"Quay{side}{i}", [(a + b) / 2, 0.45, z], [b - a, 0.9, 0.6], [0.55, 0.52, 0.48, 1]))
    for i, x in enumerate(BRIDGES):
        parts.append(obj(f"Bridge{i}", [x, 0.04, mid], scale=[ROAD, 1, north - south], components=[mesh("plane", ASPHALT)]))
        for side, dx in (("W", -ROAD / 2 + 0.15), ("E", ROAD / 2 - 0.15)):
            parts.append(solid(f"Railing{side}{i}", [x + dx, 0.5, mid], [0.3, 1.0, north - south], [0.75, 0.75, 0.72, 1]))
    return parts


def railway():
    """Tracks on a bed of ballast between two fences down the whole city, crossed by the
    streets only at the level crossings."""
    west, east = RAIL_WEST + ROAD / 2, RAIL_EAST - ROAD / 2
    mid = (west + east) / 2
    parts = []
    # The fences stand back from the crossing street, wider than the road, as a crossing's gates do.
    for i, (a, b) in enumerate(stretches(SOUTH, NORTH, LEVEL_CROSSINGS, ROAD + 6)):
        length, centre = b - a, (a + b) / 2
        parts.append(obj(f"Ballast{i}", [mid, 0.1, centre], scale=[7, 0.2, length],
                         components=[mesh("box", [0.45, 0.42, 0.38, 1])]))
        for side, dx in (("W", -0.75), ("E", 0.75)):
            parts.append(obj(f"Rail{side}{i}", [mid + dx, 0.27, centre], scale=[0.12, 0.14, length],
                             components=[mesh("box", [0.35, 0.33, 0.32, 1])]))
        for side, x in (("W", west + 0.2), ("E", east - 0.2)):
            parts.append(solid(f"Fence{side}{i}", [x, 0.7, centre], [0.2, 1.4, length], [0.3, 0.34, 0.3, 1]))
    return parts


def city(rng):
    mid_x, mid_z = (WEST + EAST) / 2, (SOUTH + NORTH) / 2
    parts = [obj("Ground", [mid_x, 0, mid_z], scale=[EAST - WEST + 40, 1, NORTH - SOUTH + 40],
                 components=[mesh("plane", ASPHALT), {"type": "BoxCollider", "size": [1, 0.2, 1], "center": [0, -0.1, 0]}])]
    for i, x in enumerate(XS):
        parts.append(obj(f"LineNS{i}", [x, 0.02, (ZS[0] + ZS[-1]) / 2], scale=[0.2, 1, ZS[-1] - ZS[0] + ROAD],
                         components=[mesh("plane", LINE)]))
    for i, z in enumerate(ZS):
        parts.append(obj(f"LineEW{i}", [(XS[0] + XS[-1]) / 2, 0.02, z], scale=[XS[-1] - XS[0] + ROAD, 1, 0.2],
                         components=[mesh("plane", LINE)]))
    # Zebra crossings on each street just before every other junction (a chequer of them: with
    # one at every junction they were a third of what the city draws), painted by the "crossing"
    # material.
    n = 0
    for i, x in enumerate(XS):
        for j, z in enumerate(ZS):
            if (i + j) % 2:
                continue
            for off in (-ROAD / 2 - 2.2, ROAD / 2 + 2.2):
                if ZS[0] <= z + off <= ZS[-1]:
                    parts.append(obj(f"Crossing{n}", [x, 0.025, z + off], scale=[ROAD - 2, 1, 3.2],
                                     components=[mesh("plane", ASPHALT, material="crossing")]))
                    n += 1
                if XS[0] <= x + off <= XS[-1]:
                    parts.append(obj(f"Crossing{n}", [x + off, 0.025, z], rotation=[0, 90, 0], scale=[ROAD - 2, 1, 3.2],
                                     components=[mesh("plane", ASPHALT, material="crossing")]))
                    n += 1
    for side, (x, z, sx, sz) in enumerate([(mid_x, NORTH, EAST - WEST, 1), (mid_x, SOUTH, EAST - WEST, 1),
                                            (EAST, mid_z, 1, NORTH - SOUTH), (WEST, mid_z, 1, NORTH - SOUTH)]):
        parts.append(solid(f"Wall{side}", [x, 1.5, z], [sx, 3, sz], [0.6, 0.6, 0.62, 1]))
    parts += river() + railway()
    n = 0
    for bx in [x + 20 for x in XS[:-1]]:
        for bz in [z + 20 for z in ZS[:-1]]:
            if bx == (RAIL_WEST + RAIL_EAST) / 2 or bz == (RIVER_SOUTH + RIVER_NORTH) / 2:
                continue
            block = []
            park = (bx, bz) in PARKS
            block.append(obj("Kerb", [0, 0.08, 0], scale=[BLOCK, 0.16, BLOCK],
                             components=[mesh("box", GRASS if park else PAVEMENT, material=None if park else "kerb"),
                                         {"type": "BoxCollider"}]))
            # A lamp on one corner of every block, its arm out over the street, the corner turning
            # from block to block: a lamp every other block along each street, the city being
            # large enough that the lamps are a good share of what is drawn.
            edge = BLOCK / 2 - 0.6
            if n % 2 == 0:
                block.append(lamp("LampA", [edge, 0.16, -edge], (1, 0)))
            else:
                block.append(lamp("LampB", [-edge, 0.16, edge], (0, 1)))
            if park:
                for t in range(5):
                    tx, tz = rng.uniform(-10, 10), rng.uniform(-10, 10)
                    block.append(tree(f"Tree{t}", [tx, 0, tz], n + t))
            elif (bx, bz) == STATION:
                block.append(solid("Hospital", [0, 7, 2], [22, 14, 20], [0.93, 0.93, 0.9, 1], material="building"))
                block.append(obj("CrossV", [6, 10, -8.05], scale=[1.2, 4, 0.1], components=[mesh("box", [0.9, 0.1, 0.1, 1], True)]))
                block.append(obj("CrossH", [6, 10, -8.05], scale=[4, 1.2, 0.1], components=[mesh("box", [0.9, 0.1, 0.1, 1], True)]))
            else:
                lots = rng.choice([1, 2, 2, 4, 4])
                spans = {1: [(0, 0, 24, 24)], 2: [(-6.5, 0, 11, 24), (6.5, 0, 11, 24)],
                         4: [(-6.5, -6.5, 11, 11), (6.5, -6.5, 11, 11), (-6.5, 6.5, 11, 11), (6.5, 6.5, 11, 11)]}[lots]
                for k, (ox, oz, w, d) in enumerate(spans):
                    h = rng.choice([8, 12, 16, 20, 26, 32, 40]) if lots > 1 else rng.choice([20, 30, 44])
                    block.append(solid(f"Building{k}", [ox, h / 2 + 0.16, oz], [w, h, d], rng.choice(FACADES),
                                       material="building"))
            parts.append(obj(f"Block{n}", [bx, 0, bz], children=block))
            n += 1
    return obj("City", children=parts)


# ---- the rescue vehicles ----------------------------------------------------------------

WHEELS = [("WheelFL", -0.92, 1.45), ("WheelFR", 0.92, 1.45), ("WheelRL", -0.92, -1.45), ("WheelRR", 0.92, -1.45)]
WHEEL_Y = 0.42


def vehicle_template(name, body, stripe, lights):
    wheels = [obj(w, [x, WHEEL_Y, z], children=[
        obj("Tyre", rotation=[0, 0, 90], scale=[0.84, 0.34, 0.84], components=[mesh("cylinder", [0.1, 0.1, 0.11, 1])]),
        obj("Hub", [0.18 if x > 0 else -0.18, 0, 0], rotation=[0, 0, 90], scale=[0.44, 0.02, 0.44],
            components=[mesh("cylinder", [0.75, 0.75, 0.78, 1])])]) for w, x, z in WHEELS]
    look = [
        obj("Chassis", [0, 0.9, 0], scale=[2.0, 0.7, 4.5], components=[mesh("box", body)]),
        obj("Box", [0, 1.75, -0.65], scale=[2.0, 1.1, 3.0], components=[mesh("box", body)]),
        obj("Cab", [0, 1.55, 1.45], scale=[1.9, 0.75, 1.5], components=[mesh("box", body)]),
        obj("Windscreen", [0, 1.6, 2.21], scale=[1.7, 0.5, 0.04], components=[mesh("box", [0.15, 0.22, 0.32, 1])]),
        obj("Stripe", [0, 1.1, 0], scale=[2.04, 0.22, 4.54], components=[mesh("box", stripe)]),
        obj("LightL", [-0.35, 2.03, 1.3], scale=[0.55, 0.14, 0.3], components=[mesh("box", lights[0], True)]),
        obj("LightR", [0.35, 2.03, 1.3], scale=[0.55, 0.14, 0.3], components=[mesh("box", lights[1], True)]),
        obj("HeadlightL", [-0.7, 0.95, 2.26], scale=[0.35, 0.2, 0.04], components=[mesh("box", [1, 0.97, 0.8, 1], True)]),
        obj("HeadlightR", [0.7, 0.95, 2.26], scale=[0.35, 0.2, 0.04], components=[mesh("box", [1, 0.97, 0.8, 1], True)]),
        obj("TailL", [-0.75, 1.0, -2.26], scale=[0.3, 0.25, 0.04], components=[mesh("box", [0.9, 0.05, 0.05, 1], True)]),
        obj("TailR", [0.75, 1.0, -2.26], scale=[0.3, 0.25, 0.04], components=[mesh("box", [0.9, 0.05, 0.05, 1], True)]),
        obj("RearDoors", [0, 1.75, -2.16], scale=[0.04, 1.0, 0.04], components=[mesh("box", [0.3, 0.3, 0.32, 1])]),
        obj("RearWindowL", [-0.5, 2.0, -2.16], scale=[0.6, 0.35, 0.04], components=[mesh("box", [0.15, 0.22, 0.32, 1])]),
        obj("RearWindowR", [0.5, 2.0, -2.16], scale=[0.6, 0.35, 0.04], components=[mesh("box", [0.15, 0.22, 0.32, 1])]),
        obj("CrossV", [-1.02, 1.8, -0.65], scale=[0.04, 0.7, 0.22], components=[mesh("box", stripe)]),
        obj("CrossH", [-1.02, 1.8, -0.65], scale=[0.04, 0.22, 0.7], components=[mesh("box", stripe)]),
        obj("CrossV2", [1.02, 1.8, -0.65], scale=[0.04, 0.7, 0.22], components=[mesh("box", stripe)]),
        obj("CrossH2", [1.02, 1.8, -0.65], scale=[0.04, 0.22, 0.7], components=[mesh("box", stripe)]),
    ]
    return {"object": obj(
        name, tag="Player",
        comment="A rescue vehicle on four ray-cast wheels; the chassis box is low, so that it corners without rolling.",
        components=[
            {"type": "BoxCollider", "size": [2.0, 0.8, 4.5], "center": [0, 0.95, 0]},
            {"type": "PhysicsBody", "mass": 1200.0},
            {"type": "RaycastVehicle", "wheels": [w[0] for w in WHEELS], "wheel_radius": WHEEL_Y,
             "suspension_rest": 0.35},
            {"type": "VehicleController"},
            {"type": "VehicleRecovery", "guide": "Guide"},
            {"type": "PlayerTasks"},
        ],
        children=wheels + look + [blob_shadow(4.2)])}


VEHICLES = [
    ("Ambulance", [0.95, 0.95, 0.93, 1], [0.85, 0.1, 0.1, 1], ([0.1, 0.3, 1, 1], [1, 0.15, 0.1, 1])),
    ("FireRescue", [0.8, 0.12, 0.1, 1], [0.95, 0.85, 0.3, 1], ([1, 0.2, 0.1, 1], [1, 0.2, 0.1, 1])),
    ("Paramedic", [0.95, 0.8, 0.2, 1], [0.1, 0.45, 0.25, 1], ([0.1, 0.3, 1, 1], [0.1, 0.3, 1, 1])),
]


# ---- the HUD ----------------------------------------------------------------------------

def rect(anchor, offset, size, stretch=False, pivot=None):
    r = {"type": "UiRect", "anchor": anchor, "offset": offset, "size": size}
    if pivot:
        r["pivot"] = pivot
    if stretch:
        r["stretch"] = True
    return r


def text(content, size, color=(1, 1, 1, 1), align="center"):
    return {"type": "Text", "text": content, "font_size": size, "color": list(color), "align": align}


def image(color):
    return {"type": "Image", "color": color, "fill_amount": 1.0}


def label(name, anchor, offset, size, content, font, color=(1, 1, 1, 1), **extra):
    return obj(name, components=[rect(anchor, offset, size), text(content, font, color)], **extra)


def button(name, offset, size, color, caption, font=30, click=None, state=None, anchor=(0.5, 0.5)):
    b = {"type": "Button", "on_click": [], "on_down": [], "on_up": []}
    if click:
        b["on_click"] = [{"target": "GameManager", "call": "GamePlayCanvasManager." + click}]
    if state:
        b["on_state"] = [{"target": "GameManager", "call": "GamePlayCanvasManager." + state}]
    return obj(name, components=[rect(list(anchor), offset, size), image(color), b], children=[
        obj("Label", components=[rect([0.5, 0.5], [0, 0], size, stretch=True), text(caption, font)])])


def dialog(name, title, title_color, message, buttons, sound=None):
    comps = [rect([0.5, 0.5], [0, 0], [1280, 720], stretch=True), image([0, 0, 0, 0.72])]
    if sound:
        comps.append({"type": "AudioSource", "clip": sound, "play_on_create": True})
    return obj(name, active=False, components=comps, children=[
        portrait(label("Title", [0.5, 0.5], [0, 150], [900, 90], title, 64, title_color), [0, 150], [660, 90]),
        portrait(label("Message", [0.5, 0.5], [0, 80], [1000, 50], message, 28, (0.85, 0.88, 0.95, 1)),
                 [0, 60], [660, 80]),
    ] + buttons)


def portrait(o, offset, size):
    """O with its place on a screen taller than wide, same anchor."""
    anchor = o["components"][0]["anchor"]
    o["components"].insert(1, {"type": "PortraitRect", "anchor": anchor, "pivot": [0.5, 0.5], "offset": offset,
                               "size": size})
    return o


GREEN, BLUE, GREY = [0.2, 0.7, 0.3, 1], [0.15, 0.45, 0.9, 1], [0.35, 0.38, 0.45, 1]


def full_screen_button():
    """The page's full-screen switch, in the dialog's top-right corner (hidden off the page)."""
    b = button("FullScreen", [-110, -56], [200, 88], [0.2, 0.24, 0.32, 0.9], "FULL SCREEN", 22, anchor=(1, 1))
    b["components"].append({"type": "FullScreenButton"})
    return b


def canvas():
    pad = [0, 0, 0, 0.45]
    return obj("Canvas", components=[rect([0.5, 0.5], [0, 0], [1280, 720]), {"type": "Canvas", "reference_size": [1280, 720]}],
               children=[
        obj("TimeBox", components=[rect([0.5, 1], [0, -42], [180, 64]), image(pad)],
            children=[obj("TimeText", components=[rect([0.5, 0.5], [0, 0], [180, 64]), text("GO!", 44)])]),
        # In portrait the distance goes a row lower, clear of what the balance's line says.
        obj("TargetText", components=[rect([0.5, 1], [0, -98], [360, 36]),
                                      {"type": "PortraitRect", "anchor": [0.5, 1], "offset": [0, -134], "size": [360, 36]},
                                      text("", 24, (1, 0.9, 0.4, 1))]),
        # Narrower in portrait, where the clock's box stands 90 px nearer.
        obj("BalanceBox", components=[rect([0, 1], [150, -42], [260, 64]),
                                      {"type": "PortraitRect", "anchor": [0, 1], "offset": [135, -42], "size": [230, 64]},
                                      image(pad)],
            children=[obj("Balance", components=[rect([0.5, 0.5], [0, 0], [260, 64], stretch=True),
                                                 text("$ 0", 40, (0.5, 1, 0.55, 1))])]),
        label("EarningText", [0, 1], [190, -98], [340, 36], "", 24, (0.5, 1, 0.55, 1)),
        button("PauseButton", [-56, -56], [88, 88], [0, 0, 0, 0.5], "II", click="OnGamePause", anchor=(1, 1)),
        button("Left", [95, 95], [130, 130], [0, 0, 0, 0.4], "\u25c0", 56, state="LEFT", anchor=(0, 0)),
        button("Right", [245, 95], [130, 130], [0, 0, 0, 0.4], "\u25b6", 56, state="RIGHT", anchor=(0, 0)),
        button("Down", [-255, 85], [120, 110], [0.5, 0.1, 0.1, 0.45], "\u25bc", 50, state="DOWN", anchor=(1, 0)),
        button("Up", [-95, 110], [140, 160], [0.1, 0.5, 0.2, 0.45], "\u25b2", 60, state="UP", anchor=(1, 0)),
        dialog("PauseDial", "PAUSED", (1, 1, 1, 1), "The patient is waiting.", [
            button("Resume", [0, -5], [300, 80], GREEN, "RESUME", click="OnGameResume"),
            button("Replay", [-170, -115], [300, 80], BLUE, "RETRY", click="OnGameReplay"),
            button("Menu", [170, -115], [300, 80], GREY, "MAIN MENU", click="MainMenu"),
            how_to_play.pause_button("GameManager", [0, -225]), full_screen_button()]),
        dialog("GameOverDial", "TIME OUT", (1, 0.4, 0.35, 1), "The clock ran out before you got there.", [
            button("Replay", [-170, -60], [300, 80], BLUE, "RETRY", click="OnGameReplay"),
            button("Menu", [170, -60], [300, 80], GREY, "MAIN MENU", click="MainMenu")], sound="lose"),
        dialog("LevelCompleteDial", "DELIVERED!", (0.4, 1, 0.5, 1), "The patient is in safe hands.", [
            button("Next", [0, -5], [300, 80], GREEN, "NEXT MISSION", click="OnNextLevel"),
            button("Replay", [-170, -115], [300, 80], BLUE, "RETRY", click="OnGameReplay"),
            button("Menu", [170, -115], [300, 80], GREY, "MAIN MENU", click="MainMenu")], sound="win"),
        # Above the time-out dialog's title, below the clock: both are read at once.
        portrait(label("TimeUp", [0.5, 0.5], [0, 245], [900, 64], "TIME UP!", 56, (1, 0.3, 0.25, 1), active=False),
                 [0, 260], [660, 64]),
        how_to_play.card("GameManager", "Canvas/HowToPlayCard"),
    ])


# ---- targets ----------------------------------------------------------------------------

def target(i, spot, active):
    return obj(f"Target{i}", [spot[0], 0, spot[1]], tag="BigCube", active=active, components=[
        {"type": "BoxCollider", "is_trigger": True, "size": [9, 4, 9], "center": [0, 2, 0]}], children=[
        obj("Pad", [0, 0.04, 0], scale=[9, 0.04, 9], components=[mesh("cylinder", [0.2, 0.9, 0.4, 1], True)]),
        obj("Cross", [0, 0.07, 0], scale=[1.6, 0.04, 5.5], components=[mesh("box", [1, 1, 1, 1], True)]),
        obj("Cross2", [0, 0.07, 0], scale=[5.5, 0.04, 1.6], components=[mesh("box", [1, 1, 1, 1], True)])])


def marker(i, spot, active):
    # A column of light over the target, tall and wide enough to be found over the roofs from
    # across the city.
    return obj(f"Marker{i}", [spot[0], 0, spot[1]], active=active, children=[
        obj("Beam", [0, 45, 0], scale=[2.6, 90, 2.6], components=[mesh("cylinder", [0.35, 1, 0.5, 1], True)]),
        obj("Beacon", [0, 91, 0], scale=[7, 7, 7], components=[mesh("sphere", [1, 0.95, 0.4, 1], True)])])


def chevron(i):
    """A flat V on the road, its point ahead (+z): placed by the guide toward the next target."""
    arm = lambda side: obj("Arm" + side, [1.0 * (1 if side == "R" else -1), 0, -0.9],
                           rotation=[0, -42 if side == "R" else 42, 0], scale=[0.9, 0.06, 3.2],
                           components=[mesh("box", [1.0, 0.75, 0.1, 1], True)])
    return obj(f"Chevron{i}", active=False, children=[arm("L"), arm("R")])


# Missions whose way crosses traffic, and how many cars: each goes back and forth along a
# street that the way crosses straight over, so that a driver who does not look (and slow)
# at that crossing meets it.
TRAFFIC = {4: 1, 5: 2, 6: 2, 7: 3, 8: 3, 9: 3, 10: 4, 11: 4, 12: 4, 13: 5, 14: 4, 15: 5}
TRAFFIC_SPEED = 8.5
CAR_COLORS = [[0.2, 0.35, 0.7, 1], [0.75, 0.7, 0.2, 1], [0.3, 0.55, 0.3, 1], [0.55, 0.2, 0.5, 1]]


def traffic(n, way, closed):
    """Mission n's cars, spread along the crossings its way drives straight over: each runs
    30 m to each side of its crossing across the way, on a kinematic body that pushes what it
    meets, and starts at a different point of its run."""
    points = [START] + way
    straight = [(q, (q[0] - p[0], q[1] - p[1])) for p, q, r in zip(points, points[1:], points[2:])
                if (q[0] - p[0]) * (r[1] - q[1]) == (q[1] - p[1]) * (r[0] - q[0])]
    # Only where the crossing street is open on both sides: no car drives through a quay, a
    # fence or a roadblock.
    def across_of(d):
        return (1, 0) if d[0] == 0 else (0, 1)

    def open_across(at, d):
        across = across_of(d)
        nexts = [(at[0] + side * 40 * across[0], at[1] + side * 40 * across[1]) for side in (-1, 1)]
        return all(j in JUNCTIONS and segment(at, j) not in RIVER and segment(at, j) not in closed for j in nexts)

    crossings = [(at, d) for at, d in straight if open_across(at, d)]
    count = min(TRAFFIC.get(n, 0), len(crossings))
    cars = []
    for k in range(count):
        at, d = crossings[len(crossings) * (k + 1) // (count + 1)]
        across = across_of(d)
        ends = [(at[0] + side * 30 * across[0], at[1] + side * 30 * across[1]) for side in (-1, 1)]
        a, b = ends
        start = a if k % 2 == 0 else b
        color = CAR_COLORS[(n + k) % len(CAR_COLORS)]
        parent = f"MissionStreets/Mission{n}/Traffic{k}"
        car = {"template": "vehicle/TrafficCar", "name": "Car", "position": [start[0], 0, start[1]], "components": [
            {"type": "RouteWalker", "loop": True, "points": [f"{parent}/B", f"{parent}/A"],
             "next": 0 if k % 2 == 0 else 1}],
            "children": [obj("Body", [0, 0.65, 0], scale=[1.9, 0.7, 4.2], components=[mesh("box", color)])]}
        cars.append(obj(f"Traffic{k}", children=[obj("A", [a[0], 0, a[1]]), obj("B", [b[0], 0, b[1]]), car]))
    return cars


def traffic_car():
    """What every car of the cross traffic shares; each adds its route and its painted body."""
    return {"object": obj(
        "Car", comment="Cross traffic: a kinematic body driven along its route, shoving what it meets.",
        components=[{"type": "NavigationAgent", "speed": TRAFFIC_SPEED},
                    {"type": "BoxCollider", "size": [1.9, 1.4, 4.2], "center": [0, 0.8, 0]},
                    {"type": "PhysicsBody", "is_kinematic": True, "use_gravity": False}],
        children=[obj("Top", [0, 1.25, -0.3], scale=[1.7, 0.55, 2.2],
                      components=[mesh("box", [0.2, 0.25, 0.32, 1])])])}


def roadblock(i, seg):
    """A barrier across the whole street halfway along a closed segment, red with white bands
    and a warning lamp at each end, so that it reads as closed from the crossing before it."""
    (ax, az), (bx, bz) = seg
    white, amber = [0.95, 0.95, 0.95, 1], [1.0, 0.6, 0.1, 1]
    return obj(f"Closed{i}", [(ax + bx) / 2, 0, (az + bz) / 2], rotation=[0, 0 if ax == bx else 90, 0], children=[
        solid("Barrier", [0, 0.75, 0], [ROAD - 0.2, 1.1, 0.5], [0.8, 0.12, 0.1, 1]),
        obj("BandL", [-2.4, 0.75, 0], scale=[1.2, 1.12, 0.52], components=[mesh("box", white)]),
        obj("BandR", [2.4, 0.75, 0], scale=[1.2, 1.12, 0.52], components=[mesh("box", white)]),
        obj("LampL", [-5.2, 1.5, 0], scale=[0.5, 0.4, 0.5], components=[mesh("box", amber, True)]),
        obj("LampR", [5.2, 1.5, 0], scale=[0.5, 0.4, 0.5], components=[mesh("box", amber, True)])])


_LAYOUTS = []


def mission_layouts():
    """Per mission 1..15: (closed segments, the way round them, its estimated seconds)."""
    if not _LAYOUTS:
        _LAYOUTS.extend(closures(n + 1, spot, seconds) for n, (spot, seconds) in enumerate(MISSIONS))
    return _LAYOUTS


def way_metres(way, start=START):
    points = [start] + way
    return sum(abs(p[0] - q[0]) + abs(p[1] - q[1]) for p, q in zip(points, points[1:]))


def mission_streets():
    """What each mission has of its own in the city: its roadblocks, and the turns of the way
    round them that the guide shows."""
    missions = [obj("Mission0", active=False)]
    for n, (closed, way, _) in enumerate(mission_layouts()):
        turns = obj("Way", children=[obj(f"Turn{i}", [x, 0, z]) for i, (x, z) in enumerate(turns_of(way)[:-1])])
        missions.append(obj(f"Mission{n + 1}", active=False,
                            children=[roadblock(i, seg) for i, seg in enumerate(closed)] + [turns] +
                            traffic(n + 1, way, set(closed))))
    return obj("MissionStreets", comment="Each mission's own closed streets, brought out by Missions for its number.",
               children=missions)


def scene():
    rng = random.Random(13)
    start = [START[0], 0.3, START[1]]
    ambulances = [{"template": f"vehicle/{name}", "name": name, "active": False, "position": start, "components": [
        {"type": "PlayerTasks", "GameObj": "GameManager", "LevelComplete": "LevelComplete"},
        {"type": "VehicleController", "arrows": "GameManager", "arrows_class": "GamePlayCanvasManager"}]}
        for name, *_ in VEHICLES]
    places = [obj("Mission0", children=[obj(f"Spot{i}", [x, 0, z]) for i, (x, z) in enumerate(MISSION0)])]
    places += [obj(f"Mission{n + 1}", children=[obj("Spot0", [x, 0, z])]) for n, (x, z) in enumerate(SINGLE)]
    hud = {"type": "GamePlayCanvasManager", "pauseDial": "Canvas/PauseDial", "gameOverDial": "Canvas/GameOverDial",
           "levelCompleteDial": "Canvas/LevelCompleteDial", "nxtBtn": "Canvas/LevelCompleteDial/Next",
           "timerText": "Canvas/TimeBox/TimeText", "earningtext": "Canvas/EarningText",
           "totalearningtext": "Canvas/BalanceBox/Balance", "TimeUp": "Canvas/TimeUp", "levelTime": LEVEL_TIME_0,
           "Ambulances": [name for name, *_ in VEHICLES], "CheckPoint": 2}
    return {"objects": [
        {"name": "AdsSDK", "components": [{"type": "AdsSDK", "_androidGameId": "5120001", "_iOSGameId": "5120002",
                                           "_androidGame_IdBanner": "citystrike-android-banner",
                                           "_iOSGame_IdBanner": "citystrike-ios-banner",
                                           "_androidAdUnit_IdInterstitial": "citystrike-android-interstitial",
                                           "_iOSAdUnit_IdInterstitial": "citystrike-ios-interstitial",
                                           "_androidAdUnit_IdRewarededAd": "citystrike-android-rewarded",
                                           "_iOSAdUnit_IdRewarededAd": "citystrike-ios-rewarded", "adPosition": 1}]},
        obj("GameManager", components=[hud, how_to_play.component("vehicle", "Canvas/HowToPlayCard", ["Canvas/LevelCompleteDial"])]),
        obj("Sun", rotation=[50, -30, 0], components=[{"type": "Light", "kind": "directional",
                                                       "color": [1.0, 0.95, 0.85, 1.0], "intensity": 1.0}]),
        obj("Sky", comment="A clear afternoon, with a light haze that hides the far end of the streets.",
            components=[{"type": "Environment", "sky_top": [0.3, 0.5, 0.82, 1], "sky_horizon": [0.72, 0.8, 0.9, 1],
                         "fog_color": [0.72, 0.8, 0.9, 1], "fog_start": 120.0, "fog_end": 520.0,
                         "ambient": [0.55, 0.57, 0.64, 1], "ground_ambient": [0.3, 0.3, 0.28, 1]}]),
        city(rng),
        obj("Missions", comment="Where each mission's targets lie, by mission number.",
            components=[{"type": "TargetPlaces", "targets": "Targets", "markers": "Markers",
                         "places": [f"Places/Mission{n}" for n in range(len(places))],
                         "streets": [f"MissionStreets/Mission{n}" for n in range(len(places))]}]),
        obj("Places", children=places),
        mission_streets(),
        obj("Targets", tag="targetobj", comment="Mission 0's layout: its first target waits for the vehicle to switch it on.",
            children=[target(i, spot, i > 0) for i, spot in enumerate(MISSION0)]),
        obj("Markers", tag="noob", children=[marker(i, spot, True) for i, spot in enumerate(MISSION0)]),
    ] + ambulances + [
        obj("LevelComplete", active=False, comment="Shown by the vehicle 1 s after its final target: opens the complete dialog.",
            components=[{"type": "ShowActions", "on_show": [{"target": "GameManager", "call": "GamePlayCanvasManager.OnLevelComplete"}]}]),
        obj("MainCamera", tag="MainCamera", position=[0, 4, -170], components=[
            {"type": "Camera", "field_of_view": 60},
            {"type": "ChaseCamera", "distance": 10.5, "height": 5.0, "look_height": 1.8}]),
        obj("Chevrons", comment="The route on the road ahead of the vehicle, laid by the guide.",
            children=[chevron(i) for i in range(3)]),
        obj("Guide", comment="The arrow over the vehicle toward the next target.", components=[
            {"type": "TargetArrow", "targets": "Targets", "distance_text": "Canvas/TargetText", "height": 3.8,
             "chevrons": [f"Chevrons/Chevron{i}" for i in range(3)], "chevron_start": 9.0, "chevron_spacing": 6.0,
             "ways": [f"MissionStreets/Mission{n + 1}/Way" for n in range(len(MISSIONS))]}],
            children=[
            obj("Shaft", [0, 0, 0.3], scale=[0.35, 0.3, 2.0], components=[mesh("box", [1.0, 0.85, 0.1, 1], True)]),
            obj("HeadL", [-0.36, 0, 1.4], rotation=[0, 35, 0], scale=[0.3, 0.3, 1.2], components=[mesh("box", [1.0, 0.6, 0.1, 1], True)]),
            obj("HeadR", [0.36, 0, 1.4], rotation=[0, -35, 0], scale=[0.3, 0.3, 1.2], components=[mesh("box", [1.0, 0.6, 0.1, 1], True)])]),
        canvas(),
    ]}


# ---- the briefings ----------------------------------------------------------------------

STORIES = [
    ("FIRST SHIFT", "Your first shift on the city's rescue team. Three calls are\nwaiting up the main street: drive onto each green pad, stop\nfor the handover and go on to the next. Up drives, down\nbrakes and reverses, left and right steer."),
    ("OVER THE RIVER", "A fisherman has slipped on the north bank. Up the main\nstreet to the river, along it to the west bridge and over:\nthe river has three bridges, and only they cross it."),
    ("EAST BRIDGE", "A man collapsed at a bus stop across the river in the east.\nThe railway cuts the city in two: cross its tracks where a\nstreet does, then take the east bridge."),
    ("SCHOOL GATE", "A pupil has hurt her arm at the school gate in the far\nnorth-west. Roadworks have closed a street on the way:\nwatch for the red barriers and go round."),
    ("HARBOUR ROAD", "A crane driver needs help on Harbour Road, over the river\nin the east. The clock is shorter from here on, so plan\nthe turns before you reach them."),
    ("MARKET DAY", "Market day in the west: stalls close the streets all round\nthe square. Find the one way in."),
    ("NORTH PARK", "A child fell from a climbing frame by the north park, over\nthe river. The streets round the park are closed for a fair."),
    ("CENTRAL", "A cyclist is down in the middle of town, by the river. The\nstraight way is closed: the arrow shows where it is, not\nhow to get there."),
    ("WEST GATE", "A car has hit the barrier near the west gate. The driver\nis trapped but awake. The west side is a maze of roadworks."),
    ("RIVERSIDE", "A jogger is down on the far side of the river to the\nnorth-east. It is a long run; keep your speed on the\nstraights and brake before the corners."),
    ("OLD TOWN", "A fire in the old town has left two people short of\nbreath. Half its streets are closed: a wall costs you\nseconds, a wrong turn costs you more."),
    ("HILLSIDE", "A walker has fallen on the hillside streets in the\nnorth-west. Bridges, barriers and the railway all stand\nbetween you and her."),
    ("NORTH WALL", "A worker fell from the scaffolding by the north wall. The\nwhole city lies between you and him."),
    ("EAST TOWERS", "A lift is stuck in the east towers and a passenger needs\noxygen. Up the east side, as fast as the streets allow."),
    ("FAR CORNER", "A call from the north-west corner, as far from the station\nas the city goes. Every second counts."),
    ("FINAL CALL", "The last call of the night comes from the far north-east.\nBring this one home and your shift is done."),
]


def briefings():
    shell = json.loads((ASSETS / "scenes/shell/Loading.json").read_text())
    objects = {o["name"]: o for o in shell["objects"]}
    canvas_children = {o["name"]: o for o in objects["Canvas"]["children"]}
    text_of(canvas_children["Header"])["text"] = "RESCUE BRIEFING"
    template = canvas_children["Briefing"]["children"][0]
    panels = []
    for n, (title, story) in enumerate(STORIES):
        panel = json.loads(json.dumps(template))
        panel["name"] = f"Description{n}"
        parts = {c["name"]: c for c in panel["children"]}
        text_of(parts["Title"])["text"] = f"MISSION {n + 1}: {title}"
        if n == 0:
            objective = f"TARGETS 3      TIME {LEVEL_TIME_0} S      PAY $1500"
        else:
            objective = f"ROUTE {way_metres(mission_layouts()[n - 1][1]):.0f} M      TIME {TIMES[n - 1]} S      PAY $250"
        text_of(parts["Objective"])["text"] = objective
        text_of(parts["Story"])["text"] = story
        panels.append(panel)
    canvas_children["Briefing"]["children"] = panels
    manager = next(c for c in objects["LoadingManager"]["components"] if c["type"] == "LoadingManagerScript")
    manager["description"] = [f"Canvas/Briefing/Description{n}" for n in range(len(panels))]
    return shell


VEHICLE_CAPTIONS = {"Ambulance": "AMBULANCE", "FireRescue": "FIRE RESCUE", "Paramedic": "PARAMEDIC"}


def level_selection():
    """The shell's level selection, with the vehicle's unlock key on every tile (what its next
    raises) and a row that chooses the vehicle driven, written as "Vehicle"."""
    shell = json.loads((ASSETS / "scenes/shell/LevelSelection.json").read_text())
    canvas = next(o for o in shell["objects"] if o["name"] == "Canvas")
    for child in canvas["children"]:
        if child["name"] == "Missions":
            for tile in child["children"]:
                for c in tile["components"]:
                    if c["type"] == "Level":
                        c["unlockKey"] = "levelUnlock"
            # Room for the vehicle row under the title in portrait.
            for c in child["components"]:
                if c["type"] == "PortraitRect":
                    c["offset"], c["size"] = [0, -130], [700, 880]
    size = [230, 60]
    buttons = []
    for i, (name, body, stripe, _) in enumerate(VEHICLES):
        b = button(name, [(i - 1) * 250, 0], size, [0.2, 0.25, 0.4, 1], VEHICLE_CAPTIONS[name], font=24)
        b["components"][2]["on_click"] = [{"target": "Canvas/Vehicles", "call": "VehicleChoice.Choose", "arg": i + 1}]
        b["components"].append({"type": "PortraitRect", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5],
                                "offset": [(i - 1) * 225, 0], "size": [210, 60]})
        # The vehicle's own colours on the button: its body and stripe.
        b["children"].append(obj("Stripe", components=[rect([0.5, 0], [0, 6], [size[0] - 20, 8]), image(stripe)]))
        buttons.append(b)
    row = obj("Vehicles", components=[
        rect([0.5, 1], [0, -150], [760, 60]),
        {"type": "PortraitRect", "anchor": [0.5, 1], "pivot": [0.5, 0.5], "offset": [0, -262], "size": [700, 60]},
        {"type": "VehicleChoice", "buttons": [f"Canvas/Vehicles/{name}" for name, *_ in VEHICLES], "Click": "click"},
        {"type": "AudioSource"}], children=buttons)
    at = next(i for i, c in enumerate(canvas["children"]) if c["name"] == "Missions")
    canvas["children"].insert(at, row)
    return shell


def write(rel, data):
    path = Path(generated.assets_out()) / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(generated.mark(data, __file__), indent=1, ensure_ascii=False) + "\n")


def main():
    write("campaigns/vehicle.json", {"scenes": [
        {"name": "Splash", "file": "shell/Splash"}, {"name": "MainManu", "file": "shell/MainManu"},
        {"name": "LevelSelection", "file": "vehicle/LevelSelection"}, {"name": "GamePlay", "file": "vehicle/GamePlay"},
        {"name": "Loading", "file": "vehicle/Loading"}]})
    for name, body, stripe, lights in VEHICLES:
        write(f"templates/vehicle/{name}.json", vehicle_template(name, body, stripe, lights))
    write("templates/vehicle/TrafficCar.json", traffic_car())
    write("scenes/vehicle/GamePlay.json", scene())
    write("scenes/vehicle/Loading.json", briefings())
    write("scenes/vehicle/LevelSelection.json", level_selection())


if __name__ == "__main__":
    main()
