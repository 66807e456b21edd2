#!/usr/bin/python3
"""Draws every image of the resource pack.

    make_art.py OUTPUT_FOLDER

Writes the PNG files named in the resource scripts (res/images/...) under
OUTPUT_FOLDER. Colours and fonts come from theme.py, positions and sizes from
layout.py. Run by the build; the images are never committed.
"""

import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drawing  # noqa: E402
import layout as L  # noqa: E402
import puzzle_icons  # noqa: E402
import theme as T  # noqa: E402
from drawing import Canvas  # noqa: E402


# ---- Background --------------------------------------------------------------

def panel(canvas, box, radius=T.PANEL_RADIUS, fill=T.PANEL_FILL, border=T.PANEL_BORDER):
    canvas.rounded(box, radius, fill=fill, outline=border, width=1)


def background(labels=True):
    width, height = L.SCREEN
    canvas = Canvas(width, height)
    canvas.image = drawing.vertical_gradient(width * drawing.SUPER, height * drawing.SUPER,
                                             T.BACKGROUND_TOP, T.BACKGROUND_BOTTOM)
    for box in (L.MAIN_PANEL, L.STRIP_PANEL, L.LIST_PANEL, L.CHART_PANEL, L.STATS_PANEL):
        panel(canvas, box)

    # Bottom bar: a slightly darker band with a hairline.
    bar_y = L.BOTTOM_BAR_Y
    canvas.rounded((0, bar_y, width, height - bar_y), 0, fill=(10, 12, 15, 150))
    canvas.line([(0, bar_y + 0.5), (width, bar_y + 0.5)], T.DIVIDER, width=1)

    # The list: the scroll track, a hairline under the counter.
    x, top, w, h = L.NOTCH_ROW
    track_x = L.SCROLL_X + L.SCROLL_THUMB[0] / 2
    canvas.rounded((track_x - 2, L.SCROLL_TOP, 4, L.SCROLL_TRACK), 2, fill=T.INSET_FILL)
    canvas.line([(x, top - 3.5), (x + w, top - 3.5)], T.DIVIDER, width=1)

    # The chart: faint guides at the quarters (the program draws the axes).
    cx0, cy0, cw, ch = L.CHART
    canvas.rounded((cx0 - 10, cy0 - 6, cw + 20, ch + 12), 6, fill=T.INSET_FILL)
    for k in (1, 2, 3):
        y = cy0 + ch * k / 4 + 0.5
        canvas.line([(cx0, y), (cx0 + cw, y)], (34, 39, 47), width=1)

    # The scramble area: a quiet inset under the title line.
    sx, sy, sw, sh = L.FIXED["scramble_box"]
    main_x, main_y, main_w, main_h = L.MAIN_PANEL
    canvas.line([(main_x + 90, 92.5), (main_x + main_w - 16, 92.5)], T.DIVIDER, width=1)

    image = canvas.result()

    # Statistics labels, right-aligned, on the values' baseline.
    for label, y in zip(L.STAT_LABELS if labels else [], L.FIXED["stats_y"]):
        drawing.text(image, (L.STAT_LABEL_RIGHT, y + 15), label, 12, T.TEXT_DIM, anchor="rs")
    # Row separators of the statistics.
    sep = Canvas(width, height)
    for y in L.FIXED["stats_y"][1:]:
        sep.line([(L.STATS_PANEL[0] + 12, y - 1.5), (L.STATS_PANEL[0] + L.STATS_PANEL[2] - 12, y - 1.5)],
                 (38, 43, 52), width=1)
    image = Image.alpha_composite(image, sep.result())
    return image.convert("RGB")


def mask(background_image, box, fade_at_bottom):
    """A copy of the background over the strip's edge, so that icons sliding
    past the visible slots disappear under it; its inner edge fades out."""
    x, y, w, h = box
    piece = background_image.crop((x, y, x + w, y + h)).convert("RGBA")
    alpha = Image.new("L", (w, h), 255)
    fade = 6
    for i in range(fade):
        value = round(255 * (i + 0.5) / fade)
        row = h - fade + i if fade_at_bottom else fade - 1 - i
        alpha.paste(255 - value, (0, row, w, row + 1))
    # Its sides fade in too: drawn larger than 1:1, a hard edge over the
    # background's own pixels would show as a faint line.
    side = L.MASK_SIDE_FADE
    for i in range(side):
        column = Image.new("L", (1, h), round(255 * (i + 0.5) / (side + 0.5)))
        for x in (i, w - 1 - i):
            alpha.paste(ImageChops.darker(alpha.crop((x, 0, x + 1, h)), column), (x, 0))
    piece.putalpha(alpha)
    return piece


