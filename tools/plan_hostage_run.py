#!/usr/bin/env python3
"""Plans a hostage scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (the look keys, the scope toggle, the FIRE button, the screens' buttons),
deciding from what the game shows, and writes down every key it pressed and every wait. The
written scenario holds only those, with checks of what the screen shows, so it replays the same
game (the sim is deterministic) and fails when a mission stops being winnable that way.

    tools/plan_hostage_run.py [--restarts] [--touch] OUT.sim MISSIONS      e.g. 15 for missions 1 to 15 in a row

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
import json
import math
import os
import sys

import simdriver
DT = 1.0 / 60.0
# The look controller's turn through the raised scope: 40 degrees a second at the wide view of
# 65 degrees, scaled by the scope's 25.
SCOPED_TURN = 40.0 * DT * 25.0 / 65.0
CHEST = 1.3
ON_TARGET = "Canvas/ScopeView/OnTarget"
TOUCH = False
# A drag: 25 pixels are one unit of "Mouse X"/"Mouse Y", at most one a frame; the look
# controller turns 2.5 degrees a unit at the wide view, less through the scope.
PIXELS_PER_UNIT, MOST_PIXELS, DEGREES_PER_UNIT = 25.0, 25, 2.5
VIEW, FIRE_FINGER, TAP_FINGER = 2, 5, 9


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
    x, y = sim.centre("Canvas/FireButton")
    sim.send(f"touch {FIRE_FINGER} {'down' if on else 'up'} {x} {y}")


def press(sim, path):
    if TOUCH:
        sim.tap(path, TAP_FINGER)
    else:
        sim.send(f"press {path}")


def aim_and_fire(sim, group, guard):
    """Turns the rifle onto `guard` and holds fire until it falls; a guard that walked off the aim
    as the shot went is aimed at again, as a player would."""
    path = f"{group}/{guard}"
    for attempt in range(3):
        aim(sim, path, guard)
        hold_fire(sim, True)
        for _ in range(int(1.0 / DT)):
            if not sim.json(f"active {path}"):
                break
            sim.send("frames 1")
        hold_fire(sim, False)
        if not sim.json(f"active {path}"):
            sim.note(f"expect active {path} == false")
            return
        sim.wait_for("active Canvas/FireButton", True, 4, check=False)
    raise SystemExit(f"{path} did not fall to three shots")


def aim(sim, path, guard):
    drag = Drag(sim)
    for _ in range(int(20 / DT)):
        # The scope's mark shows green on a guard in reach; the key names which one.
        if sim.json(ON_TARGET + " Image.color")[3] > 0.5 and sim.json("pref CurrentEnemy") == guard:
            break
        rifle = sim.json("position RifleCamera")
        pitch, yaw, _ = sim.json("rotation RifleCamera")
        target = sim.json(f"position {path}")
        dx, dz = target[0] - rifle[0], target[2] - rifle[2]
        want_yaw = math.degrees(math.atan2(dx, dz))
        want_pitch = math.degrees(math.atan2(rifle[1] - (target[1] + CHEST), math.hypot(dx, dz)))
        turns = []
        d_yaw, d_pitch = wrap(want_yaw - yaw), wrap(want_pitch - pitch)
        if TOUCH:
            if not drag.turn(d_yaw, d_pitch):
                drag.lift()
            sim.send("frames 1")
            continue
        if abs(d_yaw) > SCOPED_TURN / 2:
            turns.append(("TurnRight" if d_yaw > 0 else "TurnLeft", round(abs(d_yaw) / SCOPED_TURN)))
        # "Back" tilts the view down, "Forward" up.
        if abs(d_pitch) > SCOPED_TURN / 2:
            turns.append(("Back" if d_pitch > 0 else "Forward", round(abs(d_pitch) / SCOPED_TURN)))
        turns = [(k, min(n, 30)) for k, n in turns if n > 0]
        if not turns:
            sim.send("frames 1")  # on its bearing: wait for it to walk into the aim
            continue
        for key, _ in turns:
            sim.send(f"key {key} down")
        done = 0
        for key, n in sorted(turns, key=lambda t: t[1]):
            sim.send(f"frames {n - done}")
            sim.send(f"key {key} up")
            done = n
        sim.send("frames 1")  # the keys let go at the next frame's input
    else:
        raise SystemExit(f"{path} never came under the aim")
    drag.lift()
    sim.note(f"expect {ON_TARGET} Image.color == {json.dumps(sim.json(ON_TARGET + ' Image.color'))}")


def play_mission(sim, k):
    group = f"Level/Mission{k}"
    sim.wait_for("scene", "GamePlay", 5)
    sim.send("frames 1")
    sim.note(f"expect pref Level == {k}")
    press(sim, "Canvas/AimToggle")
    sim.wait_for("active Canvas/FireButton", True, 3)
    guards = int(sim.json("RifleCamera SniperControl.totallEnemies"))
    sim.note(f'expect text Canvas/GuardsPanel/Total == " / {guards}"')
    for g in range(guards):
        # The fire button is away while the rifle reloads after its sixth shot.
        sim.wait_for("active Canvas/FireButton", True, 4, check=False)
        aim_and_fire(sim, group, f"Guard{g}")
    sim.note('expect text Canvas/GuardsPanel/Left == "0"')
    sim.wait_for("scene", "GameOver", 15)
    sim.send("frames 1")
    sim.note("expect pref Condition == 1")
    sim.note("expect active Canvas/Won == true")


def main():
    global TOUCH
    args = sys.argv[1:]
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
