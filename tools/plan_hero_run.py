#!/usr/bin/env python3
"""Plans a hero scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (keys, the FIRE button, the panels' buttons), deciding each tenth of a
second from what the game shows, and writes down every key it pressed and when. The written
scenario holds only the keys and the waits, so it replays the same game (the sim is
deterministic) and fails when the content stops being winnable that way.

    tools/plan_hero_run.py [--touch] [--restarts] OUT.sim MISSION [MISSION...]   e.g. 0, or 0 1 2 ... 14

With --touch it plays as a phone's player does, by `touch` alone: one thumb on the on-screen
stick (forward and back), one dragging the open view to turn, and the UP, DOWN and FIRE buttons
and every menu button tapped where the screen shows them (`rect` queries).

The run starts at the splash on an empty store, answers the consent question, picks the first
mission in the level selection, and after each win presses NEXT for the following one. With
--restarts it plays on a store file instead and, on each win's panel, closes the game (a `restart`:
nothing more is saved), starts it again and picks the next mission in the level selection, which
must show the win and the unlock. Run it
again after changing a hero mission's content, then read the new scenario before committing.
"""
import json
import math
import os
import sys

from simdriver import Sim, fresh_store
STEP = 3                 # frames between decisions
SQUARE = 37.0            # the open plaza around the middle (no buildings within it): fly the street until inside it
FIRE_RANGE = 30.0
DEBUG = os.environ.get("PLAN_DEBUG") == "1"
# For trying one late mission quickly: opens the level selection up to it (not for committed scenarios).
UNLOCK = os.environ.get("PLAN_UNLOCK")


class Keys:
    """The player's keys and the FIRE button, as a keyboard player holds them."""

    def __init__(self, sim):
        self.sim = sim
        self.firing = False

    def key(self, name, down):
        self.sim.hold(name, down)

    def fire(self, on):
        if on != self.firing:
            self.sim.send("down Canvas/FireButton" if on else "up Canvas/FireButton")
            self.firing = on

    def turn(self, degrees):
        self.key("TurnRight", degrees > 5), self.key("TurnLeft", degrees < -5)

    def release(self):
        self.sim.release_all()
        self.fire(False)


class Thumbs:
    """The same player on a phone: fingers on the stick, the view, and the UP, DOWN and FIRE buttons."""
    STICK, VIEW, RISE, SINK, FIRE = 1, 2, 3, 4, 5
    DEGREES_PER_PIXEL = 4.0 / 25.0  # HeroMovement.mouse_turn over the drag's pixels per unit
    MOST_PIXELS = 25                 # a drag turns at most one unit a frame

    def __init__(self, sim):
        self.sim = sim
        self.down = {}  # finger -> where it is
        self.ahead = 0
        x, y, w, h = sim.json("rect Canvas/MoveStick")
        self.stick = (round(x + w / 2), round(y + h / 2), min(w, h) / 2)
        self.buttons = {"Rise": (self.RISE, sim.centre("Canvas/RiseButton")),
                        "Sink": (self.SINK, sim.centre("Canvas/SinkButton")),
                        "Fire": (self.FIRE, sim.centre("Canvas/FireButton"))}
        # Open view, clear of the crosshair and the buttons: (840, 260) of a 1280x720 screen.
        w, h = (int(v) for v in os.environ.get("PLAN_SCREEN", "1280x720").split("x"))
        self.view_from = (round(w * 840 / 1280), round(h * 260 / 720))
        self.view_span = (round(w * 300 / 1280), round(w * 1000 / 1280))

    def touch(self, finger, phase, at):
        self.sim.send(f"touch {finger} {phase} {at[0]} {at[1]}")
        if phase == "up":
            self.down.pop(finger, None)
        else:
            self.down[finger] = at

    def hold(self, name, on):
        finger, at = self.buttons[name]
        if on and finger not in self.down:
            self.touch(finger, "down", at)
        elif not on and finger in self.down:
            self.touch(finger, "up", at)

    def key(self, name, down):
        if name in ("Rise", "Sink"):
            self.hold(name, down)
            return
        want = {"Forward": 1, "Back": -1}[name]
        if down:
            self.ahead = want
        elif self.ahead == want:
            self.ahead = 0
        cx, cy, r = self.stick
        at = (cx, round(cy - r * self.ahead))  # up the screen is ahead
        if self.STICK not in self.down:
            self.touch(self.STICK, "down", (cx, cy))
        if self.down[self.STICK] != at:
            self.touch(self.STICK, "move", at)

    def fire(self, on):
        self.hold("Fire", on)

    def turn(self, degrees):
        if abs(degrees) <= 3:
            return
        pixels = max(-self.MOST_PIXELS, min(self.MOST_PIXELS, round(degrees / self.DEGREES_PER_PIXEL)))
        at = self.down.get(self.VIEW)
        if at is None or not self.view_span[0] <= at[0] + pixels <= self.view_span[1]:
            if at is not None:
                self.touch(self.VIEW, "up", at)
            at = self.view_from
            self.touch(self.VIEW, "down", at)
        self.touch(self.VIEW, "move", (at[0] + pixels, at[1]))

    def release(self):
        for finger, at in sorted(self.down.items()):
            self.touch(finger, "up", at)
        self.ahead = 0


