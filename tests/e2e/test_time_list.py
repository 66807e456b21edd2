"""The time list of a long session: scrolled with Page Up, Page Down and the
wheel, its rows' menus opening the comments of the solve they show, and the
+2, DNF and DEL buttons offered only while the last solve is in view."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, main, profile_text, resource_rect  # noqa: E402

ROW_LEFT, ROW_TOP, ROW_WIDTH, ROW_HEIGHT = resource_rect("res/notches/resources", "sprNotchBg")
SESSION = {1: [(1767225600 + 60 * i, f"{10 + i}.5", 0, f"scramble {i}", "") for i in range(25)]}


def row_center(row):
    return int(ROW_LEFT + ROW_WIDTH / 2), int(ROW_TOP + ROW_HEIGHT * (row + 0.5))


def button_under_row(name, row):
    """Centre of "btnPL2", "btnDNF" or "btnDEL" when the last solve is on
    visible row `row` (their y in the script is relative to that row)."""
    x, y, width, height = resource_rect("res/notches/resources", name)
    return int(x + width / 2), int(ROW_TOP + row * ROW_HEIGHT + y + height / 2)


class TimeList(Scenarios):
    def comment_row(self, app, plain, row, text):
        x, y = row_center(row)
        app.open_solve_menu(x, y)
        app.choose(x, y, "Comment")
        app.wait_dialog(plain)
        app.type(text)
        app.key("Return")
        app.wait_dialog(plain, shown=False)

    def scenario_scrolling_a_long_list(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(SESSION))
            app.start()
            app.point(400, 250)
            plain = app.window_image()
            # 25 solves: rows show solves 6 to 25; the buttons sit under row 20.
            app.click(*button_under_row("btnPL2", 19))
            app.wait_notches("3X3X3", lambda n: n[-1][2] == 1)

            app.point(400, 250)
            app.key("Prior")  # Page Up: solves 1 to 20, no buttons
            time.sleep(0.3)
            app.click(*button_under_row("btnDNF", 19))
            self.comment_row(app, plain, 0, "first")
            app.point(400, 250)
            app.key("Next")  # Page Down: back to solves 6 to 25
            time.sleep(0.3)
            self.comment_row(app, plain, 0, "sixth")
            # One notch of the wheel over the list scrolls one row up.
            app.wheel(*row_center(5), -1)
            time.sleep(0.3)
            self.comment_row(app, plain, 0, "fifth")
            app.wheel(*row_center(5), 1)
            time.sleep(0.3)
            app.click(*button_under_row("btnDNF", 19))
            notches = app.wait_notches("3X3X3", lambda n: n[-1][2] == 2)
            assert app.stop() == 0

            # The DNF click made while the buttons were out of view did nothing.
            assert [n[2] for n in notches] == [0] * 24 + [2], notches
            assert {i: n[4] for i, n in enumerate(notches) if n[4]} == {0: "first", 4: "fifth", 5: "sixth"}


if __name__ == "__main__":
    main(TimeList)
