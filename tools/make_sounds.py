#!/usr/bin/env python3
"""Synthesizes the game's sound clips into assets/resources/sounds/*.wav.

Only the standard library: every clip is a few lines of oscillators, noise and envelopes, so a
clip is changed here and regenerated rather than edited as audio. Deterministic: the noise is
seeded, so running it again gives the same files.

Every clip is written at one loudness (the RMS of its loudest tenth of a second, `level`), times
its trim in LEVELS, so that no sound drowns the others however they were synthesized. `--levels`
prints each file's level and its ratio to the median; `--levels FILE.raw` measures a capture of
the desktop's output (SDL's disk audio driver: 44.1 kHz, 16-bit, stereo) in half-second windows.
"""
import math
import os
import random
import struct
import sys
import wave

import generated  # tools/generated.py: where to write, and the mark each file carries

RATE = 22050
OUT = os.path.join(generated.assets_out(), "resources", "sounds")


def envelope(t, length, attack=0.005, release=None):
    release = length * 0.6 if release is None else release
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def render(length, sample):
    return [sample(i / RATE) for i in range(int(length * RATE))]


def sweep(f0, f1, length, shape=math.sin):
    phase = 0.0
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        f = f0 + (f1 - f0) * (t / length)
        phase += 2 * math.pi * f / RATE
        out.append(shape(phase))
    return out


def square(phase):
    return 1.0 if math.sin(phase) >= 0 else -1.0


def noise(length, seed, smooth=0.0):
    rng = random.Random(seed)
    out, last = [], 0.0
    for _ in range(int(length * RATE)):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last)
    return out


def shaped(samples, length, attack=0.005, release=None, gain=1.0):
    return [s * gain * envelope(i / RATE, length, attack, release) for i, s in enumerate(samples)]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def click():
    length = 0.06
    return shaped(sweep(1800, 900, length), length, 0.001, 0.05, 0.5)


def laser():
    length = 0.28
    return shaped(mix([0.6 * s for s in sweep(1400, 320, length, square)], [0.4 * s for s in sweep(1420, 330, length)]),
                  length, 0.003, 0.2, 0.35)


def enemy_laser():
    # Loops while enemies fire: a steady buzz whose ends meet at the same phase.
    length = 0.5
    return [0.22 * (0.6 * square(2 * math.pi * 220 * t) + 0.4 * math.sin(2 * math.pi * 6 * t) *
                    math.sin(2 * math.pi * 440 * t)) for t in (i / RATE for i in range(int(length * RATE)))]


def explosion():
    length = 0.9
    rumble = [s * 1.6 for s in noise(length, 1, smooth=0.92)]
    crack = shaped(noise(0.12, 2), 0.12, 0.001, 0.1, 0.6)
    return shaped(mix(rumble, crack), length, 0.002, 0.8, 0.8)


def bomb():
    length = 1.2
    thump = shaped(sweep(120, 35, 0.5), 0.5, 0.002, 0.45, 0.9)
    debris = shaped(noise(length, 3, smooth=0.85), length, 0.01, 1.0, 0.9)
    return mix(thump, debris)


def hit():
    length = 0.15
    return shaped(mix(sweep(300, 120, length), [0.5 * s for s in noise(length, 4, smooth=0.5)]), length, 0.001, 0.12, 0.6)


def arpeggio(notes, note_length, gain):
    out = []
    for f in notes:
        out += shaped(mix(render(note_length, lambda t: math.sin(2 * math.pi * f * t)),
                          render(note_length, lambda t: 0.3 * math.sin(4 * math.pi * f * t))),
                      note_length, 0.005, note_length * 0.7, gain)
    return out


def ray_shot():
    # The hero's eye ray: a bright zap, shorter and higher than a blaster bolt.
    length = 0.18
    return shaped(mix(sweep(2200, 900, length), [0.4 * s for s in sweep(1100, 450, length, square)]),
                  length, 0.002, 0.14, 0.35)


def soldier_death():
    # A falling groan, then the thud of the body.
    groan = shaped(sweep(260, 90, 0.45, square), 0.45, 0.01, 0.3, 0.22)
    thud = shaped(mix(sweep(90, 40, 0.15), [0.5 * s for s in noise(0.15, 5, smooth=0.7)]), 0.15, 0.002, 0.13, 0.7)
    return groan + thud


def win():
    return arpeggio([523.25, 659.25, 783.99, 1046.5], 0.14, 0.4)


def locked():
    """Two short low buzzes: the tile does not open."""
    length = 0.09
    buzz = shaped(sweep(180, 150, length, square), length, 0.002, 0.04, 0.35)
    gap = [0.0] * int(0.04 * RATE)
    return buzz + gap + buzz


def lose():
    return arpeggio([392.0, 349.23, 311.13, 261.63], 0.2, 0.4)


def hero_laser():
    # Loops while the hero's fire is held: eight short blaster zaps a second, each a falling chirp,
    # so that the loop's ends meet in silence.
    zap_length, period = 0.07, 0.125
    zap = shaped(mix([0.6 * s for s in sweep(1900, 700, zap_length, square)], [0.4 * s for s in sweep(950, 350, zap_length)]),
                 zap_length, 0.002, 0.05)
    return (zap + [0.0] * int((period - zap_length) * RATE)) * 4


