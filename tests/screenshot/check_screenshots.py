#!/usr/bin/env python3
"""Screenshot test of the desktop front-end: starts its own Xvfb, renders the main menu, a hero
mission under its intro camera, the same mission in play with fire held (plain and with the F3
development view), a vehicle mission on the road, and the level selection and HUD on portrait
and wide phones, with Mesa's software OpenGL, and checks regions of the pictures (not exact
pixels): the picture is not blank, the HUD sits where its anchors put it, the 3D view shows the
scene's own sky above and city below, beams show while firing, debug lines only in the
development view. Usage: check_screenshots.py CITYSTRIKE OUT_DIR (the PNG files stay in OUT_DIR).
"""
import json
import os
import struct
import subprocess
import sys
import zlib


def read_png(path):
    """Decodes the 8-bit RGB, non-interlaced PNGs the game writes into rows of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if (depth, color) != (8, 2):
                raise ValueError(f"{path}: expected 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def region(rows, x0, y0, x1, y1, step=2):
    """Pixels of a box given top-down in pixels."""
    return [rows[y][x] for y in range(int(y0), int(y1), step) for x in range(int(x0), int(x1), step)]


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / max(1, len(pixels))


def red(p):
    return p[0] > 150 and p[1] < 110 and p[2] < 110


def pressed_red(p):
    """The fire button held down: the same red, darker."""
    return 110 < p[0] <= 170 and p[1] < 70 and p[2] < 70


def green(p):
    return p[1] > 150 and p[0] < 120 and p[2] < 140


def yellow(p):
    return p[0] > 200 and p[1] > 160 and p[2] < 140


def white(p):
    return min(p) > 215


HERE = os.path.dirname(os.path.abspath(__file__))


def scene_sky(scene):
    """A test for pixels between the horizon and top colours of the scene's first Environment."""
    data = json.load(open(os.path.join(HERE, "..", "..", "assets", "scenes", scene)))
    look = next(c for o in data["objects"] for c in o.get("components", []) if c["type"] == "Environment")
    top, horizon = ([v * 255 for v in look[k][:3]] for k in ("sky_top", "sky_horizon"))
    span = [a - b for a, b in zip(top, horizon)]
    length = sum(d * d for d in span) or 1.0

    def near_gradient(p):
        t = min(1.0, max(0.0, sum((v - b) * d for v, b, d in zip(p, horizon, span)) / length))
        return sum((v - b - t * d) ** 2 for v, b, d in zip(p, horizon, span)) < 8 ** 2
    return near_gradient


def ray_beam(p):
    """The hero's ray weapon beam: cyan."""
    return p[0] < 140 and p[1] > 170 and p[2] > 200


def debug_green(p):
    return p[1] > 150 and p[0] < 100 and p[2] < 100 and p[1] > p[0] + 80


