#!/usr/bin/env python3
"""Writes the button face that the UI demo and the advert test panel name (the world generator
under tools/worldgen writes the play scenes' textures and sounds, the horn among them).

    python3 tools/demoart/demo_art.py [CONTENT_DIR]

Drawn from code and checked in under content/textures; rerunning writes the same bytes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib.png import write_png  # noqa: E402

BUTTON_SIZE = (256, 96)        # px
BUTTON_RADIUS = 22             # px, rounded corners
BUTTON_TOP = (58, 112, 196)    # colour at the top edge
BUTTON_BOTTOM = (30, 66, 140)  # colour at the bottom edge
BUTTON_BORDER = (16, 36, 84)   # 4 px rim, so a white label and a white panel stay apart


def button():
    w, h = BUTTON_SIZE
    rows = []
    for y in range(h):
        t = y / (h - 1)
        fill = [round(a + (b - a) * t) for a, b in zip(BUTTON_TOP, BUTTON_BOTTOM)]
        row = []
        for x in range(w):
            # Distance outside the rounded rectangle's inner box, for corners and rim.
            dx = max(BUTTON_RADIUS - x - 0.5, x + 0.5 - (w - BUTTON_RADIUS), 0)
            dy = max(BUTTON_RADIUS - y - 0.5, y + 0.5 - (h - BUTTON_RADIUS), 0)
            d = math.hypot(dx, dy)
            alpha = max(0.0, min(1.0, BUTTON_RADIUS - d + 0.5))
            edge = min(x + 0.5, w - x - 0.5, y + 0.5, h - y - 0.5)
            rim = d > BUTTON_RADIUS - 4.5 or edge < 4
            colour = BUTTON_BORDER if rim else fill
            row += list(colour) + [round(alpha * 255)]
        rows.append(row)
    return w, h, rows


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    os.makedirs(os.path.join(content, "textures"), exist_ok=True)
    w, h, rows = button()
    write_png(os.path.join(content, "textures", "button.png"), w, h, rows)


if __name__ == "__main__":
    main()
