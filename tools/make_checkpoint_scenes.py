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


def image(color, sprite=None):
    c = {"type": "Image", "color": color, "fill_amount": 1.0}
    if sprite:
        c["sprite"] = sprite
    return c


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


def lens_sprite(window, margin):
    """The lens's mask, one texel per reference pixel: black outside the circle the window holds,
    clear inside, with an antialiased edge so it reads round at any screen size. `margin` black
    pixels all round reach under the rims, where an image's rounded corners cannot show."""
    size, radius = window + 2 * margin, window / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        return (0, 0, 0, round(255 * generated.coverage(radius - d)))

    generated.write_bmp("resources/sprites/ScopeLens.bmp", size, size, pixel)
    return size


def scope_overlay():
    """The view through the scope: a round lens in black, fine cross lines and a red dot."""
    black = [0, 0, 0, 1]
    window = 600
    # Black from the lens's edges out past the screen's, at any screen shape (portrait too); the
    # top and bottom reach under the sides, so no seam shows where they meet.
    edge, far = window / 2, 3000
    parts = [obj("Top", [rect([0.5, 0.5], [0, edge], [window + 8, far], pivot=[0.5, 0]), image(black)]),
             obj("Bottom", [rect([0.5, 0.5], [0, -edge], [window + 8, far], pivot=[0.5, 1]), image(black)]),
             obj("Left", [rect([0.5, 0.5], [-edge, 0], [far, far], pivot=[1, 0.5]), image(black)]),
             obj("Right", [rect([0.5, 0.5], [edge, 0], [far, far], pivot=[0, 0.5]), image(black)])]
    # The round edge inside the rims' square: one sprite, mostly clear, so it costs little to draw.
    lens = lens_sprite(window, 16)
    parts.append(obj("Lens", [rect([0.5, 0.5], [0, 0], [lens, lens]), image(WHITE, "ScopeLens")]))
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


# Each mission: a gate, the soldiers' routes to it and the bystanders' walks, and the roof the
# sniper starts on. A route is a list of (x, z) points on the ground, walked in order; a soldier
# starts on its first point. The first missions march straight down the main street in view;
# later ones come out of side streets or from behind the north row (hidden until they turn in),
# run, come from both ends, and walk in among the bystanders, so the shot must wait for a clear
# line and the time left at the gate shrinks.
GAPS = [27.0 + BLOCK * k for k in range(16)]  # side streets' centre lines (x)
BEHIND = 40.0                                  # behind the north row, out of the street's view


def march(gate_x, dx, lane):
    """A soldier in the main street, dx from the gate, walking its lane to 4 m past the gate."""
    return [(gate_x + dx, lane), (gate_x - (4 if dx > 0 else -4), lane)]


def pavement(a, b, side):
    """A bystander walking a pavement (side: its z) to and fro between a and b."""
    return {"a": a, "b": b, "side": side}


def walk(points, start=0.5, speed=None):
    """A bystander's loop through points, starting `start` of the way along its first leg."""
    return {"points": points, "start": start, "speed": speed}


def soldier(route, speed=None):
    return {"route": route, "speed": speed}


def mission(gate, soldiers, walkers, roof=None, look=None, gate_across="street"):
    return {"gate": gate, "gate_across": gate_across, "soldiers": soldiers, "walkers": walkers, "roof": roof,
            "look": look}


def street_mission(gate_x, starts, walkers):
    return mission((gate_x, 0.0), [soldier(march(gate_x, dx, lane)) for dx, lane in starts],
                   [pavement(a, b, side) for a, b, side in walkers])


def flank(gap, side, from_x, gate_x, lane, run=25.0):
    """A soldier hidden behind a row (side 1: north, -1: south) who walks from from_x to the
    side street `gap`, turns down it into the main street and walks his lane through the gate.
    `run` is how far behind the row's street face he walks."""
    z = side * (15.0 + run)
    x = GAPS[gap]
    route = [(from_x, z), (x, z), (x, lane), (gate_x + (4 if gate_x > x else -4), lane)]
    return route[1:] if from_x == x else route


