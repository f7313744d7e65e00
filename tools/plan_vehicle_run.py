#!/usr/bin/env python3
"""Plans a vehicle scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (the driving keys and the screens' buttons), deciding every tenth of a
second from where the rescue vehicle stands, and writes down every key it pressed and when. The
written scenario holds only the keys, the waits and what the screen shows, so it replays the same
game (the sim is deterministic) and fails when the content stops being winnable that way.

    tools/plan_vehicle_run.py [--restarts] [--touch] OUT.sim LAST   e.g. 15: missions 0 to 15 in a row

With --touch it drives by `touch` alone, as on a phone: a finger held on each on-screen arrow in
place of its key, and the screens' buttons tapped where `rect` shows them.

The run starts at the splash on an empty store, answers the consent question, picks the vehicle
missions in the main menu and the first mission button, and after each win presses NEXT and the
briefing's OK. With --restarts it plays the vehicle campaign on a store file and, on each win's
dialog, closes the game (a `restart`: nothing more is saved), starts it again and picks the next
mission in the level selection, which must show the win and the unlock ("levelUnlock"); the level
selection has missions 0 to 14. The route to each target runs along the streets, turning at their crossings. Run
it again after changing the city or the vehicle, then read the new scenario before committing.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_vehicle_scenes as city  # noqa: E402  the layout the scenes were written from
import simdriver  # noqa: E402
STEP = 0.1            # seconds between decisions
CRUISE = 15.0         # metres per second along a street
CORNER = 6.5          # metres per second through a turn
REACHED = 7.0         # a crossing counts as passed this close: the turn starts before its middle
TOUCH = False
ARROWS = {"Forward": (1, "Canvas/Up"), "Back": (2, "Canvas/Down"), "Left": (3, "Canvas/Left"),
          "Right": (4, "Canvas/Right")}  # the key each on-screen arrow stands for, and its finger


class Sim(simdriver.Sim):
    def __init__(self, *options):
        super().__init__(*(options or ("--campaign", "hero")))

    def wait(self, seconds):
        self.send(f"seconds {seconds}")

    def paid(self):
        return self.json("pref TotalEarning") or 0

    def hold(self, name, down):
        if not TOUCH:
            return super().hold(name, down)
        # The arrow's finger goes down or lifts where the screen shows the arrow.
        if down != (name in self.held):
            finger, path = ARROWS[name]
            x, y = self.centre(path)
            self.send(f"touch {finger} {'down' if down else 'up'} {x} {y}")
            (self.held.add if down else self.held.discard)(name)

    def do(self, line):
        """A script line; a press is a tapping finger by touch."""
        if TOUCH and line.startswith("press "):
            self.tap(line.split(" ", 1)[1])
        else:
            self.send(line)

    def ground(self, path):
        p = self.position(path)
        return p[0], p[2]


def route(spots):
    """Crossings to drive through from the station to each spot in turn, then the spot."""
    points, at = [], city.START
    for spot in spots:
        x, z = spot
        if at[0] != x and at[1] != z:
            # Up the street the vehicle is on to the target's street, or to the crossing nearest it.
            if z in city.STREETS:
                points.append((at[0], z))
            else:
                row = min(city.STREETS, key=lambda s: abs(s - z))
                points += [(at[0], row), (x, row)]
        points.append(spot)
        at = spot
    return points


def drive(sim, spots, paid_before):
    """Drives through `spots`; returns once the last one has paid."""
    key, held = sim.hold, sim.held

    points = route(spots)
    last_pos = sim.ground("Ambulance")
    goal = paid_before + 250 * len(spots) * (len(spots) + 1) // 2
    for _ in range(int(300 / STEP)):
        if sim.paid() >= goal:
            break
        pos = sim.ground("Ambulance")
        fl, fr = sim.ground("Ambulance/WheelFL"), sim.ground("Ambulance/WheelFR")
        rl, rr = sim.ground("Ambulance/WheelRL"), sim.ground("Ambulance/WheelRR")
        heading = math.atan2((fl[0] + fr[0] - rl[0] - rr[0]), (fl[1] + fr[1] - rl[1] - rr[1]))
        speed = math.hypot(pos[0] - last_pos[0], pos[1] - last_pos[1]) / STEP
        last_pos = pos
        while len(points) > 1 and math.hypot(points[0][0] - pos[0], points[0][1] - pos[1]) < REACHED:
            points.pop(0)
        aim = points[0]
        wanted = math.atan2(aim[0] - pos[0], aim[1] - pos[1])
        error = math.remainder(wanted - heading, 2 * math.pi)
        # Each key goes down past one threshold and up past a nearer one, so that it is not
        # tapped at every decision.
        steer_on, steer_off = math.radians(4), math.radians(1.5)
        key("Right", error > (steer_off if "Right" in held else steer_on))
        key("Left", -error > (steer_off if "Left" in held else steer_on))
        ahead = math.hypot(aim[0] - pos[0], aim[1] - pos[1])
        turning = len(points) > 1 and ahead < 22 or abs(error) > math.radians(25)
        target_speed = CORNER if turning else CRUISE
        key("Forward", speed < target_speed - (0.0 if "Forward" in held else 1.5))
        key("Back", speed > target_speed + (1.0 if "Back" in held else 3.0))
        sim.wait(STEP)
    else:
        raise SystemExit(f"not reached: {spots}")
    sim.release_all()
    return goal


def main():
    global TOUCH
    args = sys.argv[1:]
    restarts = "--restarts" in args
    TOUCH = "--touch" in args
    args = [a for a in args if a not in ("--restarts", "--touch")]
    if len(args) != 2:
        sys.exit(__doc__)
    out, last = args[0], int(args[1])
    store = simdriver.fresh_store(out)
    sim = Sim("--campaign", "vehicle", "--store", store) if restarts else Sim()
    kind = [] if restarts else ["press Canvas/MissionKinds/Vehicle", "frames 1"]
    for line in ["frames 1", "press Canvas/GDPR_panel/Accept", "until scene == MainManu within 2.1", "frames 1",
                 *kind, "expect campaign == vehicle", "press Canvas/Play",
                 "until scene == LevelSelection within 2.1", "frames 1", "press Canvas/Missions/Mission0",
                 "until scene == GamePlay within 2.1", "frames 1"]:
        sim.do(line)
    paid = 0
    for mission in range(last + 1):
        spots = city.MISSION0 if mission == 0 else [city.SINGLE[mission - 1]]
        clock = int(sim.value("@GamePlayCanvasManager GamePlayCanvasManager.levelTime"))
        paid = drive(sim, spots, paid)
        left = int(sim.value("@GamePlayCanvasManager GamePlayCanvasManager.levelTime"))
        print(f"mission {mission}: won with {left} s of {clock} on the clock ({100 * left // clock} % left)", file=sys.stderr)
        sim.send(f'until text Canvas/BalanceBox/Balance == "$ {paid}" within 1')
        sim.send("until active Canvas/LevelCompleteDial == true within 1.1")
        sim.send("expect active Canvas/TimeUp == false")
        if restarts:
            sim.relaunch_to_level_selection(lambda path: sim.do(f"press {path}"), "levelUnlock", mission)
            if mission < last:
                sim.do(f"press Canvas/Missions/Mission{mission + 1}")
                sim.send("until scene == GamePlay within 2.1")
                sim.send("frames 1")
        elif mission < last:
            sim.do("press Canvas/LevelCompleteDial/Next")
            sim.send("frames 2")
            sim.send(f"expect active Canvas/Briefing/Description{mission + 1} == true")
            sim.do("press Canvas/OK")
            sim.send("until scene == GamePlay within 1.1")
            sim.send("frames 1")
    sim.send(f"expect pref level == {last}")
    if last == 15 and not restarts:
        sim.send("expect active Canvas/LevelCompleteDial/Next == false")
    sim.close()
    if restarts:
        os.remove(store)
    if TOUCH:
        header = [f"# Played: from the first start, the vehicle missions 0 to {last} in a row, driven by touch alone,",
                  "# a finger held on each on-screen arrow and the buttons tapped; the way to each target runs",
                  "# along the streets. Written by tools/plan_vehicle_run.py --touch (run it again after changing",
                  "# the city, the vehicle or its HUD)."]
    else:
        header = [f"# Played: from the first start, the vehicle missions 0 to {last} in a row, driven with the keys",
                  "# alone; the way to each target runs along the streets. Written by tools/plan_vehicle_run.py",
                  "# (run it again after changing the city or the vehicle)."]
    if restarts:
        header = ["# campaign: vehicle", "# store: file",
                  "# Played: from the first start, missions 0 to 14 with the keys alone; on each win's dialog the",
                  "# game is closed and started again, and the level selection shows the win and the unlock."]
    sim.write(out, header)


if __name__ == "__main__":
    main()
