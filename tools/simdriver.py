"""`citystrike sim` driven line by line, for the planners that play missions with the player's
controls and write what they pressed as a scenario (tools/plan_*_run.py).

Commands go to the sim and into the written scenario; queries are asked and answered without
being written down, since the scenario replays the same game (the sim is deterministic). Runs of
`frames` and `seconds` merge into one wait each.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = os.environ.get("CITYSTRIKE", os.path.join(HERE, "..", "build", "citystrike"))


def fresh_store(out):
    """A store file next to OUT, new for this plan (a first launch): for runs that `restart`."""
    store = out + ".plan.db"
    for leftover in (store, store + "-journal"):
        if os.path.exists(leftover):
            os.remove(leftover)
    return store


class Sim:
    def __init__(self, *options):
        self.p = subprocess.Popen([BINARY, "sim", *options], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.script = []
        self._wait = None  # ["frames" or "seconds", amount]: a wait not yet written down
        self.held = set()  # the keys `hold` keeps down

    def send(self, line, record=True):
        kind = line.split(" ", 1)[0]
        if record and kind in ("frames", "seconds"):
            amount = (int if kind == "frames" else float)(line.split()[1])
            if self._wait and self._wait[0] != kind:
                self.flush()
            if self._wait:
                self._wait[1] += amount
            else:
                self._wait = [kind, amount]
        elif record:
            self.flush()
            self.script.append(line)
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def hold(self, name, down):
        """Presses or lets go of a key; only a change is sent."""
        if down and name not in self.held:
            self.send(f"key {name} down")
            self.held.add(name)
        elif not down and name in self.held:
            self.send(f"key {name} up")
            self.held.discard(name)

    def release_all(self):
        for name in sorted(self.held):
            self.hold(name, False)

    def centre(self, path):
        """The middle of a UI object on the sim's screen, in pixels from the top-left."""
        x, y, w, h = self.json("rect " + path)
        return round(x + w / 2), round(y + h / 2)

    def tap(self, path, finger=9):
        """A finger's tap where the screen shows `path`: what a player on a phone does."""
        x, y = self.centre(path)
        self.send(f"touch {finger} down {x} {y}")
        self.send(f"touch {finger} up {x} {y}")

    def note(self, line):
        """A check or comment for the written scenario only."""
        self.flush()
        self.script.append(line)

    def flush(self):
        if self._wait:
            kind, amount = self._wait
            self.script.append(f"{kind} {amount if kind == 'frames' else round(amount, 4)}")
        self._wait = None

    def ask(self, query):
        """The sim's one-line answer to a query; a failed check or a malformed line stops the plan."""
        self.p.stdin.write(query + "\n")
        self.p.stdin.flush()
        while True:
            out = self.p.stdout.readline()
            if not out:
                raise SystemExit(f"the sim stopped at: {query}")
            if out.startswith("error:"):
                raise SystemExit(out.strip())
            if not out.startswith("log:"):
                return out.strip()

    def value(self, query):
        """The answer's value as the sim prints it (JSON), or None when the path names nothing."""
        answer = self.ask(query)
        if answer.endswith("absent"):
            return None
        # "scene GamePlay" and "campaign hostage" have no "=".
        return answer.split("= ", 1)[1] if "= " in answer else json.dumps(answer.split(" ", 1)[1])

    def json(self, query):
        v = self.value(query)
        return None if v is None else json.loads(v)

    def position(self, path):
        return self.json("position " + path)

    def write(self, out, header=()):
        """Writes the scenario, first the line that says how to plan it again (OUT for its file);
        tests/tools/check_generated.py runs that line and compares."""
        self.flush()
        command = " ".join(["tools/" + os.path.basename(sys.argv[0]), *("OUT" if a == out else a for a in sys.argv[1:])])
        with open(out, "w") as f:
            f.write("\n".join([f"# generated_by: {command}", *header, *self.script]) + "\n")

    def relaunch_to_level_selection(self, press, unlock_key, won):
        """Closes the game as a phone's player does, on the panel of the mission just won (a kill:
        only what the game saved itself survives), starts it again on the same store and goes
        through the splash and the menu to the level selection, checking there that `won` shows
        its mark and the mission after it is open. The sim must run on a --store FILE."""
        self.send(f"expect pref {unlock_key} == {won + 1}")
        self.send("restart")
        self.send("frames 1")
        self.send("expect active Canvas/GDPR_panel == false")
        self.send("until scene == MainManu within 3")
        press("Canvas/Play")
        self.send("until scene == LevelSelection within 3")
        self.send("frames 1")
        self.send(f"expect pref {unlock_key} == {won + 1}")
        self.send(f"expect active Canvas/Missions/Mission{won}/Won == true")
        if won + 1 < 15:
            self.send(f"expect active Canvas/Missions/Mission{won + 1}/Lock == false")
            self.send(f"expect active Canvas/Missions/Mission{won + 1}/Won == false")
        if won + 2 < 15:
            self.send(f"expect active Canvas/Missions/Mission{won + 2}/Lock == true")

    def close(self):
        self.p.stdin.close()
        self.p.wait()
