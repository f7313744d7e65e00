#!/usr/bin/env python3
"""Plans a hostage scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (the look keys, the scope toggle, the FIRE button, the screens' buttons),
deciding from what the game shows, and writes down every key it pressed and every wait. The
written scenario holds only those, with checks of what the screen shows, so it replays the same
game (the sim is deterministic) and fails when a mission stops being winnable that way.

    tools/plan_hostage_run.py [--restarts] [--touch] OUT.sim MISSIONS      e.g. 15 for missions 1 to 15 in a row
    tools/plan_hostage_run.py --measure [--careless] [FIRST LAST]          each mission alone, nothing written

With --touch it plays by `touch` alone, as on a phone: a thumb drags the view to aim, FIRE, the
scope toggle and every screen's buttons are tapped where `rect` shows them.

The run starts at the splash on an empty store, answers the consent question, picks the hostage
missions in the main menu and the first mission in the level selection; in each mission it
raises the scope, turns to each guard in turn, holds fire on it, and after the win presses NEXT
and OK for the following one. With --restarts it plays the hostage campaign on a store file and,
on each win's result screen, closes the game (a `restart`: nothing more is saved), starts it
again and picks the next mission in the level selection, which must show the win and the unlock.
Run it again after changing a hostage mission's content.
"""
import collections
import json
import math
import os
import random
import sys

import simdriver
DT = 1.0 / 60.0
# The look controller's turn through the raised scope: 40 degrees a second at the wide view of
# 65 degrees, scaled by the scope's 25.
SCOPED_TURN = 40.0 * DT * 25.0 / 65.0
CHEST = 1.3
ON_TARGET = "Canvas/ScopeView/OnTarget"
TOUCH = False
DEBUG = os.environ.get("PLAN_DEBUG") == "1"
# A drag: 25 pixels are one unit of "Mouse X"/"Mouse Y", at most one a frame; the look
# controller turns 2.5 degrees a unit at the wide view, less through the scope.
PIXELS_PER_UNIT, MOST_PIXELS, DEGREES_PER_UNIT = 25.0, 25, 2.5
VIEW, FIRE_FINGER, TAP_FINGER = 2, 5, 9
FIRE_AT = (0, 0)


class Sim(simdriver.Sim):
    def __init__(self, *options):
        super().__init__(*(options or ("--campaign", "hero")))

    def wait_for(self, query, want, seconds, check=True):
        """Runs frames until the query shows `want`; records the frames and a check."""
        for _ in range(int(seconds / DT)):
            if self.json(query) == want:
                if check:
                    shown = want if query in ("scene", "campaign") else json.dumps(want)
                    self.note(f"expect {query} == {shown}")
                return
            self.send("frames 1")
        raise SystemExit(f"{query} never became {want} in {seconds} s")


def wrap(degrees):
    return (degrees + 180.0) % 360.0 - 180.0


class Drag:
    """The aiming thumb: down on the open view, moved by the pixels a turn needs."""

    def __init__(self, sim):
        self.sim = sim
        self.at = None

    def turn(self, d_yaw, d_pitch):
        scale = float(self.sim.json("RifleCamera Camera.field_of_view")) / 65.0
        per_degree = PIXELS_PER_UNIT / (DEGREES_PER_UNIT * scale)
        dx = max(-MOST_PIXELS, min(MOST_PIXELS, round(d_yaw * per_degree)))
        dy = max(-MOST_PIXELS, min(MOST_PIXELS, round(d_pitch * per_degree)))  # down the screen looks down
        if dx == 0 and dy == 0:
            return False
        if self.at is None or not (200 <= self.at[0] + dx <= 900 and 120 <= self.at[1] + dy <= 600):
            self.lift()
            self.at = (520, 360)
            self.sim.send(f"touch {VIEW} down {self.at[0]} {self.at[1]}")
        self.at = (self.at[0] + dx, self.at[1] + dy)
        self.sim.send(f"touch {VIEW} move {self.at[0]} {self.at[1]}")
        return True

    def lift(self):
        if self.at is not None:
            self.sim.send(f"touch {VIEW} up {self.at[0]} {self.at[1]}")
            self.at = None


