#!/usr/bin/env python3
"""Plans a checkpoint scenario that a player could have played: it drives `citystrike sim` with
the player's controls only (the look keys, the scope key, the FIRE button, the screens' buttons),
deciding every frame from what the game shows, and writes down every key it pressed and when. The
written scenario holds only the keys, the waits and checks of what the screen shows, so it
replays the same game (the sim is deterministic) and fails when a mission stops being winnable
that way.

    tools/plan_checkpoint_missions.py --restarts OUT.sim LAST   e.g. 14: missions 0 to 14
    tools/plan_checkpoint_missions.py --measure [--careless] [--seeds=N] [FIRST LAST]

The bot plays like a person: it sees what is on the screen a quarter of a second late (0.25 s
reaction: where the soldiers and bystanders stand, where the scope's dot rests), knows only the
soldiers in its line of sight (not those behind a building), aims with an error that it corrects
as it watches, and leads a walking soldier by what it saw him do. It takes the soldier nearest
the gate, raises the scope, follows him and fires when the dot rests on him and no bystander
stands near the line of the shot. With --careless it fires as soon as the dot rests on anybody
while it is on a soldier's bearing, at the first soldier it saw: no waiting for a clear shot.

The run starts at the splash on a new store file of the checkpoint campaign, answers the consent
question and picks mission 0 in the level selection. On each win's panel it closes the game (a
`restart`: nothing more is saved), starts it again and picks the next mission in the level
selection, which must show the win and the unlock. --measure loads each mission on its own and
writes nothing. Both print, per mission, the time of the win and how long before his arrival at
the gate the closest soldier fell, against the mission's budget (the first soldier's walk to the
gate when nobody shoots). Run it again after changing the checkpoint missions' content.
"""
import collections
import json
import math
import os
import random
import sys

import make_checkpoint_scenes as content
import simdriver

DT = 1.0 / 60.0
CHEST = 1.25             # above a soldier's feet
TURN = 80.0 / 60.0       # degrees a frame at full key, scope down
REACTION = 15            # frames: 0.25 s between what the screen shows and the hand's answer
CLEAR = 1.0              # metres a bystander must stand off the line of the shot
DEBUG = os.environ.get("PLAN_DEBUG") == "1"
# A soldier's 1.9 m in pixels at 1 m through the scope (field of view 12 degrees, 720 rows).
SCOPE_PIXELS = 720 * 1.9 / (2 * math.tan(math.radians(6.0)))
LIMIT = 90.0             # seconds a mission may take before the plan gives up


def wrap(degrees):
    return (degrees + 180.0) % 360.0 - 180.0


class Sim(simdriver.Sim):
    def active(self, path):
        return self.json(f"active {path}") is True


BOXES = [(x - content.WIDTH / 2, x + content.WIDTH / 2, 0.0, h, z - content.DEPTH / 2, z + content.DEPTH / 2)
         for _, _, x, z, h in content.buildings()]


def in_sight(eye, p):
    """Whether the line from the eye to a point crosses no building: what the screen can show."""
    d = [p[i] - eye[i] for i in range(3)]
    for box in BOXES:
        lo, hi = 0.0, 1.0
        for axis, (a, b) in enumerate(((box[0], box[1]), (box[2], box[3]), (box[4], box[5]))):
            if abs(d[axis]) < 1e-9:
                if not a <= eye[axis] <= b:
                    break
                continue
            t1, t2 = (a - eye[axis]) / d[axis], (b - eye[axis]) / d[axis]
            lo, hi = max(lo, min(t1, t2)), min(hi, max(t1, t2))
            if lo > hi:
                break
        else:
            return False
    return True


