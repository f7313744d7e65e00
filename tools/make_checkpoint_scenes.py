#!/usr/bin/env python3
"""Writes the checkpoint campaign's files: the town scene with its fifteen missions, the briefings,
the soldier, bystander, close-range enemy and dead-body templates, and the campaign's scene list.

The town is laid out along one main street running east (x) with side streets; the east end is an
open depot yard where the close-range enemy wanders. Each mission is a checkpoint gate across a
street, soldiers marching toward it, bystanders on the pavements, and a rooftop the sniper starts
on. Run it from the repository root after changing the layout; the files it writes are committed.
"""
import copy
import json
import math
import os

import generated  # tools/generated.py: where to write, and the mark each file carries
import how_to_play  # tools/how_to_play.py: the card that teaches the kind

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")

# Kills each mission takes: the director's table, read from its source; the briefings tell it.
CHECKPOINTS = generated.cpp_table("sniper/checkpoint/GameManagerScriptForSniper.cpp", "checkpoint_table")

WHITE = [1, 1, 1, 1]


def write(rel, data):
    path = os.path.join(generated.assets_out(), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(generated.mark(data, __file__), f, indent=2)
        f.write("\n")


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(kind, color, **extra):
    m = {"type": "MeshRenderer", "mesh": kind, "color": color}
    m.update(extra)
    return m


def r1(v):
    return round(v, 2)


# ---- UI ----------------------------------------------------------------------------------------

def rect(anchor, offset, size, **extra):
    r = {"type": "UiRect", "anchor": anchor, "offset": offset, "size": size}
    r.update(extra)
    return r


def text(t, size, color=WHITE, align="center", **extra):
    x = {"type": "Text", "text": t, "font_size": size, "color": color, "align": align}
    x.update(extra)
    return x


def image(color):
    return {"type": "Image", "color": color, "fill_amount": 1.0}


def action(call, target="GameManager"):
    return [{"target": target, "call": call}]


def button(name, label, offset, size, color, on_click=(), on_down=(), anchor=(0.5, 0.5), active=True, font=30):
    b = obj(name, [rect(list(anchor), offset, size), image(color),
                   {"type": "Button", "on_click": list(on_click), "on_down": list(on_down), "on_up": []}],
            [obj("Label", [rect([0.5, 0.5], [0, 0], size, stretch=True), text(label, font)])])
    if not active:
        b["active"] = False
    return b


GREEN = [0.2, 0.7, 0.3, 1]
BLUE = [0.15, 0.45, 0.9, 1]
GREY = [0.3, 0.32, 0.38, 1]


def full_screen_button():
    """The page's full-screen switch, in the panel's top-right corner (hidden off the page)."""
    b = button("FullScreen", "FULL SCREEN", [-110, -56], [200, 88], [0.2, 0.24, 0.32, 0.9], anchor=(1, 1), font=22)
    b["components"].append({"type": "FullScreenButton"})
    return b


def panel(name, title, title_color, buttons, reason=None, sound=None):
    children = [obj("Title", [rect([0.5, 0.5], [0, 170], [900, 90]), text(title, 64, title_color)])]
    if reason:
        children.append(obj("Reason", [rect([0.5, 0.5], [0, 100], [900, 50]), text(reason, 28)]))
    children += buttons
    components = [rect([0.5, 0.5], [0, 0], [1280, 720], stretch=True), image([0, 0, 0, 0.7])]
    if sound:  # heard as the panel opens
        components.append({"type": "AudioSource", "clip": sound, "play_on_create": True})
    return obj(name, components, children, active=False)


def restart_home(y=-90):
    return [button("Restart", "RETRY", [-170, y], [300, 80], BLUE, action("GameManagerScriptForSniper.OnRestart")),
            button("Home", "MAIN MENU", [170, y], [300, 80], BLUE, action("GameManagerScriptForSniper.Home"))]


def lock_brackets(half, arm, thickness, color):
    """Four corner brackets round an aim mark, shown only while it rests on a target: the cue is
    a shape, not a colour alone."""
    parts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            corner = ("L" if sx < 0 else "R") + ("B" if sy < 0 else "T")
            parts.append(obj(corner + "H", [rect([0.5, 0.5], [sx * (half - arm / 2), sy * half], [arm, thickness]), image(color)]))
            parts.append(obj(corner + "V", [rect([0.5, 0.5], [sx * half, sy * (half - arm / 2)], [thickness, arm]), image(color)]))
    return obj("Lock", [rect([0.5, 0.5], [0, 0], [2 * half, 2 * half])], parts, active=False)


def crosshair(name, gap, length, thickness, color):
    arms = [("Left", [-gap, 0], [length, thickness]), ("Right", [gap, 0], [length, thickness]),
            ("Up", [0, gap], [thickness, length]), ("Down", [0, -gap], [thickness, length])]
    # Placed in the whole screen, as the 3D view is, so that it marks where a shot goes.
    return obj(name, [rect([0.5, 0.5], [0, 0], [2 * gap + 2 * length, 2 * gap + 2 * length], whole_screen=True)],
               [obj("Dot", [rect([0.5, 0.5], [0, 0], [thickness + 2, thickness + 2]), image(color)])] +
               [obj(n, [rect([0.5, 0.5], o, s), image(color)]) for n, o, s in arms] +
               [lock_brackets(gap + length + 6, 12, 3, [1, 0.25, 0.2, 1])])


def scope_overlay():
    """The view through the scope: a round-ish window in black, fine cross lines and a red dot."""
    black = [0, 0, 0, 1]
    window = 600
    # Black from the lens's edges out past the screen's, at any screen shape (portrait too); the
    # top and bottom reach under the sides, so no seam shows where they meet.
    edge, far = window / 2, 3000
    parts = [obj("Top", [rect([0.5, 0.5], [0, edge], [window + 8, far], pivot=[0.5, 0]), image(black)]),
             obj("Bottom", [rect([0.5, 0.5], [0, -edge], [window + 8, far], pivot=[0.5, 1]), image(black)]),
             obj("Left", [rect([0.5, 0.5], [-edge, 0], [far, far], pivot=[1, 0.5]), image(black)]),
             obj("Right", [rect([0.5, 0.5], [edge, 0], [far, far], pivot=[0, 0.5]), image(black)])]
    # Corners of the window in black steps, so it reads as a round lens.
    for i, cut in enumerate([150, 100, 62, 34, 14]):
        h = 30
        y = window / 2 - h * i - h / 2
        for sx in (-1, 1):
            for sy in (-1, 1):
                parts.append(obj("Corner%d%s%s" % (i, "L" if sx < 0 else "R", "B" if sy < 0 else "T"),
                                 [rect([0.5, 0.5], [sx * (window / 2 - cut / 2), sy * y], [cut, h]), image(black)]))
    parts.append(obj("HLine", [rect([0.5, 0.5], [0, 0], [window, 2]), image([0, 0, 0, 0.85])]))
    parts.append(obj("VLine", [rect([0.5, 0.5], [0, 0], [2, window]), image([0, 0, 0, 0.85])]))
    parts.append(obj("Dot", [rect([0.5, 0.5], [0, 0], [6, 6]), image([1, 0.2, 0.15, 1])]))
    parts.append(lock_brackets(22, 10, 3, [1, 0.25, 0.2, 1]))
    return obj("Scope", [rect([0.5, 0.5], [0, 0], [1280, 720], stretch=True, whole_screen=True)], parts, active=False,
               comment="The zoomed view: black around the lens, fine cross lines, a dot that reddens on a target.")


def canvas():
    # The scope first, so the score, the rounds and the buttons stay readable over it.
    hud = [
        scope_overlay(),
        # One dark box round the caption and the score beside it.
        obj("ScoreIcon", [rect([0, 1], [127, -40], [224, 56]), image([0, 0, 0, 0.45])],
            [obj("Caption", [rect([0.5, 0.5], [-62, 0], [90, 56]), text("SCORE", 22, [1, 0.85, 0.3, 1])])]),
        obj("ScoreText", [rect([0, 1], [230, -40], [120, 56], pivot=[1, 0.5]), text("0", 40, align="right")]),
        obj("KillText", [rect([0.5, 1], [0, -110], [600, 50]), text("", 34, [1, 0.85, 0.3, 1])],
            comment="Points and range of the last kill, for a moment."),
        obj("RoundsText", [rect([1, 0], [-330, 310], [140, 50]), text("5 / 5", 32, align="right")]),
        crosshair("Crosshair", 14, 16, 3, [1, 1, 1, 0.9]),
        button("FireButton", "FIRE", [-120, 140], [170, 170], [0.85, 0.2, 0.15, 0.9],
               on_down=action("KitGun.Fire", "Player/Head/Rifle"), anchor=(1, 0)),
        button("ZoomButton", "SCOPE", [-300, 110], [140, 100], [0.2, 0.25, 0.3, 0.85],
               on_click=action("KitGun.ToggleZoom", "Player/Head/Rifle"), anchor=(1, 0)),
        button("ReloadButton", "RELOAD", [-300, 230], [140, 80], [0.2, 0.25, 0.3, 0.85],
               on_click=action("KitGun.Reload", "Player/Head/Rifle"), anchor=(1, 0), font=24),
        # At thumb size and clear of the corner (a smaller one grows past the screen's edges).
        button("PauseButton", "II", [-56, -56], [88, 88], [0, 0, 0, 0.5],
               on_click=action("GameManagerScriptForSniper.Pause"), anchor=(1, 1)),
    ]
    # Later children draw on top: a win or a civilian's death stays over a late failure.
    panels = [
        panel("MissionFailedPanel", "MISSION FAILED", [1, 0.35, 0.3, 1], restart_home(),
              reason="A soldier got through the checkpoint.", sound="lose"),
        panel("GameOverPanel", "GAME OVER", [1, 0.35, 0.3, 1], restart_home(),
              reason="You shot a civilian.", sound="lose"),
        panel("LevelCompletePanel", "CHECKPOINT HELD", [0.4, 1, 0.5, 1], [
            button("Next", "NEXT MISSION", [0, 20], [300, 80], GREEN, action("GameManagerScriptForSniper.OnNext")),
            button("MoreGames", "MORE GAMES", [0, 20], [300, 80], GREEN,
                   action("GameManagerScriptForSniper.MoreGames"), active=False),
            button("Rate", "RATE US", [0, -200], [300, 70], GREY, action("GameManagerScriptForSniper.Rate")),
        ] + restart_home(), sound="win"),
        panel("PausePanel", "PAUSED", WHITE, [
            button("Resume", "RESUME", [0, 20], [300, 80], GREEN, action("GameManagerScriptForSniper.Resume")),
            how_to_play.pause_button("GameManager", [0, -200]),
        ] + restart_home() + [full_screen_button()]),
        how_to_play.card("GameManager", "Canvas/HowToPlayCard"),
    ]
    return obj("Canvas", [rect([0.5, 0.5], [0, 0], [1280, 720]), {"type": "Canvas", "reference_size": [1280, 720]},
                          {"type": "ScoreKeeper", "score_text": "Canvas/ScoreText", "kill_text": "Canvas/KillText"}],
               hud + panels)


# ---- templates ---------------------------------------------------------------------------------

# One figure for soldiers, bystanders and the close-range enemy: origin at the feet; body parts as
# hit zones (legs 1x suffix 0, torso 2x suffix 1, head 3x suffix 2, the head's suffix picks the
# head-shot dead body and earns five times the points).
PARTS = [
    # name, mesh, position, scale, zone collider, multiplier, suffix
    ("Legs", "box", [0, 0.45, 0], [0.5, 0.9, 0.3], ("box", None), 1.0, 0),
    ("Body", "box", [0, 1.25, 0], [0.62, 0.72, 0.36], ("box", None), 2.0, 1),
    ("Head", "sphere", [0, 1.78, 0], [0.32, 0.32, 0.32], ("sphere", 0.5), 3.0, 2),
]


def figure_parts(colors, zones=True, extra=()):
    children = []
    for name, kind, pos, scale, (collider, radius), mult, suffix in PARTS:
        comps = [mesh(kind, colors[name])]
        if zones:
            comps.append({"type": "BoxCollider"} if collider == "box" else {"type": "SphereCollider", "radius": radius})
            comps.append({"type": "HitZone", "target": ".", "multiplier": mult, "suffix": suffix})
        children.append(obj(name, comps, position=pos, scale=scale))
    return children + list(extra)


def blob_shadow(size):
    """A soft shadow on the ground under its parent: two stacked translucent discs, laid on the
    first surface under the parent each frame by BlobShadow. No collider, no hit zone."""
    return obj("BlobShadow", [{"type": "BlobShadow", "size": size}], [
        obj("Outer", [mesh("cylinder", [0, 0, 0, 0.22])], scale=[1, 0.01, 1]),
        obj("Inner", [mesh("cylinder", [0, 0, 0, 0.25])], scale=[0.6, 0.012, 0.6])])


SOLDIER_COLORS = {"Legs": [0.22, 0.26, 0.18, 1], "Body": [0.32, 0.38, 0.24, 1], "Head": [0.75, 0.6, 0.5, 1]}
CIVILIAN_COLORS = [
    {"Legs": [0.2, 0.25, 0.5, 1], "Body": [0.85, 0.75, 0.3, 1], "Head": [0.8, 0.65, 0.55, 1]},
    {"Legs": [0.3, 0.3, 0.3, 1], "Body": [0.25, 0.6, 0.75, 1], "Head": [0.55, 0.4, 0.3, 1]},
]
ENEMY_COLORS = {"Legs": [0.15, 0.15, 0.15, 1], "Body": [0.45, 0.12, 0.1, 1], "Head": [0.7, 0.55, 0.45, 1]}

DEAD_BODIES = {"soldier": "checkpoint/DeadSoldier", "civilian": "checkpoint/DeadCivilian", "enemy": "checkpoint/DeadEnemy"}


def dead_body_templates():
    """Per figure three dead bodies, by suffix: a fall on the legs, on the body, and a head shot
    whose head flies off harder. Each part has a body so that, once posed like the target, it
    drops in a heap; the blood pool has no namesake on the target and keeps its own pose."""
    for kind, colors in (("soldier", SOLDIER_COLORS), ("civilian", CIVILIAN_COLORS[0]), ("enemy", ENEMY_COLORS)):
        for suffix, label in enumerate(["Legs", "Body", "Head"]):
            parts = []
            for name, m, pos, scale, (collider, radius), mult, s in PARTS:
                body = {"type": "PhysicsBody", "mass": 4.0 if name != "Head" else 1.0}
                if name == "Head" and suffix == 2:
                    body["velocity"] = [0.0, 3.0, -2.5]
                elif name == "Body":
                    body["velocity"] = [0.0, 0.0, -1.2 - 0.6 * suffix]
                comps = [mesh(m, colors[name]),
                         {"type": "BoxCollider"} if collider == "box" else {"type": "SphereCollider", "radius": radius},
                         body]
                parts.append(obj(name, comps, position=pos, scale=scale))
            pool = 1.0 + 0.3 * suffix
            parts.append(obj("Blood", [mesh("cylinder", [0.45, 0.02, 0.02, 1])], position=[0, 0.03, -0.4],
                             scale=[pool, 0.02, pool * 1.3]))
            write("templates/%s%s.json" % (DEAD_BODIES[kind], label),
                  {"object": obj("Dead" + kind.capitalize() + label, [], parts,
                                 comment="Posed like the target at its death, then left to fall.")})


def soldier_template():
    write("templates/checkpoint/Soldier.json", {"object": obj(
        "Soldier",
        [{"type": "DamageManager", "hp": 100, "Score": 10,
          "deadbody": [DEAD_BODIES["soldier"] + s for s in ("Legs", "Body", "Head")]},
         {"type": "NavigationAgent", "speed": 1.4},
         {"type": "RouteWalker"},
         {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0]},
         {"type": "PhysicsBody", "is_kinematic": True, "use_gravity": False}],
        figure_parts(SOLDIER_COLORS, extra=[
            obj("Helmet", [mesh("sphere", [0.2, 0.24, 0.16, 1])], position=[0, 1.88, 0], scale=[0.38, 0.2, 0.38]),
            obj("Rifle", [mesh("box", [0.08, 0.08, 0.08, 1])], position=[0.3, 1.2, 0.25], scale=[0.08, 0.1, 0.8]),
            blob_shadow(1.0),
        ]),
        tag="Enemy",
        comment="Origin at the feet. The small sphere at the feet, on a kinematic body, is what a fail zone feels;"
                " the body parts are the hit zones.")})