def beam_red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def start_xvfb():
    """Xvfb picks a free display itself and writes its number to the pipe (-displayfd)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, what, condition, detail=""):
        print(("ok      " if condition else "FAILED  ") + what + (f" ({detail})" if detail else ""))
        if not condition:
            self.failures.append(what)


def shoot(binary, display, out, args):
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    run = subprocess.run([binary, "--screenshot", out, "--store", ":memory:"] + args, env=env,
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError(f"citystrike {' '.join(args)} failed ({run.returncode}): {run.stderr}")
    return read_png(out)


def check_menu(c, binary, display, out_dir):
    w, h, rows = shoot(binary, display, os.path.join(out_dir, "menu.png"), ["--scene", "MainManu", "--frames", "5"])
    c.expect("menu is 1280x720", (w, h) == (1280, 720), f"{w}x{h}")
    everything = region(rows, 0, 0, w, h, 8)
    c.expect("menu is not blank", len(set(everything)) > 8, f"{len(set(everything))} colours")
    # The title is anchored at the centre, 200 reference pixels up: rows 100-220 of 720.
    title = region(rows, 340, 100, 940, 220)
    c.expect("menu title is yellow text at the top centre", share(title, yellow) > 0.1, f"{share(title, yellow):.2f}")
    below = region(rows, 340, 400, 940, 700)
    c.expect("nothing yellow below the title", share(below, yellow) < 0.01, f"{share(below, yellow):.3f}")


def check_hud(c, w, h, rows, name, fire_held=False):
    s = w / 1280
    # Fire button: anchored bottom-right, centre 120 reference pixels in, 170 across.
    fx, fy, half = w - 120 * s, h - 120 * s, 70 * s
    fire = region(rows, fx - half, fy - half, fx + half, fy + half)
    look, test = ("dark red, held down,", pressed_red) if fire_held else ("red", red)
    c.expect(f"{name}: fire button is {look} at the bottom right", share(fire, test) > 0.6, f"{share(fire, test):.2f}")
    c.expect(f"{name}: fire button shows its label", share(fire, white) > 0.02, f"{share(fire, white):.2f}")
    # Health bar: top right, 34 reference pixels down, 300 long ending 30 in.
    hy = 34 * s
    health = region(rows, w - 320 * s, hy - 8 * s, w - 40 * s, hy + 8 * s)
    c.expect(f"{name}: health bar is green at the top right", share(health, green) > 0.7, f"{share(health, green):.2f}")
    # Countdown: top centre, white digits.
    timer = region(rows, w / 2 - 80 * s, 15 * s, w / 2 + 80 * s, 65 * s)
    c.expect(f"{name}: countdown shows white digits at the top centre", share(timer, white) > 0.05,
             f"{share(timer, white):.2f}")


def check_mission(c, binary, display, out_dir):
    # A window larger than the reference: the HUD scales by 1.25 and keeps to its corners.
    w, h, rows = shoot(binary, display, os.path.join(out_dir, "mission.png"),
                       ["--scene", "GamePlay", "--frames", "30", "--window", "1600x900"])
    c.expect("mission is 1600x900", (w, h) == (1600, 900), f"{w}x{h}")
    s = 1.25
    check_hud(c, w, h, rows, "intro")
    # The 3D view: the scene's sky above, city and ground below.
    sky = scene_sky("hero/GamePlay.json")
    upper = region(rows, 0, 110 * s, w, 150 * s)
    lower = region(rows, 0, h - 40 * s, w * 0.6, h - 10 * s)
    c.expect("the scene's sky fills much of the view's top", share(upper, sky) > 0.3, f"{share(upper, sky):.2f}")
    # Slate-blue walls in the shade of the dusk light fall on the sky's own colours, so a few
    # pixels down there pass for sky; the sky itself would fill the strip in one smooth gradient.
    c.expect("the city, not sky, fills the view's bottom", share(lower, sky) < 0.25 and len(set(lower)) > 100,
             f"{share(lower, sky):.2f} sky-coloured, {len(set(lower))} colours")
    middle = region(rows, 0, 250 * s, w * 0.7, 500 * s, 4)
    c.expect("the city shows many shades", len(set(middle)) > 50, f"{len(set(middle))} colours")
    view = region(rows, 0, 150, w * 0.8, h, 1)
    c.expect("no beam or debug line before anyone fires", sum(map(ray_beam, view)) + sum(map(debug_green, view)) == 0)


def check_firing(c, binary, display, out_dir):
    # In play, after the intro camera hands over: fire held and the ray weapon firing.
    script = ["--scene", "GamePlay", "--window", "1600x900", "--sim", os.path.join(HERE, "hero_firing.sim")]
    w, h, rows = shoot(binary, display, os.path.join(out_dir, "firing.png"), script)
    _, _, debug_rows = shoot(binary, display, os.path.join(out_dir, "firing_debug.png"), script + ["--debug-view"])
    check_hud(c, w, h, rows, "play", fire_held=True)
    # The open view left of the HUD's right column: the hero, its beams, the soldiers' rays (1-pixel
    # lines, so a few dozen pixels is plenty).
    view = region(rows, 0, 150, w * 0.8, h, 1)
    debug_view = region(debug_rows, 0, 150, w * 0.8, h, 1)
    c.expect("the ray weapon's cyan beam shows", sum(map(ray_beam, view)) > 100, f"{sum(map(ray_beam, view))} pixels")
    c.expect("the hero's red beams show", sum(map(beam_red, view)) > 500, f"{sum(map(beam_red, view))} pixels")
    c.expect("no debug lines in play", sum(map(debug_green, view)) == 0, f"{sum(map(debug_green, view))} pixels")
    c.expect("the development view draws the soldiers' debug rays", sum(map(debug_green, debug_view)) > 60,
             f"{sum(map(debug_green, debug_view))} pixels")


def tile_blue(p):
    """The unlocked mission tile."""
    return p[2] > 180 and p[0] < 90 and 80 < p[1] < 160


def padlock(p):
    return p[0] > 170 and p[1] > 150 and p[2] < 110


def readout_green(p):
    return p[1] > 200 and 110 < p[0] < 190 and 110 < p[2] < 190


def check_readout(c, binary, display, out_dir):
    plain = region(shoot(binary, display, os.path.join(out_dir, "menu.png"), ["--scene", "MainManu", "--frames", "5"])[2],
                   0, 660, 400, 720, 1)
    w, h, rows = shoot(binary, display, os.path.join(out_dir, "readout.png"),
                       ["--scene", "MainManu", "--sim", os.path.join(HERE, "frame_readout.sim")])
    shown = region(rows, 0, 660, 400, 720, 1)
    c.expect("no frame-time readout until F2", sum(map(readout_green, plain)) == 0)
    c.expect("F2 shows the frame-time readout at the bottom left", sum(map(readout_green, shown)) > 200,
             f"{sum(map(readout_green, shown))} pixels")


def check_phones(c, binary, display, out_dir):
    """Portrait and wide phones: the level grid fits the width, the HUD's boxes keep apart."""
    for shape in ("720x1280", "2400x1080"):
        w, h, rows = shoot(binary, display, os.path.join(out_dir, f"levels_{shape}.png"),
                           ["--scene", "LevelSelection", "--frames", "5", "--window", shape])
        c.expect(f"levels at {shape}", f"{w}x{h}" == shape, f"{w}x{h}")
        edges = region(rows, 0, 0, 6, h, 2) + region(rows, w - 6, 0, w, h, 2)
        c.expect(f"levels at {shape}: no tile cut by the screen's sides", share(edges, padlock) + share(edges, tile_blue) == 0)
        locks = sum(map(padlock, region(rows, 0, 0, w, h, 2)))
        blue = share(region(rows, 0, 0, w, h, 2), tile_blue)
        c.expect(f"levels at {shape}: the first tile shows", blue > 0.005, f"{blue:.3f}")
        c.expect(f"levels at {shape}: fourteen padlocks show", locks > 14 * 40, f"{locks} padlock pixels")
    w, h, rows = shoot(binary, display, os.path.join(out_dir, "hud_720x1280.png"),
                       ["--scene", "GamePlay", "--frames", "30", "--window", "720x1280"])
    # Top row: the clock (white digits, centre) clear of the health bar (green, right).
    clock = region(rows, 290, 10, 430, 70)
    health = region(rows, 470, 15, 690, 40)
    c.expect("portrait HUD: the clock shows its digits", share(clock, white) > 0.05, f"{share(clock, white):.2f}")
    c.expect("portrait HUD: no health bar over the clock", share(clock, green) == 0, f"{share(clock, green):.2f}")
    c.expect("portrait HUD: the health bar at the top right", share(health, green) > 0.7, f"{share(health, green):.2f}")
    coins = region(rows, 30, 80, 280, 130)
    c.expect("portrait HUD: coins on their own row", share(coins, yellow) > 0.03, f"{share(coins, yellow):.2f}")


