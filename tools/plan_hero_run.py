#!/usr/bin/env python3
"""Plans a hero scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (keys, the FIRE button, the panels' buttons), deciding each tenth of a
second from what the game shows, and writes down every key it pressed and when. The written
scenario holds only the keys and the waits, so it replays the same game (the sim is
deterministic) and fails when the content stops being winnable that way.

    tools/plan_hero_run.py [--touch] [--restarts] OUT.sim MISSION [MISSION...]   e.g. 0, or 0 1 2 ... 14
    tools/plan_hero_run.py --careless MISSION [MISSION...]   plays each alone, carelessly; prints how it went
        (PLAN_CARELESS_PATIENCE=S: the seconds it fires at cover before trying another side, default 20)

The bot plays as a person does (`Player`): it sees a quarter of a second late, turns with a few
degrees of error, follows the arrow to the nearest soldier over the roofs, comes down to its
height outside its firing range and fires only while the crosshair is red, circling a soldier
dug in behind cover until it is. Each mission prints what it left on the clock.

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
import collections
import concurrent.futures
import json
import math
import os
import random
import sys

from simdriver import Sim, fresh_store
STEP = 3                 # frames between decisions
# How long the careless player fires at a soldier's cover before it tries another side.
PATIENCE = float(os.environ.get("PLAN_CARELESS_PATIENCE", "20"))
CRUISE = 46.0            # over every roof of the city (the tallest stand 40, sandbags on some)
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
        self.side = 0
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
        axis, want = {"Forward": ("ahead", 1), "Back": ("ahead", -1), "Right": ("side", 1), "Left": ("side", -1)}[name]
        if down:
            setattr(self, axis, want)
        elif getattr(self, axis) == want:
            setattr(self, axis, 0)
        cx, cy, r = self.stick
        at = (round(cx + r * self.side), round(cy - r * self.ahead))  # up the screen is ahead, sideways strafes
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
        self.side = 0


class Player:
    """How the bot plays: a person who sees a change a quarter of a second late and turns with a
    few degrees of error, who either waits for a clear shot (the crosshair red) and circles a
    soldier dug in behind cover until it has one, or, careless, goes for the first soldier in
    sight, closes in and holds fire whenever it is roughly ahead."""

    REACTION = 15  # frames: 0.25 s from what the screen shows to the hands acting on it

    def __init__(self, mission, careless):
        self.careless = careless
        self.rng = random.Random(f"hero {mission}{' careless' if careless else ''}")
        self.seen = collections.deque(maxlen=self.REACTION // STEP + 1)
        self.aim_error, self.error_left = 0.0, 0
        self.unlocked_for = 0.0  # seconds near a soldier without a clear shot
        self.circle = 1
        self.first = None        # the careless player's first soldier in sight
        self.moved = collections.deque(maxlen=40)  # where the hero was over the last 2 s
        self.climb_left = 0      # decisions left climbing out of where it was caught

    def error(self):
        """The turn's error, held for half a second at a time, as a hand's is."""
        if self.error_left <= 0:
            self.aim_error, self.error_left = self.rng.gauss(0.0, 2.5), 10
        self.error_left -= 1
        return self.aim_error


def standing(sim):
    """The soldiers on the field that still stand: (path, position)."""
    out = []
    for k in range(12):
        p = sim.position(f"#Enemy[{k}]")
        if p is None:
            break
        health = float(sim.value(f"#Enemy[{k}] DestroyByContact.enemyhealth"))
        if health > 0:
            out.append((k, p, health))
    return out


def fight(sim, mission, hands, careless=False):
    """Flies to the mission's soldiers and shoots them down as a player does; returns "won" when
    the last one is dying (the ENEMY count at 0), or why the mission was lost."""
    key, fire = hands.key, hands.fire
    me = Player(mission, careless)
    frames = 0
    while True:
        if sim.json("active Canvas/FailedPanel"):
            hands.release()
            return sim.json("text Canvas/FailedPanel/Reason") or "lost"
        if sim.json("text Canvas/ScoreText").strip() in ("0", "-1"):
            break
        hero = sim.position("Superman")
        ahead = sim.position("Superman/RayGun/AimEnd")  # fixed on the hero, 20 ahead
        eye = sim.position("Superman/MainCamera")
        heading = [ahead[0] - hero[0], ahead[2] - hero[2]]
        n = math.hypot(*heading)
        heading = [heading[0] / n, heading[1] / n]
        field = standing(sim)
        locked = json.loads(sim.value("Canvas/Crosshair/Dot Image.color"))[1] < 0.5
        energy = float(sim.value("fill Canvas/LazerFrame/LazerBar"))
        me.seen.append((hero, heading, eye, field, locked))
        # What the hands act on now is what the eyes saw a reaction time ago; the hero's own
        # place and heading are felt at once.
        _, _, _, field, locked = me.seen[0]

        def angle(p):
            to = [p[0] - eye[0], p[2] - eye[2]]
            return math.degrees(math.atan2(heading[1] * to[0] - heading[0] * to[1], heading[0] * to[0] + heading[1] * to[1]))

        target = None
        if careless and me.first is not None:
            target = next((t for t in field if t[0] == me.first), None)
        if target is None and field:
            # The careless player takes the first one in the view; the careful one the nearest,
            # as the arrow over the hero shows.
            ahead_of = [t for t in field if abs(angle(t[1])) < 30]
            target = (ahead_of or field)[0] if careless else min(field, key=lambda t: math.dist(t[1], hero))
            me.first = target[0]
        if target is None:  # the field is clear until the next wave: hold still, let the laser recharge
            hands.release()
            sim.send(f"frames {STEP}")
            frames += STEP
            continue
        p = target[1]
        d = math.dist(p, hero)
        if DEBUG and frames % 600 == 0:
            print(f"mission {mission} t {frames // 60} s: hero {[round(v) for v in hero]} target {[round(v) for v in p]}"
                  f" energy {energy:.2f} health {sim.value('@GameManager GameManager.playerhealth')} locked {locked}",
                  file=sys.stderr)
        flat = math.hypot(p[0] - hero[0], p[2] - hero[2])
        turn = angle(p) + me.error()
        # High over the roofs on the way, down to the soldier's chest height near it.
        want = p[1] + 0.3 if flat < 50 else max(p[1] + 0.3, CRUISE)
        near, far = (7, 12) if careless else (21, 27)
        going = flat > far and abs(turn) < 45
        close = flat < far + 6 and abs(hero[1] - want) < 3
        if close and not locked:
            me.unlocked_for += STEP / 60
        elif locked:
            me.unlocked_for = 0.0
        # Dug in: circle round it, keeping the distance, until the crosshair says the way is clear
        # (the careless player only once a while of firing at the sandbags got it nowhere).
        circling = close and me.unlocked_for > (PATIENCE if careless else 1.0)
        # Caught on a wall or on the sandbags while flying on or circling: climb out, as a player does.
        me.moved.append(hero)
        if (going or circling) and len(me.moved) == me.moved.maxlen and math.dist(me.moved[0], hero) < 1.0:
            me.climb_left = 20
        if me.climb_left > 0:
            me.climb_left -= 1
            want = hero[1] + 5
        hands.turn(turn)
        key("Forward", going)
        key("Back", flat < near)
        key("Sink", hero[1] > want + 0.4), key("Rise", hero[1] < want - 0.4)
        key("Right", circling and me.circle > 0), key("Left", circling and me.circle < 0)
        if careless:
            shoot = abs(turn) < 8 and d < 35
        else:
            shoot = locked and d < 45
        fire(shoot and energy > 0.01)
        sim.send(f"frames {STEP}")
        frames += STEP
    hands.release()
    return "won"


def careless_run(mission):
    """One mission played carelessly from its level selection tile (opened by a store write: a
    measure, not a scenario): what the bot's result was and the clock it left."""
    sim = Sim("--store", ":memory:")
    sim.out = os.devnull
    sim.send("frames 1")
    sim.send("press Canvas/GDPR_panel/Accept")
    sim.send("until scene == MainManu within 3")
    sim.send("pref set ulevels int 15")
    sim.send("press Canvas/Play")
    sim.send("until scene == LevelSelection within 3")
    sim.send("frames 1")
    sim.send(f"press Canvas/Missions/Mission{mission}")
    sim.send("until scene == GamePlay within 3")
    sim.send("until active Superman/MainCamera == true within 7")
    clock = int(sim.value("@GameManager GameManager.time"))
    result = fight(sim, mission, Keys(sim), careless=True)
    left = int(sim.value("@GameManager GameManager.time"))
    health = float(sim.value("@GameManager GameManager.playerhealth"))
    sim.close()
    return f"mission {mission} careless: {result}, {max(left, 0)} s of {clock} left, hero health {max(health, 0):.0f}"


def main():
    args = sys.argv[1:]
    if args[:1] == ["--careless"]:
        # tools/plan_hero_run.py --careless MISSION...: plays each alone, carelessly, and prints how it went.
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            for line in pool.map(careless_run, [int(m) for m in args[1:]]):
                print(line)
        return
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
        result = fight(sim, mission, Thumbs(sim) if touch else Keys(sim))
        if result != "won":
            sim.write(sim.out + ".failed")
            raise SystemExit(f"mission {mission}: {result}; the run so far is in {sim.out}.failed")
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