def hold_fire(sim, on):
    if not TOUCH:
        sim.send("down Canvas/FireButton" if on else "up Canvas/FireButton")
        return
    global FIRE_AT
    if on:
        FIRE_AT = sim.centre("Canvas/FireButton")
    # Lifted where it went down: the button may have gone for the reload meanwhile.
    sim.send(f"touch {FIRE_FINGER} {'down' if on else 'up'} {FIRE_AT[0]} {FIRE_AT[1]}")


def press(sim, path):
    if TOUCH:
        sim.tap(path, TAP_FINGER)
    else:
        sim.send(f"press {path}")


REACTION = 15   # frames: 0.25 s between what the screen shows and the hand's answer
STEADY = 6      # frames the mark must have rested on the guard before a careful shot
CARELESS = False
WATCH = 0       # frames to follow each guard before shooting (--measure: a lap of his walk)


class Person:
    """What a player sees and does, a quarter of a second late: where the guard stands and
    whether the scope's mark rests on him, an aim that errs and is corrected as he watches, a
    lead for a walking guard. Counts, for the margins, the frames he tracked each guard and
    those in which the mark rested on him (a clear shot open)."""

    def __init__(self, sim, k):
        self.sim = sim
        self.rng = random.Random(500 + k)
        self.seen = collections.deque(maxlen=REACTION + 8)
        self.tracked = self.clear = 0

    def look(self, path):
        under = self.sim.json("RifleCamera AimPoint.under_aim")
        hostage = self.sim.json(f"position {path.rsplit('/', 1)[0]}/Hostage")
        self.seen.append((self.sim.json(f"position {path}"), under == path, hostage))

    def late(self, back=0):
        return self.seen[max(0, len(self.seen) - 1 - REACTION - back)]


def aim_and_fire(sim, person, group, guard):
    """Turns the rifle onto `guard`, waits for a clear shot and holds fire, still following him,
    until he falls. A shot that drops nobody raises the alarm and loses the mission."""
    path = f"{group}/{guard}"
    aim(sim, person, path)
    if sim.json(f"active {path}"):
        raise Lost(f"{path}: the shot missed him")
    sim.note(f"expect active {path} == false")


class Lost(Exception):
    pass