def check_vehicle(c, binary, display, out_dir):
    script = ["--campaign", "vehicle", "--scene", "GamePlay", "--sim", os.path.join(HERE, "vehicle_driving.sim")]
    w, h, rows = shoot(binary, display, os.path.join(out_dir, "vehicle.png"), script)
    money = lambda p: p[1] > 200 and p[0] < 170 and p[2] < 180  # the balance's light green
    balance = region(rows, 20, 10, 280, 74)
    c.expect("vehicle: the balance is green text at the top left", share(balance, money) > 0.03, f"{share(balance, money):.2f}")
    clock = region(rows, 560, 12, 720, 72)
    c.expect("vehicle: the clock shows white digits at the top centre", share(clock, white) > 0.05, f"{share(clock, white):.2f}")
    for name, (x, y) in {"left": (95, 625), "right": (245, 625), "down": (1025, 635), "up": (1185, 610)}.items():
        arrow = region(rows, x - 40, y - 40, x + 40, y + 40)
        c.expect(f"vehicle: the {name} arrow shows its white glyph", share(arrow, white) > 0.05, f"{share(arrow, white):.2f}")
    # The chase camera holds the vehicle in the middle of the view, above the street.
    vehicle = region(rows, 560, 300, 720, 470)
    light = lambda p: min(p) > 180
    c.expect("vehicle: the white rescue vehicle sits mid-screen", share(vehicle, light) > 0.35, f"{share(vehicle, light):.2f}")
    c.expect("vehicle: with its red stripe", share(vehicle, red) > 0.02, f"{share(vehicle, red):.2f}")
    street = region(rows, 300, 480, 560, 560)
    c.expect("vehicle: the street is dark asphalt", share(street, lambda p: max(p) < 90) > 0.7,
             f"{share(street, lambda p: max(p) < 90):.2f}")


