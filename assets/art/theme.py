"""Colours and fonts of the pack's look. Change a value here and rebuild.

Colours are (red, green, blue) or (red, green, blue, alpha) tuples. The text
colours of the program's fonts are set in the resource scripts (ARGB hex), so
a change of the accent there must follow ACCENT below.
"""

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_REGULAR = f"{FONT_DIR}/DejaVuSans.ttf"
FONT_BOLD = f"{FONT_DIR}/DejaVuSans-Bold.ttf"

# Background: a calm dark slate, slightly lighter at the top.
BACKGROUND_TOP = (24, 27, 33)
BACKGROUND_BOTTOM = (14, 16, 20)

# Panels drawn into the background.
PANEL_FILL = (29, 33, 41, 235)
PANEL_BORDER = (50, 57, 68)
PANEL_RADIUS = 10
INSET_FILL = (20, 23, 29)
DIVIDER = (44, 50, 60)

# The one accent colour (the program's chart line is green too).
ACCENT = (61, 220, 151)
ACCENT_DARK = (30, 110, 78)
DANGER = (255, 90, 90)

TEXT = (230, 233, 238)
TEXT_DIM = (138, 147, 160)
TEXT_FAINT = (92, 100, 112)

# Buttons: three looks, one per animation frame.
BUTTON = {
    "normal": {"fill": (37, 43, 52), "border": (58, 66, 79), "text": TEXT},
    "hovered": {"fill": (44, 52, 63), "border": ACCENT, "text": (255, 255, 255)},
    "pressed": {"fill": ACCENT_DARK, "border": ACCENT, "text": (255, 255, 255)},
}
BUTTON_RADIUS = 7

# Dialogs and tooltip cards.
DIMMER = (5, 6, 8, 170)
DIALOG_FILL = (31, 36, 45)
DIALOG_HEADER = (38, 44, 55)
CARD_FILL = (22, 25, 31)
CARD_BORDER = (70, 79, 94)
CHIP_FILL = (36, 41, 51)

# Puzzle sticker colours (the usual scheme: white top, green front, red right).
STICKER = {
    "white": (236, 238, 240), "yellow": (255, 213, 0), "green": (0, 170, 80),
    "blue": (30, 100, 220), "red": (220, 40, 45), "orange": (255, 130, 0),
    "purple": (140, 80, 200), "pink": (245, 120, 180), "grey": (120, 128, 140),
    "lime": (150, 220, 40), "teal": (0, 170, 170), "beige": (225, 200, 150),
}
PUZZLE_BODY = (16, 17, 20)
