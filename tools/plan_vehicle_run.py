#!/usr/bin/env python3
"""Plans a vehicle scenario that a player could have played: it drives `citystrike sim` with the
player's controls only (the driving keys and the screens' buttons) as a person does, looking at
the screen every 0.05 s and acting on what it showed a quarter of a second before, misjudging
a little (see Driver), and writes down every key it pressed and when. The written scenario holds
only the keys, the waits and what the screen shows, so it replays the same game (the sim is
deterministic) and fails when the content stops being winnable that way.

    tools/plan_vehicle_run.py [--restarts] [--touch] [--flat-out | --careless] OUT.sim LAST
    e.g. LAST 15: missions 0 to 15 in a row; each prints what it left on the clock

With --touch it drives by `touch` alone, as on a phone: a finger held on each on-screen arrow in
place of its key, and the screens' buttons tapped where `rect` shows them.

The run starts at the splash on an empty store, answers the consent question, picks the vehicle
missions in the main menu and the first mission button, and after each win presses NEXT and the
briefing's OK. With --restarts it plays the vehicle campaign on a store file and, on each win's
dialog, closes the game (a `restart`: nothing more is saved), starts it again and picks the next
mission in the level selection, which must show the win and the unlock ("levelUnlock"); the level
selection has missions 0 to 14. The way to each target runs along the open streets, round the
roadblocks the mission shows (read where the screen has them), turning at the crossings.

--flat-out and --careless measure a run without care: each mission is tried once with the
accelerator held throughout (never braking for a corner), along the way round (--flat-out) or,
at every crossing, down the open street that points nearest the target's beacon (--careless);
then retried (RETRY, the briefing's OK) and won as above. They print whether the try won.

Run it again after changing the city or the vehicle, then read the new scenario before committing.
"""
import math
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_vehicle_scenes as city  # noqa: E402  the layout the scenes were written from
import simdriver  # noqa: E402
STEP = 0.05          # seconds between two looks at the screen
REACTION = 0.25      # what the driver does now answers what the screen showed this long ago
CRUISE = (13.5, 16.0)  # metres per second along a street: each stretch its own, in this range
CORNER = (5.5, 7.0)    # metres per second through a turn
REACHED = 7.0        # a crossing counts as passed this close: the turn starts before its middle
TOUCH = False
DEBUG = os.environ.get("PLAN_DEBUG") is not None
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

    def spot(self, path):
        """Where an object stands on the ground, to the decimetre (the city's lines are on whole metres)."""
        x, z = self.ground(path)
        return round(x, 1), round(z, 1)

    def closed_streets(self, mission):
        """The roadblocks the mission shows, as the street segments they close."""
        closed, k = set(), 0
        while self.position(f"MissionStreets/Mission{mission}/Closed{k}") is not None:
            x, z = self.spot(f"MissionStreets/Mission{mission}/Closed{k}")
            if x in city.XS:
                closed.add(city.segment((x, z - 20), (x, z + 20)))
            else:
                closed.add(city.segment((x - 20, z), (x + 20, z)))
            k += 1
        return closed


def way_to(spots, closed):
    """Crossings to drive through from the station to each spot in turn, then the spot: the
    quickest way along the streets that are open."""
    if all(x == city.START[0] for x, _ in spots):
        return list(spots)  # straight up the main street
    points, _ = city.shortest_way(spots[0], city.RIVER | closed)
    return city.turns_of(points)


class Driver:
    """A driver who looks at the screen every STEP and acts on what it showed REACTION ago,
    misjudging a little as a person does: the heading (a slowly wandering error of a few
    degrees), where the middle of the street is, how soon to turn in and how fast to go."""

    def __init__(self, sim, rng, careless=False, cars=()):
        self.sim, self.rng, self.careless, self.cars = sim, rng, careless, list(cars)
        self.seen = []  # (position, heading, speed), newest last
        self.bias = 0.0
        self.t = -1  # looks taken
        self.stuck = 0.0  # seconds without getting nearer the point aimed at
        self.aimed, self.nearest = None, 0.0
        self.balance = None
        self.lost = 0.0  # seconds off the street of the point aimed at
        self.stretch()

    def stretch(self):
        """A new stretch of street: a new sense of its middle, its speed and the turn at its end."""
        self.offset = max(-2.0, min(2.0, self.rng.gauss(0.0, 0.8)))
        self.cruise = self.rng.uniform(*CRUISE)
        self.corner = self.rng.uniform(*CORNER)
        self.turn_in = REACHED + self.rng.uniform(-2.0, 2.5)

    def look(self):
        sim = self.sim
        pos = sim.ground("Ambulance")
        fl, fr = sim.ground("Ambulance/WheelFL"), sim.ground("Ambulance/WheelFR")
        rl, rr = sim.ground("Ambulance/WheelRL"), sim.ground("Ambulance/WheelRR")
        heading = math.atan2((fl[0] + fr[0] - rl[0] - rr[0]), (fl[1] + fr[1] - rl[1] - rr[1]))
        last = self.seen[-1][0] if self.seen else pos
        speed = math.hypot(pos[0] - last[0], pos[1] - last[1]) / STEP
        cars = [sim.ground(c) for c in self.cars]
        self.seen.append((pos, heading, speed, cars))
        del self.seen[:-8]
        self.bias = 0.95 * self.bias + self.rng.gauss(0.0, math.radians(0.6))
        lag = min(len(self.seen), round(REACTION / STEP) + 1)
        return self.seen[-lag]


