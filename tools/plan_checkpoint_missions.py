#!/usr/bin/env python3
"""Plans a checkpoint scenario that a player could have played: it drives `citystrike sim` with
the player's controls only (the look keys, the scope key, the FIRE button, the screens' buttons),
deciding every frame from what the game shows, and writes down every key it pressed and when. The
written scenario holds only the keys, the waits and checks of what the screen shows, so it
replays the same game (the sim is deterministic) and fails when a mission stops being winnable
that way.

    tools/plan_checkpoint_missions.py --restarts OUT.sim LAST   e.g. 14: missions 0 to 14

The run starts at the splash on a new store file of the checkpoint campaign, answers the consent
question and picks mission 0 in the level selection. In each mission it turns toward the soldier
standing nearest the gate, raises the scope, follows the soldier and fires when the scope's aim rests
on it (never on a bystander), until the mission's checkpoint is held. On each win's panel it
closes the game (a `restart`: nothing more is saved), starts it again and picks the next mission
in the level selection, which must show the win and the unlock. Run it again after changing the
checkpoint missions' content.
"""
import json
import math
import os
import sys

import simdriver

CHEST = 1.25             # above a soldier's feet
TURN = 80.0 / 60.0       # degrees a frame at full key, scope down
DEBUG = os.environ.get("PLAN_DEBUG") == "1"
LIMIT = 60.0             # seconds a mission may take before the plan gives up


def wrap(degrees):
    return (degrees + 180.0) % 360.0 - 180.0


class Sim(simdriver.Sim):
    def active(self, path):
        return self.json(f"active {path}") is True


def standing(sim, mission):
    group = f"Levels/Level{mission}"
    found = []
    for k in range(12):
        path = f"{group}/Soldier{k}"
        p = sim.position(path)
        if p is not None and sim.active(path):  # a fallen one is gone a second later
            found.append((path, p))
    return found


def play(sim, mission):
    head = sim.position("Player/Head")
    gates = [sim.position(f"@+LevelFailEnemy[{k}]") for k in range(4)]
    gates = [g for g in gates if g] or [head]
    ready = 0  # frames until the rifle has its next round in: a player waits for it
    for _ in range(int(LIMIT * 60)):
        ready -= 1
        if sim.active("Canvas/LevelCompletePanel"):
            sim.release_all()
            return
        for lost in ("Canvas/GameOverPanel", "Canvas/MissionFailedPanel"):
            if sim.active(lost):
                raise SystemExit(f"mission {mission}: lost ({lost})")
        soldiers = standing(sim, mission)
        if not soldiers:  # the last one fell: its panel follows a second later
            sim.release_all()
            sim.send("frames 1")
            continue
        # The soldier nearest its way through the gate first, as a player defends it.
        path, p = min(soldiers, key=lambda s: min(math.dist(s[1], g) for g in gates))
        dx, dz = p[0] - head[0], p[2] - head[2]
        want_yaw = math.degrees(math.atan2(dx, dz))
        want_pitch = math.degrees(math.atan2(head[1] - (p[1] + CHEST), math.hypot(dx, dz)))
        yaw = float(sim.value("@FirstPersonController FirstPersonController.yaw"))
        pitch = float(sim.value("@FirstPersonController FirstPersonController.pitch"))
        zoomed = sim.json("@KitGun KitGun.zoomed")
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
        aimed = sim.json("@KitGun KitGun.aimed")
        if zoomed and ready <= 0 and isinstance(aimed, str) and aimed.startswith(path + "/"):
            ready = 55  # the bolt's cycle is 0.9 s
            if sim.json("text Canvas/RoundsText").startswith("0 "):
                sim.send("key Reload down")
                sim.send("frames 1")
                sim.send("key Reload up")
            else:
                sim.send("press Canvas/FireButton")
                if DEBUG:
                    print(f"fire at {path} {p} rounds {sim.json('text Canvas/RoundsText')}", file=sys.stderr)
        sim.send("frames 1")
    raise SystemExit(f"mission {mission}: not won in {LIMIT} s")


def main():
    args = sys.argv[1:]
    if args[:1] != ["--restarts"] or len(args) != 3:
        sys.exit(__doc__)
    out, last = args[1], int(args[2])
    store = out + ".plan.db"
    for leftover in (store, store + "-journal"):
        if os.path.exists(leftover):
            os.remove(leftover)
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
        checkpoint = sim.json("@GameManagerScriptForSniper GameManagerScriptForSniper.CheckPoint")
        play(sim, mission)
        print(f"mission {mission}: {checkpoint} kills", file=sys.stderr)
        sim.send("expect active Canvas/GameOverPanel == false")
        sim.send("expect active Canvas/MissionFailedPanel == false")
        sim.relaunch_to_level_selection(press, "ulevels", mission)
        if mission < last:
            press(f"Canvas/Missions/Mission{mission + 1}")
    sim.close()
    os.remove(store)
    sim.write(out, ["# campaign: checkpoint", "# store: file",
                    f"# Checkpoint missions 0 to {last} from the first start with the player's controls alone: turn",
                    "# to the soldier nearest the gate, raise the scope, fire when it rests on the soldier. On each win's",
                    "# panel the game is closed and started again, and the level selection shows the win and the",
                    "# unlock. Written by tools/plan_checkpoint_missions.py."])


if __name__ == "__main__":
    main()