def aim(sim, person, path):
    drag = Drag(sim)
    person.seen.clear()
    person.tracked = person.clear = 0
    error = [person.rng.gauss(0, 0.5), person.rng.gauss(0, 0.35)]  # degrees, yaw and pitch
    steady = 0
    # The washing line's sheet he walks behind, if any, as the screen shows it.
    sheet = sim.json(f"position {path.rsplit('/', 1)[0]}/Sheet{path.rsplit('Guard', 1)[1]}")
    watch = WATCH
    firing = None
    for _ in range(int(60 / DT)):
        person.look(path)
        watch -= 1
        (target, on, hostage), (before, _, hostage_before) = person.late(), person.late(6)
        rifle = sim.json("position RifleCamera")
        pitch, yaw, _ = sim.json("rotation RifleCamera")
        # Led by what he was seen to do over the last tenth of a second, for the reaction's delay.
        lead = [target[i] + (target[i] - before[i]) * (REACTION + 1) / 6.0 for i in range(3)]
        dx, dz = lead[0] - rifle[0], lead[2] - rifle[2]
        want_yaw = math.degrees(math.atan2(dx, dz)) + error[0]
        want_pitch = math.degrees(math.atan2(rifle[1] - (lead[1] + CHEST), math.hypot(dx, dz))) + error[1]
        error = [e * 0.975 for e in error]  # corrected as he watches
        d_yaw, d_pitch = wrap(want_yaw - yaw), wrap(want_pitch - pitch)
        settled = abs(d_yaw) < 0.6 and abs(d_pitch) < 0.6
        if watch > 0 and abs(d_yaw) < 0.25 and abs(d_pitch) < 0.25:
            person.tracked += 1  # for the margin: how much of his walk a shot finds him clear
            person.clear += on
        steady = steady + 1 if on else 0
        # Walking out toward the end of his walk, away from his sheet: he stays clear a while.
        outward = sheet is None or ((target[0] - before[0]) * (target[0] - sheet[0]) +
                                    (target[2] - before[2]) * (target[2] - sheet[2])) > 0
        # The hostage still, and not near the line of the shot: it runs at every shot.
        hostage_clear = math.dist(hostage, rifle) > math.dist(target, rifle) or abs(wrap(
            math.degrees(math.atan2(hostage[0] - rifle[0], hostage[2] - rifle[2])) -
            math.degrees(math.atan2(dx, dz)))) > 2.5
        hostage_clear = hostage_clear and math.dist(hostage, hostage_before) < 0.05
        if WATCH and watch <= 0:
            return  # only watching, for the margin
        if DEBUG and firing is not None:
            print(f"  hold {firing}: mark {sim.json('RifleCamera AimPoint.under_aim')} fire "
                  f"{sim.json('pref FireButton')} d {d_yaw:.2f} {d_pitch:.2f}", file=sys.stderr)
        if firing is not None:
            firing -= 1
            if firing == 0 or not sim.json(f"active {path}"):
                break
        elif watch > 0:
            pass
        elif (CARELESS and on) or (not CARELESS and steady >= STEADY and outward and hostage_clear):
            # Careless: the mark lit on him, fire at once. Careful: it has rested on him a moment
            # and he walks into the clear. The button is held, the aim still following him, until
            # the rifle's bolt ends the shot.
            hold_fire(sim, True)
            firing = int(0.5 / DT)
        if TOUCH:
            if not drag.turn(d_yaw, d_pitch):
                drag.lift()
        else:
            step = SCOPED_TURN
            sim.hold("TurnRight", d_yaw > step / 2)
            sim.hold("TurnLeft", d_yaw < -step / 2)
            # "Back" tilts the view down, "Forward" up.
            sim.hold("Back", d_pitch > step / 2)
            sim.hold("Forward", d_pitch < -step / 2)
        sim.send("frames 1")
    else:
        raise Lost(f"{path} never stood clear under the aim")
    hold_fire(sim, False)
    sim.release_all()
    drag.lift()


def play_mission(sim, k):
    group = f"Level/Mission{k}"
    sim.wait_for("scene", "GamePlay", 5)
    sim.send("frames 1")
    sim.note(f"expect pref Level == {k}")
    press(sim, "Canvas/AimToggle")
    sim.wait_for("active Canvas/FireButton", True, 3)
    guards = int(sim.json("RifleCamera SniperControl.totallEnemies"))
    sim.note(f'expect text Canvas/GuardsPanel/Total == " / {guards}"')
    person = Person(sim, k)
    for g in range(guards):
        # The fire button is away while the rifle reloads after its sixth shot.
        sim.wait_for("active Canvas/FireButton", True, 4, check=False)
        aim_and_fire(sim, person, group, f"Guard{g}")

    sim.note('expect text Canvas/GuardsPanel/Left == "0"')
    sim.wait_for("scene", "GameOver", 15)
    sim.send("frames 1")
    sim.note("expect pref Condition == 1")
    sim.note("expect active Canvas/Won == true")


