#!/usr/bin/env python3
"""Renders a picture of each mission kind with the game itself (the screenshot command, under a
private Xvfb and Mesa's software OpenGL, from the same scripts as tools/make_screenshots.py)
and writes it as the main menu's card sprite, assets/resources/sprites/cards/KIND.bmp: the
middle of the 3D view at 1280x720, cut to 16:9 and scaled down to 192x108. Run it again after
a change of look. Needs Pillow (python3-pil).

Usage: tools/make_kind_pictures.py [--binary build/citystrike]
"""
import argparse
import os
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "screenshot"))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from make_screenshots import game_display, shoot  # noqa: E402

# The part of each 1280x720 picture that shows the kind best, clear of most of the HUD.
CROPS = {"hero": (400, 120, 1040, 480), "hostage": (160, 150, 1120, 690), "checkpoint": (120, 70, 880, 497),
         "vehicle": (240, 110, 1040, 560)}
SIZE = (192, 108)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "citystrike"))
    args = parser.parse_args()
    out_dir = os.path.join(ROOT, "assets", "resources", "sprites", "cards")
    os.makedirs(out_dir, exist_ok=True)
    with game_display() as env, tempfile.TemporaryDirectory() as scratch:
        for kind, crop in CROPS.items():
            shot = os.path.join(scratch, kind + ".png")
            shoot(args.binary, env, kind, "1280x720", shot)
            target = os.path.join(out_dir, kind + ".bmp")
            Image.open(shot).convert("RGB").crop(crop).resize(SIZE, Image.LANCZOS).save(target)
            print(target)


if __name__ == "__main__":
    main()
