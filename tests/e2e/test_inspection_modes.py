"""The inspection modes behind the Mode button and "m": no inspection, where
releasing space starts the clock at once, and competition inspection, where a
start after 15 s costs +2; the mode kept in the settings."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Lapvane, Scenarios, count_pixels, ini_values, main, plausible,  # noqa: E402
                     wait_for)

# The big timer is centred at (400, 105); its text stays inside this box.
TIMER_BOX = (240, 95, 560, 205)


def timer_pixels(app, test):
    return count_pixels(app.window_image(), TIMER_BOX, test)


def is_red(p):
    return p[0] > 200 and p[1] < 70 and p[2] < 70


def is_yellow(p):
    return p[0] > 200 and p[1] > 200 and p[2] < 70


def wait_mode(app, key):
    """The program writes the mode to its settings as soon as it changes."""
    wait_for(lambda: ini_values(read_or_empty(app, "spinlap.ini")).get("inspection") == key,
             what=f"inspection = {key} in the settings")


def read_or_empty(app, name):
    try:
        return app.read(name)
    except FileNotFoundError:
        return ""


def start_and_stop(app, seconds, while_down=None):
    """Space pressed and released, a solve of about `seconds`, stopped by a
    key; the bounds, seen from here, of the time from the release to the stop.
    `while_down` runs while space is held."""
    app.key_down("space")
    time.sleep(0.2)
    if while_down:
        while_down()
    released_before = time.monotonic()
    app.key_up("space")
    released_after = time.monotonic()
    time.sleep(seconds)
    stop_before = time.monotonic()
    app.key_down("a")
    stop_after = time.monotonic()
    time.sleep(0.1)
    app.key_up("a")
    return stop_before - released_after, stop_after - released_before


class InspectionModes(Scenarios):
    def scenario_two_clicks_on_mode_then_a_solve_without_inspection(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            for key in ("wca", "off"):
                app.click_resource("res/resources", "btnMode")
                wait_mode(app, key)
            app.point(400, 300)

            def ready_look():
                # Space down: yellow at once, nothing counting down in red.
                wait_for(lambda: timer_pixels(app, is_yellow) > 500, what="the yellow ready look")
                assert timer_pixels(app, is_red) == 0
                assert app.notches("3X3X3") == []
            bounds = start_and_stop(app, 1.2, ready_look)
            notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
            _, recorded, flag, _, _ = notches[0]
            assert flag == 0, notches
            assert plausible(recorded, bounds), (recorded, bounds)
            assert app.stop() == 0
            assert ini_values(app.read("spinlap.ini"))["inspection"] == "off"

    def scenario_wca_plus_two_after_fifteen_seconds_and_dnf_at_seventeen(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.ini", "[general]\ninspection = wca\n")
            app.start()
            app.point(400, 300)
            app.key("space")
            time.sleep(16.0)
            # Had the clock started by itself at 15 s, this space would stop it.
            start_and_stop(app, 0.5)
            notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
            assert notches[0][2] == 1, notches
            assert 0.3 < notches[0][1] < 2.0, notches  # the time, without the penalty

            app.key("space")  # a new scramble
            app.key("space")  # inspection
            time.sleep(15.2)
            # The +2 window: "+2" in the inspection's red.
            assert timer_pixels(app, is_red) > 300
            notches = app.wait_notches("3X3X3", lambda n: len(n) == 2, timeout=15)
            _, recorded, flag, scramble, _ = notches[1]
            assert (recorded, flag) == (0.0, 2), notches
            assert scramble and scramble != notches[0][3], notches
            # The done state says "DNF" in white; no red or yellow is left.
            wait_for(lambda: timer_pixels(app, lambda p: min(p) > 200) > 500, what="DNF in white")
            assert timer_pixels(app, is_red) == 0
            # "d" cannot turn the attempt into a solve of 00.00: it stays DNF.
            app.key("d")
            time.sleep(0.5)
            assert app.notches("3X3X3")[1][1:3] == (0.0, 2), app.notches("3X3X3")
            assert app.stop() == 0
            assert app.notches("3X3X3")[1][1:3] == (0.0, 2), app.notches("3X3X3")
            assert ini_values(app.read("spinlap.ini"))["inspection"] == "wca"

if __name__ == "__main__":
    main(InspectionModes)
