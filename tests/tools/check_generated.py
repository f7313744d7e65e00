#!/usr/bin/env python3
"""Runs every content generator into a temporary folder and compares what it writes with what is
committed: a file edited by hand, or left behind by a generator that changed, fails here with the
command that writes it again.

- Asset generators: every tool a JSON file under assets/ names in its "generated_by" key, and
  the unmarked ones below: tools/make_sounds.py (sound files carry no mark),
  tools/place_hero_missions.py (the hero missions' content in the hand-made hero scene) and
  tools/decorate_hero_scene.py (it dresses hand-made files, which stay unmarked: it reads them
  from assets/ and writes its result into the temporary folder, so a file it would dress
  differently now, say a building added without running it, fails here). Each runs with
  CITYSTRIKE_GENERATE_INTO set to the temporary folder; every file it writes must equal the
  committed one, and every committed file that names it must still be written by it.
- Planned scenarios: every tests/scenarios/*.sim whose first line is "# generated_by: COMMAND"
  (OUT standing for the file) is planned again against the citystrike binary given.

usage: check_generated.py SOURCE_DIR CITYSTRIKE_BINARY
"""
import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile

UNMARKED_GENERATORS = [
    "tools/make_sounds.py",  # writes .wav files, which cannot say so
    "tools/decorate_hero_scene.py",  # rewrites the looks of hand-made hero files in place
    "tools/place_hero_missions.py",  # rewrites the hero missions' soldiers, cover and starts in place
]
SCENARIO_MARK = "# generated_by: "


def marked_assets(assets):
    """{committed file (relative to assets/): the tool its "generated_by" names}."""
    marked = {}
    for path in sorted(assets.rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError):
            continue  # `citystrike validate` reports a broken file
        if isinstance(data, dict) and isinstance(data.get("generated_by"), str):
            marked[path.relative_to(assets).as_posix()] = data["generated_by"]
    return marked


def run(command, cwd, env):
    done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    return done.returncode, (done.stdout + done.stderr).strip()


def check_assets(root, scratch, problems):
    assets = root / "assets"
    marked = marked_assets(assets)
    tools = sorted(set(marked.values()) | set(UNMARKED_GENERATORS))
    for tool in tools:
        out = scratch / "assets" / tool.replace("/", "_")
        out.mkdir(parents=True)
        if not (root / tool).is_file():
            problems.append(f"{tool}: named by {sum(1 for t in marked.values() if t == tool)} file(s), but it is not there")
            continue
        env = dict(os.environ, CITYSTRIKE_GENERATE_INTO=str(out))
        code, output = run([sys.executable, tool], root, env)
        if code != 0:
            problems.append(f"{tool} failed ({code}):\n{output}")
            continue
        written = {p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file()}
        for rel in sorted(written):
            committed = assets / rel
            if not committed.is_file():
                problems.append(f"assets/{rel}: written by {tool} but not committed (run python3 {tool})")
            elif committed.read_bytes() != (out / rel).read_bytes():
                problems.append(f"assets/{rel}: stale, {tool} writes it differently now (run python3 {tool})")
        for rel, by in sorted(marked.items()):
            if by == tool and rel not in written:
                problems.append(f"assets/{rel}: says {tool} writes it, but {tool} no longer does (remove it?)")


def check_scenarios(root, binary, scratch, problems):
    jobs = []
    for path in sorted((root / "tests" / "scenarios").glob("*.sim")):
        first = path.read_text(encoding="utf-8").split("\n", 1)[0]
        if not first.startswith(SCENARIO_MARK):
            continue
        words = shlex.split(first[len(SCENARIO_MARK):])
        if "OUT" not in words or not words[0].startswith("tools/"):
            problems.append(f"{path.relative_to(root)}: line 1: expected '{SCENARIO_MARK}tools/TOOL ... OUT ...'")
            continue
        out = scratch / "scenarios" / path.name
        jobs.append((path, words, out, [sys.executable] + [str(out) if w == "OUT" else w for w in words]))
    (scratch / "scenarios").mkdir()
    env = dict(os.environ, CITYSTRIKE=binary)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        results = list(pool.map(lambda job: run(job[3], root, env), jobs))
    for (path, words, out, _), (code, output) in zip(jobs, results):
        rel = path.relative_to(root)
        again = " ".join(["python3"] + [str(rel) if w == "OUT" else w for w in words])
        if code != 0 or not out.is_file():
            problems.append(f"{rel}: planning it again failed ({code}): {again}\n{output}")
        elif out.read_bytes() != path.read_bytes():
            problems.append(f"{rel}: stale, planning it again gives another scenario ({again})")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1])
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    problems = []
    with tempfile.TemporaryDirectory(prefix="citystrike-generated-") as scratch:
        check_assets(root, pathlib.Path(scratch), problems)
        check_scenarios(root, os.path.abspath(sys.argv[2]), pathlib.Path(scratch), problems)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} generated file(s) differ from what their generators write now")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