def civilian_templates():
    for i, colors in enumerate(CIVILIAN_COLORS):
        write("templates/checkpoint/Civilian%d.json" % i, {"object": obj(
            "Civilian",
            [{"type": "DamageManager", "hp": 100, "Score": 0,
              "deadbody": [DEAD_BODIES["civilian"] + s for s in ("Legs", "Body", "Head")]},
             {"type": "NavigationAgent", "speed": 1.1 + 0.2 * i},
             {"type": "RouteWalker", "loop": True}],
            figure_parts(colors, extra=[blob_shadow(1.0)]), tag="traffic")})


def enemy_template():
    write("templates/checkpoint/CloseEnemy.json", {"object": obj(
        "CloseEnemy",
        [{"type": "Enemy", "RotationDamping": 4.0, "Shell": "checkpoint/Shell", "ShellSpawn": "Hand",
          "Shooting": "Throw"},
         {"type": "CharacterMover", "step_offset": 0.4},
         {"type": "ClipPlayer", "clips": ["checkpoint/enemy/" + c for c in ("Idle", "Run", "Throw")]},
         {"type": "CapsuleCollider", "radius": 0.25, "height": 1.9, "center": [0, 0.97, 0]},
         {"type": "DamageManager", "hp": 150, "Score": 20,
          "deadbody": [DEAD_BODIES["enemy"] + s for s in ("Legs", "Body", "Head")]}],
        figure_parts(ENEMY_COLORS, extra=[obj("Hand", [], position=[0.35, 1.6, 0.5]), blob_shadow(1.0)]),
        comment="Origin at the feet; the capsule inside the hit zones moves it, clear of the ground it"
                " starts on (a mover passes out of what it starts inside).")})


