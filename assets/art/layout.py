"""Where everything sits on the 800 x 600 screen, and the size of every image.

The program fixes some positions itself (listed under FIXED); everything else
is ours. The resource scripts under assets/res repeat the positions and sizes
that they declare (stored positions, rectangles, hot spots): when you change a
number here, change the same number in the script named beside it. The pack
builder refuses a script whose rectangles do not fit the images.

Rectangles are (x, y, width, height) in screen pixels, origin top-left.
"""

SCREEN = (800, 600)

# Drawn by the program at these places (reference for the art and the mock-up).
FIXED = {
    "session": (400, 24),          # "Session: %s", centred
    "title": (400, 60),            # SCRAMBLE / GET READY! / YOUR TIME, centred
    "header_icon": (200, 74),      # the selected puzzle's icon, at its hot spot
    "timer": (400, 105),           # the big timer, centred, font scale 0.75
    "scramble_box": (171, 142, 458, 188),
    "stats_x": 607,                # statistics values, centred
    "stats_y": [370, 390, 410, 430, 450, 470, 490],
    "stats_hover": (567, 657),     # x range of the best / worst hover rows
    "timetable": (280, 370),       # "TIME-TABLE", centred
    "counter": (717, 80),          # number of solves, centred
    "version": (794, 581),         # right-aligned
}
STAT_LABELS = ["Best", "Worst", "Avg of 5", "Avg of 10", "Avg of 15", "Avg of 30", "Average"]
STAT_LABEL_RIGHT = 556

# ---- Panels of the background (res/resources: sprBackground) ---------------
MAIN_PANEL = (156, 10, 488, 334)
STRIP_PANEL = (8, 84, 80, 376)
LIST_PANEL = (654, 68, 142, 418)
CHART_PANEL = (104, 356, 352, 162)
STATS_PANEL = (464, 356, 186, 162)
BOTTOM_BAR_Y = 528

# The inspection mode's name ("15 s inspection" at its longest), right-aligned
# in this box with fntTimerSmall, across the header from the puzzle's icon
# (res/resources: posMode).
MODE_LABEL = (508, 62, 124, 24)
# The picture of the scrambled puzzle, under the scramble text and clear of
# the big timer's place (drawn in the other states), inside the main panel
# (res/resources: posScramblePicture). While it is shown, the text's box runs
# from y SCRAMBLE_OVER_PICTURE_Y to 4 pixels above the picture, and a text too
# tall for it takes fntScrambleSmall.
SCRAMBLE_PICTURE = (171, 194, 458, 144)
SCRAMBLE_OVER_PICTURE_Y = 100    # fixed by the program
SCRAMBLE_PICTURE_GAP = 4         # fixed by the program
# The gear that opens the settings, at the main panel's top right corner,
# right of the session line (a long note there is kept narrower than
# NOTE_MAX_WIDTH, centred at x 400) and above the mode's name
# (res/resources: btnSettings).
SETTINGS_BUTTON = (610, 17, 26, 26)
NOTE_MAX_WIDTH = 400             # fixed by the program (screen_note.cpp)

# ---- Puzzle strip (res/puzzles/resources) ----------------------------------
ICON = 64                        # animPuzzles frame size; hot spot at its centre
ICON_PITCH = 76                  # fixed by the program
STRIP_ORIGIN = (48, 158)         # animPuzzles position: centre of the first slot
STRIP_VIEW = (8, 120, 80, 304)   # the four visible slots
SELECTION = 74                   # sprSelection size; hot spot at its centre
BTN_PREV = (20, 92, 56, 22)
BTN_NEXT = (20, 430, 56, 22)
# Two pixels wider than the strip on each side, those two faded in, so that
# no seam shows along the strip's edges when the screen is drawn larger.
MASK_UP = (6, 38, 84, 82)        # covers icons sliding in and out above the view
MASK_DN = (6, 424, 84, 82)
MASK_SIDE_FADE = 2

# ---- Time list (res/notches/resources) -------------------------------------
NOTCH_ROW = (662, 100, 110, 18)  # sprNotchBg position and size; 20 rows
NOTCH_ROWS = 20
STRIKEOUT = (96, 4)              # drawn at (left + 7, row middle); hot spot (0, 2)
# The +2, DNF and DEL buttons ride in the slot just under the last solve: their
# y is relative to that row's top.
LAST_ROW_BUTTONS_Y = 19
LAST_ROW_BUTTONS = [("btnPL2", 662), ("btnDNF", 699), ("btnDEL", 736)]
LAST_ROW_BUTTON_SIZE = (35, 16)
SCROLL_X = 778
SCROLL_TOP = 103
SCROLL_TRACK = 354               # fixed by the program
SCROLL_THUMB = (16, 30)          # hot spot at its centre
BTN_UP = (778, 80, 16, 18)
BTN_DN = (778, 462, 16, 18)

