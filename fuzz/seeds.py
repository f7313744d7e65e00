#!/usr/bin/env python3
"""Writes the raw seeds of every fuzz target under OUT/TARGET, for fuzz/make-corpus to minimise.

Drawn from what the game reads: the campaigns; the small scenes whole and every kind of
object of every scene alone (a small file that still reaches its components' readers); the templates; the
sim scenarios whole and line by line; progress stores as the game writes them; and command lines as the README and
the usage show them (arguments split by NUL bytes, as the command-line target reads them).
"""
import hashlib
import json
import os
import sqlite3
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

COMMAND_LINES = [
    [],
    ["--help"],
    ["--version"],
    ["validate"],
    ["validate", "--assets", "assets"],
    ["sim"],
    ["sim", "--help"],
    ["sim", "--scene", "GamePlay"],
    ["sim", "--campaign", "vehicle", "--scene", "GamePlay", "--dt", "0.015625"],
    ["sim", "--campaign", "hostage", "--seed", "7", "--screen", "720x1280"],
    ["sim", "--campaign", "checkpoint", "--store", ":memory:", "script.sim"],
    ["sim", "--ads", "video.init=fail", "--ads", "network.load_seconds=2"],
    ["sim", "--assets", "assets", "--campaign", "hero"],
    ["--screenshot", "shot.png", "--frames", "60", "--scene", "GamePlay", "--window", "1280x720"],
    ["--screenshot", "shot.png", "--sim", "script.sim", "--debug-view", "--render-scale", "0.5"],
    ["--bench-frames", "120", "--sim", "script.sim", "--window", "2400x1080"],
    ["--campaign", "hero", "--store", "progress.db", "--fullscreen", "--seed", "42"],
    ["--record", "session.sim", "--window", "720x1280"],
]


def put(folder, data):
    """Writes `data` under its own hash, so that a seed found twice is kept once."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def files_under(*folders):
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                with open(os.path.join(base, name), "rb") as f:
                    yield name, f.read()


# Larger scenes are seeds only as their objects, one by one: mutating a file of half a megabyte
# is slow and reaches little that its parts do not.
WHOLE_SCENE_BYTES = 64 * 1024


def objects_in(objects):
    for obj in objects:
        if isinstance(obj, dict):
            yield obj
            yield from objects_in(obj.get("children", []))


def stores(folder):
    os.makedirs(folder, exist_ok=True)
    # The table, the mark that it is ours, every kind of value, and a float in the older
    # bit-pattern form.
    rows = [[], [("level", 0, 3), ("Coins", 0, 800)],
            [("level", 0, 14), ("ulevels", 0, 14), ("volume", 1, 0.5), ("campaign", 2, "hero"),
             ("old", 1, struct.unpack("<I", struct.pack("<f", 0.25))[0])]]
    for content in rows:
        path = os.path.join(folder, "store.db")
        if os.path.exists(path):
            os.remove(path)
        db = sqlite3.connect(path)
        db.executescript("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                         "PRAGMA application_id=1129541747;")
        db.executemany("INSERT INTO prefs VALUES(?, ?, ?)", content)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        put(folder, data)


def main():
    out = sys.argv[1]
    for name, data in files_under("assets/campaigns"):
        put(os.path.join(out, "campaign"), data)
    shapes = set()
    for name, data in files_under("assets/scenes", "assets/templates"):
        if len(data) <= WHOLE_SCENE_BYTES:
            put(os.path.join(out, "scene"), data)
        if not name.endswith(".json"):
            continue
        scene = json.loads(data)
        for obj in objects_in(scene.get("objects", []) if isinstance(scene, dict) else []):
            alone = {k: v for k, v in obj.items() if k != "children"}
            shape = json.dumps([[c.get("type"), sorted(c)] for c in alone.get("components", [])], sort_keys=True)
            if shape not in shapes:
                shapes.add(shape)
                put(os.path.join(out, "scene"), json.dumps({"objects": [alone]}, indent=1).encode())
    lines = set()
    for name, data in files_under("tests/scenarios", "tests/screenshot"):
        if name.endswith(".sim"):
            put(os.path.join(out, "sim"), data)
            lines.update(line.strip() for line in data.splitlines())
    # Each command alone as well: a short input runs in a moment and a change to it is a change
    # to the line reader, not to the hundredth line of a played mission.
    for line in sorted(lines):
        if line and not line.startswith(b"#"):
            put(os.path.join(out, "sim"), line + b"\n")
    stores(os.path.join(out, "store"))
    for args in COMMAND_LINES:
        put(os.path.join(out, "command_line"), b"\0".join(a.encode() for a in args))


if __name__ == "__main__":
    main()
