#!/usr/bin/env python3
"""Takes the screenshots of the README and docs/ from the real program under a
private X server: a seeded session of 30 solves, then each screen state,
dialog (the settings too), tooltip and the solve menu, and the inspection
modes, driven with xdotool as a person would.

Usage: /usr/bin/python3 tools/docs_screenshots.py [build dir] [output dir]
"""

import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../tests/e2e"))
from lapvane import Display, Lapvane, resource_center, solve_menu_entry  # noqa: E402

KEYS = ["2X2X2", "3X3X3", "4X4X4", "5X5X5", "6X6X6", "7X7X7", "SQUARE-1", "PYRAMINX",
        "MASTER PYRAMORPHINX", "MEGAMINX", "MEGA"]
MOVES = ["R", "L", "U", "D", "F", "B"]


def seeded_profile(solves=30):
    """A profile text with `solves` 3x3x3 solves, a few with penalties and comments."""
    rng = random.Random(7)
    lines = ["; ==================================================== ;",
             ";  Global profile data                                 ;",
             ";  DO NOT EDIT !!!                                     ;",
             ";  Line started with semicolon treated as comment line ;",
             "; ==================================================== ;", ""]
    start = int(time.time()) - 3600
    for key in KEYS:
        lines += ["; " + "-" * 54, f"; {key} related section", "; " + "-" * 54]
        if key == "3X3X3":
            for i in range(solves):
                scramble = " ".join(rng.choice(MOVES) + rng.choice(["", "'", "2"]) for _ in range(25))
                flag = 2 if i == 11 else 1 if i in (5, 23) else 0
                comment = "Lost the cross edge, then a long look for the last pair." if i == 29 else ""
                lines += [f"{key} = {start + i * 90} {rng.uniform(14.0, 24.0):.3f} {flag}",
                          f"{key} = {scramble}", f"{key} = {comment}"]
        lines.append("")
    return "\n".join(lines) + "\n"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "../build")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "../docs/screenshots")
    os.makedirs(out, exist_ok=True)
    with Lapvane(build) as app:
        app.write("spinlap.profile", seeded_profile())
        app.start()
        geometry = app.xdotool("getwindowgeometry", app.window).stdout
        x0, y0 = [int(v) for v in geometry.split("Position: ")[1].split(" ")[0].split(",")]

        def shot(name):
            time.sleep(0.4)
            image = app.screen_image().crop((x0, y0, x0 + 800, y0 + 600))
            image.save(os.path.join(out, name + ".png"))
            print("saved", name)

        app.point(420, 300)
        shot("scramble")
        # The settings dialog, the statistics row chosen, the pointer on its
        # forward arrow.
        app.key("o")
        app.key("Down")
        app.point(584, 240)
        shot("settings")
        app.key("Escape")
        app.point(420, 300)
        # A row of the time list: its tooltip.
        app.point(730, 300)
        shot("time_list_tooltip")
        # A right click on the row of solve 24 (a +2): its menu, the pointer
        # on "DNF".
        x, y = 717, 343
        app.open_solve_menu(x, y)
        app.point(*solve_menu_entry(x, y, "DNF"))
        shot("solve_menu")
        app.key("Escape")
        x, y = resource_center("res/resources", "sprLogoJX")
        app.point(x, y)
        shot("logo_tooltip")
        app.point(420, 300)
        x, y = resource_center("res/resources", "btnExit")
        app.click(x, y)
        shot("confirmation")
        app.key("Escape")
        app.point(420, 300)
        app.key("c")
        time.sleep(0.4)
        app.type(" Good cross, slow F2L")
        shot("comments")
        # The caret in the middle of a word, shot before it blinks off.
        app.key(*["Left"] * 6)
        time.sleep(0.15)
        app.screen_image().crop((x0, y0, x0 + 800, y0 + 600)).save(os.path.join(out, "comment_editor.png"))
        print("saved comment_editor")
        app.key("Escape")
        app.key("space")
        time.sleep(1.2)
        shot("countdown")
        app.key_down("space")
        time.sleep(0.3)
        app.key_up("space")
        time.sleep(1.5)
        shot("running")
        app.key("a")
        shot("done")
        # The last solve gets +2: the big timer adds it, as the list does.
        app.point(420, 300)
        app.key("d")
        shot("penalty")
        app.key("d")
        app.key("d")
        # Ctrl+S: the session line names the picture for a few seconds.
        app.key_down("Control_L")
        app.key("s")
        app.key_up("Control_L")
        time.sleep(0.3)
        shot("note")
        # Competition inspection: past 15 s the timer says "+2"; the attempt
        # then runs out as a DNF at 17 s.
        app.key("m")
        app.key("space")
        app.key("space")
        time.sleep(15.5)
        shot("wca_plus_two")
        time.sleep(2.0)
        # No inspection: space held shows the ready look; releasing starts.
        app.key("m")
        app.key("space")
        app.key_down("space")
        shot("no_inspection_ready")
        app.key_up("space")
        time.sleep(0.5)
        app.key("a")
        app.stop()

    # The same session in a window at scale 2, on an X server large enough.
    display = Display(2048, 1536)
    try:
        with Lapvane(build, display=display, window_size=(1600, 1200)) as app:
            app.write("spinlap.profile", seeded_profile())
            app.write("spinlap.ini", "[general]\nscale = 2\n")
            app.start()
            app.point(420, 300)
            time.sleep(0.4)
            app.window_image().save(os.path.join(out, "scale2.png"))
            print("saved scale2")
            app.stop()
    finally:
        display.close()

    # Statistics by the WCA's rules on a longer session, so that every
    # average of the column has a value: the column with an average's card,
    # and the statistics view.
    with Lapvane(build) as app:
        app.write("spinlap.profile", seeded_profile(solves=130))
        app.write("spinlap.ini", "[general]\nstatistics = wca\n")
        app.start()
        geometry = app.xdotool("getwindowgeometry", app.window).stdout
        x0, y0 = [int(v) for v in geometry.split("Position: ")[1].split(" ")[0].split(",")]

        def wca_shot(name):
            time.sleep(0.4)
            app.screen_image().crop((x0, y0, x0 + 800, y0 + 600)).save(os.path.join(out, name + ".png"))
            print("saved", name)

        app.point(607, 419)  # the current ao12
        time.sleep(0.6)  # the hint met on the way there fades out
        wca_shot("wca_column")
        app.point(420, 300)
        app.key("t")
        wca_shot("statistics_view")
        app.key("Escape")
        app.stop()

    # The scramble's picture for the other kinds of puzzle, with WCA scrambles
    # (the classic Megaminx has none). The Square-1 and 3x3x3 solvers build
    # their tables first, so the shot waits for the text.
    for name, puzzle in (("scramble_pyraminx", 7), ("scramble_megaminx", 9), ("scramble_square1", 6),
                         ("scramble_7x7x7", 5)):
        with Lapvane(build) as app:
            app.write("spinlap.profile", seeded_profile())
            app.write("spinlap.ini", f"[general]\nscrambles = wca\nlast_puzzle_type = {puzzle}\n")
            app.start()
            geometry = app.xdotool("getwindowgeometry", app.window).stdout
            x0, y0 = [int(v) for v in geometry.split("Position: ")[1].split(" ")[0].split(",")]
            app.point(700, 560)
            time.sleep(3.0)
            app.screen_image().crop((x0, y0, x0 + 800, y0 + 600)).save(os.path.join(out, name + ".png"))
            print("saved", name)
            app.stop()


if __name__ == "__main__":
    main()