# ---- Chart (res/chart/resources) -------------------------------------------
CHART = (176, 400, 260, 104)     # posChart; its scale labels sit left of it, from x 112
CHART_LABEL_GAP = 4              # the program's gap from a label to its axis line
DOT = 9                          # sprDot, hot spot at its centre
SQUARE = 15                      # sprSquare, hot spot at its centre

# ---- Bottom row (res/resources) --------------------------------------------
MAIN_BUTTON_SIZE = (112, 34)
MAIN_BUTTONS = [("btnScramble", "New scramble", 161), ("btnMode", "Mode", 283),
                ("btnOptions", "Export", 405), ("btnExit", "Exit", 527)]
MAIN_BUTTON_Y = 544
LOGO_JX = (12, 540, 136, 42)
LOGO_VQ = (652, 532, 136, 40)
CURSOR = (20, 24)                # hot spot at the arrow's tip (1, 1)

# ---- Dialogs (res/comments/resources, res/confirmation/resources) ----------
COMMENTS_DIALOG = (180, 170, 440, 260)
COMMENTS_TEXT = (200, 216, 400, 150)        # textBox
COMMENTS_BUTTONS = [("btnOk", "OK", 284), ("btnCancel", "Cancel", 406)]
# The time list draws this dialog before "TIME-TABLE", the chart and the bottom
# buttons are drawn, so it must stay clear of them (above y 368).
CONFIRM_DIALOG = (170, 212, 460, 140)
CONFIRM_TEXT = (186, 262, 428, 40)          # textBox
CONFIRM_BUTTONS = [("btnYes", "Yes", 284), ("btnNo", "No", 406)]
DIALOG_BUTTON_SIZE = (110, 32)
DIALOG_BUTTON_BOTTOM_MARGIN = 14

# ---- Settings dialog (res/settings/resources) --------------------------------
# One row per setting, SETTINGS_ROW_PITCH apart: the label on the left, the
# value between two arrows on the right. The script declares the first row's
# places; the program moves them down for the others. Drawn last of all, so
# nothing is drawn over it.
SETTINGS_ROWS = 5
SETTINGS_DIALOG = (180, 124, 440, 352)
SETTINGS_ROW_PITCH = 44
SETTINGS_CHOSEN = (196, 174, 408, 44)       # sprChosen: the chosen row's mark, the first row's place
SETTINGS_LABEL = (212, 174, 170, 44)        # textBox: the first row's label
SETTINGS_ARROW_SIZE = (28, 28)
SETTINGS_BACK = (386, 182)                  # btnBack: the first row's
SETTINGS_VALUE = (418, 174, 148, 44)        # posValue: the first row's value
SETTINGS_FORWARD = (570, 182)               # btnForward: the first row's
SETTINGS_HINT_Y = 410                       # the keys, in the art, under the rows
SETTINGS_CLOSE = ("btnClose", "Close", 345)

# ---- Tooltip cards (res/tooltip/*.res) -------------------------------------
TOOLTIP = (250, 54)
TOOLTIP_TEXT = (10, 7, 230, 40)             # posText, relative to the card
NOTCH_TOOLTIP = (360, 262)
NOTCH_TOOLTIP_TEXT = (14, 94, 332, 158)     # posComments, relative to the card
# Where the program writes on the notch tooltip (relative, centred): date, time,
# solve number, penalty.
NOTCH_TOOLTIP_FIELDS = {"date": (85, 25), "time": (296, 25), "number": (43, 64),
                        "penalty": (308, 64)}

WINDOW_ICON = 256


def dialog_button_y(dialog):
    x, y, w, h = dialog
    return y + h - DIALOG_BUTTON_BOTTOM_MARGIN - DIALOG_BUTTON_SIZE[1]

# ---- Statistics by the WCA's rules ------------------------------------------
# The statistics panel without its labels (res/resources: sprStatsPanel, drawn
# at STATS_PANEL's corner): with wca statistics the program writes the labels,
# right-aligned at STAT_LABEL_RIGHT, with fntStatLabel.
WCA_STAT_LABELS = ["Best", "ao5", "ao12", "ao100", "Best ao5", "Best ao12", "Mean"]

# The statistics view (res/statistics/resources), over the dimmed screen.
STATS_VIEW = (50, 30, 700, 520)
STATS_VIEW_TABLE = (74, 80, 300, 286)       # posTable: rows of 22 px, a header and 12 rows
STATS_VIEW_HISTOGRAM = (424, 96, 300, 236)  # posHistogram: the bars' area; labels below it
STATS_VIEW_TREND = (112, 398, 612, 100)     # posTrend: the plot; scale labels left of it
STATS_VIEW_CLOSE = (624, 506, 110, 32)      # btnClose

# The card over an average of the statistics column: a top, a middle drawn
# as tall as the text needs, and a bottom (res/tooltip/windowcard.res).
WINDOW_CARD = (400, 60)
WINDOW_CARD_EDGE = 20                       # height of the top and of the bottom piece
