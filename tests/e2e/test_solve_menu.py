"""The solve menu of a seeded session, used as a person uses it: a right click
on a middle row of the time list gives that solve +2, checked on the list, in
the statistics and in the profile the program leaves at exit; a right click
on a point of the chart deletes that solve once the question is answered,
checked in the profile and the exported page."""

import json
import os
import subprocess
import sys
import time
from decimal import Decimal

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Lapvane, Scenarios, count_pixels, main, profile_notches, profile_text,  # noqa: E402
                     resource_rect)
from session_model import export_page, f32, penalised, statistics, wca_value_ms, wca_window  # noqa: E402

ROW_LEFT, ROW_TOP, ROW_WIDTH, ROW_HEIGHT = resource_rect("res/notches/resources", "sprNotchBg")
CHART_X, CHART_Y, CHART_WIDTH, CHART_HEIGHT = resource_rect("res/chart/resources", "posChart")
PENALTY = (255, 90, 90)  # the time list's colour of a +2 or DNF row ("sprStrikeout")

TIMES = ["12.340", "15.670", "11.110", "14.250", "13.500", "16.040", "12.880", "13.720"]
START = 1781000000


def seeded_profile():
    """Eight 3x3x3 solves without penalty, a minute apart."""
    return profile_text({1: [(str(START + 60 * i), t, "0", f"R U F{i}", "") for i, t in enumerate(TIMES)]})


def flags(notches):
    return [n[2] for n in notches]


def row_centre(index):
    return int(ROW_LEFT + ROW_WIDTH / 2), int(ROW_TOP + ROW_HEIGHT * (index + 0.5))


def penalty_pixels(image, index):
    box = (int(ROW_LEFT), int(ROW_TOP + ROW_HEIGHT * index), int(ROW_LEFT + ROW_WIDTH),
           int(ROW_TOP + ROW_HEIGHT * (index + 1)))
    return count_pixels(image, box, lambda p: max(abs(p[i] - PENALTY[i]) for i in range(3)) < 50)


def chart_point(notches, index):
    """Where the chart draws solve `index` (every solve in view at the first
    spacing, the slowest time on the top edge)."""
    import math
    times = [(f32(n[1]), n[2]) for n in notches]
    top = statistics(times)["worst"]
    scale = math.ceil(top)
    t = penalised(*times[index])
    return math.floor(CHART_X + index * (CHART_WIDTH / 20)), math.floor(CHART_Y + CHART_HEIGHT * (scale - t) / scale)


def quit_by_exit_button(app):
    plain = app.window_image()
    x, y, width, height = resource_rect("res/resources", "btnExit")
    app.click(int(x + width / 2), int(y + height / 2))
    app.wait_dialog(plain)
    app.key("Return")
    return app.wait_exit()


def stats_json(app):
    """`spinlap --stats --json` on the folder the program left."""
    env = dict(app.env)
    env.pop("DISPLAY", None)
    result = subprocess.run([os.path.join(app.program_dir, "spinlap"), "--stats", "--json"], env=env,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout, parse_float=Decimal)


def expected_current(notches, size):
    """The current window of `size` by the WCA's rules, as the JSON gives it."""
    values = [wca_value_ms(f32(n[1]), n[2]) for n in notches]
    window = wca_window(values[-size:], size)
    if window == "DNF":
        return "DNF"
    kept = size - 2 * (-(-size // 20) if size >= 5 else 0)  # the mean of three trims nothing
    return Decimal((2 * window[0] + kept) // (2 * kept)) / 1000


class SolveMenu(Scenarios):
    def scenario_a_right_click_on_a_middle_row_gives_that_solve_plus_two(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", seeded_profile())
            app.start()
            app.point(400, 250)
            time.sleep(0.3)
            before = app.window_image()
            assert penalty_pixels(before, 3) == 0

            x, y = row_centre(3)
            app.open_solve_menu(x, y)
            app.choose(x, y, "+2")
            seeded = app.wait_notches("3X3X3", lambda n: flags(n) == [0, 0, 0, 1, 0, 0, 0, 0],
                                      what="+2 on the fourth solve only")
            # The list shows the fourth row in the penalty colour, the others not.
            app.point(400, 250)
            time.sleep(0.5)
            after = app.window_image()
            assert penalty_pixels(after, 3) > 20, penalty_pixels(after, 3)
            assert all(penalty_pixels(after, i) == 0 for i in range(8) if i != 3)

            assert quit_by_exit_button(app) == 0
            # The profile itself (the journal was folded into it at exit).
            with open(app.data_file("spinlap.profile"), encoding="utf-8") as f:
                saved = profile_notches(f.read(), "3X3X3")
            assert flags(saved) == [0, 0, 0, 1, 0, 0, 0, 0], saved
            assert [n[1] for n in saved] == [n[1] for n in seeded]
            # The statistics of what was left: the +2 counts in the ao5 and
            # the mean.
            got = stats_json(app)["3x3x3"]
            assert got["solves"] == 8
            for key, size in (("ao5", 5), ("mo3", 3)):
                assert got["current"][key] == expected_current(saved, size), (key, got["current"][key])
            with_penalty = expected_current(saved, 5)
            assert with_penalty != expected_current([(n[0], n[1], 0) for n in saved], 5)

    def scenario_a_right_click_on_a_chart_point_deletes_that_solve_once_confirmed(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", seeded_profile())
            app.start()
            app.point(400, 250)
            time.sleep(0.3)
            seeded = app.notches("3X3X3")
            x, y = chart_point(seeded, 4)

            # No: the solve stays.
            app.open_solve_menu(x, y)
            plain = app.window_image()
            app.choose(x, y, "Delete")
            app.wait_dialog(plain)
            app.click_resource("res/confirmation/resources", "btnNo")
            app.wait_dialog(plain, shown=False)
            assert app.notches("3X3X3") == seeded

            # Yes: exactly that solve goes, the later ones move up.
            app.open_solve_menu(x, y)
            app.choose(x, y, "Delete")
            app.wait_dialog(plain)
            app.click_resource("res/confirmation/resources", "btnYes")
            left = app.wait_notches("3X3X3", lambda n: n == seeded[:4] + seeded[5:], what="the fifth solve gone")
            app.wait_dialog(plain, shown=False)

            # The statistics the page is written with are those of the seven.
            name, page = app.export()
            assert page == export_page(START, {1: left}), page
            assert quit_by_exit_button(app) == 0


if __name__ == "__main__":
    main(SolveMenu)
