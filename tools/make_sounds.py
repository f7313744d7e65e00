#!/usr/bin/env python3
"""Synthesizes the game's sound clips into assets/resources/sounds/*.wav.

Only the standard library: every clip is a few lines of oscillators, noise and envelopes, so a
clip is changed here and regenerated rather than edited as audio. Deterministic: the noise is
seeded, so running it again gives the same files.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "sounds")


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


CLIPS = {
    "click": click,
    "laser": laser,
    "enemy_laser": enemy_laser,
    "explosion": explosion,
    "bomb": bomb,
    "hit": hit,
    "ray_shot": ray_shot,
    "soldier_death": soldier_death,
    "win": win,
    "lose": lose,
    "locked": locked,
}


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in CLIPS.items():
        path = write(name, make())
        print(f"{os.path.relpath(path)}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