def fight(sim, mission, hands):
    """Flies to the mission's soldiers and shoots them down; returns when the last one is dying."""
    key, fire = hands.key, hands.fire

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
            print(f"hero {[round(v, 1) for v in hero]} target {[round(v, 1) for v in p]} d {d:.1f}"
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
            hands.turn(0)
            key("Forward", True), key("Back", False)
        else:
            hands.turn(turn)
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
    hands.release()


def main():
    args = sys.argv[1:]
    touch = args[:1] == ["--touch"]
    if touch:
        args = args[1:]
    restarts = args[:1] == ["--restarts"]
    if restarts:
        args = args[1:]
    out, missions = args[0], [int(m) for m in args[1:]]
    store = fresh_store(out)
    # For looking at a run on another screen (not for committed scenarios): PLAN_SCREEN=720x1280.
    screen = ["--screen", os.environ["PLAN_SCREEN"]] if os.environ.get("PLAN_SCREEN") else []
    sim = Sim("--store", store, *screen) if restarts else Sim(*screen)
    sim.out = out
    first = missions[0]
    press = sim.tap if touch else (lambda path: sim.send(f"press {path}"))
    if touch:
        sim.send("# Played by touch alone, as on a phone; planned by tools/plan_hero_run.py --touch.")
    else:
        sim.send("# Played with the player's controls only; planned by tools/plan_hero_run.py.")
    sim.send("frames 1")
    press("Canvas/GDPR_panel/Accept")
    sim.send("until scene == MainManu within 3")
    if UNLOCK:
        sim.send(f"pref set ulevels int {UNLOCK}")
    press("Canvas/Play")
    sim.send("until scene == LevelSelection within 3")
    sim.send("frames 1")
    press(f"Canvas/Missions/Mission{first}")
    for i, mission in enumerate(missions):
        sim.send(f"# Mission {mission}: the intro camera hands over after 6 s, then the player flies.")
        sim.send("until scene == GamePlay within 3" if i == 0 or restarts else "frames 1")
        sim.send(f"expect pref level == {mission}")
        sim.send("until active Superman/MainCamera == true within 7")
        # Until a first win the mission starts with the how-to-play card; a player reads it and
        # taps GOT IT (keys play around it, so the keyboard's player leaves it be).
        if touch and sim.json("active Canvas/HowToPlayCard"):
            press("Canvas/HowToPlayCard/Close")
        clock = int(sim.value("@GameManager GameManager.time"))
        fight(sim, mission, Thumbs(sim) if touch else Keys(sim))
        left = int(sim.value("@GameManager GameManager.time"))
        print(f"mission {mission}: won with {left} s of {clock} on the clock ({100 * left // clock} % left)", file=sys.stderr)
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
        if restarts:
            sim.relaunch_to_level_selection(press, "ulevels", mission)
            if i + 1 < len(missions):
                press(f"Canvas/Missions/Mission{missions[i + 1]}")
        elif i + 1 < len(missions):
            press("Canvas/CompletePanel/Next")
    sim.write(out, ["# store: file"] if restarts else [])
    print(f"{out}: missions {missions} won, hero health {sim.value('@GameManager GameManager.playerhealth')}")
    sim.close()
    if restarts:
        os.remove(store)


if __name__ == "__main__":
    main()
