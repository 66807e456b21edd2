"""The eleven puzzle icons of "animPuzzles", one frame per catalogue index:
2x2x2 .. 7x7x7, Square-1, Pyraminx, Master Pyramorphinx, Megaminx, Mega.

Each icon is a small drawing of the puzzle (isometric cubes with the right
number of stickers, a Square-1 with its kite and wedge cuts, tetrahedra with
their face cuts, dodecahedra with the star cuts) over a caption.
"""

import math

from PIL import Image, ImageDraw

import drawing
import theme
from drawing import SUPER, Canvas

S = theme.STICKER
CAPTIONS = ["2x2x2", "3x3x3", "4x4x4", "5x5x5", "6x6x6", "7x7x7", "SQUARE-1", "PYRAMINX",
            "MASTER PYR", "MEGAMINX", "MEGA"]


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def shrink(points, amount):
    """Moves every corner of a convex polygon towards its centre by `amount` pixels."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    result = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        length = math.hypot(dx, dy) or 1.0
        k = max(0.0, (length - amount) / length)
        result.append((cx + dx * k, cy + dy * k))
    return result


def quad_grid(canvas, layer, origin, e1, e2, n, colour, gap):
    """An n x n grid of stickers on the parallelogram origin + u*e1 + v*e2."""
    for i in range(n):
        for j in range(n):
            corners = []
            for u, v in ((i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)):
                corners.append((origin[0] + e1[0] * u / n + e2[0] * v / n,
                                origin[1] + e1[1] * u / n + e2[1] * v / n))
            canvas.polygon(shrink(corners, gap), fill=colour, layer=layer)


def iso_faces(cx, cy, s):
    """Top, left and right faces of an isometric cube as (origin, e1, e2)."""
    c = s * math.cos(math.radians(30))
    top = (cx, cy - s)
    left_top = (cx - c, cy - s / 2)
    right_top = (cx + c, cy - s / 2)
    centre = (cx, cy)
    faces = {
        "top": (left_top, (top[0] - left_top[0], top[1] - left_top[1]),
                (centre[0] - left_top[0], centre[1] - left_top[1])),
        "left": (left_top, (centre[0] - left_top[0], centre[1] - left_top[1]), (0, s)),
        "right": (centre, (right_top[0] - centre[0], right_top[1] - centre[1]), (0, s)),
    }
    outline = [top, right_top, (cx + c, cy + s / 2), (cx, cy + s), (cx - c, cy + s / 2), left_top]
    return faces, outline


def cube(canvas, n):
    cx, cy, s = 32, 26, 24
    faces, outline = iso_faces(cx, cy, s)
    layer = canvas.layer()
    canvas.polygon(shrink(outline, -1.0), fill=theme.PUZZLE_BODY, layer=layer)
    gap = 0.9 if n <= 3 else (0.6 if n <= 5 else 0.45)
    for face, colour in (("top", S["white"]), ("left", S["green"]), ("right", S["red"])):
        origin, e1, e2 = faces[face]
        quad_grid(canvas, layer, origin, e1, e2, n, colour, gap)
    canvas.paste_layer(layer)


def square_one(canvas):
    cx, cy, s = 32, 24, 22
    faces, outline = iso_faces(cx, cy, s)
    layer = canvas.layer()
    body = [(x, y + (6 if y > cy - s / 2 + 1 else 0)) for x, y in outline]
    canvas.polygon(shrink(outline, -1.0), fill=theme.PUZZLE_BODY, layer=layer)
    canvas.polygon(shrink(body, -1.0), fill=theme.PUZZLE_BODY, layer=layer)
    t = math.tan(math.radians(15))
    # Top face pieces in face coordinates (0..1 square), cut along lines from the
    # centre at 15 degrees either side of each edge's middle.
    a, b = 0.5 - 0.5 * t, 0.5 + 0.5 * t
    centre = (0.5, 0.5)
    pieces = [
        [centre, (b, 0), (1, 0), (1, a)], [centre, (1, a), (1, b)],
        [centre, (1, b), (1, 1), (b, 1)], [centre, (b, 1), (a, 1)],
        [centre, (a, 1), (0, 1), (0, b)], [centre, (0, b), (0, a)],
        [centre, (0, a), (0, 0), (a, 0)], [centre, (a, 0), (b, 0)],
    ]
    origin, e1, e2 = faces["top"]

    def on_top(p):
        return (origin[0] + e1[0] * p[0] + e2[0] * p[1], origin[1] + e1[1] * p[0] + e2[1] * p[1])

    for piece in pieces:
        canvas.polygon(shrink([on_top(p) for p in piece], 0.8), fill=S["white"], layer=layer)
    # Sides: a top layer and a bottom layer cut into corner / edge / corner, and
    # the thin middle slice between them.
    for face, colour in (("left", S["orange"]), ("right", S["blue"])):
        origin, e1, _ = faces[face]
        height = s + 6
        bands = [(0.0, 0.40), (0.40, 0.56), (0.56, 1.0)]
        for band_index, (v0, v1) in enumerate(bands):
            cuts = [0.0, 1.0] if band_index == 1 else [0.0, a, b, 1.0]
            for u0, u1 in zip(cuts, cuts[1:]):
                corners = [(origin[0] + e1[0] * u + 0, origin[1] + e1[1] * u + height * v)
                           for u, v in ((u0, v0), (u1, v0), (u1, v1), (u0, v1))]
                fill = S["grey"] if band_index == 1 else colour
                canvas.polygon(shrink(corners, 0.7), fill=fill, layer=layer)
    canvas.paste_layer(layer)


def triangle_grid(canvas, layer, a, b, c, n, colours, gap):
    """A triangle a-b-c cut into n*n small triangles (lines parallel to its sides)."""
    def point(i, j):  # i steps from a towards b, j from a towards c
        return (a[0] + (b[0] - a[0]) * i / n + (c[0] - a[0]) * j / n,
                a[1] + (b[1] - a[1]) * i / n + (c[1] - a[1]) * j / n)

    for i in range(n):
        for j in range(n - i):
            up = [point(i, j), point(i + 1, j), point(i, j + 1)]
            canvas.polygon(shrink(up, gap), fill=colours(i, j, True), layer=layer)
            if i + j < n - 1:
                down = [point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
                canvas.polygon(shrink(down, gap), fill=colours(i, j, False), layer=layer)


def tetrahedron(canvas, left_colour, right_colour, n, tip_colour=None, centre_colour=None):
    apex, left, right, front = (32, 3), (5, 43), (59, 43), (32, 52)
    layer = canvas.layer()
    canvas.polygon(shrink([apex, right, front, left], -1.2), fill=theme.PUZZLE_BODY, layer=layer)

    def scheme(base):
        def colour(i, j, up):
            k = n - 1 - i - j
            if tip_colour and up and (i, j) in ((0, 0), (n - 1, 0), (0, n - 1)):
                return tip_colour
            if centre_colour and not up and n == 4 and (i, j, k) in ((1, 1, 1),):
                return centre_colour
            return base
        return colour

    triangle_grid(canvas, layer, apex, left, front, n, scheme(left_colour), 1.1)
    triangle_grid(canvas, layer, apex, front, right, n, scheme(right_colour), 1.1)
    canvas.paste_layer(layer)


def master_pyramorphinx(canvas):
    """A tetrahedron whose faces show the Master Pyramorphinx cuts: the lines
    joining the edge middles (a centre triangle and three corners), with each
    corner cut again near its tip."""
    apex, left, right, front = (32, 3), (5, 43), (59, 43), (32, 52)
    layer = canvas.layer()
    canvas.polygon(shrink([apex, right, front, left], -1.2), fill=theme.PUZZLE_BODY, layer=layer)
    for a, b, c, colour in ((apex, left, front, S["yellow"]), (apex, front, right, S["orange"])):
        m_ab, m_bc, m_ca = lerp(a, b, 0.5), lerp(b, c, 0.5), lerp(c, a, 0.5)
        canvas.polygon(shrink([m_ab, m_bc, m_ca], 1.0), fill=colour, layer=layer)
        for corner, m1, m2 in ((a, m_ab, m_ca), (b, m_bc, m_ab), (c, m_ca, m_bc)):
            t1, t2 = lerp(corner, m1, 0.45), lerp(corner, m2, 0.45)
            canvas.polygon(shrink([corner, t1, t2], 0.8), fill=colour, layer=layer)
            canvas.polygon(shrink([t1, m1, m2, t2], 0.9), fill=colour, layer=layer)
    canvas.paste_layer(layer)


def pentagon(cx, cy, radius, rotation=-90.0):
    return [(cx + radius * math.cos(math.radians(rotation + 72 * i)),
             cy + radius * math.sin(math.radians(rotation + 72 * i))) for i in range(5)]


def clip_to(canvas, layer, polygon):
    """Keeps only what `layer` holds inside `polygon` (final pixels)."""
    mask = Image.new("L", layer.size, 0)
    ImageDraw.Draw(mask).polygon([(x * SUPER, y * SUPER) for x, y in polygon], fill=255)
    alpha = Image.composite(layer.getchannel("A"), Image.new("L", layer.size, 0), mask)
    layer.putalpha(alpha)
    return layer


def star_face(canvas, outer, colour, depths):
    """A face of a dodecahedral puzzle: the sticker colour, cut by lines parallel
    to each outer edge at the given depths (fractions of the face's inradius)."""
    layer = canvas.layer()
    canvas.polygon(shrink(outer, 0.3), fill=colour, layer=layer)
    cx = sum(p[0] for p in outer) / 5
    cy = sum(p[1] for p in outer) / 5
    cuts = canvas.layer()
    for i in range(5):
        p, q = outer[i], outer[(i + 1) % 5]
        mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
        for depth in depths:
            # A line parallel to edge p-q, moved towards the centre, long enough
            # to cross the whole face.
            ox, oy = mx + (cx - mx) * depth, my + (cy - my) * depth
            dx, dy = q[0] - p[0], q[1] - p[1]
            canvas.line([(ox - dx * 2, oy - dy * 2), (ox + dx * 2, oy + dy * 2)],
                        theme.PUZZLE_BODY, width=1.1, layer=cuts)
    clip_to(canvas, cuts, outer)
    layer = Image.alpha_composite(layer, cuts)
    canvas.paste_layer(layer)


def dodecahedron(canvas, centre_colour, ring_colours, depths):
    """Seen face-on: the front face, and around it the five neighbouring faces,
    each between an edge of the front face and the ten-sided outline."""
    cx, cy = 32, 27
    big, small = 27.0, 14.5

    def outline_point(angle):
        return (cx + big * math.cos(math.radians(angle)), cy + big * math.sin(math.radians(angle)))

    silhouette = [outline_point(-90 + 36 * k) for k in range(10)]
    canvas.polygon(shrink(silhouette, -1.2), fill=theme.PUZZLE_BODY)
    face = pentagon(cx, cy, small, rotation=-90)
    for i in range(5):
        angle = -90 + 72 * i
        side = [face[i], face[(i + 1) % 5], outline_point(angle + 72), outline_point(angle + 36),
                outline_point(angle)]
        star_face_side(canvas, side, ring_colours[i % len(ring_colours)], len(depths))
    star_face(canvas, face, centre_colour, depths)


def star_face_side(canvas, side, colour, layers):
    """A neighbouring face: its sticker, with one cut (or two) across it."""
    canvas.polygon(shrink(side, 0.8), fill=colour)
    p, q, far_q, tip, far_p = side
    for k in range(1, layers + 1):
        t = k / (layers + 1.0)
        canvas.line([lerp(p, far_p, t), lerp(q, far_q, t)], theme.PUZZLE_BODY, width=1.1)


def draw_icon(index):
    canvas = Canvas(64, 64)
    if index <= 5:
        cube(canvas, index + 2)
    elif index == 6:
        square_one(canvas)
    elif index == 7:
        tetrahedron(canvas, S["green"], S["blue"], 3)
    elif index == 8:
        master_pyramorphinx(canvas)
    elif index == 9:
        dodecahedron(canvas, S["white"], [S["red"], S["green"], S["purple"], S["yellow"], S["blue"]],
                     [0.42])
    else:
        dodecahedron(canvas, S["lime"], [S["pink"], S["teal"], S["orange"], S["beige"], S["grey"]],
                     [0.30, 0.58])
    image = canvas.result()
    drawing.text(image, (32, 63), CAPTIONS[index], 8, theme.TEXT_DIM, bold=True, anchor="md")
    return image


def strip():
    """All eleven icons side by side, frame = catalogue index."""
    image = Image.new("RGBA", (64 * 11, 64), (0, 0, 0, 0))
    for index in range(11):
        image.paste(draw_icon(index), (64 * index, 0))
    return image
