#!/usr/bin/python3
"""Draws the window icon: a dark rounded tile with the accent stopwatch and a
small cube in it.

    make_icon.py OUTPUT.png

The program reads "icons/spinlap.png" beside itself; the build writes it there.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))
import drawing  # noqa: E402
import layout  # noqa: E402
import puzzle_icons  # noqa: E402
import theme  # noqa: E402
from drawing import Canvas  # noqa: E402


def icon(size):
    canvas = Canvas(size, size)
    k = size / 64.0
    canvas.rounded((2 * k, 2 * k, 60 * k, 60 * k), 13 * k, fill=(28, 32, 40), outline=(60, 68, 82),
                   width=1.5 * k)
    cx, cy, r = 32 * k, 35 * k, 20 * k
    canvas.ellipse((cx - r, cy - r, 2 * r, 2 * r), outline=theme.ACCENT, width=4 * k)
    canvas.rounded((cx - 6 * k, cy - r - 8 * k, 12 * k, 6 * k), 2 * k, fill=theme.ACCENT)
    canvas.line([(cx + r * 0.72, cy - r * 0.72), (cx + r * 0.95, cy - r * 0.95)], theme.ACCENT,
                width=3.5 * k)
    faces, outline = puzzle_icons.iso_faces(cx, cy + 1 * k, 11 * k)
    layer = canvas.layer()
    canvas.polygon(puzzle_icons.shrink(outline, -0.8 * k), fill=theme.PUZZLE_BODY, layer=layer)
    for face, colour in (("top", theme.STICKER["white"]), ("left", theme.STICKER["green"]),
                         ("right", theme.STICKER["red"])):
        origin, e1, e2 = faces[face]
        puzzle_icons.quad_grid(canvas, layer, origin, e1, e2, 3, colour, 0.55 * k)
    canvas.paste_layer(layer)
    return canvas.result()


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
    drawing.save(icon(layout.WINDOW_ICON), argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
