#!/usr/bin/env python3
"""Places the fifteen hero missions' content in the hand-made hero scene
(assets/scenes/hero/GamePlay.json): where the hero starts (SpawnPoints), the mission's pointer
place (PointerPlaces) and each mission's group under Levels: its soldiers, where they stand
(the street, the square, the open ground round the city, a roof), how they hold (a post, a
chase after the hero, a patrol carried along a route), the cover built round them, and the
waves that come in later (a `Reinforcements` per late soldier, which switches it on after its
time). The table below is the missions' design; edit it and run the tool again, then
tools/decorate_hero_scene.py (the looks) and the hero planners. Only the objects named here
are rewritten: the city, the hero and the HUD stay as they are.

    tools/place_hero_missions.py && tools/decorate_hero_scene.py && build/citystrike validate

The missions' kills and clocks are the game's own table (GameManager); this keeps to its
soldier counts (checked below).
"""
import json
import math
import os
from pathlib import Path

from decorate_hero_scene import blob_shadow
from generated import ASSETS, assets_out, cpp_table

SCENE = Path("scenes") / "hero" / "GamePlay.json"

# Soldiers' origin above what they stand on (the template's feet are 1.56 below it).
STAND = 1.56
WALL = [0.58, 0.54, 0.42, 1]   # sandbag khaki: reads against asphalt, pavement and roofs alike
JEEP = [0.3, 0.34, 0.24, 1]     # army olive
ARRIVAL_SOUND = "locked"       # a late soldier's coming in is heard
BED = 1.1                      # the jeep's load bed, where a patrol stands
WALL_HEIGHT = 2.8              # over a soldier's chest from a hero flying at its height
WALL_THICK = 0.7
NEST_HALF = 2.2                # walls this far from the soldier, three sides; the fourth is open

# Where a soldier stands: on the ground (x, z), or on the roof of a named building.
# hold: "post" stands (turning to face the hero), "chase" walks at the hero when it comes near,
# "patrol" rides a jeep round `route` (points on the ground) at `speed`.
# nest: the compass way (degrees, 0 = +z, 90 = +x) its cover is open to; None: in the open.
# wave: seconds after the mission starts that it comes in (0: there from the start).


def soldier(at=None, roof=None, hold="post", nest=None, wave=0, route=None, speed=4.0):
    return dict(at=at, roof=roof, hold=hold, nest=nest, wave=wave, route=route, speed=speed)


# Round the square (open, +-33 from the middle) and on the open ground round the city (beyond
# +-95 from the middle, up to the hero's bounds at 190).
SQUARE_LOOP = [(-24, -24), (24, -24), (24, 24), (-24, 24)]
NORTH_RING = [(-140, 130), (140, 130)]
EAST_RING = [(135, -140), (135, 140)]
WEST_RING = [(-135, 140), (-135, -140)]
SOUTH_RING = [(140, -135), (-140, -135)]

