#!/usr/bin/env python3
"""Dresses the hand-written hero mission scene (assets/scenes/hero/GamePlay.json) in the city's
look: its buildings drawn with facades in the shared wall colours, the ground as asphalt, the
square and a pavement round each building as paved kerbs, and a soft shadow under the hero,
the soldiers (their template, assets/templates/hero/Soldier.json) and the traffic. Only looks change: no collider, no
position of anything that plays is touched. It also lays the HUD's how-to-play card out as
every kind's, with its words (tools/how_to_play.py). Safe to run again; it rewrites only what it owns, so
running it on the committed files gives them back unchanged (the tests check that, writing into
CITYSTRIKE_GENERATE_INTO instead of assets/).

    tools/decorate_hero_scene.py && build/citystrike validate
"""
import json
from pathlib import Path

import how_to_play  # tools/how_to_play.py: the card that teaches the kind, laid out as in every kind
from generated import ASSETS, assets_out

SCENE = Path("scenes") / "hero" / "GamePlay.json"

# The wall colours every campaign's city uses; the scene's own greys pick one each, in order.
FACADES = [[0.82, 0.78, 0.7, 1], [0.65, 0.68, 0.74, 1], [0.75, 0.62, 0.52, 1], [0.58, 0.6, 0.56, 1],
           [0.88, 0.86, 0.8, 1], [0.5, 0.55, 0.66, 1], [0.7, 0.5, 0.45, 1]]
ASPHALT = [0.25, 0.25, 0.22, 1]  # warm: a neutral grey turns the dusk sky's purple under its light
PAVEMENT = [0.55, 0.55, 0.52, 1]


TEMPLATE = Path("templates") / "hero" / "Soldier.json"


def blob_shadow(size):
    """A soft shadow on the ground under whatever holds it: two stacked translucent discs."""
    return {"name": "BlobShadow", "components": [{"type": "BlobShadow", "size": size}], "children": [
        {"name": "Outer", "scale": [1, 0.01, 1],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0, 0, 0, 0.22]}]},
        {"name": "Inner", "scale": [0.6, 0.012, 0.6],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0, 0, 0, 0.25]}]}]}


def with_shadow(o, size):
    """The object with its shadow as its last child (children found by index keep theirs)."""
    o["children"] = [c for c in o.get("children", []) if c["name"] != "BlobShadow"] + [blob_shadow(size)]


# The hero as a robot: white armour, a boxy head with a glowing visor and an aerial, shoulder
# plates, a thruster pack on its back and a flame under each thruster. The parts the clips move
# keep their names and places; what is added hangs from them, so it moves with them.
ARMOUR = [0.86, 0.88, 0.92, 1]
DARK_METAL = [0.22, 0.24, 0.28, 1]
GLOW = [0.2, 0.95, 1.0, 1]
FLAME = [1.0, 0.62, 0.12, 1]


def part(name, position, scale, shape, color, emissive=False):
    r = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if emissive:
        r["emissive"] = True
    return {"name": name, "position": position, "scale": scale, "components": [r]}


def dress_hero(hero):
    parts = {c["name"]: c for c in hero["children"]}
    look = {"Body": ("capsule", ARMOUR), "Head": ("box", ARMOUR), "Visor": ("box", GLOW), "Cape": ("box", DARK_METAL),
            "ArmL": ("capsule", ARMOUR), "ArmR": ("capsule", ARMOUR), "Chest": ("sphere", GLOW),
            "JetL": ("cylinder", DARK_METAL), "JetR": ("cylinder", DARK_METAL)}
    for name, (shape, color) in look.items():
        r = renderer(parts[name])
        r.update(mesh=shape, color=color)
        r["emissive"] = color is GLOW
        if not r["emissive"]:
            del r["emissive"]
    parts["Head"]["scale"] = [0.56, 0.5, 0.56]
    parts["Visor"]["scale"] = [0.46, 0.13, 0.06]
    parts["Cape"]["scale"] = [0.7, 0.85, 0.32]  # the thruster pack
    parts["Head"]["children"] = [part("Aerial", [0.3, 0.75, 0], [0.08, 0.8, 0.08], "box", DARK_METAL),
                                 part("AerialTip", [0.3, 1.2, 0], [0.2, 0.2, 0.2], "sphere", GLOW, True)]
    for arm in ("ArmL", "ArmR"):
        parts[arm]["children"] = [part("Plate", [0, 0.42, 0], [1.35, 0.24, 1.4], "box", DARK_METAL)]
    for jet in ("JetL", "JetR"):
        parts[jet]["children"] = [part("Flame", [0, -1.7, 0], [0.75, 2.2, 0.75], "cylinder", FLAME, True),
                                  part("Core", [0, -1.2, 0], [0.45, 1.2, 0.45], "cylinder", [1, 0.95, 0.7, 1], True)]


# The soldier's legs, from under its body to the ground, hung from the body so that its clips
# (the walk's sway, the fall at death) take them along. The body is scaled (0.8, 1.1, 0.5) in the
# template, whose origin stands 1.2 of its units above the ground: the legs' place and size are
# given in template units and divided by the body's scale. Without them the figure stopped at
# the hips and was drawn two thirds as tall as the capsule that is hit.
TROUSERS = [0.3, 0.28, 0.2, 1]
BOOTS = [0.12, 0.11, 0.1, 1]