def hit_marker():
    # A bolt landed: a dry, bright tick that cuts through the lasers.
    length = 0.07
    return shaped(mix(sweep(2600, 1800, length), [0.5 * s for s in noise(length, 6, smooth=0.2)]), length, 0.001, 0.06)


def decaying(length, seed, sample):
    rng = random.Random(seed)
    grain = [rng.uniform(-1, 1) for _ in range(RATE * 2)]
    return [sample(i / RATE, grain[i % len(grain)]) for i in range(int(length * RATE))]


def rifle_shot():
    return decaying(0.6, 4, lambda t, n: (n * 0.9 + math.sin(2 * math.pi * 70 * t) * 0.5) * math.exp(-t * 9))


def guard_shot():
    return decaying(0.35, 5, lambda t, n: (n * 0.8 + math.sin(2 * math.pi * 140 * t) * 0.3) * math.exp(-t * 16))


def rifle_reload():
    def sample(t, n):
        return sum(n * math.exp(-(t - s) * 60) for s in (0.0, 0.18, 0.32) if t >= s) * 0.7
    return decaying(0.5, 6, sample)


def rifle_bolt():
    return decaying(0.3, 7, lambda t, n: n * 0.6 * math.exp(-t * 40) + math.sin(2 * math.pi * 900 * t) * 0.2 * math.exp(-t * 30))


def hostage_death():
    return render(0.7, lambda t: math.sin(2 * math.pi * (300 - 200 * t) * t) * 0.6 * math.exp(-t * 3))


def button_click():
    return render(0.06, lambda t: math.sin(2 * math.pi * 1800 * t) * math.exp(-t * 80) * 0.7)


# name: (maker, trim). A trim scales the common level: clicks and loops sit under the action,
# a win or a loss over it; every trim stays within a factor of 2 of the others' median.
CLIPS = {
    "click": (click, 0.7),
    "Button Click": (button_click, 0.7),
    "laser": (laser, 1.0),
    "hero_laser": (hero_laser, 0.8),
    "enemy_laser": (enemy_laser, 0.7),
    "explosion": (explosion, 1.0),
    "bomb": (bomb, 1.0),
    "hit": (hit, 1.0),
    "hit_marker": (hit_marker, 0.9),
    "ray_shot": (ray_shot, 1.0),
    "soldier_death": (soldier_death, 1.0),
    "win": (win, 1.2),
    "lose": (lose, 1.2),
    "locked": (locked, 0.8),
    "AK-47 Single Shot2": (guard_shot, 1.0),
    "EnemyDeathSound2": (hostage_death, 1.0),
    "hostage/rifle_shot": (rifle_shot, 1.2),
    "hostage/reload": (rifle_reload, 0.8),
    "hostage/bolt": (rifle_bolt, 0.8),
}

# The common level (RMS of the loudest 0.1 s), and the peak no sample may pass.
TARGET = 0.22
PEAK = 0.97


def level(samples, rate=RATE, window=0.1):
    """RMS over the loudest `window` seconds: how loud a clip sounds when it plays."""
    n = max(1, min(len(samples), int(window * rate)))
    squares = [s * s for s in samples]
    acc = best = sum(squares[:n])
    for i in range(n, len(squares)):
        acc += squares[i] - squares[i - n]
        best = max(best, acc)
    return math.sqrt(best / n)


def balanced(samples, trim):
    gain = TARGET * trim / max(level(samples), 1e-9)
    gain = min(gain, PEAK / max(max(abs(s) for s in samples), 1e-9))
    return [s * gain for s in samples]


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels, rate, data = w.getnchannels(), w.getframerate(), w.readframes(w.getnframes())
    values = struct.unpack("<%dh" % (len(data) // 2), data)
    return [v / 32768 for v in values[::channels]], rate


def print_levels():
    found = []
    for folder, _, files in os.walk(OUT):
        for f in sorted(files):
            if f.endswith(".wav"):
                samples, rate = read_wav(os.path.join(folder, f))
                found.append((os.path.relpath(os.path.join(folder, f), OUT)[:-4], level(samples, rate)))
    median = sorted(v for _, v in found)[len(found) // 2]
    for name, v in sorted(found, key=lambda x: -x[1]):
        print(f"{v:.3f}  x{v / median:.2f}  {name}")
    print(f"median {median:.3f}, loudest x{max(v for _, v in found) / median:.2f}")


def print_capture(path, window=0.5):
    """Levels of a capture of the desktop's output, window by window (silence shows as 0)."""
    with open(path, "rb") as f:
        data = f.read()
    values = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 4 * 4])
    mono = [(values[i] + values[i + 1]) / 65536 for i in range(0, len(values), 2)]
    n = int(window * 44100)
    for start in range(0, len(mono), n):
        chunk = mono[start:start + n]
        rms = math.sqrt(sum(s * s for s in chunk) / max(1, len(chunk)))
        print(f"{start / 44100:7.2f} s  rms {rms:.3f}  peak {max((abs(s) for s in chunk), default=0):.3f}")


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--levels":
        return print_capture(sys.argv[2]) if len(sys.argv) > 2 else print_levels()
    os.makedirs(OUT, exist_ok=True)
    for name, (make, trim) in CLIPS.items():
        path = write(name, balanced(make(), trim))
        print(f"{os.path.relpath(path)}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
