#!/usr/bin/env python3
"""Renders the pictures of each mission kind and the main menu at 1280x720 and 720x1280 with the
game's own screenshot command, under a private Xvfb and Mesa's software OpenGL, and writes them
at half size in 256 colours into docs/screenshots/LABEL/ (LABEL e.g. "before" or "after").

Usage: tools/make_screenshots.py [--binary build/citystrike] [--full] LABEL
--full keeps the full size. Needs Pillow (python3-pil) for the reduced copies.
"""
import argparse
import contextlib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "screenshot"))
from check_screenshots import start_xvfb  # noqa: E402

try:
    from PIL import Image
except ImportError:
    Image = None

SHOTS = {
    "menu": ["--scene", "MainManu", "--frames", "5"],
    "hero": ["--scene", "GamePlay", "--sim", "tools/screenshots/hero.sim"],
    "vehicle": ["--campaign", "vehicle", "--scene", "GamePlay", "--sim", "tools/screenshots/vehicle.sim"],
    "hostage": ["--campaign", "hostage", "--scene", "GamePlay", "--sim", "tools/screenshots/hostage.sim"],
    "hostage_scope": ["--campaign", "hostage", "--scene", "GamePlay", "--sim", "tools/screenshots/hostage_scope.sim"],
    "checkpoint": ["--campaign", "checkpoint", "--scene", "GamePlay", "--sim", "tools/screenshots/checkpoint.sim"],
}
SIZES = ["1280x720", "720x1280"]


@contextlib.contextmanager
def game_display():
    """A private Xvfb for the shots, and the environment a screenshot run gets there: software GL,
    no sound. Yields that environment and stops the display afterwards."""
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        yield env
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


def shoot(binary, env, name, size, out):
    """Renders the shot `name` at `size` (WxH) into the PNG `out`; exits naming it if the game fails."""
    run = subprocess.run([binary, "--screenshot", out, "--store", ":memory:", "--window", size] + SHOTS[name], cwd=ROOT,
                         env=env, capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit(f"{name} at {size} failed: {run.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("label")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "citystrike"))
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--only", help="comma-separated shot names")
    args = parser.parse_args()
    if Image is None and not args.full:
        sys.exit("make_screenshots: the reduced copies need Pillow (python3-pil; Debian's python3), or pass --full")
    out_dir = os.path.join(ROOT, "docs", "screenshots", args.label)
    os.makedirs(out_dir, exist_ok=True)
    names = args.only.split(",") if args.only else list(SHOTS)
    with game_display() as env, tempfile.TemporaryDirectory() as scratch:
        for name in names:
            for size in SIZES:
                full = os.path.join(scratch, f"{name}_{size}.png")
                shoot(args.binary, env, name, size, full)
                target = os.path.join(out_dir, f"{name}_{size}.png")
                if args.full:
                    os.replace(full, target)
                else:
                    picture = Image.open(full)
                    half = picture.convert("RGB").resize((picture.width // 2, picture.height // 2), Image.LANCZOS)
                    # 256 colours: a third of the bytes, and the look still reads.
                    half.quantize(colors=256, method=Image.Quantize.MEDIANCUT).save(target, optimize=True)
                print(target)


if __name__ == "__main__":
    main()