def passed(point, came, pos, near):
    """A crossing is behind the driver once near it, or once level with it on the way from the
    one before (a turn begun late still counts: the driver goes on, not back)."""
    if math.hypot(point[0] - pos[0], point[1] - pos[1]) < near:
        return True
    if came is None:
        return False
    ax, az = point[0] - came[0], point[1] - came[1]
    return (pos[0] - point[0]) * ax + (pos[1] - point[1]) * az >= 0 and math.hypot(ax, az) > 1e-3


def careless_turn(at, came, spot, closed):
    """Where a careless driver goes from the crossing `at`: down the open street that heads
    nearest the target's beacon, never back the way it came unless nothing else is open."""
    a, b = city.segment_of(spot)
    if at in (a, b):
        return spot
    shut = city.RIVER | closed
    ways = [o for _, o in city.neighbours(at) if city.segment(at, o) not in shut]
    onward = [o for o in ways if o != came] or ways
    return min(onward, key=lambda o: math.hypot(spot[0] - o[0], spot[1] - o[1]))


def crossing_near(pos):
    return min(city.JUNCTIONS, key=lambda j: math.hypot(j[0] - pos[0], j[1] - pos[1]))


def drive(sim, spots, paid_before, mission, rng, careless=False, flat_out=False):
    """Drives to `spots` in turn; returns the balance once the last one has paid, or None when
    a careless or flat-out run saw the clock run out first. A careless driver holds the
    accelerator all the way, never brakes for a corner, and at each crossing takes the street
    that points nearest the target; a flat-out one drives the way round as planned, unbraked."""
    key, held = sim.hold, sim.held
    closed = sim.closed_streets(mission)
    points = [careless_turn(city.START, None, spots[0], closed)] if careless else way_to(spots, closed)
    cars = [f"MissionStreets/Mission{mission}/Traffic{k}/Car" for k in range(8)]
    driver = Driver(sim, rng, careless, [c for c in cars if sim.position(c) is not None])
    came = city.START
    goal = paid_before + 250 * len(spots) * (len(spots) + 1) // 2
    for _ in range(int(300 / STEP)):
        balance = sim.paid()
        if balance >= goal:
            break
        if balance != driver.balance:
            driver.balance, driver.stuck = balance, -2.5  # held on the pad for the handover
        if (careless or flat_out) and sim.json("active Canvas/GameOverDial"):
            sim.release_all()
            return None
        pos, heading, speed, cars = driver.look()
        driver.t += 1
        if DEBUG and driver.t % 40 == 0:
            print(f"  t={driver.t * STEP:.0f} pos={pos[0]:.0f},{pos[1]:.0f} v={speed:.1f} next={points[0]}", file=sys.stderr)
        while len(points) > 1 and passed(points[0], came, pos, driver.turn_in):
            came = points.pop(0)
            driver.stretch()
        if careless and points[0] != spots[0] and passed(points[0], came, pos, driver.turn_in):
            # At a crossing: the next street is chosen there, by the beacon.
            here = points[0]
            points = [careless_turn(here, came, spots[0], closed)]
            came = here
            driver.stretch()
        # Off the way (a crossing overshot, a wrong street): back to the nearest crossing and
        # the way on from there, as a driver who looks again at the map does.
        band = city.ROAD / 2 + 4.0  # a turn under way is no wrong street
        if abs(pos[0] - points[0][0]) > band and abs(pos[1] - points[0][1]) > band:
            driver.lost += STEP
        else:
            driver.lost = 0.0
        if driver.lost > 2.0:
            driver.lost = 0.0
            here = crossing_near(pos)
            if careless:
                points, came = [here], None
            else:
                d = round(math.degrees(heading) / 90) % 4
                way, _ = city.shortest_way(spots[0], city.RIVER | closed, start=here, heading=d)
                points, came = [here] + city.turns_of(way, start=here), None
        aim = points[0]
        # Off the road (up on a pavement after a corner taken too fast): back to the street first.
        nx, nz = min(city.XS, key=lambda x: abs(x - pos[0])), min(city.ZS, key=lambda z: abs(z - pos[1]))
        if abs(pos[0] - nx) > city.ROAD / 2 + 0.5 and abs(pos[1] - nz) > city.ROAD / 2 + 0.5:
            aim = (nx, pos[1]) if abs(pos[0] - nx) < abs(pos[1] - nz) else (pos[0], nz)
        # The point aimed at sits off the street's middle by the driver's misjudgement.
        dx, dz = aim[0] - pos[0], aim[1] - pos[1]
        ahead = math.hypot(dx, dz)
        if ahead > 1e-3:
            aim = (aim[0] - dz / ahead * driver.offset, aim[1] + dx / ahead * driver.offset)
        wanted = math.atan2(aim[0] - pos[0], aim[1] - pos[1])
        error = math.remainder(wanted - heading - driver.bias, 2 * math.pi)
        # Each key goes down past one threshold and up past a nearer one, so that it is not
        # tapped at every decision.
        steer_on, steer_off = math.radians(5), math.radians(2)
        key("Right", error > (steer_off if "Right" in held else steer_on))
        key("Left", -error > (steer_off if "Left" in held else steer_on))
        # Stuck against something (no nearer to the point aimed at for two seconds, scraping
        # along a wall or standing against it): back off for a moment with the wheel the other
        # way, and take the stretch afresh.
        if points[0] != driver.aimed or ahead < driver.nearest - 1.0:
            driver.aimed, driver.nearest, driver.stuck = points[0], ahead, min(driver.stuck, 0.0)
        else:
            driver.stuck += STEP
        if driver.stuck > 2.0:
            driver.aimed = None
            key("Forward", False)
            key("Left", error > 0)
            key("Right", error < 0)
            key("Back", True)
            sim.wait(1.2)
            key("Back", False)
            driver.stuck = 0.0
            driver.stretch()
            continue
        turning = len(points) > 1 and ahead < 24 or abs(error) > math.radians(25)
        target_speed = driver.corner if turning else driver.cruise
        # A car in the street ahead, or about to cross it: wait for it to pass.
        if any(math.hypot(car[0] - pos[0] - d * math.sin(heading), car[1] - pos[1] - d * math.cos(heading)) < 6.0
               for car in cars for d in (7.0, 12.0, 17.0)):
            target_speed = 0.0
            driver.stuck = min(driver.stuck, 0.0)
        if careless or flat_out:
            target_speed = 99.0  # corners, cars and all
        key("Forward", speed < target_speed - (0.0 if "Forward" in held else 1.5))
        key("Back", speed > target_speed + (1.0 if "Back" in held else 3.0))
        sim.wait(STEP)
    else:
        if careless or flat_out:
            sim.release_all()
            return None
        raise SystemExit(f"mission {mission} not reached: {spots}")
    sim.release_all()
    return goal


