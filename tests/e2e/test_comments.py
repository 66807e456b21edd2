"""Comments on solves, typed as a person types them: opened with "c", and
from the solve menu of a right click on a row of the time list and on a point
of the chart; kept with Return or OK, dropped with Escape or Cancel."""

import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, main, resource_rect  # noqa: E402
from session_model import f32, penalised, statistics  # noqa: E402

ROW_LEFT, ROW_TOP, ROW_WIDTH, ROW_HEIGHT = resource_rect("res/notches/resources", "sprNotchBg")


def comments(app, key="3X3X3"):
    return [notch[4] for notch in app.notches(key)]


def wait_comments(app, expected):
    app.wait_notches("3X3X3", lambda n: [notch[4] for notch in n] == expected,
                     what=f"comments {expected!r}")


def chart_point(notches, index):
    """Where the chart draws solve `index` of the last 21 (all solves are
    among them here): x by the spacing of a 20-gap chart, y scaled to the
    worst time (the best one when there is no worst)."""
    x, y, width, height = resource_rect("res/chart/resources", "posChart")
    times = [(f32(n[1]), n[2]) for n in notches]
    stats = statistics(times)
    top = stats["worst"] if stats["worst"] != -1 else stats["best"]
    scale = math.ceil(top)
    t = penalised(*times[index])
    return math.floor(x + index * (width / 20)), math.floor(y + height * (scale - t) / scale)


def start_with_one_solve(app, before=None):
    """Starts the program, times one solve (after `before`, if given) and
    returns the screen as it is then, without a dialog."""
    app.start()
    app.point(400, 250)
    if before:
        before()
    app.solve(0.4)
    app.wait_notches("3X3X3", lambda n: len(n) == 1)
    time.sleep(0.3)
    return app.window_image()

class Comments(Scenarios):
    def scenario_comment_the_last_solve_with_c(self):
        with Lapvane(self.build_dir) as app:
            plain = start_with_one_solve(app, before=lambda: app.key("c"))  # nothing to comment, no dialog

            # Letters beyond ASCII come through xdotool's own key mapping; a
            # Tab is a control character and is not taken into the comment.
            app.key("c")
            app.wait_dialog(plain)
            app.type("nice solve é ß привет €!")
            app.key("Tab", "BackSpace")
            app.key("Return")
            wait_comments(app, ["nice solve é ß привет €"])
            app.wait_dialog(plain, shown=False)

            # The dialog opens with the comment; Escape and Cancel keep it.
            app.key("c")
            app.wait_dialog(plain)
            app.type(" more")
            app.key("Escape")
            app.wait_dialog(plain, shown=False)
            app.key("c")
            app.wait_dialog(plain)
            app.type("x")
            app.click_resource("res/comments/resources", "btnCancel")
            app.wait_dialog(plain, shown=False)
            assert comments(app) == ["nice solve é ß привет €"], comments(app)

            # OK stores what is left after two Backspaces.
            app.key("c")
            app.wait_dialog(plain)
            app.key("BackSpace", "BackSpace")
            app.click_resource("res/comments/resources", "btnOk")
            wait_comments(app, ["nice solve é ß привет"])
            app.wait_dialog(plain, shown=False)
            # With the dialog closed, keys act on the screen again: "d"
            # gives the solve +2 and keeps its comment.
            app.key("d")
            app.wait_notches("3X3X3", lambda n: n[0][2] == 1 and n[0][4] == "nice solve é ß привет")
            assert app.stop() == 0

    def scenario_right_click_on_a_row_of_the_time_list(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            for count in (1, 2, 3):
                app.solve(0.3)
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            plain = app.window_image()
            # The second row: the comment goes to the second solve only.
            x, y = int(ROW_LEFT + ROW_WIDTH / 2), int(ROW_TOP + ROW_HEIGHT * 1.5)
            app.open_solve_menu(x, y)
            app.choose(x, y, "Comment")
            app.wait_dialog(plain)
            app.type("second <b>row</b> & more")
            app.key("Return")
            wait_comments(app, ["", "second <b>row</b> & more", ""])
            assert app.stop() == 0

    def scenario_right_click_on_a_point_of_the_chart(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            for count in (1, 2, 3):
                app.solve(0.3 + 0.4 * count)
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            notches = app.notches("3X3X3")
            plain = app.window_image()
            x, y = chart_point(notches, 0)
            app.open_solve_menu(x, y)
            app.choose(x, y, "Comment")
            app.wait_dialog(plain)
            app.type("first, from the chart")
            app.click_resource("res/comments/resources", "btnOk")
            wait_comments(app, ["first, from the chart", "", ""])
            app.wait_dialog(plain, shown=False)

            # A right click in the chart away from every point opens no menu: the
            # typed "d" then reaches the screen and gives the last solve +2.
            x, y, width, height = resource_rect("res/chart/resources", "posChart")
            app.click(int(x + width - 30), int(y + 15), button=3)
            time.sleep(0.3)
            app.key("d")
            app.wait_notches("3X3X3", lambda n: [m[2] for m in n] == [0, 0, 1])
            assert comments(app) == ["first, from the chart", "", ""]
            assert app.stop() == 0

    def scenario_edit_at_the_caret_paste_and_type_fast(self):
        with Lapvane(self.build_dir) as app:
            plain = start_with_one_solve(app)

            app.key("c")
            app.wait_dialog(plain)
            app.type("helo orld")
            # Back to the start, three letters on: the missing "l".
            app.key("Home", "Right", "Right", "Right")
            app.type("l")
            # Before "orld": its "o" goes, "Wo" comes.
            app.key("End", "Left", "Left", "Left", "Left", "Delete")
            app.type("Wo")
            # Pasted at the start, its line break and tab made spaces, its
            # emoji kept (SDL 1.2 types no character beyond U+FFFF: an
            # emoji comes by a paste).
            app.copy("Pasted\nover\ttwo lines 🙂 ")
            app.key("Home", "ctrl+v")
            # Characters the font lacks, typed: kept, whatever they look like.
            app.key("End")
            app.type(" 日本")
            app.key("Return")
            expected = "Pasted over two lines 🙂 hello World 日本"
            wait_comments(app, [expected])
            app.wait_dialog(plain, shown=False)

            # A burst at a machine's pace goes in whole, in order, at the caret.
            burst = ("The quick brown fox jumps over the lazy dog, 0123456789! " * 3)[:150]
            app.key("c")
            app.wait_dialog(plain)
            app.key("Home")
            app.type(burst, delay=6)
            app.key("Return")
            wait_comments(app, [burst + expected])
            assert app.stop() == 0
            assert comments(app) == [burst + expected], comments(app)


if __name__ == "__main__":
    main(Comments)