# ---- Small sprites -----------------------------------------------------------

def cursor():
    w, h = L.CURSOR
    canvas = Canvas(w, h)
    arrow = [(1, 1), (1, 19), (5.5, 15), (8.5, 22), (11.5, 20.8), (8.6, 14), (14.5, 14)]
    canvas.polygon(arrow, fill=(0, 0, 0, 200), outline=(0, 0, 0, 200), width=2.2)
    canvas.polygon(arrow, fill=(255, 255, 255), outline=(20, 22, 26), width=1)
    return canvas.result()


def selection():
    size = L.SELECTION
    canvas = Canvas(size, size)
    canvas.rounded((1, 1, size - 2, size - 2), 12, fill=T.ACCENT + (34,), outline=T.ACCENT, width=2)
    return canvas.result()


def notch_row():
    w, h = L.NOTCH_ROW[2], L.NOTCH_ROW[3]
    canvas = Canvas(w, h)
    canvas.rounded((0, 1, w, h - 2), 4, fill=(255, 255, 255, 12))
    return canvas.result()


def strikeout():
    w, h = L.STRIKEOUT
    canvas = Canvas(w, h)
    canvas.rounded((0, 1, w, 2), 1, fill=(255, 255, 255))
    return canvas.result()


def chart_dot():
    canvas = Canvas(L.DOT, L.DOT)
    canvas.ellipse((1, 1, L.DOT - 2, L.DOT - 2), fill=(255, 255, 255), outline=(20, 22, 26), width=1)
    return canvas.result()


def chart_square():
    canvas = Canvas(L.SQUARE, L.SQUARE)
    canvas.rounded((1, 1, L.SQUARE - 2, L.SQUARE - 2), 3, outline=T.ACCENT, width=2)
    return canvas.result()


def dimmer():
    return Image.new("RGBA", L.SCREEN, T.DIMMER)


# ---- Buttons -----------------------------------------------------------------

def face_box(w, h):
    """A button's face in its frame, leaving the frame's first and last column
    empty: the frames lie side by side in one image, and a screen drawn larger
    than 1:1 samples across a frame's edge, where a neighbour's border (the
    hovered frame's coloured one) would show as a thin line."""
    return (1.5, 0.5, w - 2, h - 1)


def button_frames(size, paint):
    """Three frames side by side: normal, hovered, pressed. `paint(canvas, look,
    pressed)` draws the face; it may return a function that adds text to the
    final image of the frame."""
    w, h = size
    strip = Image.new("RGBA", (w * 3, h), (0, 0, 0, 0))
    for index, look in enumerate(("normal", "hovered", "pressed")):
        canvas = Canvas(w, h)
        finish = paint(canvas, T.BUTTON[look], look == "pressed")
        frame = canvas.result()
        if finish:
            finish(frame)
        strip.paste(frame, (w * index, 0))
    return strip


def text_button(size, label, font_size, radius=T.BUTTON_RADIUS, bold=True):
    w, h = size

    def paint(canvas, look, pressed):
        canvas.rounded(face_box(w, h), radius, fill=look["fill"], outline=look["border"],
                       width=1)
        shift = 1 if pressed else 0
        return lambda image: drawing.text(image, (w / 2, h / 2 + shift), label, font_size,
                                          look["text"], bold=bold, anchor="mm")
    return button_frames(size, paint)


def arrow_button(size, pointing, radius=5):
    """A chevron pointing "up", "down", "left" or "right" on a button face."""
    w, h = size

    def paint(canvas, look, pressed):
        canvas.rounded(face_box(w, h), radius, fill=look["fill"], outline=look["border"],
                       width=1)
        cx, cy = w / 2, h / 2 + (1 if pressed else 0)
        if pointing in ("up", "down"):
            half, rise = min(w, h * 1.6) * 0.22, min(w, h * 1.6) * 0.13
            tip = -rise if pointing == "up" else rise
            points = [(cx - half, cy - tip), (cx, cy + tip), (cx + half, cy - tip)]
        else:
            half, rise = min(h, w * 1.6) * 0.22, min(h, w * 1.6) * 0.13
            tip = -rise if pointing == "left" else rise
            points = [(cx - tip, cy - half), (cx + tip, cy), (cx - tip, cy + half)]
        canvas.line(points, look["text"], width=1.8)
    return button_frames(size, paint)