# Per mission: the hero's start (x, y, z, heading in degrees), the pointer place (x, z) and the
# soldiers. Each mission asks something new of the player: a first shot, a climb, a moving
# target, cover to get round, then waves that keep coming from far points while the clock runs.
MISSIONS = [
    # 0: one soldier in the open square, straight down the street ahead.
    dict(spawn=(55, 12, 11, 270), pointer=(10, 0), soldiers=[soldier(at=(10, 0))]),
    # 1: up to a roof.
    dict(spawn=(-55, 12, -11, 90), pointer=(66, 0), soldiers=[soldier(roof="Building58")]),
    # 2: a patrol along the open ground north of the city.
    dict(spawn=(11, 12, -77, 0), pointer=(0, 130), soldiers=[soldier(hold="patrol", route=NORTH_RING)]),
    # 3: dug in east of the city, open away from it: fly round to the open side.
    dict(spawn=(-55, 12, 33, 90), pointer=(150, -60), soldiers=[soldier(at=(150, -60), nest=90)]),
    # 4: dug in on a tower's roof, open to the west.
    dict(spawn=(77, 12, 33, 270), pointer=(-88, -66), soldiers=[soldier(roof="Building1", nest=270)]),
    # 5: dug in mid-square; a second comes in later across the city and walks at the hero.
    dict(spawn=(-77, 12, 11, 90), pointer=(0, 0),
         soldiers=[soldier(at=(0, 0), nest=0), soldier(at=(150, -150), hold="chase", wave=70)]),
    # 6: two roofs, the second dug in and later.
    dict(spawn=(-77, 12, 11, 90), pointer=(66, 88),
         soldiers=[soldier(roof="Building62"), soldier(roof="Building18", nest=180, wave=100)]),
    # 7: a pair patrolling round the square, then one dug in far north-west.
    dict(spawn=(77, 12, -11, 270), pointer=(0, -24),
         soldiers=[soldier(hold="patrol", route=SQUARE_LOOP), soldier(hold="patrol", route=SQUARE_LOOP[2:] + SQUARE_LOOP[:2]),
                   soldier(at=(-150, 140), nest=270, wave=125)]),
    # 8: a roof, a chaser, a patrol west, one dug in north-east.
    dict(spawn=(-11, 12, -55, 0), pointer=(-44, -22),
         soldiers=[soldier(roof="Building21", nest=270), soldier(at=(-10, 10), hold="chase"),
                   soldier(hold="patrol", route=WEST_RING, wave=70), soldier(at=(150, 150), nest=0, wave=140)]),
    # 9: three waves, far apart.
    dict(spawn=(-33, 12, -55, 0), pointer=(0, 66),
         soldiers=[soldier(roof="Building37", nest=180), soldier(at=(-150, -120), nest=270, wave=110),
                   soldier(hold="patrol", route=EAST_RING, wave=215)]),
    # 10: a pair dug in back to back in the square (no side sees both) and a chaser coming in
    # while they are fought; then the far west.
    dict(spawn=(55, 12, -33, 270), pointer=(0, 0),
         soldiers=[soldier(at=(-5, 3), nest=270), soldier(at=(5, -3), nest=90),
                   soldier(at=(30, 20), hold="chase", wave=25), soldier(at=(-160, 10), nest=270, wave=250)]),
    # 11: a pair south, back to back, with a chaser; then a patrol north and a roof west.
    dict(spawn=(33, 12, 55, 180), pointer=(0, -140),
         soldiers=[soldier(at=(-6, -140), nest=180), soldier(at=(6, -140), nest=0),
                   soldier(at=(-30, -128), hold="chase", wave=25), soldier(hold="patrol", route=NORTH_RING, wave=140),
                   soldier(roof="Building13", nest=270, wave=265)]),
    # 12: a pair east with two chasers closing in on whoever fights it; a tower north, the
    # far south-west late.
    dict(spawn=(-77, 12, -33, 90), pointer=(150, 0),
         soldiers=[soldier(at=(150, -6), nest=90), soldier(at=(150, 6), nest=270),
                   soldier(at=(114, 12), hold="chase", wave=25), soldier(at=(150, 42), hold="chase", wave=30),
                   soldier(roof="Building32", nest=0, wave=150), soldier(at=(-150, -150), nest=225, wave=285)]),
    # 13: a pair back to back far north-west and a chaser; the far south-east at the end.
    dict(spawn=(-33, 12, -55, 0), pointer=(-150, 147),
         soldiers=[soldier(at=(-150, 140), nest=270), soldier(at=(-150, 154), nest=90),
                   soldier(at=(-114, 147), hold="chase", wave=25), soldier(at=(150, -150), nest=135, wave=295)]),
    # 14: seven: the square's pair and its two chasers, then the whole city to the last minute.
    dict(spawn=(33, 12, -77, 0), pointer=(0, 0),
         soldiers=[soldier(at=(-6, 0), nest=0), soldier(at=(6, 0), nest=180),
                   soldier(at=(-30, -20), hold="chase", wave=25), soldier(at=(30, 20), hold="chase", wave=30),
                   soldier(roof="Building52", nest=0, wave=170), soldier(at=(-155, 60), nest=270, wave=280),
                   soldier(at=(150, 150), nest=45, wave=380)]),
]


def buildings(scene):
    city = next(o for o in scene["objects"] if o["name"] == "City")
    return {o["name"]: o for o in city["children"] if o["name"].startswith("Building")}


def where(s, roofs):
    """(x, y of the soldier's origin, z, y of the ground it stands on)."""
    if s["roof"]:
        b = roofs[s["roof"]]
        x, y, z = b["position"]
        top = y + b["scale"][1] / 2
        return x, top + STAND, z, top
    if s["route"]:
        x, z = s["route"][0]
        return x, STAND, z, 0.0
    x, z = s["at"]
    return x, STAND, z, 0.0


def jeep():
    """The patrol's ride: a body, a bonnet and a cab ahead of the open back, and its shadow."""
    def box(name, position, scale, color):
        return {"name": name, "position": position, "scale": scale,
                "components": [{"type": "MeshRenderer", "mesh": "box", "color": color}]}
    return [box("Jeep", [0, BED / 2 + 0.2, 0], [2.2, BED - 0.4, 4.6], JEEP),
            box("Bonnet", [0, BED + 0.1, 1.7], [2.1, 0.2, 1.2], JEEP),
            box("Cab", [0, BED + 0.5, 0.7], [2.0, 1.0, 0.9], [0.15, 0.17, 0.2, 1]),
            blob_shadow(3.2)]


