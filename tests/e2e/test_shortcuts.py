"""Shortcuts are only shortcuts: Alt+Return and Ctrl+S never act as the plain
Return or S, whatever is open; and what they or an export did is said on the
screen. Keys are tapped for 60 ms, as a person taps them."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (PUZZLE_KEYS, Lapvane, Scenarios, count_pixels, differing_pixels,  # noqa: E402
                     main, profile_notches, profile_text, wait_for)

TAP = 0.06
SESSION_LINE = (200, 12, 600, 38)  # "Session: ..." or a note, centred at (400, 24)
TIMER_BOX = (240, 95, 560, 205)     # the big timer centred at (400, 105)
DAY = 86400


def switches(app):
    return app.read("spinlap.log").count("\nSwitching videomode to ")


def chord(app, modifier, key):
    """`key` tapped while `modifier` is held, as a person does it."""
    app.key_down(modifier)
    time.sleep(0.03)
    app.key(key, hold=TAP)
    app.key_up(modifier)


def until(act, done, what, tries=3, wait=3.0):
    """Acts, then waits for its effect; a tap that no frame saw (on a busy
    machine a frame can take longer than a 60 ms tap) is given again, as a
    person would. Only for steps whose repetition is harmless."""
    for _ in range(tries):
        act()
        if wait_for(done, timeout=wait, quiet=True):
            return
    raise AssertionError("no effect seen: " + what)


def timer_white(app):
    return count_pixels(app.window_image(), TIMER_BOX, lambda p: min(p) > 220)


def timer_red(app):
    return count_pixels(app.window_image(), TIMER_BOX, lambda p: p[0] > 200 and p[1] < 80 and p[2] < 80)


class Shortcuts(Scenarios):
    def scenario_alt_return_in_the_delete_question_only_switches_the_window_mode(self):
        start = int(time.time()) - DAY
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text({1: [(start, "12.34", 0, "R U", "")]}))
            app.start()
            app.point(400, 250)
            plain = app.window_image()
            until(lambda: app.key("Delete", hold=TAP), lambda: app.dimmed(plain), "the question")

            until(lambda: chord(app, "Alt_L", "Return"), lambda: switches(app) >= 1, "the switch", wait=5.0)
            time.sleep(1.0)  # a second switch, if any, would be logged by now
            assert switches(app) == 1, app.read("spinlap.log")
            assert len(profile_notches(app.stored_profile(), "3X3X3")) == 1

            # The question is still open, and answered no the solve stays.
            app.refocus()
            app.point(400, 250)
            app.key("Escape", hold=TAP)
            time.sleep(0.5)
            assert app.stop() == 0
            assert len(profile_notches(app.stored_profile(), "3X3X3")) == 1

    def scenario_ctrl_s_during_inspection_lets_it_run_out(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            pressed = time.monotonic()
            until(lambda: app.key("space", hold=TAP), lambda: timer_red(app) > 500, "the inspection")
            until(lambda: chord(app, "Control_L", "s"), lambda: app.pictures("shot-", ".bmp"), "the screenshot")
            shots = app.pictures("shot-", ".bmp")
            app.wait_log("Note: Screenshot saved: " + os.path.join(app.pictures_dir, shots[0]))

            # Inspection was not abandoned: it runs out and the solve starts
            # by itself (the countdown follows frame time, which a busy
            # machine stretches); a key then records it.
            time.sleep(16.0)
            wait_for(lambda: timer_white(app) > 500, timeout=60, what="the solve to start by itself")
            assert len(app.pictures("shot-", ".bmp")) == 1
            until(lambda: app.key("a", hold=TAP), lambda: len(app.notches("3X3X3")) == 1, "the stop")
            stopped = time.monotonic()
            recorded = app.notches("3X3X3")[0][1]
            assert 0 < recorded < stopped - pressed - 14.5, (recorded, stopped - pressed)
            assert app.stop() == 0

    def scenario_export_of_an_empty_session_writes_nothing(self):
        # A session that started three days ago and whose only solve was
        # deleted: empty, with a start a new session would visibly move.
        start = int(time.time()) - 3 * DAY
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text({1: [(start, "9.87", 0, "R U", "")]}))
            app.start()
            app.point(400, 250)
            label = app.window_image().crop(SESSION_LINE)
            plain = app.window_image()
            until(lambda: app.key("Delete", hold=TAP), lambda: app.dimmed(plain), "the question")
            until(lambda: app.key("Return", hold=TAP), lambda: not app.dimmed(plain), "the answer")
            app.wait_notches("3X3X3", lambda n: len(n) == 0, what="the deletion")
            saved = app.read("spinlap.profile")

            # No question: the note at once.
            app.click_resource("res/resources", "btnOptions")
            app.wait_log("Note: Nothing to export")
            assert not app.dimmed(plain)
            noted = app.window_image().crop(SESSION_LINE)
            assert differing_pixels(label, noted, (0, 0) + label.size) > 20
            # The note goes by itself, and the line shows the same start,
            # three days ago, not a new session's.
            wait_for(lambda: app.window_image().crop(SESSION_LINE).tobytes() == label.tobytes(), timeout=20,
                     what="the session line as it was")
            assert app.exported_pages() == []
            assert app.read("spinlap.profile") == saved
            assert app.stop() == 0
            assert all(profile_notches(app.read("spinlap.profile"), key) == [] for key in PUZZLE_KEYS)


if __name__ == "__main__":
    main(Shortcuts)
