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


def game_window(display, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=dict(os.environ, DISPLAY=display),
                           capture_output=True, text=True).stdout.split()
    return found[-1] if found else None


def xdotool(display, pid, *args):
    """Runs xdotool on the game's window, found again each time: on a software renderer the game
    opens its window a second time (without multisampling), so a first id may be gone."""
    for _ in range(40):
        window = game_window(display, pid)
        command = [a if a != "WINDOW" else window for a in args]
        if window and subprocess.run(["xdotool", *command], env=dict(os.environ, DISPLAY=display),
                                     capture_output=True).returncode == 0:
            return
        time.sleep(0.25)
    raise RuntimeError("xdotool " + " ".join(args) + " failed")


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
        time.sleep(1.5)
        # The consent panel's accept, the main menu's play, the first mission: wherever they are,
        # every click and key goes into the recording, and the replay must follow it.
        # (Where `citystrike sim`'s rect queries put them on a 1280x720 screen.)
        for x, y, wait in [(810, 510, 3.0), (640, 318, 4.0), (240, 254, 4.0)]:
            xdotool(display, game.pid, "mousemove", "--window", "WINDOW", str(x), str(y), "click", "1")
            time.sleep(wait)
        for key in ["w", "space", "e", "Left"]:
            xdotool(display, game.pid, "keydown", "--window", "WINDOW", key)
            time.sleep(0.4)
            xdotool(display, game.pid, "keyup", "--window", "WINDOW", key)
        xdotool(display, game.pid, "mousemove", "--window", "WINDOW", "400", "300", "mousedown", "1")
        for x in range(400, 700, 30):
            xdotool(display, game.pid, "mousemove", "--window", "WINDOW", str(x), "320")
            time.sleep(0.05)
        xdotool(display, game.pid, "mouseup", "1")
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