def main():
    global TOUCH
    args = sys.argv[1:]
    restarts = "--restarts" in args
    TOUCH = "--touch" in args
    careless = "--careless" in args
    flat_out = "--flat-out" in args
    args = [a for a in args if a not in ("--restarts", "--touch", "--careless", "--flat-out")]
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
        spots = [sim.spot(f"Targets/Target{i}") for i in range(len(city.MISSION0) if mission == 0 else 1)]
        clock = int(sim.value("@GamePlayCanvasManager GamePlayCanvasManager.levelTime"))
        if (careless or flat_out) and mission > 0:
            run = "careless" if careless else "flat-out"
            if (done := drive(sim, spots, paid, mission, random.Random(100 + mission), careless, flat_out)) is not None:
                left = int(sim.value("@GamePlayCanvasManager GamePlayCanvasManager.levelTime"))
                print(f"mission {mission}: {run} run won with {left} s of {clock} on the clock", file=sys.stderr)
                paid = done
                sim.send("until active Canvas/LevelCompleteDial == true within 1.1")
                sim.do("press Canvas/LevelCompleteDial/Replay")
            else:
                print(f"mission {mission}: {run} run lost (time out)", file=sys.stderr)
                sim.do("press Canvas/GameOverDial/Replay")
            # As a player does after that: the mission again, with care.
            sim.send("frames 2")
            sim.send(f"expect active Canvas/Briefing/Description{mission} == true")
            sim.do("press Canvas/OK")
            sim.send("until scene == GamePlay within 1.1")
            sim.send("frames 1")
            clock = int(sim.value("@GamePlayCanvasManager GamePlayCanvasManager.levelTime"))
        paid = drive(sim, spots, paid, mission, random.Random(mission))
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
