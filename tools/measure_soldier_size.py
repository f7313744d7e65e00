#!/usr/bin/env python3
"""Measures how tall a hero mission's soldier is drawn on the screen: renders the play camera's
view with a soldier DISTANCE metres ahead of the hero, at the height a fight is flown at, and the
same view with the soldier taken away, under a private Xvfb with software OpenGL, and prints the
height in pixels of what differs between the two (the soldier, its gun and its shadow).

    tools/measure_soldier_size.py [--binary build/citystrike] [--size 1280x720] [--distance 20] [--keep DIR]

The shots place the hero and the soldier with the sim's `move` and `look`: a measuring aid, not
a played scenario. --keep writes the two pictures into DIR to look at.
"""
import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "screenshot"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from check_screenshots import read_png  # noqa: E402
from make_screenshots import game_display  # noqa: E402

SOLDIER = "Levels/Level0/Soldier0"
# Mission 0's soldier, stood in the open square at (-10, 1.56, 10), clear of the traffic's path
# and of the mission's pointer and bomb; the hero comes at it along the z axis, as low as it
# flies (its bolts then leave at a soldier's chest height).
# The soldier's figure: what is drawn of it besides its health bar and its shadow.
PARTS = ["Body", "Body/LegL", "Body/LegR", "Body/BootL", "Body/BootR", "Head", "Helmet", "Band", "Gun"]
SCRIPT = """pref set HowToPlay int 1
pref set level int 0
load GamePlay
seconds 6.5
set {soldier} EnemyRaycastShooting.player "Levels/Level0/Post0"
move Pointer 10 -60 0
move BombEffect 10 -60 0
move {soldier} -10 1.56 10
move Superman -10 1.6 {hero_z}
look Superman {soldier}
frames 40
move {soldier} -10 1.56 10
{hide}
frames 1
"""


def hidden(part):
    """Draws a part fully transparent: everything else in the frame stays as it was."""
    return f"set {SOLDIER}/{part} MeshRenderer.color [0, 0, 0, 0]"


def shoot(binary, env, size, distance, hide, out):
    script = SCRIPT.format(soldier=SOLDIER, hero_z=10 + distance, hide="\n".join(map(hidden, PARTS)) if hide else "")
    with tempfile.NamedTemporaryFile("w", suffix=".sim", delete=False) as f:
        f.write(script)
    try:
        run = subprocess.run([binary, "--screenshot", out, "--store", ":memory:", "--window", size, "--scene", "GamePlay",
                              "--sim", f.name], cwd=ROOT, env=env, capture_output=True, text=True, timeout=300)
    finally:
        os.remove(f.name)
    if run.returncode != 0:
        sys.exit(f"the shot at {size} failed: {run.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "citystrike"))
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--distance", type=float, default=20.0)
    parser.add_argument("--keep")
    args = parser.parse_args()
    with game_display() as env, tempfile.TemporaryDirectory() as scratch:
        folder = args.keep or scratch
        os.makedirs(folder, exist_ok=True)
        shots = [os.path.join(folder, f"soldier_{args.size}_{name}.png") for name in ("with", "without")]
        for shot, hide in zip(shots, (False, True)):
            shoot(args.binary, env, args.size, args.distance, hide, shot)
        (w, h, a), (_, _, b) = read_png(shots[0]), read_png(shots[1])
    # A pixel belongs to the soldier where the two pictures differ clearly (the rain and the
    # lightning are the same in both: the runs are deterministic).
    rows = [y for y in range(h) if any(sum(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 40 for x in range(w))]
    if not rows:
        sys.exit("no soldier in the view: nothing differs between the two shots")
    columns = [x for x in range(w) if any(sum(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 40 for y in rows)]
    print(f"soldier {args.distance:g} m ahead of the hero at {args.size}: {rows[-1] - rows[0] + 1} px tall, "
          f"{columns[-1] - columns[0] + 1} px wide, rows {rows[0]}..{rows[-1]} of {h}")


if __name__ == "__main__":
    main()
