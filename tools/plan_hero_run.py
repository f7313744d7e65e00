#!/usr/bin/env python3
"""Plans a hero scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (keys, the FIRE button, the panels' buttons), deciding each tenth of a
second from what the game shows, and writes down every key it pressed and when. The written
scenario holds only the keys and the waits, so it replays the same game (the sim is
deterministic) and fails when the content stops being winnable that way.

    tools/plan_hero_run.py OUT.sim MISSION [MISSION...]   e.g. 0, or 0 1 2 ... 14

The run starts at the splash on an empty store, answers the consent question, picks the first
mission in the level selection, and after each win presses NEXT for the following one. Run it
again after changing a hero mission's content, then read the new scenario before committing.
"""
import json
import math
import os
import sys

from simdriver import Sim
STEP = 3                 # frames between decisions
SQUARE = 37.0            # the open plaza around the middle (no buildings within it): fly the street until inside it
FIRE_RANGE = 30.0
DEBUG = os.environ.get("PLAN_DEBUG") == "1"
# For trying one late mission quickly: opens the level selection up to it (not for committed scenarios).
UNLOCK = os.environ.get("PLAN_UNLOCK")


def fight(sim, mission):
    """Flies to the mission's soldiers and shoots them down; returns when the last one is dying."""
    firing = False
    key, held = sim.hold, sim.held

    def fire(on):
        nonlocal firing
        if on != firing:
            sim.send("down Canvas/FireButton" if on else "up Canvas/FireButton")
            firing = on

    for _ in range(60 * int(os.environ.get("PLAN_LIMIT", "300")) // STEP):
        hero = sim.position("Superman")
        ahead = sim.position("Superman/RayGun/AimEnd")  # fixed on the hero, 20 ahead
        heading = [ahead[0] - hero[0], ahead[2] - hero[2]]
        n = math.hypot(*heading)
        heading = [heading[0] / n, heading[1] / n]
        target = None
        for k in range(10):
            path = f"Levels/Level{mission}/Soldier{k}"
            p = sim.position(path)
            if p is None or float(sim.value(f"{path} DestroyByContact.enemyhealth")) <= 0:
                continue
            d = math.dist(p, hero)
            if target is None or d < target[0]:
                target = (d, p)
        if target is None:
            break
        d, p = target
        if DEBUG and len(sim.script) % 40 == 0:
            print(f"hero {[round(v, 1) for v in hero]} target {[round(v, 1) for v in p]} d {d:.1f} held {sorted(held)} fire {firing}"
                  f" health {sim.value('@GameManager GameManager.playerhealth')}", file=sys.stderr)
        # A player puts the crosshair on the soldier: the camera sits over the hero's shoulder, so
        # turn by the line from the camera, not from the hero.
        eye = sim.position("Superman/MainCamera")
        to = [p[0] - eye[0], p[2] - eye[2]]
        flat = math.hypot(p[0] - hero[0], p[2] - hero[2])
        # Positive: the soldier is to the right of the heading.
        turn = math.degrees(math.atan2(heading[1] * to[0] - heading[0] * to[1], heading[0] * to[0] + heading[1] * to[1]))
        in_square = max(abs(hero[0]), abs(hero[2])) < SQUARE
        if not in_square:  # down the street the spawn point faces, low over it
            key("TurnRight", False), key("TurnLeft", False)
            key("Forward", True), key("Back", False)
        else:
            key("TurnRight", turn > 5), key("TurnLeft", turn < -5)
            key("Forward", flat > 12 and abs(turn) < 45), key("Back", flat < 7)
        key("Sink", hero[1] > 2.4), key("Rise", hero[1] < 1.7)
        # Fire as a player does: while the crosshair shows red (the aim holds a soldier) and the
        # laser bar is not empty; holding it on nothing only drains the bar.
        locked = json.loads(sim.value("Canvas/Crosshair/Dot Image.color"))[1] < 0.5
        energy = float(sim.value("fill Canvas/LazerFrame/LazerBar"))
        fire(in_square and locked and energy > 0.01 and d < FIRE_RANGE)
        sim.send(f"frames {STEP}")
    else:
        sim.write(sim.out + ".failed")
        raise SystemExit(f"mission {mission}: not won in 300 s; the run so far is in {sim.out}.failed")
    sim.release_all()
    fire(False)


def main():
    out, missions = sys.argv[1], [int(m) for m in sys.argv[2:]]
    sim = Sim()
    sim.out = out
    first = missions[0]
    sim.send("# Played with the player's controls only; planned by tools/plan_hero_run.py.")
    sim.send("frames 1")
    sim.send("press Canvas/GDPR_panel/Accept")
    sim.send("until scene == MainManu within 3")
    if UNLOCK:
        sim.send(f"pref set ulevels int {UNLOCK}")
    sim.send("press Canvas/Play")
    sim.send("until scene == LevelSelection within 3")
    sim.send("frames 1")
    sim.send(f"press Canvas/Missions/Mission{first}")
    for i, mission in enumerate(missions):
        sim.send(f"# Mission {mission}: the intro camera hands over after 6 s, then the player flies.")
        sim.send("until scene == GamePlay within 3" if i == 0 else "frames 1")
        sim.send(f"expect pref level == {mission}")
        sim.send("until active Superman/MainCamera == true within 7")
        fight(sim, mission)
        last = mission == 14
        panel = "Canvas/GameCompletePanel" if last else "Canvas/CompletePanel"
        sim.send(f"until active {panel} == true within 6")
        sim.send("frames 1")
        sim.send("expect text Canvas/ScoreText == \"0  \"")
        sim.send("expect active Canvas/FailedPanel == false")
        if last:
            sim.send("expect active Canvas/CompletePanel == false")
        # A new store starts with 800 coins; every mission won pays 200.
        sim.send(f"expect pref Coins == {800 + 200 * (i + 1)}")
        # The director freezes 3 s after the last kill; the ad that kill asks for holds the game 3 s more.
        sim.send("until timescale == 0 within 6.2")
        if i + 1 < len(missions):
            sim.send("press Canvas/CompletePanel/Next")
    sim.write(out)
    print(f"{out}: missions {missions} won, hero health {sim.value('@GameManager GameManager.playerhealth')}")
    sim.close()


if __name__ == "__main__":
    main()