def nest(name, x, z, ground, opening):
    """Three walls round (x, z), the open side towards `opening` (compass degrees). Each wall is
    turned to the opening, so its local z runs towards it and its local x across it."""
    a = math.radians(opening)
    ux, uz = math.sin(a), math.cos(a)  # towards the opening
    vx, vz = uz, -ux                   # across it
    walls = [("Back", -NEST_HALF, 0, [2 * NEST_HALF + WALL_THICK, WALL_HEIGHT, WALL_THICK]),
             ("Left", 0, NEST_HALF, [WALL_THICK, WALL_HEIGHT, 2 * NEST_HALF]),
             ("Right", 0, -NEST_HALF, [WALL_THICK, WALL_HEIGHT, 2 * NEST_HALF])]
    return [{"name": f"{name}{side}",
             "position": [round(x + ux * u + vx * v, 3), round(ground + WALL_HEIGHT / 2, 3), round(z + uz * u + vz * v, 3)],
             "rotation": [0, opening, 0], "scale": size,
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": WALL}, {"type": "BoxCollider"}]}
            for side, u, v, size in walls]


def level(n, mission, roofs):
    base = f"Levels/Level{n}"
    children, components = [], []
    for k, s in enumerate(mission["soldiers"]):
        x, y, z, ground = where(s, roofs)
        name = f"Soldier{k}"
        if s["hold"] == "patrol":
            carrier = f"Patrol{k}"
            route = f"Route{k}"
            children.append({"name": route, "children": [{"name": f"P{i}", "position": [px, 0, pz]}
                                                         for i, (px, pz) in enumerate(s["route"])]})
            # A patrol rides the back of a jeep, standing (its walk is only for closing in).
            body = {"template": "hero/Soldier", "name": name, "position": [0, BED + STAND, -0.8],
                    "components": [{"type": "EnemyRaycastShooting", "player": f"{base}/{carrier}/Post{k}"}]}
            group = {"name": carrier, "position": [x, 0, z],
                     "components": [{"type": "NavigationAgent", "speed": s["speed"]},
                                    {"type": "RouteWalker", "loop": True,
                                     "points": [f"{base}/{route}/P{i}" for i in range(len(s["route"]))]}],
                     "children": [body, {"name": f"Post{k}", "position": [0, BED + STAND, -0.8]}] + jeep()}
            path = f"{base}/{carrier}"
            piece = group
        else:
            player = "Superman/Shadow" if s["hold"] == "chase" else f"{base}/Post{k}"
            piece = {"template": "hero/Soldier", "name": name, "position": [x, y, z],
                     "components": [{"type": "EnemyRaycastShooting", "player": player}]}
            path = f"{base}/{name}"
            if s["hold"] == "post":
                children.append({"name": f"Post{k}", "position": [x, y, z]})
        if s["wave"]:
            piece["active"] = False
            children.append({"name": f"Arrival{k}",
                             "components": [{"type": "Reinforcements", "after": s["wave"], "wave": path},
                                            {"type": "AudioSource", "clip": ARRIVAL_SOUND}]})
        children.append(piece)
        if s["nest"] is not None:
            children.extend(nest(f"Cover{k}", x, z, ground, s["nest"]))
    return {"name": f"Level{n}", "active": False, "children": children}


def main():
    scene = json.loads((Path(ASSETS) / SCENE).read_text())
    kills = cpp_table("hero/GameManager.cpp", "mission_table")
    roofs = buildings(scene)
    for n, m in enumerate(MISSIONS):
        if len(m["soldiers"]) != kills[n][0]:
            raise SystemExit(f"mission {n}: {len(m['soldiers'])} soldiers for {kills[n][0]} kills")
    objects = {o["name"]: o for o in scene["objects"]}
    objects["SpawnPoints"]["children"] = [{"name": f"Spawn{n}", "position": list(m["spawn"][:3]),
                                           "rotation": [0, m["spawn"][3], 0]} for n, m in enumerate(MISSIONS)]
    # The bomb's ring runs out along the way the hero comes in.
    objects["PointerPlaces"]["children"] = [{"name": f"Place{n}", "position": [m["pointer"][0], 0.0, m["pointer"][1]],
                                             "rotation": [0, m["spawn"][3], 0]} for n, m in enumerate(MISSIONS)]
    objects["Levels"]["children"] = [level(n, m, roofs) for n, m in enumerate(MISSIONS)]
    out = Path(assets_out()) / SCENE
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()