def gear_button():
    """The settings gear: bare on the panel until the pointer is over it."""
    w, h = L.SETTINGS_BUTTON[2:]

    def paint(canvas, look, pressed):
        if look is not T.BUTTON["normal"]:
            canvas.rounded(face_box(w, h), 6, fill=look["fill"], outline=look["border"], width=1)
        colour = T.TEXT_DIM if look is T.BUTTON["normal"] else look["text"]
        cx, cy = w / 2, h / 2 + (1 if pressed else 0)
        teeth, outer, inner = 8, w * 0.36, w * 0.27
        points = []
        for k in range(teeth * 4):
            # Each tooth: two corners out, two in, a quarter of its angle each.
            angle = math.radians(360 * k / (teeth * 4) - 90 + 360 / teeth / 8)
            radius = outer if k % 4 in (0, 1) else inner
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
        layer = canvas.layer()
        canvas.polygon(points, fill=colour, layer=layer)
        hole = w * 0.11
        # Cut through to what lies under the gear.
        ImageDraw.Draw(layer).ellipse([(cx - hole) * drawing.SUPER, (cy - hole) * drawing.SUPER,
                                       (cx + hole) * drawing.SUPER, (cy + hole) * drawing.SUPER],
                                      fill=(0, 0, 0, 0))
        canvas.paste_layer(layer)
    return button_frames((w, h), paint)


def scroll_thumb():
    w, h = L.SCROLL_THUMB

    def paint(canvas, look, pressed):
        fill = {False: (70, 80, 95), True: T.ACCENT}[pressed]
        if not pressed and look is T.BUTTON["hovered"]:
            fill = (110, 125, 145)
        canvas.rounded((3, 1, w - 6, h - 2), (w - 6) / 2, fill=fill)
        for k in (-4, 0, 4):
            canvas.line([(w / 2 - 2.5, h / 2 + k + 0.5), (w / 2 + 2.5, h / 2 + k + 0.5)],
                        (20, 23, 29, 160), width=1)
    return button_frames((w, h), paint)


# ---- Logos -------------------------------------------------------------------

def stopwatch(canvas, cx, cy, r, colour, width):
    canvas.ellipse((cx - r, cy - r, 2 * r, 2 * r), outline=colour, width=width)
    canvas.rounded((cx - r * 0.28, cy - r * 1.42, r * 0.56, r * 0.3), r * 0.08, fill=colour)
    canvas.line([(cx, cy), (cx + r * 0.45, cy - r * 0.45)], colour, width=width)
    canvas.ellipse((cx - r * 0.14, cy - r * 0.14, r * 0.28, r * 0.28), fill=colour)


def logo_lapvane():
    w, h = L.LOGO_JX[2], L.LOGO_JX[3]
    canvas = Canvas(w, h)
    stopwatch(canvas, 20, 23, 13, T.ACCENT, 2.6)
    image = canvas.result()
    drawing.text(image, (40, 21), "Lapvane", 20, T.TEXT, bold=True, anchor="ls")
    drawing.text(image, (41, 35), "speed-cubing timer", 9, T.TEXT_DIM, anchor="ls")
    return image


def logo_engine():
    w, h = L.LOGO_VQ[2], L.LOGO_VQ[3]
    canvas = Canvas(w, h)
    # A hexagon badge with a small cube inside: the engine under the timer.
    cx, cy, r = 20, 20, 15
    hexagon = [(cx + r * math.cos(math.radians(30 + 60 * k)), cy + r * math.sin(math.radians(30 + 60 * k)))
               for k in range(6)]
    canvas.polygon(hexagon, fill=(36, 42, 52), outline=T.TEXT_DIM, width=1.4)
    canvas.polygon([(cx, cy - 8), (cx + 7, cy - 4), (cx, cy), (cx - 7, cy - 4)], fill=T.ACCENT)
    canvas.polygon([(cx - 7, cy - 4), (cx, cy), (cx, cy + 8), (cx - 7, cy + 4)], fill=T.ACCENT_DARK)
    canvas.polygon([(cx, cy), (cx + 7, cy - 4), (cx + 7, cy + 4), (cx, cy + 8)], fill=(47, 160, 112))
    image = canvas.result()
    drawing.text(image, (42, 17), "powered by", 9, T.TEXT_DIM, anchor="ls")
    drawing.text(image, (42, 32), "QVXx engine", 12, T.TEXT, bold=True, anchor="ls")
    return image


# ---- Dialogs and cards -------------------------------------------------------