def shielded(gap, run, gate_x, lane, speed, roof_x):
    """A soldier who walks down the north side street `gap` from `run` metres behind the row's
    street face, a bystander close in front of him on the sniper's line, until the street: there
    he turns for the gate and she crosses to the south pavement. Gives the soldier's route and her
    walk; the shot must wait until they part."""
    x, top = GAPS[gap], 15.0 + run
    to_roof = (roof_x - x, -15.75 - 8.0)
    length = math.hypot(*to_roof)
    ox, oz = 1.3 * to_roof[0] / length, 1.3 * to_roof[1] / length
    away = -1.0 if gate_x > x else 1.0
    route = [(x, top), (x, lane), (gate_x + (4 if gate_x > x else -4), lane)]
    sx = r1(x + ox)
    her = walk([(sx, -7.0), (sx + 14 * away, -7.0), (sx, -7.0), (sx, r1(top + oz))], 0.0, speed)
    return soldier(route, speed), her


SHIELD11 = shielded(9, 30.0, 375, 1.5, 1.6, 418)
SHIELD13 = shielded(13, 55.0, 455, 1.5, 2.0, 452)
SHIELD14 = shielded(13, 60.0, 488, 1.5, 1.8, 554)
SHIELD15 = shielded(14, 45.0, 520, 1.5, 2.0, 452)

