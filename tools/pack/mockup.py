#!/usr/bin/python3
"""Composes mock-ups of the timing screen from a staged pack, for looking at the
art before (or beside) the real program.

    mockup.py STAGE_FOLDER OUTPUT_FOLDER

STAGE_FOLDER is the folder the pack builder fills (build/assets/stage). Every
sprite, animation and font is placed by the values in the resource scripts and
by the positions the program fixes; text follows the engine's layout rules for
FreeType fonts (baseline one line height below y, whole-pixel advances, word
wrap in boxes). The screens show the longest texts the program can put in each
place. A report of what fits where is printed; the exit status is 1 when a text
overflows its box or two fixed texts overlap.

This is a preview, not the engine: the reference picture is a screenshot of the
real program.
"""

import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import resscript  # noqa: E402

SCREEN = (800, 600)


def argb(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255, (value >> 24) & 255)


def tint(image, colour):
    """Multiplies an RGBA image by an ARGB colour (the renderer's default blend)."""
    r, g, b, a = argb(colour)
    if (r, g, b, a) == (255, 255, 255, 255):
        return image
    bands = image.split()
    scaled = [band.point(lambda v, k=k: v * k // 255) for band, k in zip(bands, (r, g, b, a))]
    return Image.merge("RGBA", scaled)


class Pack:
    def __init__(self, stage):
        self.stage = stage
        self.images = {}

    def load_text(self, name):
        path = os.path.join(self.stage, name)
        return open(path, encoding="ascii").read() if os.path.isfile(path) else None

    def script(self, name):
        return Script(self, resscript.parse(name, self.load_text))

    def image(self, name):
        if name not in self.images:
            self.images[name] = Image.open(os.path.join(self.stage, name)).convert("RGBA")
        return self.images[name]


class Script:
    def __init__(self, pack, registry):
        self.pack, self.registry = pack, registry

    def sprite(self, name, kind="Sprite"):
        resource = self.registry.get(kind, name)
        if resource is None:
            raise KeyError(f"{kind} {name} is not declared")
        return Sprite(self.pack, resource)

    def animation(self, name):
        return self.sprite(name, "Animation")

    def font(self, name):
        resource = self.registry.get("FontX", name)
        if resource is None:
            raise KeyError(f"FontX {name} is not declared")
        return FontX(self.pack, resource)

    def rect(self, name):
        return resscript.value(self.registry.get("Sprite", name), "rect")


class Sprite:
    def __init__(self, pack, resource):
        self.resource = resource
        v = lambda p: resscript.value(resource, p)  # noqa: E731
        self.x, self.y, self.w, self.h = v("rect")
        self.hot = v("hotspot")
        self.position = v("position")
        self.colour = v("color")
        self.frames = v("frames") if resource.kind == "Animation" else 1
        self.image = pack.image(v("texture")) if v("texture") else None

    def frame_image(self, frame=0):
        fx, fy, fw, fh = resscript.animation_frames(self.x, self.y, self.w, self.h, self.frames,
                                                    self.image.width)[frame % self.frames]
        return self.image.crop((int(fx), int(fy), int(fx + fw), int(fy + fh)))

    def draw(self, screen, x, y, frame=0, scale=1.0, colour=None):
        """RenderAt / RenderTransformed without rotation: the hot spot lands on (x, y)."""
        picture = tint(self.frame_image(frame), self.colour if colour is None else colour)
        if scale != 1.0:
            picture = picture.resize((round(self.w * scale), round(self.h * scale)), Image.LANCZOS)
        left = round(x - self.hot[0] * scale)
        top = round(y - self.hot[1] * scale)
        layer = Image.new("RGBA", screen.size, (0, 0, 0, 0))
        layer.paste(picture, (left, top))
        screen.alpha_composite(layer)
        return (left, top, left + picture.width, top + picture.height)

    def draw_at_position(self, screen, frame=0):
        return self.draw(screen, *self.position, frame=frame)


ALIGN_RIGHT, ALIGN_CENTER, ALIGN_BOTTOM, ALIGN_MIDDLE = 1, 2, 4, 8


class FontX:
    """The engine's FreeType font layout, with PIL's FreeType for the glyphs."""

    def __init__(self, pack, resource):
        v = lambda p: resscript.value(resource, p)  # noqa: E731
        self.size = v("size")
        self.scale, self.proportion = v("scale"), v("proportion")
        self.tracking, self.spacing = v("tracking"), v("spacing")
        self.colour, self.wrap = v("color"), v("wrapping")
        self.face = ImageFont.truetype(os.path.join(pack.stage, v("filename")), self.size)
        self.glyphs = {}

    def glyph(self, ch):
        if ch not in self.glyphs:
            x0, y0, x1, y1 = self.face.getbbox(ch, anchor="ls")
            mask = Image.new("L", (max(1, x1 - x0), max(1, y1 - y0)), 0)
            ImageDraw.Draw(mask).text((-x0, -y0), ch, font=self.face, fill=255, anchor="ls")
            self.glyphs[ch] = (mask, x0, -y0, int(self.face.getlength(ch)))
        return self.glyphs[ch]

    def line_height(self):
        return int(self.scale * self.size * self.spacing)

    def text_width(self, text, multi_line=False):
        widths = []
        for line in text.replace("\r", "\n").split("\n"):
            widths.append(sum(self.glyph(c)[3] + self.tracking for c in line))
            if not multi_line:
                break
        return max(widths) * self.scale * self.proportion

    def render_text(self, screen, x, y, align, text, colour=None, boxes=None):
        colour = self.colour if colour is None else colour
        r, g, b, a = argb(colour)
        lines = text.split("\n")
        baseline = y + self.line_height()
        for line in lines:
            width = self.text_width(line)
            pen = x
            if align & 3 == ALIGN_RIGHT:
                pen -= width
            elif align & 3 == ALIGN_CENTER:
                pen -= int(width / 2)
            for ch in line:
                mask, left, top, advance = self.glyph(ch)
                if self.scale != 1.0:
                    mask = mask.resize((max(1, round(mask.width * self.scale * self.proportion)),
                                        max(1, round(mask.height * self.scale))), Image.LANCZOS)
                # Glyphs sit one row below their bitmap top in the engine's atlas.
                gx = round(pen + left * self.scale * self.proportion)
                gy = round(baseline - top + self.scale)
                solid = Image.new("RGBA", mask.size, (r, g, b, 0))
                solid.putalpha(mask.point(lambda v: v * a // 255))
                layer = Image.new("RGBA", screen.size, (0, 0, 0, 0))
                layer.paste(solid, (gx, gy))
                screen.alpha_composite(layer)
                if boxes is not None and ch.strip():
                    boxes.append((gx, gy, gx + mask.width, gy + mask.height))
                pen += (advance + self.tracking) * self.scale * self.proportion
            baseline += self.line_height()

    def wrap_box(self, width, text):
        """RenderBox's line breaking: the wrapped text and its line count."""
        out, lines = [], 1
        space = self.text_width(" ", True)
        line_width, pending, line_start = 0.0, 0, True
        i, n = 0, len(text)
        while True:
            if self.wrap:
                j = i
                while j < n and text[j] not in " \n":
                    j += 1
                token = text[i:j]
            else:
                j = i + 1
                token = text[i:j]
            tw = self.text_width(token, True)
            if tw + line_width >= width:
                if line_start:
                    out += [token, "\n"]
                else:
                    out += ["\n", token]
                    line_width = tw
                lines += 1
            else:
                line_width += tw
                out.append(" " * pending)
                line_width += space * pending
                out.append(token)
                line_start = False
            i = j
            if i >= n:
                break
            pending = 0
            if text[i] in " \n":
                while i < n and text[i] in " \n":
                    if text[i] == " ":
                        if not line_start:
                            pending += 1
                    else:
                        out.append("\n")
                        line_start, lines, line_width, pending = True, lines + 1, 0.0, 0
                    i += 1
                if i >= n:
                    break
        return "".join(out), lines

    def render_box(self, screen, x, y, w, h, align, text, colour=None):
        wrapped, lines = self.wrap_box(w, text)
        if align & 3 == ALIGN_RIGHT:
            x += w
        elif align & 3 == ALIGN_CENTER:
            x += int(w / 2)
        free = h - lines * (self.spacing * self.size * self.scale)
        if align & 12 == ALIGN_BOTTOM:
            y += free
        elif align & 12 == ALIGN_MIDDLE:
            y += int(free / 2)
        boxes = []
        self.render_text(screen, x, y, align, wrapped, colour, boxes)
        return boxes, lines


# ---- Sample content: the longest texts each place can show -------------------

def scramble_7x7(seed=7):
    """A 100-move 7x7x7 scramble where every move has its layer digit and a suffix."""
    rng = random.Random(seed)
    faces, last, previous, moves = "LRFBUD", -1, -1, []
    while len(moves) < 100:
        f = rng.randrange(6)
        if f in (last, previous):
            continue
        previous, last = last, f
        moves.append(rng.choice("23") + faces[f] + rng.choice(["2", "'"]))
    return " ".join(moves)


LONG_COMMENT = ("Lost the cross edge at the start, then a long search for the last pair and a "
                "misread OLL case that cost a full algorithm; PLL was fine but the AUF was slow. "
                "Remember to look ahead during F2L and keep the grip relaxed. Timer felt good. "
                "Next session: practise the two cases that came up again and again here!!")[:300]


class Report:
    def __init__(self):
        self.lines, self.failures = [], 0

    def check(self, ok, message):
        self.lines.append(("ok   " if ok else "FAIL ") + message)
        if not ok:
            self.failures += 1


def inside(box, area, slack=0):
    return (box[0] >= area[0] - slack and box[1] >= area[1] and box[2] <= area[2] + slack
            and box[3] <= area[3])


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
            max(b[3] for b in boxes))


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def text_box(font, screen, x, y, align, text, colour=None):
    boxes = []
    font.render_text(screen, x, y, align, text, colour, boxes)
    return union(boxes)


# The program's names of the inspection modes, and the tooltip over the Mode
# button at its longest.
MODE_LABELS = ["15 s inspection", "WCA inspection", "No inspection"]
MODE_TOOLTIP = "Inspection: 15 s inspection\nClick for: WCA inspection"

# The settings dialog's rows as the program fills them: each label and every
# value it can show.
SETTINGS_ROWS = [("Inspection", MODE_LABELS), ("Statistics", ["Classic", "WCA"]),
                 ("Scrambles", ["Classic", "WCA"]),
                 ("Window scale", [f"{percent} %" for percent in range(100, 301, 25)]),
                 ("Hold to arm", ["Off"] + [f"{tenths / 10:g} s" for tenths in range(1, 11)])]
# A note replaces the session line, centred at x 400 and at most this wide
# (screen_note.cpp).
NOTE_MAX_WIDTH = 400


# The program's places for the scramble over its picture (spinlap.cpp).
SCRAMBLE_OVER_PICTURE_Y = 100
SCRAMBLE_PICTURE_GAP = 4
MEGAMINX_ROWS = "\n".join(" ".join(("R--" if i % 2 == 0 else "D--") for i in range(10)) + " U'"
                           for _ in range(7))
MAIN_PANEL_BOX = (156, 10, 644, 344)  # the background art's main panel, as a box
BIG_TIMER_SAMPLES = ["16", "+2", "00.00", "75:00.00", "--:--.--", "DNF"]


def scramble_with_picture(main, screen, report):
    """The scramble's text over its picture: the longest texts of each font in
    the box above the picture; the picture's box clear of the text, the
    title and the big timer (drawn there in the other states). Returns the
    ink of the text drawn and the picture's box."""
    px, py, pw, ph = main.rect("posScramblePicture")
    picture = (px, py, px + pw, py + ph)
    top = SCRAMBLE_OVER_PICTURE_Y
    height = py - SCRAMBLE_PICTURE_GAP - top
    area = (171, top, 629, top + height)
    normal, small = main.font("fntScramble"), main.font("fntScrambleSmall")
    samples = [("25-move 3x3x3", normal, " ".join(["R2'"] * 25)),
               ("100-move 7x7x7", small, scramble_7x7()),
               ("Megaminx rows", small, MEGAMINX_ROWS)]
    drawn = None
    for name, font, text in samples:
        probe = Image.new("RGBA", SCREEN)
        boxes, lines = font.render_box(probe, 171, top, 458, height, 10, text)
        ink = union(boxes)
        report.check(inside(ink, area, font.text_width(" ")) and not overlap(ink, picture),
                     f"{name} scramble over the picture: {lines} lines in the 458 x {height:g} box, ink {ink}")
        if drawn is None:
            font.render_box(screen, 171, top, 458, height, 10, text)
            drawn = ink
    big = main.font("fntTimerBig")
    big.scale = 0.75  # the program sets it
    for sample in BIG_TIMER_SAMPLES:
        ink = text_box(big, Image.new("RGBA", SCREEN), 400, 105, ALIGN_CENTER, sample)
        report.check(not overlap(ink, picture), f"picture {picture} clear of the big timer {sample!r}: ink {ink}")
    report.check(inside(picture, MAIN_PANEL_BOX), f"picture {picture} inside the main panel {MAIN_PANEL_BOX}")
    ImageDraw.Draw(screen).rectangle((px, py, px + pw - 1, py + ph - 1), outline=(90, 96, 104, 255))
    return drawn, picture


def timing_screen(pack, report, state):
    """The screen in a timing state, and the rectangles the program draws after
    the time list (and so over the confirmation dialog the time list draws)."""
    main = pack.script("res/resources")
    notches = pack.script("res/notches/resources")
    chart = pack.script("res/chart/resources")
    puzzles = pack.script("res/puzzles/resources")
    screen = Image.new("RGBA", SCREEN, (0, 0, 0, 255))
    fixed = {}

    main.sprite("sprBackground").draw_at_position(screen)
    logos = [main.sprite("sprLogoJX").draw_at_position(screen),
             main.sprite("sprLogoVQ").draw_at_position(screen)]
    fixed["version"] = text_box(main.font("fntVersion"), screen, 794, 581, ALIGN_RIGHT, "v.0.4.339b")
    small = main.font("fntTimerSmall")
    fixed["session"] = text_box(small, screen, 400, 24, ALIGN_CENTER, "Session: 28.12.2026 23:58")
    title = {"scramble": "SCRAMBLE", "inspect": "GET READY!", "running": "YOUR TIME"}[state]
    fixed["title"] = text_box(main.font("fntTitle"), screen, 400, 60, ALIGN_CENTER, title)
    if state == "scramble":
        scramble = main.font("fntScramble")
        # Without a picture (a puzzle without one, or a text it cannot read)
        # the text has the whole box.
        probe = Image.new("RGBA", SCREEN)
        boxes, lines = scramble.render_box(probe, 171, 142, 458, 188, 10, scramble_7x7())
        ink = union(boxes)
        report.check(inside(ink, (171, 142, 629, 330), scramble.text_width(" ")),
                     f"100-move 7x7x7 scramble without a picture: {lines} lines in the 458 x 188 box, "
                     f"ink {ink}")
        fixed["scramble"], fixed["picture"] = scramble_with_picture(main, screen, report)
    else:
        big = main.font("fntTimerBig")
        big.scale = 0.75  # the program sets it
        colour = 0xFFFFFF00 if state == "inspect" else 0xFFFFFFFF
        # Inspection shows the countdown, "+2" past its end under competition
        # rules and "00.00" without inspection; a timed-out attempt shows "DNF".
        samples = ["16", "+2", "00.00"] if state == "inspect" else ["75:00.00", "--:--.--", "DNF"]
        for sample in samples:
            probe = Image.new("RGBA", SCREEN)
            box = text_box(big, probe, 400, 105, ALIGN_CENTER, sample, colour)
            report.check(inside(box, (171, 100, 629, 345)), f"big timer {sample!r}: ink {box}")
        shown = "16" if state == "inspect" else "75:00.00"
        fixed["timer"] = text_box(big, screen, 400, 105, ALIGN_CENTER, shown, colour)

    # The inspection mode's name, at its longest, right-aligned in its box.
    mx, my, mw, mh = main.rect("posMode")
    longest = max(MODE_LABELS, key=small.text_width)
    boxes, lines = small.render_box(screen, mx, my, mw, mh, ALIGN_RIGHT | ALIGN_MIDDLE, longest)
    fixed["mode"] = union(boxes)
    # Ink may pass the last advance by a pixel or two (rounded glyph places).
    report.check(lines == 1 and inside(fixed["mode"], (mx, my, mx + mw, my + mh), 2),
                 f"inspection mode {longest!r}: {lines} line(s) in {mw:g} x {mh:g}, ink {fixed['mode']}")

    # The settings gear: clear of the session line, of the widest note that
    # can replace it, and of the mode's name, inside the main panel.
    gear = main.animation("btnSettings").draw_at_position(screen)
    note = (400 - NOTE_MAX_WIDTH / 2, fixed["session"][1], 400 + NOTE_MAX_WIDTH / 2, fixed["session"][3])
    report.check(not overlap(gear, note) and not overlap(gear, fixed["mode"]) and inside(gear, MAIN_PANEL_BOX),
                 f"settings gear {gear}: clear of the note {note} and the mode's name, inside the main panel")

    for kind, y in enumerate([370, 390, 410, 430, 450, 470, 490], start=1):
        value = "--:--.--" if kind == 7 else "75:00.00"
        fixed[f"stat{kind}"] = text_box(small, screen, 607, y, ALIGN_CENTER, value)
        report.check(fixed[f"stat{kind}"][0] >= 567 and fixed[f"stat{kind}"][2] <= 657,
                     f"statistics value {kind} inside x 567..657: {fixed[f'stat{kind}']}")

    # Puzzle strip: 7x7x7 selected, so the strip starts at it.
    strip = puzzles.animation("animPuzzles")
    selected, top = 5, 5
    x0, y0 = strip.position
    for k in range(4):
        index = top + k
        if index > 10:
            break
        point = (x0, y0 + 76 * k)
        if index == selected:
            puzzles.sprite("sprSelection").draw(screen, *point)
        strip.draw(screen, *point, frame=index, scale=1.05 if k == 2 else 1.0)
    mask_up, mask_dn = puzzles.sprite("sprMaskUp"), puzzles.sprite("sprMaskDn")
    mask_up.draw_at_position(screen)
    mask_dn.draw_at_position(screen)
    # While the strip slides, five icons move by up to one pitch; whatever
    # leaves the four slots must be under a mask (hovered icons are larger).
    covered_top, covered_bottom = mask_up.position[1], mask_dn.position[1] + mask_dn.h
    view_top, view_bottom = mask_up.position[1] + mask_up.h, mask_dn.position[1]
    reach = strip.w * 1.05 / 2
    highest, lowest = y0 - 76 - reach, y0 + 76 * 4 + reach
    report.check(covered_top <= highest and lowest <= covered_bottom,
                 f"sliding icons ({highest:.0f} to {lowest:.0f}) stay under the masks "
                 f"({covered_top:g} to {covered_bottom:g})")
    still_top, still_bottom = y0 - reach, y0 + 76 * 3 + reach
    report.check(view_top <= still_top and still_bottom <= view_bottom,
                 f"the four resting icons ({still_top:.0f} to {still_bottom:.0f}) are clear of the masks "
                 f"({view_top:g} to {view_bottom:g})")
    for mask in (mask_up, mask_dn):
        report.check(mask.position[0] <= x0 - reach and x0 + reach <= mask.position[0] + mask.w,
                     "the masks are as wide as an enlarged icon")
    fixed["header_icon"] = strip.draw(screen, 200, 74, frame=selected)
    for name in ("btnPrev", "btnNext"):
        puzzles.animation(name).draw_at_position(screen)

    # Time list: 25 solves scrolled to the end; row 18 is a DNF, row 17 a +2.
    row = notches.sprite("sprNotchBg")
    left, top_y = row.position
    right = left + row.w
    timer_font = notches.font("fntTimer")
    strike = notches.sprite("sprStrikeout")
    fixed["counter"] = text_box(notches.font("fntCount"), screen, 717, 80, ALIGN_CENTER, "1000")
    count, first = 25, 5
    last_row_y = top_y + (count - first - 1) * row.h
    for name in ("btnPL2", "btnDNF", "btnDEL"):
        button = notches.animation(name)
        box = button.draw(screen, button.position[0], button.position[1] + last_row_y,
                          frame=1 if name == "btnDNF" else 0)
        report.check(box[3] <= 600 and not any(overlap(box, fixed[k]) for k in fixed),
                     f"{name} under the last row: {box}")
    for name in ("btnUp", "btnDn"):
        notches.animation(name).draw_at_position(screen)
    thumb = notches.animation("btnScroll")
    thumb.draw(screen, thumb.position[0] + thumb.w * 0.5, thumb.position[1] + thumb.h // 2 + 354 - thumb.h)
    rng = random.Random(3)
    for i in range(20):
        y = top_y + i * row.h
        row.draw(screen, left, y)
        flag = 2 if i == 18 else (1 if i == 17 else 0)
        value = "75:00.00" if i in (0, 19) else f"{rng.randint(8, 59):02d}.{rng.randint(0, 99):02d}"
        box = text_box(timer_font, screen, left + (right - left) / 2, y, ALIGN_CENTER, value,
                       strike.colour if flag else None)
        report.check(inside(box, (left, y, right, y + row.h)), f"list row {i} {value!r}: {box}")
        if flag == 2:
            strike.draw(screen, left + 7, y + row.h / 2)

    fixed["timetable"] = text_box(main.font("fntTitle2"), screen, 280, 370, ALIGN_CENTER, "TIME-TABLE")
    after = [("TIME-TABLE", fixed["timetable"])]

    # Chart: 21 points, the worst on top.
    cx, cy, cw, ch = chart.rect("posChart")
    label_font = chart.font("fntFont")
    draw = ImageDraw.Draw(screen)
    for yy in (cy, cy + ch):
        draw.line([(cx - 10, yy), (cx + cw + 10, yy)], fill=(255, 255, 255, 155), width=1)
    times = [rng.uniform(11, 30) for _ in range(21)]
    times[7] = 42.0
    scale = int(max(times)) + 1
    # The scale labels: right-aligned left of the axis lines' overhang, the
    # digits' middle level with their line; the longest the top one can be.
    label_right = cx - 10 - 4
    raise_ = 0.7 * label_font.line_height()
    plot = (cx - 10, cy - 8, cx + cw + 10, cy + ch + 8)
    panel_box = (104, 356, 456, 518)
    for text, line_y in (("75:00.00", cy), ("00.00", cy + ch)):
        boxes, _ = label_font.render_box(screen, label_right, line_y - raise_, 1, 1, 1, text)
        ink = union(boxes)
        middle = (ink[1] + ink[3]) / 2
        report.check(not overlap(ink, plot) and inside(ink, panel_box) and abs(middle - line_y) <= 2,
                     f"chart label {text!r}: ink {ink}, clear of the plot {plot}, level with y {line_y}")
        fixed["chart label " + text] = ink
    points = []
    for i, t in enumerate(times):
        px = int(cx + i * cw / 20)
        py = int(cy + ch * (scale - t) / scale)
        points.append((px, py))
    draw.line(points, fill=(90, 255, 90, 255), width=3)
    dot = chart.sprite("sprDot")
    for i, point in enumerate(points):
        dot.draw(screen, *point, scale=1.5 if i in (0, len(points) - 1) else 1.0,
                 colour=0xFFFF0000 if i == 12 else 0xFFFFFFFF)
    chart.sprite("sprSquare").draw(screen, *points[7])
    # The chart's lines reach 10 pixels past its sides; its dots overhang it.
    after.append(("the chart", (cx - 10, cy - 8, cx + cw + 10, cy + ch + 8)))

    for name in ("btnScramble", "btnMode", "btnOptions", "btnExit"):
        box = main.animation(name).draw_at_position(screen, frame=1 if name == "btnMode" else 0)
        after.append((name, box))

    # Nothing the program writes at a fixed place may overlap another.
    names = list(fixed)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if overlap(fixed[a], fixed[b]):
                report.check(False, f"{a} {fixed[a]} overlaps {b} {fixed[b]}")
        for logo in logos:
            if overlap(fixed[a], logo):
                report.check(False, f"{a} {fixed[a]} overlaps a logo {logo}")
    main.sprite("sprCursor").draw(screen, 612, 230)
    return screen, after


def with_dialog(pack, report, screen, script, message, buttons, align, hovered, drawn_after=()):
    """`drawn_after`: rectangles the program draws over this dialog (the
    confirmation is drawn by the time list, before the chart and the buttons)."""
    dialog = pack.script(script)
    screen = screen.copy()
    dialog.sprite("sprBlack").draw_at_position(screen)
    frame = dialog.sprite("sprDialog").draw_at_position(screen)
    for label, box in drawn_after:
        report.check(not overlap(frame, box), f"{script}: dialog {frame} clear of {label} {box}")
    x, y, w, h = dialog.rect("textBox")
    boxes, lines = dialog.font("fntTitle").render_box(screen, x, y, w, h, align, message)
    ink = union(boxes)
    report.check(inside(ink, (x, y, x + w, y + h)), f"{script}: {lines} lines, ink {ink}")
    for name in buttons:
        dialog.animation(name).draw_at_position(screen, frame=1 if name == hovered else 0)
    return screen


def with_settings(pack, report, screen, chosen=1):
    """The settings dialog with row `chosen` marked; every label and every
    value each row can show is measured in its place."""
    dialog = pack.script("res/settings/resources")
    screen = screen.copy()
    dialog.sprite("sprBlack").draw_at_position(screen)
    frame = dialog.sprite("sprDialog").draw_at_position(screen)
    mark = dialog.sprite("sprChosen")
    pitch = mark.h
    lx, ly, lw, lh = dialog.rect("textBox")
    vx, vy, vw, vh = dialog.rect("posValue")
    label_font, value_font = dialog.font("fntTitle"), dialog.font("fntValue")
    back, forward = dialog.animation("btnBack"), dialog.animation("btnForward")
    for row, (label, values) in enumerate(SETTINGS_ROWS):
        shift = row * pitch
        row_box = (mark.position[0], mark.position[1] + shift, mark.position[0] + mark.w,
                   mark.position[1] + shift + pitch)
        if row == chosen:
            mark.draw(screen, mark.position[0], mark.position[1] + shift)
        report.check(inside(row_box, frame), f"settings row {row} {row_box} inside the dialog {frame}")
        arrows = [arrow.draw(screen, arrow.position[0], arrow.position[1] + shift) for arrow in (back, forward)]
        for arrow in arrows:
            report.check(inside(arrow, row_box), f"settings row {row}: arrow {arrow} inside the row")
        boxes, lines = label_font.render_box(screen, lx, ly + shift, lw, lh, ALIGN_MIDDLE, label)
        ink = union(boxes)
        report.check(lines == 1 and inside(ink, (lx, ly + shift, lx + lw, ly + shift + lh))
                     and ink[2] < arrows[0][0],
                     f"settings label {label!r}: {lines} line(s), ink {ink}, left of the arrow {arrows[0]}")
        area = (vx, vy + shift, vx + vw, vy + shift + vh)
        report.check(arrows[0][2] <= vx and vx + vw <= arrows[1][0],
                     f"settings row {row}: the value's box {area} between the arrows")
        for value in values:
            probe = Image.new("RGBA", SCREEN)
            boxes, lines = value_font.render_box(probe, vx, vy + shift, vw, vh, ALIGN_CENTER | ALIGN_MIDDLE, value)
            ink = union(boxes)
            report.check(lines == 1 and inside(ink, area, 2), f"settings value {value!r}: {lines} line(s), ink {ink}")
        value_font.render_box(screen, vx, vy + shift, vw, vh, ALIGN_CENTER | ALIGN_MIDDLE,
                              max(values, key=value_font.text_width))
    close = dialog.animation("btnClose").draw_at_position(screen)
    last = mark.position[1] + len(SETTINGS_ROWS) * pitch
    report.check(inside(close, frame) and close[1] > last,
                 f"settings Close {close}: inside the dialog, under the last row (y {last})")
    return screen


def with_tooltips(pack, report, screen):
    screen = screen.copy()
    card = pack.script("res/tooltip/notchestooltip.res")
    back = card.sprite("sprTooltip")
    x, y = 300, 60
    back.draw(screen, x, y)
    small = card.font("fntSmall")
    for text, (fx, fy), colour in (("28.12.2026 23:58", (85, 25), 0xFFC8C8C8),
                                   ("1000", (43, 64), 0xFFC8C8C8),
                                   ("75:00.00", (296, 25), 0xFFFFCC00),
                                   ("DNF", (308, 64), 0xFFFF0000)):
        box = text_box(small, screen, x + fx, y + fy, ALIGN_CENTER, text, colour)
        report.check(inside(box, (x, y, x + back.w, y + back.h)), f"notch card {text!r}: {box}")
    tx, ty, tw, th = card.rect("posComments")
    boxes, lines = card.font("fntScramble").render_box(
        screen, x + tx, y + ty, tw, th, 10, f"{LONG_COMMENT}\n-\n{scramble_7x7()}", 0xFFFFFFFF)
    ink = union(boxes)
    # A wrapped line may be wider than the box by the spaces that end it (the
    # engine does not count them when it breaks lines).
    slack = card.font("fntScramble").text_width(" ")
    report.check(inside(ink, (x + tx, y + ty, x + tx + tw, y + ty + th), slack),
                 f"notch card: 300-character comment over a 7x7x7 scramble, {lines} lines, ink {ink}")

    general = pack.script("res/tooltip/tooltip.res")
    back = general.sprite("sprTooltip")
    gx, gy = min(560, 800 - back.w), min(480, 600 - back.h)
    px, py, pw, ph = general.rect("posText")
    for text in ("Visit\nhttps://lapvane.example.org/timer", MODE_TOOLTIP):
        probe = Image.new("RGBA", SCREEN)
        boxes, lines = general.font("fntFont").render_box(probe, gx + px, gy + py, pw, ph, 10, text, 0xFFC8C8C8)
        ink = union(boxes)
        report.check(lines == 2 and inside(ink, (gx + px, gy + py, gx + px + pw, gy + py + ph)),
                     f"general tooltip {text.splitlines()[-1]!r}: {lines} lines, ink {ink}")
    back.draw(screen, gx, gy)
    general.font("fntFont").render_box(screen, gx + px, gy + py, pw, ph, 10,
                                       "Visit\nhttps://lapvane.example.org/timer", 0xFFC8C8C8)
    return screen


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    pack, out = Pack(argv[1]), argv[2]
    os.makedirs(out, exist_ok=True)
    report = Report()
    scramble, drawn_after_time_list = timing_screen(pack, report, "scramble")
    screens = {
        "screen_scramble.png": scramble,
        "screen_inspect.png": timing_screen(pack, report, "inspect")[0],
        "screen_running.png": timing_screen(pack, report, "running")[0],
        "screen_confirm.png": with_dialog(pack, report, scramble, "res/confirmation/resources",
                                          "Export session to HTML and start new one?",
                                          ("btnYes", "btnNo"), 2, "btnYes", drawn_after_time_list),
        "screen_comments.png": with_dialog(pack, report, scramble, "res/comments/resources",
                                           LONG_COMMENT + "|", ("btnOk", "btnCancel"), 0, "btnOk"),
        "screen_settings.png": with_settings(pack, report, scramble),
        "screen_tooltips.png": with_tooltips(pack, report, scramble),
    }
    for name, image in screens.items():
        image.convert("RGB").save(os.path.join(out, name))
    print("\n".join(report.lines))
    print(f"{len(screens)} mock-ups in {out}; {report.failures} problem(s)")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