def dialog(box, title, text_box, inset):
    x0, y0, w, h = box
    canvas = Canvas(w, h)
    shadow = canvas.layer()
    canvas.rounded((0, 0, w, h), 12, fill=T.DIALOG_FILL, outline=T.PANEL_BORDER, width=1, layer=shadow)
    canvas.paste_layer(shadow)
    canvas.rounded((1, 1, w - 2, 34), 11, fill=T.DIALOG_HEADER)
    canvas.rounded((1, 20, w - 2, 15), 0, fill=T.DIALOG_HEADER)
    canvas.line([(1, 35.5), (w - 1, 35.5)], T.PANEL_BORDER, width=1)
    canvas.rounded((14, 11, 4, 14), 2, fill=T.ACCENT)
    if inset:
        tx, ty, tw, th = text_box
        canvas.rounded((tx - x0 - 8, ty - y0 - 6, tw + 16, th + 12), 6, fill=T.INSET_FILL,
                       outline=(44, 50, 60), width=1)
    image = canvas.result()
    drawing.text(image, (26, 18), title, 13, T.TEXT, bold=True, anchor="lm")
    return image


def settings_dialog():
    x0, y0, w, _h = L.SETTINGS_DIALOG
    image = dialog(L.SETTINGS_DIALOG, "Settings", None, False)
    # Hairlines between the rows.
    lines = Canvas(*image.size)
    cx, cy, cw, _ch = L.SETTINGS_CHOSEN
    for row in range(1, L.SETTINGS_ROWS):
        y = cy - y0 + row * L.SETTINGS_ROW_PITCH - 0.5
        lines.line([(cx - x0 + 12, y), (cx - x0 + cw - 12, y)], (44, 50, 60), width=1)
    image = Image.alpha_composite(image, lines.result())
    drawing.text(image, (L.SETTINGS_DIALOG[2] / 2, L.SETTINGS_HINT_Y - y0),
                 "\u2191 \u2193 choose a setting    \u2190 \u2192 change it    Esc closes", 10,
                 T.TEXT_FAINT, anchor="mm")
    return image


def settings_chosen():
    """The chosen row's mark: the accent's tint, a bar at its left."""
    w, h = L.SETTINGS_CHOSEN[2:]
    canvas = Canvas(w, h)
    canvas.rounded((0, 3, w, h - 6), 7, fill=T.ACCENT + (26,), outline=T.ACCENT + (120,), width=1)
    canvas.rounded((4, 11, 3, h - 22), 1.5, fill=T.ACCENT)
    return canvas.result()


def tooltip_card():
    w, h = L.TOOLTIP
    canvas = Canvas(w, h)
    canvas.rounded((0, 0, w, h), 8, fill=T.CARD_FILL, outline=T.CARD_BORDER, width=1)
    canvas.rounded((0, 6, 3, h - 12), 1.5, fill=T.ACCENT)
    return canvas.result()


def notch_tooltip_card():
    w, h = L.NOTCH_TOOLTIP
    canvas = Canvas(w, h)
    canvas.rounded((0, 0, w, h), 10, fill=T.CARD_FILL, outline=T.CARD_BORDER, width=1)
    f = L.NOTCH_TOOLTIP_FIELDS
    # Chips behind the date, the time and the solve number.
    canvas.rounded((f["date"][0] - 72, f["date"][1] - 6, 144, 26), 6, fill=T.CHIP_FILL)
    canvas.rounded((f["time"][0] - 50, f["time"][1] - 6, 100, 26), 6, fill=T.CHIP_FILL,
                   outline=(255, 204, 0, 90), width=1)
    canvas.rounded((f["number"][0] - 25, f["number"][1] - 6, 50, 26), 6, fill=T.CHIP_FILL)
    tx, ty, tw, th = L.NOTCH_TOOLTIP_TEXT
    canvas.line([(12, ty - 6.5), (w - 12, ty - 6.5)], T.DIVIDER, width=1)
    image = canvas.result()
    drawing.text(image, (f["number"][0] + 32, f["number"][1] + 7), "solve", 10, T.TEXT_FAINT,
                 anchor="lm")
    return image


def stats_panel():
    """The statistics panel as the background has it, without the labels."""
    x, y, w, h = L.STATS_PANEL
    return background(labels=False).crop((x, y, x + w, y + h))


def statistics_view():
    x0, y0, w, h = L.STATS_VIEW
    image = dialog(L.STATS_VIEW, "Statistics", None, False)
    canvas = Canvas(w, h)
    for box in (L.STATS_VIEW_HISTOGRAM, L.STATS_VIEW_TREND):
        bx, by, bw, bh = box
        canvas.rounded((bx - x0 - 10, by - y0 - 8, bw + 20, bh + 16), 6, fill=T.INSET_FILL)
    tx, ty, tw, th = L.STATS_VIEW_TABLE
    for row in range(1, 13):
        if row in (8, 9):  # the windows end above, the counts start below
            continue
        line_y = ty - y0 + row * 22 + 0.5
        canvas.line([(tx - x0, line_y), (tx - x0 + tw, line_y)], (38, 43, 52), width=1)
    canvas.line([(tx - x0, ty - y0 + 8 * 22 + 11.5), (tx - x0 + tw, ty - y0 + 8 * 22 + 11.5)], T.DIVIDER,
                width=1)
    return Image.alpha_composite(image, canvas.result())


