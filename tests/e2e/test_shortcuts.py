"""Shortcuts are only shortcuts: Alt+Return and Ctrl+S never act as the plain
Return or S, whatever is open; and what they or an export did is said on the
screen. Keys are tapped for 60 ms, as a person taps them."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (PUZZLE_KEYS, Install, Lapvane, Scenarios, differing_pixels, main,  # noqa: E402
                     profile_notches, profile_text, wait_for)

TAP = 0.06
SESSION_LINE = (200, 12, 600, 38)  # "Session: ..." or a note, centred at (400, 24)
DAY = 86400


def switches(app):
    return app.read("spinlap.log").count("\nSwitching videomode to ")


def chord(app, modifier, key):
    """`key` tapped while `modifier` is held, as a person does it."""
    app.key_down(modifier)
    time.sleep(0.03)
    app.key(key, hold=TAP)
    app.key_up(modifier)


class Shortcuts(Scenarios):
    def scenario_alt_return_in_the_delete_question_only_switches_the_window_mode(self):
        start = int(time.time()) - DAY
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text({1: [(start, "12.34", 0, "R U", "")]}))
            app.start()
            app.point(400, 250)
            plain = app.window_image()
            app.key("Delete", hold=TAP)
            app.wait_dialog(plain)

            chord(app, "Alt_L", "Return")
            wait_for(lambda: switches(app) >= 1, what="the window mode to switch")
            time.sleep(1.0)  # a second switch, if any, would be logged by now
            assert switches(app) == 1, app.read("spinlap.log")
            assert len(profile_notches(app.read("spinlap.profile"), "3X3X3")) == 1

            # The question is still open, and answered no the solve stays.
            app.refocus()
            app.point(400, 250)
            app.key("Escape", hold=TAP)
            time.sleep(0.5)
            assert app.stop() == 0
            assert len(profile_notches(app.read("spinlap.profile"), "3X3X3")) == 1

    def scenario_ctrl_s_during_inspection_lets_it_run_out(self):
        with Install(self.build_dir) as install, Lapvane(self.build_dir, program_dir=install.path) as app:
            app.start()
            app.point(400, 250)
            app.key("space", hold=TAP)
            pressed = time.monotonic()
            time.sleep(0.5)
            chord(app, "Control_L", "s")
            shots = wait_for(lambda: install.files("shot-", ".bmp"), what="the screenshot")
            app.wait_log("Note: Screenshot saved: " + shots[0])

            # Inspection was not abandoned: it runs out and the solve starts
            # by itself; a key then records it.
            time.sleep(16.0)
            app.key("a", hold=TAP)
            stopped = time.monotonic()
            notches = app.wait_notches("3X3X3", lambda n: len(n) == 1, what="the solve")
            recorded = float(notches[0][1])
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
            app.key("Delete", hold=TAP)
            app.wait_dialog(plain)
            app.key("Return", hold=TAP)
            app.wait_dialog(plain, shown=False)
            empty = app.wait_notches("3X3X3", lambda n: len(n) == 0, what="the deletion")
            assert empty == []
            saved = app.read("spinlap.profile")

            app.click_resource("res/resources", "btnOptions")
            app.wait_dialog(plain)
            app.key("Return", hold=TAP)
            app.wait_dialog(plain, shown=False)
            app.wait_log("Note: Nothing to export")
            noted = app.window_image().crop(SESSION_LINE)
            time.sleep(3.5)  # the note goes by itself
            after = app.window_image().crop(SESSION_LINE)

            assert app.exported_pages() == []
            assert app.read("spinlap.profile") == saved
            assert differing_pixels(label, noted, (0, 0) + label.size) > 20
            assert after.tobytes() == label.tobytes()  # the same start, three days ago
            assert app.stop() == 0
            assert all(profile_notches(app.read("spinlap.profile"), key) == [] for key in PUZZLE_KEYS)


if __name__ == "__main__":
    main(Shortcuts)