def peak_rss_mb(binary, display, out_dir, frames):
    """Peak resident memory of a screenshot run whose sim script runs `frames` frames."""
    script = os.path.join(out_dir, f"frames{frames}.sim")
    with open(script, "w") as f:
        f.write(f"load GamePlay\nframes {frames}\n")
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    # Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB: growth that is no leak.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "quarantine_size_mb=1"]))
    run = subprocess.Popen([binary, "--screenshot", os.path.join(out_dir, "memory.png"), "--store", ":memory:",
                            "--window", "320x240", "--sim", script], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(run.pid, 0)
    if status != 0:
        raise RuntimeError(f"citystrike --sim {script} failed ({status})")
    return usage.ru_maxrss / 1024


def check_memory(c, binary, display, out_dir):
    # Frames a script runs are rendered too; unless each is finished, the driver queues them all.
    short, long = peak_rss_mb(binary, display, out_dir, 60), peak_rss_mb(binary, display, out_dir, 600)
    c.expect("a script's frames keep the memory flat", long < short + 60, f"{short:.0f} MB after 60, {long:.0f} after 600")


def window_seed(binary, display, extra=()):
    """The seed a windowed run prints at its start, or None; the run is then ended as a desktop
    would (SIGTERM reaches the game as a quit)."""
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    run = subprocess.Popen([binary, "--store", ":memory:", "--window", "320x240", *extra], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seed = None
    try:
        for line in run.stderr:
            if line.startswith("citystrike: random seed "):
                seed = line.split()[3]
            if line.startswith("log: "):  # the first scene has started: the seed line came before
                break
    finally:
        run.terminate()
        run.communicate(timeout=30)
    return seed


def check_seed(c, binary, display):
    first, second = window_seed(binary, display), window_seed(binary, display)
    c.expect("each windowed run draws a new random seed", first and second and first != second, f"{first}, {second}")
    c.expect("--seed N plays with that seed, unannounced", window_seed(binary, display, ["--seed", "7"]) is None)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    c = Checks()
    try:
        check_menu(c, binary, display, out_dir)
        check_mission(c, binary, display, out_dir)
        check_firing(c, binary, display, out_dir)
        check_vehicle(c, binary, display, out_dir)
        check_phones(c, binary, display, out_dir)
        check_readout(c, binary, display, out_dir)
        check_memory(c, binary, display, out_dir)
        check_seed(c, binary, display)
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
    print(f"screenshots in {out_dir}")
    sys.exit(1 if c.failures else 0)


if __name__ == "__main__":
    main()