def window_card():
    w, h = L.WINDOW_CARD
    canvas = Canvas(w, h)
    canvas.rounded((0, 0, w, h), 10, fill=T.CARD_FILL, outline=T.CARD_BORDER, width=1)
    canvas.rounded((0, 8, 3, h - 16), 1.5, fill=T.ACCENT)
    return canvas.result()


# ---- All of it ---------------------------------------------------------------

def images():
    """Every image of the pack, by its path inside the pack."""
    back = background()
    result = {
        "res/images/background.png": back,
        "res/images/mask_up.png": mask(back, L.MASK_UP, fade_at_bottom=True),
        "res/images/mask_down.png": mask(back, L.MASK_DN, fade_at_bottom=False),
        "res/images/cursor.png": cursor(),
        "res/images/logo_lapvane.png": logo_lapvane(),
        "res/images/logo_engine.png": logo_engine(),
        "res/images/puzzles.png": puzzle_icons.strip(),
        "res/images/selection.png": selection(),
        "res/images/notch_row.png": notch_row(),
        "res/images/strikeout.png": strikeout(),
        "res/images/chart_dot.png": chart_dot(),
        "res/images/chart_square.png": chart_square(),
        "res/images/dimmer.png": dimmer(),
        "res/images/dialog_comments.png": dialog(L.COMMENTS_DIALOG, "Comment", L.COMMENTS_TEXT, True),
        "res/images/dialog_confirm.png": dialog(L.CONFIRM_DIALOG, "Please confirm", L.CONFIRM_TEXT,
                                                False),
        "res/images/tooltip.png": tooltip_card(),
        "res/images/stats_panel.png": stats_panel(),
        "res/images/statistics_view.png": statistics_view(),
        "res/images/window_card.png": window_card(),
        "res/images/tooltip_notch.png": notch_tooltip_card(),
        "res/images/buttons/scroll.png": scroll_thumb(),
        "res/images/buttons/up.png": arrow_button(L.BTN_UP[2:], "up", radius=4),
        "res/images/buttons/down.png": arrow_button(L.BTN_DN[2:], "down", radius=4),
        "res/images/buttons/prev.png": arrow_button(L.BTN_PREV[2:], "up"),
        "res/images/buttons/next.png": arrow_button(L.BTN_NEXT[2:], "down"),
        "res/images/buttons/settings.png": gear_button(),
        "res/images/dialog_settings.png": settings_dialog(),
        "res/images/settings_chosen.png": settings_chosen(),
    }
    # Buttons drawn one after another share one texture, one row each, so the
    # renderer draws each group in one call.
    result["res/images/buttons/main.png"] = stack(
        [text_button(L.MAIN_BUTTON_SIZE, label, 12) for _name, label, _x in L.MAIN_BUTTONS])
    result["res/images/buttons/last_row.png"] = stack(
        [text_button(L.LAST_ROW_BUTTON_SIZE, label, 9, radius=4) for label in ("+2", "DNF", "DEL")])
    result["res/images/buttons/ok_cancel.png"] = stack(
        [text_button(L.DIALOG_BUTTON_SIZE, label, 12) for _name, label, _x in L.COMMENTS_BUTTONS])
    result["res/images/buttons/yes_no.png"] = stack(
        [text_button(L.DIALOG_BUTTON_SIZE, label, 12) for _name, label, _x in L.CONFIRM_BUTTONS])
    result["res/images/buttons/close.png"] = text_button(L.DIALOG_BUTTON_SIZE, L.SETTINGS_CLOSE[1], 12)
    result["res/images/buttons/back_forward.png"] = stack(
        [arrow_button(L.SETTINGS_ARROW_SIZE, pointing) for pointing in ("left", "right")])
    return result


def stack(images):
    """The images one under the other, left-aligned, in one image."""
    width = max(image.width for image in images)
    sheet = Image.new("RGBA", (width, sum(image.height for image in images)), (0, 0, 0, 0))
    top = 0
    for image in images:
        sheet.paste(image, (0, top))
        top += image.height
    return sheet


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[1]
    for path, image in images().items():
        target = os.path.join(out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        drawing.save(image, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