def enemy_clips():
    """The close-range enemy's three clips on its body parts, each part's base pose as in the
    figure: a running bob, a standing breath, and a throw of the hand."""
    base = {name: pos for name, _, pos, _, _, _, _ in PARTS}
    hand = [0.35, 1.6, 0.5]

    def at(p, dy=0.0, dz=0.0):
        return [p[0], round(p[1] + dy, 3), round(p[2] + dz, 3)]

    run_times = [0, 0.15, 0.3, 0.45, 0.6]
    bob = [0, -0.05, 0, -0.05, 0]
    swing = [0, 12, 0, -12, 0]
    write("clips/checkpoint/enemy/Run.json", {
        "comment": "Running: a bob at every stride, the legs swinging, the body leant forward.",
        "length": 0.6, "loop": True, "tracks": {
            "Legs": {"position": [[t, at(base["Legs"], b)] for t, b in zip(run_times, bob)],
                     "rotation": [[t, [s, 0, 0]] for t, s in zip(run_times, swing)]},
            "Body": {"position": [[t, at(base["Body"], b)] for t, b in zip(run_times, bob)],
                     "rotation": [[t, [10, 0, 0]] for t in (0, 0.6)]},
            "Head": {"position": [[t, at(base["Head"], b, 0.08)] for t, b in zip(run_times, bob)]},
        }})
    write("clips/checkpoint/enemy/Idle.json", {
        "comment": "Standing: a slow breath.", "length": 2.0, "loop": True, "tracks": {
            "Body": {"position": [[0, at(base["Body"])], [1.0, at(base["Body"], 0.02)], [2.0, at(base["Body"])]],
                     "rotation": [[0, [0, 0, 0]]]},
            "Head": {"position": [[0, at(base["Head"])], [1.0, at(base["Head"], 0.025)], [2.0, at(base["Head"])]]},
            "Legs": {"position": [[0, at(base["Legs"])]], "rotation": [[0, [0, 0, 0]]]},
        }})
    write("clips/checkpoint/enemy/Throw.json", {
        "comment": "The throw: the hand back over the shoulder, then forward as the shell leaves it.",
        "length": 0.6, "loop": False, "tracks": {
            "Hand": {"position": [[0, hand], [0.25, at(hand, 0.45, -0.7)], [0.4, at(hand, 0.1, 0.3)], [0.6, hand]]},
            "Body": {"position": [[0, at(base["Body"])]],
                     "rotation": [[0, [0, 0, 0]], [0.25, [-8, -20, 0]], [0.4, [12, 10, 0]], [0.6, [0, 0, 0]]]},
        }})


