"""Penalties and deletion of the last solve, with keys and with the time
list's buttons, judged by the saved profile and the exported page."""

import calendar
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, main, resource_rect  # noqa: E402
from session_model import export_file_name, export_page  # noqa: E402

ROW_TOP = resource_rect("res/notches/resources", "sprNotchBg")[1]
ROW_HEIGHT = resource_rect("res/notches/resources", "sprNotchBg")[3]


def last_solve_button(name, count):
    """Centre of "btnPL2", "btnDNF" or "btnDEL": the time list moves them
    down to the row of the last solve (their y in the script is relative to
    that row's top)."""
    x, y, width, height = resource_rect("res/notches/resources", name)
    return int(x + width / 2), int(ROW_TOP + (count - 1) * ROW_HEIGHT + y + height / 2)


def flags(app):
    return [notch[2] for notch in app.notches("3X3X3")]


def wait_flags(app, expected):
    app.wait_notches("3X3X3", lambda n: [m[2] for m in n] == expected, what=f"flags {expected}")


def check_export(app, started, ended):
    """Exports the session and compares the page with the one expected from
    the profile saved just before: name, statistics, rows."""
    notches = app.notches("3X3X3")
    name, page = app.export()
    # The session began when the program first started (no profile then);
    # the page names it to the minute.
    match = re.fullmatch(r"session-(\d{4})\.(\d\d)\.(\d\d)-(\d\d)(\d\d)\.html", name)
    assert match, name
    start = calendar.timegm(tuple(int(v) for v in match.groups()) + (0, 0, 0, 0))
    assert started - 60 < start <= ended, (name, started, ended)
    assert name == export_file_name(start)
    expected = export_page(start, {1: notches})
    assert page == expected, (page, expected)
    return page


class Penalties(Scenarios):
    def scenario_d_cycles_the_penalty_of_the_last_solve(self):
        with Lapvane(self.build_dir) as app:
            started = time.time()
            app.start()
            app.point(400, 250)
            app.key("d")  # no solve yet: nothing changes, nothing breaks
            for count in (1, 2):
                app.solve(0.3)
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            for expected in ([0, 1], [0, 2], [0, 0], [0, 1]):
                app.key("d")
                wait_flags(app, expected)
            page = check_export(app, started, time.time())
            assert "<td>+2</td>" in page
            assert app.stop() == 0

    def scenario_buttons_toggle_plus_two_and_dnf(self):
        with Lapvane(self.build_dir) as app:
            started = time.time()
            app.start()
            app.point(400, 250)
            for count in (1, 2, 3):
                app.solve(0.3 * count)
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            # +2 and DNF toggle their own penalty and replace the other one.
            for button, expected in (("btnPL2", 1), ("btnPL2", 0), ("btnDNF", 2), ("btnPL2", 1),
                                     ("btnDNF", 2)):
                app.click(*last_solve_button(button, 3))
                wait_flags(app, [0, 0, expected])
                app.point(400, 250)
            page = check_export(app, started, time.time())
            assert "<td>DNF</td>" in page
            assert app.stop() == 0

    def scenario_delete_asks_first(self):
        with Lapvane(self.build_dir) as app:
            started = time.time()
            app.start()
            app.point(400, 250)
            for count in (1, 2, 3):
                app.solve(0.3)
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            first_two = app.notches("3X3X3")[:2]
            plain = app.window_image()

            app.key("Delete")
            app.wait_dialog(plain)
            app.key("Escape")  # no: the solve stays
            app.wait_dialog(plain, shown=False)
            app.click(*last_solve_button("btnDEL", 3))
            app.wait_dialog(plain)
            app.click_resource("res/confirmation/resources", "btnNo")
            app.wait_dialog(plain, shown=False)
            assert len(app.notches("3X3X3")) == 3

            app.key("Delete")
            app.wait_dialog(plain)
            app.key("Return")
            app.wait_notches("3X3X3", lambda n: n == first_two)
            app.wait_dialog(plain, shown=False)
            # The button has followed the last row up.
            app.click(*last_solve_button("btnDEL", 2))
            app.wait_dialog(plain)
            app.click_resource("res/confirmation/resources", "btnYes")
            app.wait_notches("3X3X3", lambda n: n == first_two[:1])
            app.wait_dialog(plain, shown=False)

            page = check_export(app, started, time.time())
            assert len(re.findall(r"\t\t<tr><td>\d+</td>", page)) == 1, page
            assert app.stop() == 0


if __name__ == "__main__":
    main(Penalties)
