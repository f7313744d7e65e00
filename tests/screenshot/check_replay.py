#!/usr/bin/env python3
"""A recorded window session plays again to the same end: starts its own Xvfb, plays the game in a
window with `--record` (xdotool clicks through the consent question and the menus and holds keys
in the first hero mission), ends it as a player closing the window does, then runs the recording with
`citystrike sim` and checks that it ends where the window did (the recording's own closing checks:
the scene, the time scale and every stored key) and that the session's input is in it.

Usage: check_replay.py CITYSTRIKE OUT_DIR (the recording stays in OUT_DIR/session.sim).
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screenshots import start_xvfb  # noqa: E402


def xdotool(display, *args):
    # A window just mapped may refuse the first moves.
    for _ in range(20):
        if subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), capture_output=True).returncode == 0:
            return
        time.sleep(0.25)
    raise RuntimeError("xdotool " + " ".join(args) + " failed")


def window_id(display, pid, wait=20.0):
    end = time.time() + wait
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=dict(os.environ, DISPLAY=display),
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    raise RuntimeError("the game's window did not open")


def main():
    binary, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    recording = os.path.join(out_dir, "session.sim")
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
        game = subprocess.Popen([binary, "--record", recording, "--store", ":memory:", "--window", "1280x720",
                                 "--campaign", "hero"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True)
        window = window_id(display, game.pid)
        time.sleep(1.5)
        # The consent panel's accept, the main menu's play, the first mission: wherever they are,
        # every click and key goes into the recording, and the replay must follow it.
        # (Where `citystrike sim`'s rect queries put them on a 1280x720 screen.)
        for x, y, wait in [(810, 510, 3.0), (640, 318, 4.0), (240, 254, 4.0)]:
            xdotool(display, "mousemove", "--window", window, str(x), str(y), "click", "1")
            time.sleep(wait)
        for key in ["w", "space", "e", "Left"]:
            xdotool(display, "keydown", "--window", window, key)
            time.sleep(0.4)
            xdotool(display, "keyup", "--window", window, key)
        xdotool(display, "mousemove", "--window", window, "400", "300", "mousedown", "1")
        for x in range(400, 700, 30):
            xdotool(display, "mousemove", "--window", window, str(x), "320")
            time.sleep(0.05)
        xdotool(display, "mouseup", "1")
        time.sleep(0.5)
        game.send_signal(signal.SIGTERM)  # a closed window: SDL turns it into a quit
        output, _ = game.communicate(timeout=30)
        if game.returncode != 0:
            raise SystemExit(f"the window ended with {game.returncode}:\n{output}")
    finally:
        xvfb.terminate()
        xvfb.wait()

    text = open(recording).read()
    for wanted in ["seed ", "campaign hero", "screen 1280x720", "mouse down", "mouse move", "key W down",
                   "key Forward down", "dt ", "frames ", "expect scene == "]:
        if wanted not in text:
            raise SystemExit(f"{recording}: no '{wanted}' line; the recording:\n{text[:3000]}")
    replay = subprocess.run([binary, "sim", recording], capture_output=True, text=True)
    if replay.returncode != 0:
        raise SystemExit(f"the replay of {recording} did not end where the window did ({replay.returncode}):\n"
                         f"{replay.stderr}\n{replay.stdout[-2000:]}")
    ended = [line for line in text.splitlines() if line.startswith("expect ")]
    print(f"{recording}: {text.count(chr(10))} lines, replayed to the same end ({len(ended)} checks: {ended[0]})")


if __name__ == "__main__":
    main()