def small_templates():
    write("templates/checkpoint/Shell.json", {"object": obj(
        "Shell", [mesh("sphere", [0.15, 0.15, 0.12, 1]), {"type": "SphereCollider", "radius": 0.5},
                  {"type": "PhysicsBody", "mass": 0.01}], scale=[0.3, 0.3, 0.3],
        comment="Light, so the enemy's small push still sends it a few metres.")})
    write("templates/checkpoint/MuzzleFlash.json", {"object": obj(
        "MuzzleFlash", [mesh("sphere", [1, 0.85, 0.4, 1], emissive=True)], scale=[0.12, 0.12, 0.25])})


# ---- the town ----------------------------------------------------------------------------------

# Buildings in two rows along the main street (z = 0, 16 wide with its pavements), from x 0 to
# 540, with side streets between; the depot yard east of x 560 stays open.
ROW_Z = 24.0          # centre of a row's buildings from the street's centre line
DEPTH = 18.0
BLOCK = 34.0          # from one building's centre to the next along the street
WIDTH = 26.0          # a building's frontage; the rest is a side street
HEIGHTS = [10, 16, 12, 22, 8, 14, 18, 10, 24, 12, 16, 9, 20, 13, 11, 17]


def buildings():
    out = []
    i = 0
    for row, z in (("S", -ROW_Z), ("N", ROW_Z)):
        for k in range(17):
            x = 10.0 + BLOCK * k
            h = HEIGHTS[(k * 3 + (0 if row == "S" else 7)) % len(HEIGHTS)]
            out.append((row, k, x, z, h))
            i += 1
    return out


