#!/usr/bin/env python3
"""Start to first frame of the desktop window: the time from starting `citystrike` until it says
its first frame has been handed to the display, under a private Xvfb on Mesa's software OpenGL
with two threads (LP_NUM_THREADS=2). Runs it repeatedly and prints the median, the range and
the machine's load.

Usage: bench/first_frame.py [--binary build/citystrike] [--before OTHER_BINARY] [--runs 9]
With --before, the runs alternate between the two builds, so that both see the same load.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "screenshot"))
from check_screenshots import start_xvfb  # noqa: E402


def first_frame_ms(binary, env):
    start = time.monotonic()
    game = subprocess.Popen([binary, "--store", ":memory:", "--seed", "1", "--quit-after-frames", "1"], cwd=ROOT,
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    shown = None
    for line in game.stdout:
        if line.startswith("first frame shown"):
            shown = (time.monotonic() - start) * 1000.0
    if game.wait(timeout=60) != 0 or shown is None:
        sys.exit(f"{binary} did not show a first frame (exit {game.returncode})")
    return shown


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "citystrike"))
    parser.add_argument("--before", help="another build to measure alternately with --binary")
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2")
    env.pop("WAYLAND_DISPLAY", None)
    builds = [("before", args.before), ("after", args.binary)] if args.before else [("this build", args.binary)]
    times = {label: [] for label, _ in builds}
    try:
        for _ in range(args.runs):
            for label, binary in builds:
                times[label].append(first_frame_ms(binary, env))
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
    load = os.getloadavg()[0]
    for label, t in times.items():
        print(f"{label}: first frame {statistics.median(t):.0f} ms median ({min(t):.0f} to {max(t):.0f}), "
              f"{len(t)} runs, load {load:.0f}")


if __name__ == "__main__":
    main()
