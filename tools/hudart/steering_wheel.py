#!/usr/bin/env python3
"""Draws the on-screen steering wheel of the HUD's steering-wheel control type: a dark rim with a
grip band, three spokes and a hub, and a marker at the top so its turn reads at a glance.
Writes content/textures/hud_steering_wheel.png (256 x 256, the same bytes on every run)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from artlib.png import write_png  # noqa: E402

SIZE = 256
RIM_OUTER, RIM_INNER = 124, 100  # px from the centre
HUB = 30
SPOKE_HALF_WIDTH = 9
RIM = (28, 28, 32)
GRIP = (52, 52, 58)
SPOKE = (70, 70, 78)
MARKER = (235, 170, 40)


def pixel(x, y):
    dx, dy = x + 0.5 - SIZE / 2, SIZE / 2 - (y + 0.5)
    r = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dx, dy)) % 360  # 0 at the top, clockwise
    if RIM_INNER <= r <= RIM_OUTER:
        if angle < 8 or angle > 352:
            return MARKER + (255,)
        band = abs(r - (RIM_INNER + RIM_OUTER) / 2) < 5
        return (GRIP if band else RIM) + (255,)
    if r <= HUB:
        return SPOKE + (255,)
    if r < RIM_INNER:
        for spoke in (90, 180, 270):  # left, bottom, right
            a = math.radians(spoke)
            ux, uy = math.sin(a), math.cos(a)
            along = dx * ux + dy * uy
            across = abs(-dx * uy + dy * ux)
            if along > 0 and across <= SPOKE_HALF_WIDTH:
                return SPOKE + (255,)
    return (0, 0, 0, 0)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "textures", "hud_steering_wheel.png")
    rows = [[c for x in range(SIZE) for c in pixel(x, y)] for y in range(SIZE)]
    write_png(out, SIZE, SIZE, rows)


if __name__ == "__main__":
    main()
