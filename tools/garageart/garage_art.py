#!/usr/bin/env python3
"""Writes the garage's body textures and the companions' voice lines.

    python3 tools/garageart/garage_art.py [CONTENT_DIR]

Body textures are light so that a truck's paint colour tints them (the plain one is white, the
factory one has panel seams and rivets); the patterns carry their own colours and are worn under
a white main colour. Voices are short runs of vowel-like tones, one pitch per companion.
Everything is drawn from code and rerunning writes the same bytes.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib.png import write_png  # noqa: E402

SIZE = 128


def png(path, w, h, pixel):
    write_png(path, w, h, (b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h)))


def plain(x, y):
    return (255, 255, 255, 255)


def factory(x, y):
    # Panel seams every 32 px and a rivet row beside each.
    if x % 64 == 0 or y % 64 == 0:
        return (196, 196, 200, 255)
    if y % 64 == 4 and x % 8 == 4:
        return (214, 214, 218, 255)
    v = 238 - ((x * 7 + y * 13) % 9)
    return (v, v, v, 255)


def stripes(x, y):
    band = (x + y) // 16 % 4
    return [(240, 240, 240, 255), (220, 40, 30, 255), (240, 240, 240, 255), (30, 60, 160, 255)][band]


def camo(x, y):
    n = (math.sin(x * 0.11) + math.sin(y * 0.09 + 1.3) + math.sin((x + y) * 0.05 + 2.1)
         + math.sin((x - y) * 0.13 + 0.4))
    if n > 1.1:
        return (60, 70, 40, 255)
    if n > 0.0:
        return (100, 110, 60, 255)
    if n > -1.1:
        return (140, 125, 85, 255)
    return (45, 40, 30, 255)


def flames(x, y):
    # Tongues of fire rising from the bottom edge over a dark body.
    h = 70 + 30 * math.sin(x * 0.15) + 18 * math.sin(x * 0.37 + 1.0)
    d = (SIZE - y) - h
    if d > 0:
        return (25, 25, 30, 255)
    t = min(1.0, -d / 40.0)
    return (255, int(80 + 170 * t), int(20 + 40 * t * t), 255)


def checker(x, y):
    return (20, 20, 20, 255) if (x // 16 + y // 16) % 2 else (235, 235, 235, 255)


def voice(path, base, seed):
    rate = 22050
    out = []
    syllables = [(0.18, 1.0), (0.14, 1.25), (0.22, 0.9), (0.16, 1.12), (0.26, 0.8)]
    formants = [(700, 1200), (300, 2300), (500, 900), (400, 2000), (600, 1000)]
    for k, (length, bend) in enumerate(syllables):
        n = int(rate * length)
        f1, f2 = formants[(k + seed) % len(formants)]
        for i in range(n):
            t = i / rate
            env = math.sin(math.pi * i / n) ** 0.6
            f0 = base * bend * (1 + 0.04 * math.sin(2 * math.pi * 5 * t))
            ph = 2 * math.pi * f0 * t
            s = 0.0
            for h in range(1, 12):
                fh = f0 * h
                gain = (math.exp(-((fh - f1) / 250.0) ** 2) + 0.6 * math.exp(-((fh - f2) / 350.0) ** 2) + 0.05) / h
                s += gain * math.sin(ph * h)
            out.append(int(max(-1, min(1, 0.5 * env * s)) * 32767))
        out.extend([0] * int(rate * 0.04))
    data = struct.pack("<%dh" % len(out), *out)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    tex = os.path.join(content, "textures")
    for name, pixel in [("truck_plain", plain), ("truck_factory", factory), ("truck_stripes", stripes),
                        ("truck_camo", camo), ("truck_flames", flames), ("truck_checker", checker)]:
        png(os.path.join(tex, name + ".png"), SIZE, SIZE, pixel)
    snd = os.path.join(content, "sounds")
    for i, base in enumerate([120, 210, 165]):
        voice(os.path.join(snd, "companion_voice%d.wav" % i), base, i)


if __name__ == "__main__":
    main()
