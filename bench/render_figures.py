#!/usr/bin/env python3
"""Frame rate, 3D draw calls and triangles of each campaign's heaviest scene at 1280x720 and
2400x1080, on Mesa's software OpenGL with two threads (LP_NUM_THREADS=2), under a private Xvfb:
the figures the architecture page reports. Prints a Markdown table of medians.

Usage: bench/render_figures.py [--binary build/citystrike] [--before OTHER_BINARY] [--frames 150] [--runs 3] [--game-args ARGS]
With --before, the runs alternate between the two builds, so that both see the same load, and
the table gives both.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "screenshot"))
from check_screenshots import start_xvfb  # noqa: E402

SCENES = {
    "hero mission 14, fire held": ["--sim", "bench/hero_mission14_fire.sim"],
    "vehicle mission 1, driving": ["--campaign", "vehicle", "--sim", "bench/vehicle_mission1_drive.sim"],
    "hostage mission 15, scope": ["--campaign", "hostage", "--sim", "bench/hostage_mission15_scope.sim"],
    "checkpoint mission 15": ["--campaign", "checkpoint", "--sim", "bench/checkpoint_mission15.sim"],
    "main menu": ["--scene", "MainManu"],
}
LINE = re.compile(r"frames: ([\d.]+) frames per second, ([\d.]+) ms per frame.* (\d+) 3D draw calls for (\d+) objects, "
                  r"(\d+) triangles")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "citystrike"))
    parser.add_argument("--frames", type=int, default=150)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sizes", default="1280x720,2400x1080")
    parser.add_argument("--before", help="another build to measure alternately with --binary")
    parser.add_argument("--game-args", default="", help="more arguments for every run, e.g. \"--render-scale 1\"")
    args = parser.parse_args()
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2")
    env.pop("WAYLAND_DISPLAY", None)
    builds = [("before", args.before), ("after", args.binary)] if args.before else [("", args.binary)]
    print("| scene | window | build | fps (median) | ms per frame | 3D draws | objects | triangles |")
    print("|---|---|---|---|---|---|---|---|")
    try:
        for name, extra in SCENES.items():
            for size in args.sizes.split(","):
                runs = {label: [] for label, _ in builds}
                for _ in range(args.runs):
                    for label, binary in builds:
                        run = subprocess.run([binary, "--bench-frames", str(args.frames), "--store", ":memory:",
                                              "--window", size] + args.game_args.split() + extra, cwd=ROOT, env=env, capture_output=True,
                                             text=True, timeout=600)
                        m = LINE.search(run.stdout)
                        if run.returncode != 0 or not m:
                            sys.exit(f"{name} at {size} failed: {run.stdout}{run.stderr}")
                        runs[label].append(m.groups())
                for label, _ in builds:
                    r = runs[label]
                    fps = statistics.median(float(x[0]) for x in r)
                    ms = statistics.median(float(x[1]) for x in r)
                    draws, objects, triangles = r[-1][2:]
                    print(f"| {name} | {size} | {label} | {fps:.0f} | {ms:.1f} | {draws} | {objects} | {triangles} |",
                          flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


if __name__ == "__main__":
    main()