def ground_tiles():
    """The ground's colliders, in tiles: ray casts against one box the size of the town land
    centimetres off, and the rifle's aim would read them."""
    tiles = []
    size = 82.0
    for i in range(10):
        for j in range(4):
            tiles.append(obj("Tile%d_%d" % (i, j), [{"type": "BoxCollider", "size": [size, 0.2, size],
                                                      "center": [0, -0.1, 0]}],
                             position=[-70 + size * (i + 0.5), 0, -150 + 80 * (j + 0.5)]))
    return obj("GroundColliders", [], tiles)


def town(blocks):
    shade = [[0.82, 0.78, 0.7, 1], [0.65, 0.68, 0.74, 1], [0.75, 0.62, 0.52, 1], [0.58, 0.6, 0.56, 1],
             [0.88, 0.86, 0.8, 1], [0.5, 0.55, 0.66, 1], [0.7, 0.5, 0.45, 1]]
    children = [
        obj("Ground", [mesh("plane", [0.36, 0.4, 0.32, 1])], position=[340, 0, 10], scale=[820, 1, 320],
            comment="Runs under the whole town and the depot yard (x 580 to 680, z -34 to 67)."),
        ground_tiles(),
        obj("MainStreet", [mesh("plane", [0.22, 0.22, 0.24, 1])], position=[300, 0.02, 0], scale=[640, 1, 10]),
        obj("PavementS", [mesh("plane", [0.55, 0.55, 0.52, 1], material="kerb")], position=[300, 0.03, -7],
            scale=[640, 1, 4]),
        obj("PavementN", [mesh("plane", [0.55, 0.55, 0.52, 1], material="kerb")], position=[300, 0.03, 7],
            scale=[640, 1, 4]),
        obj("Yard", [mesh("plane", [0.42, 0.38, 0.3, 1])], position=[630, 0.02, 16], scale=[110, 1, 104],
            comment="The depot yard the close-range enemy wanders."),
    ]
    for row, k, x, z, h in blocks:
        children.append(obj("Building%s%d" % (row, k),
                            [mesh("box", shade[(k * 3 + (1 if row == "N" else 0)) % len(shade)], material="building"),
                             {"type": "BoxCollider"}],
                            position=[x, h / 2, z], scale=[WIDTH, h, DEPTH]))
        # A parapet on the street side of each roof, knee high: cover for the sniper.
        edge = z + (DEPTH / 2 - 0.2) * (1 if z < 0 else -1)
        children.append(obj("Parapet%s%d" % (row, k), [mesh("box", [0.35, 0.33, 0.32, 1]), {"type": "BoxCollider"}],
                            position=[x, h + 0.25, edge], scale=[WIDTH, 0.5, 0.2]))
    # A crossing where each side street meets the main street, and a tree in each side street's
    # mouth; neither has a collider, so shots and walkers pass as before.
    for k in range(16):
        gap = 10.0 + BLOCK * k + BLOCK / 2
        children.append(obj("Crossing%d" % k, [mesh("plane", [0.22, 0.22, 0.24, 1], material="crossing")],
                            position=[gap, 0.025, 0], rotation=[0, 90, 0], scale=[9, 1, 3.4]))
        for side in (-1, 1):
            green = [[0.2, 0.45, 0.18, 1], [0.26, 0.5, 0.2, 1], [0.18, 0.4, 0.22, 1]][(k + side) % 3]
            children.append(obj("Tree%d%s" % (k, "S" if side < 0 else "N"), [], [
                obj("Trunk", [mesh("cylinder", [0.4, 0.28, 0.18, 1])], position=[0, 1.5, 0], scale=[0.45, 3, 0.45]),
                obj("Crown", [mesh("sphere", green)], position=[0, 4.0, 0], scale=[3.2, 2.8, 3.2]),
                obj("CrownTop", [mesh("sphere", [g * 1.15 for g in green[:3]] + [1])], position=[0.3, 5.3, -0.2],
                    scale=[2.2, 2.0, 2.2])], position=[gap, 0, side * 13.0]))
    # Fences round the yard, outside its wander area.
    for name, pos, scale in (("FenceW", [572, 1, 16], [0.4, 2, 104]), ("FenceE", [688, 1, 16], [0.4, 2, 104]),
                             ("FenceN", [630, 1, 70], [116, 2, 0.4])):
        children.append(obj(name, [mesh("box", [0.3, 0.3, 0.28, 1]), {"type": "BoxCollider"}], position=pos,
                            scale=scale))
    for i, (x, z) in enumerate([(600, 40), (660, -10), (620, 0)]):
        children.append(obj("Crate%d" % i, [mesh("box", [0.55, 0.4, 0.2, 1])], position=[x, 0.6, z],
                            scale=[1.2, 1.2, 1.2]))
    return obj("Town", [], children)