MISSIONS = [
    # 1: one soldier down the middle of the street, in view all the way.
    street_mission(40, [(70, -1.5)], [(60, 130, 7), (20, 90, 7)]),
    # 2, 3: a column of two, then three.
    street_mission(95, [(60, -1.5), (78, 1.5)], [(110, 170, 7), (80, 150, -7)]),
    street_mission(165, [(55, -1.5), (70, 1.5), (86, 0)], [(180, 240, 7), (150, 220, 7)]),
    # 4: out of a north side street, then along the main street.
    mission((240, 0), [soldier([(GAPS[8], 26), (GAPS[8], 1.5), (236, 1.5)], 1.6)],
            [pavement(250, 320, 7), walk([(GAPS[7], -7), (GAPS[7], 7)], 0.2)], roof=("S", 6), look=(285, 1.5)),
    # 5: a runner out of a north side street far down the main street.
    mission((300, 0), [soldier(flank(11, 1, GAPS[11], 300, 0, 10.0), 2.8)],
            [pavement(320, 400, -7), pavement(310, 390, 7), pavement(300, 370, -7)], roof=("S", 9),
            look=(370, 0)),
    # 6: the gate across a side street: he crosses the main street and turns south into it.
    mission((GAPS[4], -20), [soldier(flank(6, 1, GAPS[6] + 20, GAPS[4], 1.5, 10.0)[:-1] + [(GAPS[4], 1.5),
                                                                                      (GAPS[4], -24)], 2.0)],
            [pavement(150, 210, 7), walk([(GAPS[4] - 3, -7), (GAPS[4] - 3, -30)], 0.4)], roof=("S", 5),
            look=(190, 1.5), gate_across="side"),
    # 7: out of a south side street, behind the sniper's own row, among passers-by in his lane.
    mission((340, 0), [soldier(flank(8, -1, GAPS[8], 340, -1.5, 6.0), 1.6)],
            [walk([(296, -2.6), (340, -2.6)], 0.1, 1.4), walk([(342, -0.6), (296, -0.6)], 0.3, 1.2),
             walk([(300, -1.5), (338, -1.5)], 0.05, 1.5), pavement(290, 360, 7)], roof=("S", 11), look=(310, -1.5)),
    # 8: a zigzag from lane to lane at a trot, bystanders crossing at the corner.
    mission((270, 0), [soldier([(GAPS[10], -50), (GAPS[10], -3), (326, 3), (312, -3), (298, 3), (286, -2),
                                (266, 0)], 2.2)],
            [walk([(GAPS[8], -7), (GAPS[8], 7)], 0.3), walk([(GAPS[8] + 2, 7), (GAPS[8] + 2, -7)], 0.6),
             pavement(280, 340, 7)], roof=("S", 9), look=(350, 0)),
    # 9: behind a column of bystanders walking the near lane beside him, out of a side street.
    mission((200, 0), [soldier(flank(3, 1, GAPS[2] + 10, 200, 0, 15.0), 1.8)],
            [walk([(GAPS[3] - 1, -0.9), (200, -0.9)], 0.3, 1.5), walk([(GAPS[3] + 2, -1.0), (203, -1.0)], 0.1, 1.5),
             walk([(GAPS[3], 1.0), (200, 1.0)], 0.2, 1.4), pavement(150, 200, 7)], roof=("S", 5), look=(150, 0)),
    # 10: the gate is behind the sniper's first view: he comes from the west, out of a side street.
    mission((60, 0), [soldier([(GAPS[0], BEHIND), (GAPS[0], -1.5), (64, -1.5)], 1.5)],
            [pavement(0, 60, 7), walk([(GAPS[1], 7), (GAPS[1], -7)], 0.5)], roof=("S", 3), look=(140, 0)),
    # 11: hidden behind the north row until the side street next to the gate.
    mission((375, 0), [SHIELD11[0]],
            [SHIELD11[1], walk([(GAPS[9] - 2, -7), (GAPS[9] - 2, 7)], 0.5), walk([(GAPS[9] + 2, 7), (GAPS[9] + 2, -7)], 0.5),
             pavement(300, 340, -7), pavement(310, 350, 7)], roof=("S", 12), look=(GAPS[9], 1.5)),
    # 12: two soldiers from the two ends of the street, each out of a side street, toward a gate
    # between them.
    mission((420, 0), [soldier(flank(13, 1, GAPS[13] + 10, 420, -1.5, 10.0), 2.0),
                       soldier(flank(11, -1, GAPS[11] - 30, 420, 1.5, 10.0), 1.8)],
            [pavement(430, 490, 7), pavement(360, 410, -7), walk([(GAPS[12], -7), (GAPS[12], 7)], 0.2)],
            roof=("S", 12), look=(440, -1.5)),
    # 13: four: two down the street among bystanders, two out of side streets later.
    mission((455, 0), [soldier(march(455, 58, -1.5), 1.5),
                       SHIELD13[0],
                       soldier(march(455, -62, 0), 1.5),
                       soldier(flank(12, -1, GAPS[10], 455, -1.5, 25.0), 2.0)],
            [SHIELD13[1], walk([(500, -1.0), (458, -1.0)], 0.1, 1.5), walk([(458, 1.0), (500, 1.0)], 0.6, 1.3),
             walk([(GAPS[13], -7), (GAPS[13], 7)], 0.3), walk([(410, 0.8), (452, 0.8)], 0.2, 1.4),
             pavement(460, 520, 7)], roof=("S", 13), look=(480, -1.5)),
    # 14: a runner behind the north row who turns down the side street by the gate, through a crowd.
    mission((488, 0), [SHIELD14[0]],
            [SHIELD14[1], walk([(GAPS[13] - 2, -7), (GAPS[13] - 2, 7)], 0.5), walk([(GAPS[13] + 2, 7), (GAPS[13] + 2, -7)], 0.2),
             walk([(470, 2.2), (490, 2.2)], 0.5, 1.2), walk([(490, 0.6), (470, 0.6)], 0.3, 1.2),
             pavement(430, 490, 7)], roof=("S", 16), look=(GAPS[13], 1.5)),
    # 15: four runners from both ends and the side streets, through the crowd at the last gate.
    mission((520, 0), [soldier(march(520, -58, -1.5), 1.8),
                       SHIELD15[0],
                       soldier(flank(15, -1, GAPS[15] + 30, 520, -1.5, 25.0), 1.8),
                       soldier(march(520, -94, 1.5), 2.2)],
            [SHIELD15[1], walk([(470, -1.2), (520, -1.2)], 0.2, 1.5), walk([(520, 1.0), (470, 1.0)], 0.4, 1.3),
             walk([(GAPS[14], -7), (GAPS[14], 7)], 0.6), walk([(GAPS[15], 7), (GAPS[15], -7)], 0.3),
             pavement(450, 520, 7), pavement(460, 500, -7)], roof=("S", 13), look=(490, 1.5)),
]


