#!/usr/bin/env python3
"""Writes the desktop icon (truckgame.png, 256x256): a truck cab and box trailer on a road,
drawn with plain shapes. Run from this folder; the output is checked in."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from artlib.png import write_png  # noqa: E402

W = H = 256


def rgba(hexcolor):
    return tuple(int(hexcolor[i:i + 2], 16) for i in (0, 2, 4)) + (255,)


px = [[(0, 0, 0, 0)] * W for _ in range(H)]


def rect(x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            px[y][x] = c


def disc(cx, cy, r, c):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < W and 0 <= y < H and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y][x] = c


# rounded badge background
for y in range(H):
    for x in range(W):
        dx = max(0, abs(x - 127.5) - 96)
        dy = max(0, abs(y - 127.5) - 96)
        if dx * dx + dy * dy <= 28 * 28:
            t = y / H
            px[y][x] = (int(70 + 60 * t), int(140 - 40 * t), int(210 - 90 * t), 255)
rect(20, 178, 236, 214, rgba("3a3a40"))          # road
for x in range(30, 230, 40):
    rect(x, 194, x + 20, 198, rgba("f2f2f2"))    # lane marks
rect(30, 92, 160, 168, rgba("e8e8ec"))           # trailer box
rect(30, 164, 160, 172, rgba("9a9aa2"))
rect(164, 110, 222, 172, rgba("d23a2a"))         # cab
rect(176, 118, 214, 142, rgba("9fd4ff"))         # windscreen
rect(218, 150, 226, 158, rgba("ffd54a"))         # head lamp
for cx in (56, 92, 186, 212):
    disc(cx, 176, 14, rgba("1e1e22"))
    disc(cx, 176, 6, rgba("b0b0b8"))

write_png("truckgame.png", W, H, (b"".join(bytes(p) for p in row) for row in px))