def off_line(eye, aim, p):
    """How far a bystander standing at p is from the line of a shot at `aim`, nearer than it."""
    d = [aim[i] - eye[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    u = [c / length for c in d]
    best = float("inf")
    for h in (0.3, 1.0, 1.7):  # legs, body, head
        q = [p[0] - eye[0], p[1] + h - eye[1], p[2] - eye[2]]
        t = sum(q[i] * u[i] for i in range(3))
        if t > length + 1.0:  # behind the soldier: a shot stops at him first
            continue
        best = min(best, math.sqrt(max(0.0, sum(c * c for c in q) - t * t)))
    return best


def budget(mission):
    """Seconds each soldier of the mission takes to reach the gate's zone if nobody shoots, read
    from the mission's scene content (its routes and walking speeds)."""
    m = content.MISSIONS[mission]
    gx, gz = m["gate"]
    half = (1.5 + 0.25, 8.0 + 0.25) if m["gate_across"] == "street" else (4.0 + 0.25, 1.5 + 0.25)
    times = []
    for s in m["soldiers"]:
        speed, t, found = s["speed"] or 1.4, 0.0, None
        for (x0, z0), (x1, z1) in zip(s["route"], s["route"][1:]):
            leg = max(math.hypot(x1 - x0, z1 - z0), 1e-6)
            for k in range(int(leg * 20) + 1):
                f = k / (leg * 20)
                x, z = x0 + (x1 - x0) * f, z0 + (z1 - z0) * f
                if abs(x - gx) <= half[0] and abs(z - gz) <= half[1]:
                    found = t + leg * f / speed
                    break
            if found is not None:
                break
            t += leg / speed
        times.append(found)
    return times


class Bot:
    def __init__(self, sim, mission, careless=False, seed=None):
        self.sim, self.mission, self.careless = sim, mission, careless
        self.rng = random.Random(1000 + mission if seed is None else seed)
        self.group = f"Levels/Level{mission}"
        self.soldiers = [f"{self.group}/Soldier{k}" for k in range(len(content.MISSIONS[mission]["soldiers"]))]
        self.civilians = [f"{self.group}/Civilian{k}" for k in range(len(content.MISSIONS[mission]["walkers"]))]
        self.seen = collections.deque(maxlen=REACTION + 4)
        self.target, self.error, self.first_seen = None, (0.0, 0.0), {}
        self.ready = 0  # frames until the rifle has its next round in: a player waits for it
        self.frame, self.fallen, self.range = 0, {}, 0.0

    def look(self):
        """What the screen shows this frame."""
        sim = self.sim
        eye = sim.position("Player/Head")
        standing = {}
        for path in self.soldiers:
            if path in self.fallen:
                continue
            if sim.active(path):
                p = sim.position(path)
                standing[path] = (p, in_sight(eye, (p[0], p[1] + CHEST, p[2])))
            else:
                self.fallen[path] = self.frame
                last = self.seen[-1]["standing"].get(path) if self.seen else None
                if last:  # how far he stood when he fell: the size he showed in the scope
                    self.range = max(self.range, math.dist(eye, last[0]))
        civilians = [sim.position(c) for c in self.civilians if sim.active(c)]
        self.seen.append({"eye": eye, "standing": standing, "civilians": civilians,
                          "aimed": sim.json("@KitGun KitGun.aimed"), "zoomed": sim.json("@KitGun KitGun.zoomed")})

    def late(self, back=0):
        return self.seen[max(0, len(self.seen) - 1 - REACTION - back)]

    def choose(self, view, gates):
        in_view = {p: s for p, (s, sight) in view["standing"].items() if sight}
        for p in in_view:
            self.first_seen.setdefault(p, self.frame)
        if not in_view:
            return None
        if self.careless:  # the first one seen, whoever is nearer the gate
            return min(in_view, key=lambda p: self.first_seen[p])
        return min(in_view, key=lambda p: min(math.dist(in_view[p], g) for g in gates))

    def play(self, gates):
        sim = self.sim
        for _ in range(int(LIMIT * 60)):
            self.frame += 1
            self.ready -= 1
            if sim.active("Canvas/LevelCompletePanel"):
                sim.release_all()
                return True
            for lost in ("Canvas/GameOverPanel", "Canvas/MissionFailedPanel"):
                if sim.active(lost):
                    sim.release_all()
                    return lost
            self.look()
            view, before = self.late(), self.late(6)
            target = self.choose(view, gates)
            if target != self.target:
                self.target = target
                self.error = (self.rng.gauss(0, 0.4), self.rng.gauss(0, 0.3))  # degrees, yaw and pitch
            if target is None:
                sim.release_all()
                sim.send("frames 1")
                continue
            eye = self.seen[-1]["eye"]
            p = view["standing"][target][0]
            q = before["standing"].get(target, (p,))[0]
            # Led by what he was seen to do over the last tenth of a second, for the reaction's delay.
            lead = [p[i] + (p[i] - q[i]) * (REACTION + 1) / 6.0 for i in range(3)]
            dx, dz = lead[0] - eye[0], lead[2] - eye[2]
            want_yaw = math.degrees(math.atan2(dx, dz)) + self.error[0]
            want_pitch = math.degrees(math.atan2(eye[1] - (lead[1] + CHEST), math.hypot(dx, dz))) + self.error[1]
            self.error = (self.error[0] * 0.975, self.error[1] * 0.975)  # corrected as he watches
            yaw = float(sim.value("@FirstPersonController FirstPersonController.yaw"))
            pitch = float(sim.value("@FirstPersonController FirstPersonController.pitch"))
            zoomed = self.seen[-1]["zoomed"]
            step = TURN * (0.2 if zoomed else 1.0)
            d_yaw, d_pitch = wrap(want_yaw - yaw), want_pitch - pitch
            sim.hold("TurnRight", d_yaw > step / 2)
            sim.hold("TurnLeft", d_yaw < -step / 2)
            sim.hold("LookDown", d_pitch > step / 2)
            sim.hold("LookUp", d_pitch < -step / 2)
            # The scope for the shot; down again for a long turn to another soldier.
            if (not zoomed and abs(d_yaw) < 3 and abs(d_pitch) < 3) or (zoomed and abs(d_yaw) > 8):
                sim.send("key Zoom down")
                sim.send("frames 1")
                sim.send("key Zoom up")
                continue
            if zoomed and self.ready <= 0 and self.shot_looks_good(view, target, d_yaw, d_pitch):
                self.ready = 55  # the bolt's cycle is 0.9 s
                if sim.json("text Canvas/RoundsText").startswith("0 "):
                    sim.send("key Reload down")
                    sim.send("frames 1")
                    sim.send("key Reload up")
                else:
                    sim.send("press Canvas/FireButton")
                    self.error = (self.rng.gauss(0, 0.12), self.rng.gauss(0, 0.1))  # the recoil's jolt
                    if DEBUG:
                        print(f"fire at {target} frame {self.frame}", file=sys.stderr)
            sim.send("frames 1")
        return f"not won in {LIMIT} s"

    def shot_looks_good(self, view, target, d_yaw, d_pitch):
        aimed = view["aimed"]
        if not view["zoomed"] or not isinstance(aimed, str):
            return False
        if self.careless:  # the dot is on somebody and he is about on the soldier
            return abs(d_yaw) < 0.6 and abs(d_pitch) < 0.6
        if not aimed.startswith(target + "/"):
            return False
        aim = view["standing"][target][0]
        aim = (aim[0], aim[1] + CHEST, aim[2])
        return all(off_line(view["eye"], aim, c) > CLEAR for c in view["civilians"])


def margin(mission, bot, won_at):
    """The closest call of a won mission: (seconds, walk) of the soldier who fell nearest his gate."""
    return min((arrive - bot.fallen.get(path, won_at) * DT, arrive)
               for path, arrive in zip(bot.soldiers, budget(mission)))


def report(mission, bot, won_at, result):
    first = min(budget(mission))
    line = f"mission {mission}: budget {first:.1f} s"
    if result is not True:
        return line + f", lost ({result})"
    slack, walk = margin(mission, bot, won_at)
    return line + f", won at {won_at * DT:.1f} s, closest soldier fell {slack:.1f} s of his {walk:.1f} s short" \
                  f" of the gate ({100 * slack / walk:.0f} % left); farthest shot {bot.range:.0f} m, a soldier" \
                  f" {SCOPE_PIXELS / max(bot.range, 1.0):.0f} px tall in the scope at 1280x720"


def gates_of(sim):
    gates = [sim.position(f"@+LevelFailEnemy[{k}]") for k in range(4)]
    return [g for g in gates if g] or [sim.position("Player/Head")]


def measure(first, last, careless, seeds=1):
    """Plays each mission alone and prints how it went. With more than one seed it plays each
    mission that many times with other human errors and prints the median margin too, which
    tells the content's difficulty apart from one run's luck."""
    for mission in range(first, last + 1):
        shares = []
        for k in range(seeds):
            sim = Sim("--campaign", "checkpoint")
            sim.send(f"pref set level int {mission}")
            sim.send("load GamePlay")
            sim.send("frames 1")
            bot = Bot(sim, mission, careless, None if k == 0 else 1000 + mission + 100 * k)
            result = bot.play(gates_of(sim))
            print(report(mission, bot, bot.frame, result), flush=True)
            if result is True:
                slack, walk = margin(mission, bot, bot.frame)
                shares.append(100 * slack / walk)
            sim.close()
        if seeds > 1:
            shares.sort()
            median = f"{shares[len(shares) // 2]:.0f} %" if len(shares) * 2 > seeds else "lost most runs"
            print(f"mission {mission}: {len(shares)} of {seeds} won, median margin {median}", flush=True)


def main():
    args = sys.argv[1:]
    if args[:1] == ["--measure"]:
        careless = "--careless" in args
        seeds = 1
        rest = []
        for a in args[1:]:
            if a.startswith("--seeds="):
                seeds = int(a.split("=", 1)[1])
            elif a != "--careless":
                rest.append(int(a))
        first, last = (rest + [0, 14])[:2] if rest else (0, 14)
        return measure(first, last, careless, seeds)
    if args[:1] != ["--restarts"] or len(args) != 3:
        sys.exit(__doc__)
    out, last = args[1], int(args[2])
    store = simdriver.fresh_store(out)
    sim = Sim("--campaign", "checkpoint", "--store", store)
    press = lambda path: sim.send(f"press {path}")  # noqa: E731
    sim.send("frames 1")
    press("Canvas/GDPR_panel/Accept")
    sim.send("until scene == MainManu within 3")
    press("Canvas/Play")
    sim.send("until scene == LevelSelection within 3")
    sim.send("frames 1")
    press("Canvas/Missions/Mission0")
    for mission in range(last + 1):
        sim.note(f"# Mission {mission}")
        sim.send("until scene == GamePlay within 3")
        sim.send("frames 1")
        sim.send(f"expect pref level == {mission}")
        bot = Bot(sim, mission)
        result = bot.play(gates_of(sim))
        print(report(mission, bot, bot.frame, result), file=sys.stderr)
        if result is not True:
            raise SystemExit(f"mission {mission}: {result}")
        sim.send("expect active Canvas/GameOverPanel == false")
        sim.send("expect active Canvas/MissionFailedPanel == false")
        sim.relaunch_to_level_selection(press, "ulevels", mission)
        if mission < last:
            press(f"Canvas/Missions/Mission{mission + 1}")
    sim.close()
    os.remove(store)
    sim.write(out, ["# campaign: checkpoint", "# store: file",
                    f"# Checkpoint missions 0 to {last} from the first start with the player's controls alone, by a",
                    "# bot that sees the screen a quarter of a second late and aims with a person's error: it",
                    "# turns to the soldier nearest the gate, raises the scope, fires when the dot rests on him",
                    "# and no bystander is near the line. On each win's panel the game is closed and started",
                    "# again, and the level selection shows the win and the unlock. Written by",
                    "# tools/plan_checkpoint_missions.py."])


if __name__ == "__main__":
    main()