def mission_group(n, blocks, refs):
    m = MISSIONS[n]
    gx, gz = m["gate"]
    if m["gate_across"] == "street":  # across the main street at x
        zone, bar, posts = [3, 3, 16], [0.4, 0.4, 18], [(gx, gz - 9), (gx, gz + 9)]
    else:  # across a side street at z
        zone, bar, posts = [8, 3, 3], [9, 0.4, 0.4], [(gx - 4.5, gz), (gx + 4.5, gz)]
    children = [obj("FailZone", [{"type": "BoxCollider", "is_trigger": True, "size": [1, 1, 1]},
                                 {"type": "LevelFailEnemy", "MisisonFailed": "Canvas/MissionFailedPanel"}],
                    position=[gx, 1.5, gz], scale=zone,
                    comment="The checkpoint: a soldier who gets here has got through."),
                obj("Gate", [mesh("box", [0.8, 0.7, 0.1, 1])], position=[gx, 3.2, gz], scale=bar),
                obj("PostS", [mesh("box", [0.8, 0.7, 0.1, 1])], position=[posts[0][0], 1.6, posts[0][1]],
                    scale=[0.4, 3.2, 0.4]),
                obj("PostN", [mesh("box", [0.8, 0.7, 0.1, 1])], position=[posts[1][0], 1.6, posts[1][1]],
                    scale=[0.4, 3.2, 0.4])]
    group = "Levels/Level%d" % n
    for i, s in enumerate(m["soldiers"]):
        route = s["route"]
        start = [route[0][0], 0, route[0][1]]
        names = ["Soldier%dGoal" % i] if len(route) == 2 else ["Soldier%dPoint%d" % (i, k) for k in range(1, len(route))]
        for name, (x, z) in zip(names, route[1:]):
            children.append(obj(name, [], position=[x, 0, z]))
        comps = [dict({"type": "DamageManager"}, **refs),
                 {"type": "RouteWalker", "points": ["%s/%s" % (group, name) for name in names]}]
        if s["speed"]:
            comps.append({"type": "NavigationAgent", "speed": s["speed"]})
        children.append(obj("Soldier%d" % i, comps, template="checkpoint/Soldier", position=start,
                            rotation=[0, r1(yaw_to(start, [route[1][0], 0, route[1][1]])), 0]))
    for i, w in enumerate(m["walkers"]):
        if "side" in w:  # to and fro on a pavement
            a, b, side = w["a"], w["b"], w["side"]
            names = ["Walk%dB" % i, "Walk%dA" % i]
            points = [(b, side), (a, side)]
            start = [a + (b - a) * (0.3 + 0.2 * i), 0, side]
            speed = None
            for name, (x, z) in (("Walk%dA" % i, (a, side)), ("Walk%dB" % i, (b, side))):
                children.append(obj(name, [], position=[x, 0, z]))
        else:
            points, speed = w["points"], w["speed"]
            names = ["Walk%dP%d" % (i, k) for k in range(len(points))]
            for name, (x, z) in zip(names, points):
                children.append(obj(name, [], position=[x, 0, z]))
            # On its first leg, coming from the last point.
            (x0, z0), (x1, z1) = points[-1], points[0]
            t = w["start"]
            start = [r1(x0 + (x1 - x0) * t), 0, r1(z0 + (z1 - z0) * t)]
        comps = [dict({"type": "DamageManager"}, **refs),
                 {"type": "RouteWalker", "points": ["%s/%s" % (group, name) for name in names]}]
        if speed:
            comps.append({"type": "NavigationAgent", "speed": speed})
        children.append(obj("Civilian%d" % i, comps,
                            template="checkpoint/Civilian%d" % (i % len(CIVILIAN_COLORS)), position=start,
                            rotation=[0, r1(yaw_to(start, [points[0][0], 0, points[0][1]])), 0]))
    return obj("Level%d" % n, [], children, active=False)


def spawn_point(n, blocks):
    """The sniper starts on a roof close behind its parapet on the street side, looking where the
    soldiers first come into the street. The first missions pick a low south-row roof some 40 m
    short of the middle of the march, on the gate's side, so the soldiers come toward it."""
    m = MISSIONS[n]
    gate_x = m["gate"][0]
    if m["roof"]:
        row, k = m["roof"]
        row, k, x, z, h = next(b for b in blocks if b[0] == row and b[1] == k)
        aim = [m["look"][0], 1.25, m["look"][1]]
    else:
        starts = [s["route"][0] for s in m["soldiers"]]
        mid = (sum(x for x, _ in starts) / len(starts) + gate_x) / 2
        side = 1 if starts[0][0] > gate_x else -1
        want = mid - side * 40
        roofs = [b for b in blocks if b[0] == "S" and b[4] <= 18 and 32 <= abs(b[2] - mid) <= 70]
        row, k, x, z, h = min(roofs, key=lambda b: abs(b[2] - want))
        # The middle of the walk, at chest height in the first soldier's lane: a sniper who waits
        # there sees the soldier walk into the crosshair.
        aim = [mid, 1.25, starts[0][1]]
    stand = [x, float(h), z + (DEPTH / 2 - 0.75) * (1 if z < 0 else -1)]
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
    soldiers = MISSIONS[n]["soldiers"]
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