def dress_soldier(soldier):
    body = find([soldier], "Body")
    bx, by, bz = body["scale"]

    def under_body(name, position, size, color):
        x, y, z = position
        w, h, d = size
        return part(name, [x / bx, y / by, z / bz], [w / bx, h / by, d / bz], "box", color)

    legs = []
    for side, x in (("L", -0.16), ("R", 0.16)):
        legs.append(under_body("Leg" + side, [x, -0.8, 0], [0.24, 0.78, 0.28], TROUSERS))
        legs.append(under_body("Boot" + side, [x, -1.14, 0.04], [0.27, 0.12, 0.36], BOOTS))
    body["children"] = [c for c in body.get("children", []) if not c["name"].startswith(("Leg", "Boot"))] + legs


def lock_brackets(half, arm, thickness, color):
    """Corner brackets round the crosshair, shown by HeroAim only while it holds a soldier: the
    lock reads by shape, not by colour alone."""
    def image(name, offset, size):
        return {"name": name, "components": [{"type": "UiRect", "anchor": [0.5, 0.5], "offset": offset, "size": size},
                                             {"type": "Image", "color": color, "fill_amount": 1.0}]}
    parts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            corner = ("L" if sx < 0 else "R") + ("B" if sy < 0 else "T")
            parts.append(image(corner + "H", [sx * (half - arm / 2), sy * half], [arm, thickness]))
            parts.append(image(corner + "V", [sx * half, sy * (half - arm / 2)], [thickness, arm]))
    return {"name": "Lock", "active": False,
            "components": [{"type": "UiRect", "anchor": [0.5, 0.5], "offset": [0, 0], "size": [2 * half, 2 * half]}],
            "children": parts}


def find(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def renderer(o):
    return next(c for c in o["components"] if c["type"] == "MeshRenderer")


def read(rel):
    return json.loads((Path(ASSETS) / rel).read_text(encoding="utf-8"))


def write(rel, data):
    """Into assets/, or the folder standing for it: the hand-made file itself is read from assets/."""
    out = Path(assets_out()) / rel
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(data, indent=2) + "\n", encoding="utf-8")


def main():
    scene = read(SCENE)
    city = next(o for o in scene["objects"] if o["name"] == "City")
    kept = [o for o in city["children"] if not o["name"].startswith("Pavement")]
    pavements = []
    n = 0
    for o in kept:
        if o["name"] == "Ground":
            renderer(o)["color"] = ASPHALT
        elif o["name"] == "Square":
            renderer(o).update(color=PAVEMENT, material="kerb")
        elif o["name"].startswith("Building"):
            r = renderer(o)
            r.update(color=FACADES[(int(o["name"][len("Building"):]) * 3) % len(FACADES)], material="building")
            x, _, z = o.get("position", [0, 0, 0])
            sx, _, sz = o.get("scale", [1, 1, 1])
            pavements.append({"name": f"Pavement{n}", "position": [x, 0.03, z], "scale": [sx + 4, 1, sz + 4],
                              "components": [{"type": "MeshRenderer", "mesh": "plane", "color": PAVEMENT,
                                              "material": "kerb"}]})
            n += 1
    city["children"] = kept + pavements
    for o in kept:
        if o["name"].startswith("Traffic") and "components" in o:
            with_shadow(o, 3.2)
    hero = next(o for o in scene["objects"] if o["name"] == "Superman")
    dress_hero(hero)
    crosshair = find(scene["objects"], "Crosshair")
    crosshair["children"] = [c for c in crosshair["children"] if c["name"] != "Lock"] + [lock_brackets(40, 14, 4, [1, 0.2, 0.15, 1])]
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["type"] == "HeroAim":
                c["lock_mark"] = "Canvas/Crosshair/Lock"
    with_shadow(hero, 1.6)
    manager = next(o for o in scene["objects"] if o["name"] == "GameManager")
    manager["components"] = [how_to_play.component("hero", "Canvas/HowToPlayCard", c.get("win_panels", []))
                             if c["type"] == "HowToPlay" else c for c in manager["components"]]
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["children"] = [how_to_play.card("GameManager", "Canvas/HowToPlayCard") if c["name"] == "HowToPlayCard" else c
                          for c in canvas["children"]]
    write(SCENE, scene)
    soldier = read(TEMPLATE)
    with_shadow(soldier["object"], 1.1)
    dress_soldier(soldier["object"])
    # A muzzle flash at the gun's end while the soldier's tracer shows (the gun is scaled
    # 0.1 x 0.12 x 0.7 under the soldier's 1.3: the flash's scale undoes that to about 0.3 m).
    gun_end = find([soldier["object"]], "GunEnd")
    gun_end["children"] = [{"name": "MuzzleFlash", "scale": [2.3, 1.9, 0.33],
                            "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0.85, 0.4, 1],
                                            "emissive": True},
                                           {"type": "TracerFlash", "tracer": "."}]}]
    write(TEMPLATE, soldier)


if __name__ == "__main__":
    main()