def measure(first, last):
    """Each mission on its own, nothing written: whether the bot wins, and (unless careless) its
    margin, from a second run in which it only follows each guard in turn a while, shooting
    nobody: the share of that time a shot would have dropped him."""
    global WATCH
    for k in range(first, last + 1):
        result = "won"
        for watching in ((False, True) if not CARELESS else (False,)):
            WATCH = int(14 / DT) if watching else 0
            sim = Sim("--campaign", "hostage")
            sim.send(f"pref set level int {k - 1}")
            sim.send("load GamePlay")
            sim.send("frames 1")
            try:
                if watching:
                    press(sim, "Canvas/AimToggle")
                    sim.wait_for("active Canvas/FireButton", True, 3, check=False)
                    person = Person(sim, k)
                    shares = []
                    for g in range(int(sim.json("RifleCamera SniperControl.totallEnemies"))):
                        aim(sim, person, f"Level/Mission{k}/Guard{g}")
                        shares.append(person.clear / max(1, person.tracked))
                    result += (f"; a shot would have dropped the hardest guard {100 * min(shares):.0f} % of the"
                               f" time the aim followed him (all guards {100 * sum(shares) / len(shares):.0f} %)")
                else:
                    play_mission(sim, k)
            except (Lost, SystemExit) as e:
                result = f"lost ({e})"
            sim.close()
        print(f"mission {k}: {result}", file=sys.stderr)
    WATCH = 0


def main():
    global TOUCH, CARELESS
    args = sys.argv[1:]
    if args[:1] == ["--measure"]:
        CARELESS = "--careless" in args
        rest = [int(a) for a in args[1:] if a != "--careless"]
        first, last = (rest + [1, 15])[:2] if rest else (1, 15)
        return measure(first, last)
    restarts = "--restarts" in args
    TOUCH = "--touch" in args
    args = [a for a in args if a not in ("--restarts", "--touch")]
    out, missions = args[0], int(args[1])
    store = simdriver.fresh_store(out)
    sim = Sim("--campaign", "hostage", "--store", store) if restarts else Sim()
    sim.send("frames 1")
    press(sim, "Canvas/GDPR_panel/Accept")
    sim.wait_for("scene", "MainManu", 4)
    sim.send("frames 1")
    if not restarts:
        press(sim, "Canvas/MissionKinds/Hostage")
        sim.send("frames 2")
    sim.note("expect campaign == hostage")
    press(sim, "Canvas/Play")
    sim.wait_for("scene", "LevelSelection", 4)
    sim.send("frames 1")
    press(sim, "Canvas/Missions/Mission0")
    for k in range(1, missions + 1):
        sim.note(f"# Mission {k}")
        play_mission(sim, k)
        if restarts:
            sim.relaunch_to_level_selection(lambda path: press(sim, path), "ulevels", k - 1)
            if k < missions:
                press(sim, f"Canvas/Missions/Mission{k}")
            continue
        if k == missions:
            break
        if k == 15:
            break
        press(sim, "Canvas/Next")
        sim.wait_for("scene", "Loading", 3)
        sim.send("frames 1")
        press(sim, "Canvas/OK")
    if missions == 15 and not restarts:
        sim.note("expect active Canvas/Complete == true")
        sim.note("expect active Canvas/Next == false")
    header = [
        f"# Hostage missions 1 to {missions} won in a row with the player's controls alone, from the splash on an",
        "# empty store: the hostage missions chosen in the main menu, the scope raised, each guard turned to",
        "# with the look keys and shot with FIRE; NEXT and OK lead on. Written by tools/plan_hostage_run.py.",
    ]
    if TOUCH:
        header = [
            f"# Hostage missions 1 to {missions} won in a row by touch alone, as on a phone, from the splash on an",
            "# empty store: the hostage missions tapped in the main menu, the scope raised, each guard turned to",
            "# with a dragging thumb and shot with FIRE; NEXT and OK lead on. Written by",
            "# tools/plan_hostage_run.py --touch.",
        ]
    if restarts:
        header = ["# campaign: hostage", "# store: file",
                  f"# Hostage missions 1 to {missions} from the first start with the player's controls alone; on each",
                  "# win's result screen the game is closed and started again, and the level selection shows",
                  "# the win and the unlock. Written by tools/plan_hostage_run.py --restarts."]
    sim.write(out, header)
    sim.close()
    if restarts:
        os.remove(store)


if __name__ == "__main__":
    main()
