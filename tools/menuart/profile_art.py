#!/usr/bin/env python3
"""Writes the art of the menu's reward calendar, profile and company panels and music list:
the avatars, the company logos, the claimed tick and two more music tracks.

    python3 tools/menuart/profile_art.py [CONTENT_DIR]

Drawn from code with the helpers of menu_art.py; rerunning writes the same bytes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from menu_art import Picture, note, truck, wav  # noqa: E402

# Avatars: backdrop, skin, hair, and whether the driver wears a cap.
AVATARS = [
    ((40, 110, 190), (240, 200, 160), (60, 40, 25), True),
    ((190, 60, 70), (200, 150, 110), (25, 20, 20), False),
    ((50, 150, 90), (160, 110, 75), (20, 15, 10), True),
    ((150, 90, 190), (250, 215, 180), (200, 150, 60), False),
]
# Company logos: field, stripe and truck cab colours.
COMPANIES = [
    ((20, 50, 110), (250, 190, 40), (230, 60, 40)),
    ((120, 20, 30), (240, 240, 240), (40, 120, 200)),
    ((30, 90, 50), (240, 220, 120), (250, 140, 30)),
]


def avatar(path, backdrop, skin, hair, cap, n=128):
    p = Picture(n, n, (0, 0, 0, 0))
    p.disc(n / 2, n / 2, n * 0.48, backdrop + (255,))
    p.disc(n / 2, n * 0.98, n * 0.3, (235, 235, 240, 255))                            # shirt
    p.disc(n / 2, n * 0.45, n * 0.24, hair + (255,))                                  # hair
    p.disc(n / 2, n * 0.5, n * 0.21, skin + (255,))                                   # face
    if cap:
        p.rect(int(n * 0.28), int(n * 0.2), int(n * 0.72), int(n * 0.34), (220, 60, 40, 255))
        p.rect(int(n * 0.5), int(n * 0.3), int(n * 0.84), int(n * 0.35), (180, 40, 30, 255))
    for ex in (0.42, 0.58):
        p.disc(n * ex, n * 0.48, n * 0.025, (30, 30, 30, 255))
    for k in range(int(n * 0.12)):                                                    # smile
        a = math.pi * (0.15 + 0.7 * k / (n * 0.12))
        p.disc(n / 2 + math.cos(a) * n * 0.08, n * 0.56 + math.sin(a) * n * 0.05, 1.2, (120, 40, 40, 255))
    for y in range(n):                                                                # round frame
        for x in range(n):
            if (x + 0.5 - n / 2) ** 2 + (y + 0.5 - n / 2) ** 2 > (n * 0.48) ** 2:
                p.px[y * n + x] = [0, 0, 0, 0]
    p.png(path)


def company(path, field, stripe, cab, w=256, h=128):
    p = Picture(w, h, (0, 0, 0, 0))
    p.rect(4, 4, w - 4, h - 4, field + (255,))
    p.rect(4, h - 30, w - 4, h - 20, stripe + (255,))
    truck(p, 60, h - 34, 1.4, cab=cab + (255,), box=stripe + (255,))
    p.png(path)


def tick(path, n=128):
    p = Picture(n, n, (0, 0, 0, 0))
    p.disc(n / 2, n / 2, n * 0.46, (40, 160, 70, 235))
    for k in range(40):
        t = k / 39
        if t < 0.35:
            x, y = 0.28 + t / 0.35 * 0.16, 0.5 + t / 0.35 * 0.16
        else:
            u = (t - 0.35) / 0.65
            x, y = 0.44 + u * 0.3, 0.66 - u * 0.36
        p.disc(n * x, n * y, n * 0.06, (255, 255, 255, 255))
    p.png(path)


def highway(t):
    # A brisk two-bar riff in A minor over a pulsing bass, looping at 6 s.
    riff = [440.0, 523.3, 659.3, 523.3, 587.3, 523.3, 493.9, 392.0]
    step = int(t // 0.375) % len(riff)
    ts = t % 0.375
    bass = 0.4 * note(110.0 if (t % 3) < 1.5 else 98.0, t % 0.1875, 0.18)
    return 0.55 * (bass + 0.35 * note(riff[step], ts, 0.3))


def night_drive(t):
    # Slow pads of a minor seventh with a soft bell every two seconds, looping at 8 s.
    pad = sum(math.sin(2 * math.pi * f * t) for f in (146.8, 174.6, 220.0, 261.6)) / 4
    swell = 0.5 - 0.5 * math.cos(2 * math.pi * t / 8)
    bell = 0.3 * note(880.0 if int(t // 2) % 2 == 0 else 784.0, t % 2, 1.5)
    return 0.5 * (0.5 * pad * (0.3 + 0.7 * swell) + bell)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    tex, snd = os.path.join(content, "textures"), os.path.join(content, "sounds")
    os.makedirs(tex, exist_ok=True)
    os.makedirs(snd, exist_ok=True)
    for i, a in enumerate(AVATARS):
        avatar(os.path.join(tex, "avatar_%d.png" % i), *a)
    for i, c in enumerate(COMPANIES):
        company(os.path.join(tex, "company_%d.png" % i), *c)
    tick(os.path.join(tex, "claimed.png"))
    wav(os.path.join(snd, "track_highway.wav"), 6.0, highway)
    wav(os.path.join(snd, "track_night_drive.wav"), 8.0, night_drive)


if __name__ == "__main__":
    main()
