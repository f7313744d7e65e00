#!/usr/bin/env python3
"""Shows pictures as a viewer with red-green colour blindness would see them, to check that the
game's cues do not rest on red against green alone: each PNG given is written beside itself as
NAME_deutan.png (and _protan), simulated with the Machado, Oliveira and Fernandes matrices at
full severity in linear light. Needs Pillow (python3-pil).

Usage: tools/colour_blind_view.py PICTURE.png [...]
"""
import sys

from PIL import Image

MATRICES = {
    "deutan": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "protan": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
}


def to_linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    return round(255 * (12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055))


def simulate(picture, matrix):
    linear = [to_linear(v) for v in range(256)]
    out = Image.new("RGB", picture.size)
    out.putdata([tuple(to_srgb(sum(m * linear[c] for m, c in zip(row, p))) for row in matrix)
                 for p in picture.getdata()])
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        picture = Image.open(path).convert("RGB")
        for kind, matrix in MATRICES.items():
            target = path[:-4] + f"_{kind}.png"
            simulate(picture, matrix).save(target)
            print(target)


if __name__ == "__main__":
    main()