def yaw_to(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360.0


# Each mission: the south-row building the sniper stands on (by its index along the street), the
# gate's x, where the soldiers start (x offsets from the gate; they walk the street's centre line
# toward it), and the bystanders' pavement walks (from x, to x, pavement side).
MISSIONS = [
    # building, gate x, soldier starts (dx, lane z), bystanders
    (2, 40, [(70, -1.5)], [(60, 130, 7), (20, 90, 7)]),
    (4, 95, [(60, -1.5), (78, 1.5)], [(110, 170, 7), (80, 150, -7)]),
    (6, 165, [(55, -1.5), (70, 1.5), (86, 0)], [(180, 240, 7), (150, 220, 7)]),
    (8, 240, [(-70, 1.5)], [(160, 230, 7), (190, 250, -7)]),
    (10, 300, [(72, 0)], [(310, 380, 7), (330, 360, -7)]),
    (12, 370, [(-66, -1.5)], [(300, 360, 7), (290, 340, 7)]),
    (3, 60, [(-55, 1.5)], [(0, 60, 7), (10, 50, 7)]),
    (5, 130, [(68, -1.5)], [(140, 200, 7), (150, 210, -7)]),
    (7, 200, [(-64, 0)], [(130, 190, 7), (150, 200, 7)]),
    (9, 270, [(70, 1.5)], [(280, 340, 7), (300, 330, 7)]),
    (11, 335, [(-68, -1.5)], [(270, 330, 7), (280, 320, -7)]),
    (13, 420, [(60, -1.5), (74, 1.5)], [(430, 490, 7), (440, 500, 7)]),
    (14, 455, [(58, -1.5), (70, 1.5), (82, -1.5), (94, 1.5)], [(470, 540, 7), (460, 520, 7), (480, 530, -7)]),
    (15, 500, [(-62, 0)], [(430, 490, 7), (440, 480, 7)]),
    (16, 540, [(-58, -1.5), (-70, 1.5), (-82, -1.5), (-94, 1.5)], [(450, 520, 7), (470, 530, 7), (460, 500, -7)]),
]


def mission_group(n, blocks, refs):
    _, gate_x, soldiers, walkers = MISSIONS[n]
    children = [obj("FailZone", [{"type": "BoxCollider", "is_trigger": True, "size": [1, 1, 1]},
                                 {"type": "LevelFailEnemy", "MisisonFailed": "Canvas/MissionFailedPanel"}],
                    position=[gate_x, 1.5, 0], scale=[3, 3, 16],
                    comment="The checkpoint: a soldier who gets here has got through."),
                obj("Gate", [mesh("box", [0.8, 0.7, 0.1, 1])], position=[gate_x, 3.2, 0], scale=[0.4, 0.4, 18]),
                obj("PostS", [mesh("box", [0.8, 0.7, 0.1, 1])], position=[gate_x, 1.6, -9], scale=[0.4, 3.2, 0.4]),
                obj("PostN", [mesh("box", [0.8, 0.7, 0.1, 1])], position=[gate_x, 1.6, 9], scale=[0.4, 3.2, 0.4])]
    group = "Levels/Level%d" % n
    for i, (dx, lane) in enumerate(soldiers):
        start = [gate_x + dx, 0, lane]
        end = [gate_x - (4 if dx > 0 else -4), 0, lane]
        point = "Soldier%dGoal" % i
        children.append(obj(point, [], position=end))
        heading = yaw_to(start, end)
        children.append(obj("Soldier%d" % i, [
            dict({"type": "DamageManager"}, **refs),
            {"type": "RouteWalker", "points": ["%s/%s" % (group, point)]}],
            template="checkpoint/Soldier", position=start, rotation=[0, r1(heading), 0]))
    for i, (a, b, side) in enumerate(walkers):
        pa, pb = "Walk%dA" % i, "Walk%dB" % i
        children.append(obj(pa, [], position=[a, 0, side]))
        children.append(obj(pb, [], position=[b, 0, side]))
        start = [a + (b - a) * (0.3 + 0.2 * i), 0, side]
        children.append(obj("Civilian%d" % i, [
            dict({"type": "DamageManager"}, **refs),
            {"type": "RouteWalker", "points": ["%s/%s" % (group, pb), "%s/%s" % (group, pa)]}],
            template="checkpoint/Civilian%d" % (i % len(CIVILIAN_COLORS)), position=start,
            rotation=[0, r1(yaw_to(start, [b, 0, side])), 0]))
    return obj("Level%d" % n, [], children, active=False)


def spawn_point(n, blocks):
    """The sniper starts on a low south-row roof some 40 m short of the middle of the soldiers'
    walk, on the gate's side, close behind the parapet, so they come toward it."""
    _, gate_x, soldiers, _ = MISSIONS[n]
    xs = [gate_x + dx for dx, _ in soldiers]
    mid = (sum(xs) / len(xs) + gate_x) / 2
    side = 1 if soldiers[0][0] > 0 else -1
    want = mid - side * 40
    roofs = [b for b in blocks if b[0] == "S" and b[4] <= 18 and 32 <= abs(b[2] - mid) <= 70]
    row, k, x, z, h = min(roofs, key=lambda b: abs(b[2] - want))
    stand = [x, float(h), z + DEPTH / 2 - 0.75]
    # The middle of the walk, at chest height in the first soldier's lane: a sniper who waits
    # there sees the soldier walk into the crosshair.
    aim = [mid, 1.25, soldiers[0][1]]
    flat = math.hypot(aim[0] - stand[0], aim[2] - stand[2])
    pitch = math.degrees(math.atan2(stand[1] + 1.6 - aim[1], flat))
    return obj("Spawn%d" % n, [], position=[r1(v) for v in stand], rotation=[r1(pitch), r1(yaw_to(stand, aim)), 0])


def player():
    rifle_model = obj("Model", [], [
        obj("Stock", [mesh("box", [0.3, 0.2, 0.12, 1])], position=[0, -0.03, -0.1], scale=[0.05, 0.08, 0.3]),
        obj("Barrel", [mesh("box", [0.08, 0.08, 0.09, 1])], position=[0, 0, 0.3], scale=[0.025, 0.025, 0.5]),
        obj("Sight", [mesh("box", [0.05, 0.05, 0.06, 1])], position=[0, 0.05, 0.05], scale=[0.035, 0.035, 0.16]),
    ])
    gun = {"type": "KitGun", "view": "Player/Head", "controller": "Player", "muzzle": "Player/Head/Rifle/Muzzle",
           "muzzle_flash": "checkpoint/MuzzleFlash", "shot_sound": "ray_shot", "reload_sound": "click",
           "scope_overlay": "Canvas/Scope", "hidden_when_zoomed": ["Player/Head/Rifle/Model", "Canvas/Crosshair"],
           "reticles": ["Canvas/Crosshair/Dot", "Canvas/Crosshair/Left", "Canvas/Crosshair/Right",
                        "Canvas/Crosshair/Up", "Canvas/Crosshair/Down", "Canvas/Scope/Dot"],
           "on_target_marks": ["Canvas/Crosshair/Lock", "Canvas/Scope/Lock"],
           "reticle_color": [1, 1, 1, 0.9], "rounds_text": "Canvas/RoundsText",
           "damage": 60, "hit_force": 40, "field_of_view": 60, "zoom_field_of_view": 12}
    return obj("Player", [{"type": "FirstPersonController", "head": "Player/Head", "walk_speed": 3.0,
                           "sway_strength": 0.0},
                          {"type": "CharacterMover", "radius": 0.35, "height": 1.8, "center": [0, 0.92, 0],
                           "step_offset": 0.4}], [
        obj("Head", [{"type": "Camera", "field_of_view": 60, "far_plane": 900}], [
            obj("Rifle", [gun, {"type": "AudioSource"}], [
                rifle_model, obj("Muzzle", [], position=[0, 0, 0.72])], position=[0.16, -0.17, 0.3]),
        ], position=[0, 1.6, 0], tag="MainCamera"),
    ], tag="Look", position=[0, 0, 0],
        comment="The sniper: feet at the origin, the eye 1.6 above. Tagged for the close-range enemy to track.")


def gameplay():
    blocks = buildings()
    refs = {"GameObj": "GameManager", "LevelComplete": "Canvas/LevelCompletePanel", "GameOver": "Canvas/GameOverPanel",
            "Next": "Canvas/LevelCompletePanel/Next", "moreGames": "Canvas/LevelCompletePanel/MoreGames"}
    enemy = obj("CloseEnemy", [dict({"type": "DamageManager"}, **refs)], template="checkpoint/CloseEnemy",
                position=[630, 0, 16], comment="Wanders the depot yard; within 15 units it turns on the player.")
    return {"objects": [
        obj("AdsSDK", [{"type": "AdsSDK"}]),
        obj("GameManager", [{"type": "GameManagerScriptForSniper",
                             "SpwanPlayer": ["SpawnPoints/Spawn%d" % n for n in range(15)],
                             "Player": "Player", "PauseDail": "Canvas/PausePanel",
                             "Levels": ["Levels/Level%d" % n for n in range(15)], "CheckPoint": 1},
                            how_to_play.component("checkpoint", "Canvas/HowToPlayCard", ["Canvas/LevelCompletePanel"])]),
        obj("Sun", [{"type": "Light", "kind": "directional", "color": [1.0, 0.95, 0.85, 1.0], "intensity": 0.9}],
            rotation=[55, -40, 0]),
        obj("Sky", [{"type": "Environment", "sky_top": [0.3, 0.5, 0.8, 1], "sky_horizon": [0.75, 0.8, 0.85, 1],
                     "fog_color": [0.75, 0.8, 0.85, 1], "fog_start": 150.0, "fog_end": 700.0,
                     "ambient": [0.45, 0.47, 0.52, 1], "ground_ambient": [0.25, 0.24, 0.22, 1]}],
            comment="A clear morning: long sight lines down the street."),
        # Before the close-range enemy, which looks for the player's tag as it is created.
        player(),
        town(blocks),
        obj("SpawnPoints", [], [spawn_point(n, blocks) for n in range(15)]),
        obj("Levels", [], [mission_group(n, blocks, refs) for n in range(15)]),
        enemy,
        canvas(),
    ]}


# ---- briefings ---------------------------------------------------------------------------------

PLACES = ["MARKET GATE", "CANAL BRIDGE", "OLD TOWN", "RAIL CROSSING", "CITY HALL", "CATHEDRAL ROW",
          "WEST END", "PRINTING WORKS", "TRAM DEPOT", "POST OFFICE", "HOSPITAL ROAD", "MILL STREET",
          "FOUR CORNERS", "CLOCK TOWER", "THE LAST GATE"]


def story(n, kills):
    _, _, soldiers, _ = MISSIONS[n]
    who = "a soldier is" if len(soldiers) == 1 else "%d soldiers are" % len(soldiers)
    need = "him" if kills == 1 else ("all %d" % kills if kills == len(soldiers) else "%d of them" % kills)
    # One soldier is "he", any more "they".
    who_gets = "he gets" if len(soldiers) == 1 else "they get"
    return ("From the rooftop you overlook the checkpoint at %s.\n"
            "Intelligence says %s marching on the gate.\n"
            "Stop %s before %s through. Civilians are on the\n"
            "pavements: hit one and the mission is over. Raise the\n"
            "SCOPE to aim, FIRE to shoot; a head shot pays five times." % (PLACES[n].title(), who, need, who_gets))


def loading():
    scene = json.load(open(os.path.join(ASSETS, "scenes/shell/Loading.json")))

    def find(o, name):
        if o["name"] == name:
            return o
        for c in o.get("children", []):
            r = find(c, name)
            if r:
                return r
        return None

    def set_text(o, value):
        for c in o["components"]:
            if c["type"] == "Text":
                c["text"] = value

    root = [o for o in scene["objects"] if o["name"] == "Canvas"][0]
    set_text(find(root, "Header"), "SNIPER BRIEFING")
    for n in range(15):
        d = find(root, "Description%d" % n)
        kills = CHECKPOINTS[n]
        set_text(find(d, "Title"), "MISSION %d: %s" % (n + 1, PLACES[n]))
        set_text(find(d, "Objective"), "KILLS %d      NO CIVILIANS      HOLD THE GATE" % kills)
        set_text(find(d, "Story"), story(n, kills))
    return scene


def campaign():
    return {"scenes": [
        {"name": "Splash", "file": "shell/Splash"},
        {"name": "MainManu", "file": "shell/MainManu"},
        {"name": "LevelSelection", "file": "shell/LevelSelection"},
        {"name": "GamePlay", "file": "checkpoint/GamePlay"},
        {"name": "Loading", "file": "checkpoint/Loading"},
    ]}


def main():
    dead_body_templates()
    soldier_template()
    civilian_templates()
    enemy_template()
    enemy_clips()
    small_templates()
    write("scenes/checkpoint/GamePlay.json", gameplay())
    write("scenes/checkpoint/Loading.json", loading())
    write("campaigns/checkpoint.json", campaign())


if __name__ == "__main__":
    main()
