"""The settings dialog as a person uses it: opened with "o", statistics and
the inspection mode changed with the arrow keys and found in the settings
file while the program still runs, closed with Escape, opened again with a
click on the gear, and the window's scale stepped there."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, count_pixels, ini_values, main, wait_for  # noqa: E402

# The big timer is centred at (400, 105); its text stays inside this box.
TIMER_BOX = (240, 95, 560, 205)


def is_red(pixel):
    return pixel[0] > 200 and pixel[1] < 70 and pixel[2] < 70


def settings(app):
    """The settings file as it is on disk now (empty before it exists)."""
    try:
        return ini_values(app.read("spinlap.ini"))
    except FileNotFoundError:
        return {}


def wait_setting(app, name, value):
    wait_for(lambda: settings(app).get(name) == value, what=f"{name} = {value} in the settings file")


class Settings(Scenarios):
    def scenario_keys_change_statistics_and_inspection_then_the_gear_reopens(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 470)
            plain = app.window_image()
            app.key("o")
            app.wait_dialog(plain)

            # Rows: inspection, statistics, scrambles, scale. The statistics row, one
            # step forward: WCA.
            app.key("Down", "Right")
            wait_setting(app, "statistics", "wca")
            # Back up to the inspection mode, one step forward: WCA inspection.
            app.key("Up", "Right")
            wait_setting(app, "inspection", "wca")
            # Both are on disk together, and the program still runs.
            values = settings(app)
            assert (values.get("statistics"), values.get("inspection")) == ("wca", "wca"), values
            assert app.process.poll() is None

            app.key("Escape")
            app.wait_dialog(plain, shown=False)
            # With the dialog closed, space is the timer's again: the
            # countdown in red. "s" then abandons it for a new scramble.
            app.key("space")
            wait_for(lambda: count_pixels(app.window_image(), TIMER_BOX, is_red) > 300, what="the countdown")
            app.key("s")
            wait_for(lambda: count_pixels(app.window_image(), TIMER_BOX, is_red) == 0, what="the scramble")

            # The gear opens it again.
            app.click_resource("res/resources", "btnSettings")
            app.wait_dialog(plain)
            # The scale row, one step forward: the window grows at once, and
            # the scale is on disk at once.
            app.key("Down", "Down", "Down", "Right")
            wait_for(lambda: "Resize window to 1000 x 750" in app.read("spinlap.log"), what="the larger window")
            wait_setting(app, "scale", "1.25")
            app.window_size = (1000, 750)
            app.key("Escape")
            assert app.stop() == 0
            values = settings(app)
            assert (values.get("statistics"), values.get("inspection"), values.get("scale")) == \
                ("wca", "wca", "1.25"), values


if __name__ == "__main__":
    main(Settings)
