#!/usr/bin/env python3
"""Dresses the hand-written hero mission scene (assets/scenes/hero/GamePlay.json) in the city's
look: its buildings drawn with facades in the shared wall colours, the ground as asphalt, the
square and a pavement round each building as paved kerbs. Only looks change: no collider, no
position of anything that plays is touched. Safe to run again; it rewrites only what it owns.

    tools/decorate_hero_scene.py && build/citystrike validate
"""
import json
from pathlib import Path

SCENE = Path(__file__).resolve().parent.parent / "assets" / "scenes" / "hero" / "GamePlay.json"

# The wall colours every campaign's city uses; the scene's own greys pick one each, in order.
FACADES = [[0.82, 0.78, 0.7, 1], [0.65, 0.68, 0.74, 1], [0.75, 0.62, 0.52, 1], [0.58, 0.6, 0.56, 1],
           [0.88, 0.86, 0.8, 1], [0.5, 0.55, 0.66, 1], [0.7, 0.5, 0.45, 1]]
ASPHALT = [0.25, 0.25, 0.22, 1]  # warm: a neutral grey turns the dusk sky's purple under its light
PAVEMENT = [0.55, 0.55, 0.52, 1]


def renderer(o):
    return next(c for c in o["components"] if c["type"] == "MeshRenderer")


def main():
    scene = json.loads(SCENE.read_text())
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
    SCENE.write_text(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()
