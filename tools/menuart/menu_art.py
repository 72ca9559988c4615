#!/usr/bin/env python3
"""Writes the boot logo, the splash picture, the menu's small icons and the menu sounds.

    python3 tools/menuart/menu_art.py [CONTENT_DIR]

Everything is drawn from code (gradients, boxes, a 5x7 block font, sine tones) and checked in
under content/textures and content/sounds; rerunning writes the same bytes.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib.png import write_png  # noqa: E402

# 5x7 block letters, one string of 7 rows of 5 bits per glyph.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "G": "01111 10000 10000 10111 10001 10001 01111",
    "H": "10001 10001 10001 11111 10001 10001 10001", "I": "11111 00100 00100 00100 00100 00100 11111",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "N": "10001 11001 10101 10011 10001 10001 10001", "O": "01110 10001 10001 10001 10001 10001 01110",
    "R": "11110 10001 10001 11110 10100 10010 10001", "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100", "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100", "Y": "10001 10001 01010 00100 00100 00100 00100",
    "$": "00100 01111 10100 01110 00101 11110 00100", "+": "00000 00100 00100 11111 00100 00100 00000",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


class Picture:
    def __init__(self, w, h, fill=(0, 0, 0, 255)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] / 255.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(round(p[i] * (1 - a) + c[i] * a))
            p[3] = max(p[3], c[3])

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def vgradient(self, y0, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def text(self, s, cx, y, cell, c, shadow=None):
        width = len(s) * 6 * cell - cell
        x = cx - width // 2
        for ch in s:
            rows = FONT[ch].split()
            for r, row in enumerate(rows):
                for k, bit in enumerate(row):
                    if bit == "1":
                        if shadow:
                            self.rect(x + k * cell + cell // 3, y + r * cell + cell // 3,
                                      x + (k + 1) * cell + cell // 3, y + (r + 1) * cell + cell // 3, shadow)
                        self.rect(x + k * cell, y + r * cell, x + (k + 1) * cell, y + (r + 1) * cell, c)
            x += 6 * cell

    def png(self, path):
        write_png(path, self.w, self.h,
                  (bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p) for y in range(self.h)))


def truck(p, x, y, s, cab=(200, 40, 30, 255), box=(235, 235, 225, 255)):
    """A side view of a lorry with its nose to the right; (x, y) is the rear bottom of the body."""
    dark = (30, 30, 34, 255)
    p.rect(x, y - int(34 * s), x + int(70 * s), y - int(6 * s), box)          # cargo box
    p.rect(x, y - int(8 * s), x + int(96 * s), y - int(4 * s), dark)           # chassis
    p.rect(x + int(72 * s), y - int(28 * s), x + int(96 * s), y - int(6 * s), cab)  # cab
    p.rect(x + int(80 * s), y - int(25 * s), x + int(93 * s), y - int(16 * s), (150, 200, 235, 255))
    for wx in (14, 30, 84):
        p.disc(x + wx * s, y - 3 * s, 6 * s, dark)
        p.disc(x + wx * s, y - 3 * s, 2.5 * s, (170, 170, 175, 255))


def logo(path):
    p = Picture(512, 256, (0, 0, 0, 0))
    p.rect(16, 16, 496, 240, (20, 34, 60, 235))
    p.rect(16, 16, 496, 24, (250, 180, 40, 255))
    p.rect(16, 232, 496, 240, (250, 180, 40, 255))
    truck(p, 150, 150, 2.2)
    p.text("HEAVY TRUCK", 256, 168, 6, (250, 250, 250, 255), (0, 0, 0, 160))
    p.png(path)


def splash(path):
    p = Picture(960, 540)
    p.vgradient(0, 360, (70, 120, 200), (200, 220, 240))
    p.vgradient(360, 540, (90, 110, 70), (50, 64, 40))
    p.rect(0, 380, 960, 430, (60, 60, 66, 255))                               # road
    for x in range(0, 960, 80):
        p.rect(x + 10, 402, x + 50, 408, (240, 240, 230, 255))                # lane marks
    for i, h in enumerate((120, 90, 150, 70, 110, 130)):                      # town on the horizon
        p.rect(40 + i * 150, 360 - h, 130 + i * 150, 362, (110, 120, 140, 255))
    truck(p, 330, 420, 3.0)
    p.text("HEAVY TRUCK", 480, 60, 12, (255, 210, 60, 255), (20, 20, 30, 200))
    p.text("DRIVER", 480, 160, 8, (255, 255, 255, 255), (20, 20, 30, 200))
    p.png(path)


def icon(path, draw, size=128):
    p = Picture(size, size, (0, 0, 0, 0))
    draw(p, size)
    p.png(path)


def coin(p, n):
    p.disc(n / 2, n / 2, n * 0.46, (180, 120, 20, 255))
    p.disc(n / 2, n / 2, n * 0.38, (250, 200, 50, 255))
    p.text("$", n // 2, int(n * 0.28), n // 16, (180, 120, 20, 255))


def lock(p, n):
    p.rect(int(n * 0.22), int(n * 0.45), int(n * 0.78), int(n * 0.9), (235, 190, 60, 255))
    for a in range(0, 181, 2):
        r = n * 0.2
        cx, cy = n / 2 + r * math.cos(math.radians(a)), n * 0.45 - r * math.sin(math.radians(a))
        p.disc(cx, cy, n * 0.05, (200, 200, 205, 255))
    p.disc(n / 2, n * 0.64, n * 0.06, (60, 40, 10, 255))


def ad(p, n):
    p.rect(int(n * 0.08), int(n * 0.22), int(n * 0.92), int(n * 0.78), (40, 170, 80, 255))
    for k in range(int(n * 0.3)):                                             # a play triangle
        p.rect(int(n * 0.4), int(n * 0.35) + k // 2, int(n * 0.4) + k, int(n * 0.65) - k // 2, (255, 255, 255, 255))


def hand(p, n):
    p.disc(n * 0.5, n * 0.62, n * 0.28, (250, 210, 170, 255))
    p.rect(int(n * 0.42), int(n * 0.08), int(n * 0.58), int(n * 0.6), (250, 210, 170, 255))


def wav(path, seconds, voice, rate=22050):
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, voice(i / rate)))
        frames += struct.pack("<h", int(v * 32000))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" +
                struct.pack("<I", len(frames)) + frames)


def note(f, t, length):
    env = min(1.0, t / 0.02) * math.exp(-3.0 * t / length)
    return env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))


def menu_music(t):
    # Four bars of a calm I-V-vi-IV in C, a bass note and an arpeggio, looping seamlessly at 8 s.
    chords = [(261.6, 329.6, 392.0), (196.0, 246.9, 293.7), (220.0, 261.6, 329.6), (174.6, 220.0, 261.6)]
    bar = int(t // 2) % 4
    c = chords[bar]
    tb = t % 2
    bass = 0.35 * note(c[0] / 2, tb, 2.0)
    step = int(tb // 0.25)
    ts = tb % 0.25
    arp = 0.25 * note(c[step % 3] * (2 if step >= 4 else 1), ts, 0.25)
    return 0.6 * (bass + arp)


def coin_sound(t):
    f = 988 if t < 0.08 else 1319
    return 0.5 * math.exp(-8 * t) * math.sin(2 * math.pi * f * t)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    tex, snd = os.path.join(content, "textures"), os.path.join(content, "sounds")
    os.makedirs(tex, exist_ok=True)
    os.makedirs(snd, exist_ok=True)
    logo(os.path.join(tex, "logo.png"))
    splash(os.path.join(tex, "splash.png"))
    icon(os.path.join(tex, "coin.png"), coin)
    icon(os.path.join(tex, "lock.png"), lock)
    icon(os.path.join(tex, "ad_icon.png"), ad)
    icon(os.path.join(tex, "hand.png"), hand)
    wav(os.path.join(snd, "menu_music.wav"), 8.0, menu_music)
    wav(os.path.join(snd, "coins.wav"), 0.4, coin_sound)


if __name__ == "__main__":
    main()
