"""A session's life: exported and replaced by a new one, and kept across
runs of the program together with the puzzle type and the window mode."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (PROFILE_HEADER, PUZZLE_KEYS, SECTION_RULE, Display, Lapvane, Scenarios,  # noqa: E402
                     count_pixels, differing_pixels, ini_values, main, profile_notches, profile_text,
                     resource_rect, wait_for)
from session_model import export_file_name, export_page  # noqa: E402

EMPTY_PROFILE = PROFILE_HEADER + "".join(
    f"{SECTION_RULE}\n; {key} related section\n{SECTION_RULE}\n\n" for key in PUZZLE_KEYS)
SESSION_LABEL_BOX = (250, 12, 550, 38)  # "Session: ..." centred at (400, 24)
_left, _top, _width, _height = resource_rect("res/notches/resources", "sprNotchBg")
TIME_LIST_BOX = (int(_left), int(_top), int(_left + _width), int(_top + 20 * _height))


def light_text(pixel):
    return min(pixel) > 170


def all_notches(text):
    return {key: profile_notches(text, key) for key in PUZZLE_KEYS}


def switches(app):
    return app.read("spinlap.log").count("\nSwitching videomode to ")


class Session(Scenarios):
    def scenario_export_starts_a_new_session(self):
        start = int(time.time()) - 3 * 86400
        prepared = {
            0: [(start + 600, "9.87", 0, "R U2 F'", "")],
            1: [(start, "15.5", 1, "F2 L' D", "with <tags> & \"quotes\""), (start + 60, "16.25", 2, "B U", "")],
        }
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(prepared))
            app.start()
            app.point(400, 250)
            app.solve(0.4)
            app.wait_notches("3X3X3", lambda n: len(n) == 3)
            time.sleep(0.3)

            # Asked and answered no: nothing is written, nothing is lost.
            saved = app.stored_profile()
            before = app.window_image()
            app.click_resource("res/resources", "btnOptions")
            app.wait_dialog(before)
            app.key("Escape")
            app.wait_dialog(before, shown=False)
            assert app.exported_pages() == [] and app.stored_profile() == saved

            notches = {index: profile_notches(saved, key) for index, key in enumerate(PUZZLE_KEYS)}
            name, page = app.export()
            time.sleep(0.3)
            after = app.window_image()

            # The page bears the session's start (its earliest solve) and
            # shows every solve of every puzzle.
            assert name == export_file_name(start), name
            assert page == export_page(start, notches), page
            # The new session is empty everywhere, on disk and on screen,
            # and its label shows its own start. An export writes the
            # profile whole.
            assert app.read("spinlap.profile") == EMPTY_PROFILE
            assert count_pixels(before, TIME_LIST_BOX, light_text) > 50
            assert count_pixels(after, TIME_LIST_BOX, light_text) == 0
            assert differing_pixels(before, after, SESSION_LABEL_BOX) > 20

            # The next solve belongs to the new session alone.
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 1)
            assert app.stop() == 0
            assert sum(len(n) for n in all_notches(app.read("spinlap.profile")).values()) == 1
            assert app.exported_pages() == [name]

    def scenario_instant_click_on_export_and_return_write_the_page(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 1)
            time.sleep(0.3)
            # One instant click (down and up in one go, shorter than a frame)
            # and one instant Return: no retries.
            app.click_resource("res/resources", "btnOptions")
            app.key("Return")
            pages = wait_for(lambda: app.exported_pages(), timeout=5, what="the exported page")
            assert len(pages) == 1, pages
            wait_for(lambda: " = " not in app.stored_profile(), what="the new session")

    def scenario_alt_return_switches_once_per_press_of_return(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            # Held past SDL's key repeat (500 ms): the repeats come with Alt
            # and still switch nothing. Then an instant tap: one more switch.
            app.key_down("Alt_L")
            app.key("Return", hold=1.0)
            app.key_up("Alt_L")
            time.sleep(0.5)
            assert switches(app) == 1, app.read("spinlap.log")
            app.refocus()
            app.point(400, 250)
            app.key_down("Alt_L")
            app.key("Return")
            app.key_up("Alt_L")
            wait_for(lambda: switches(app) >= 2, timeout=5, what="the second switch")
            time.sleep(0.5)
            assert switches(app) == 2, app.read("spinlap.log")

    def scenario_session_puzzle_and_window_mode_persist_across_runs(self):
        # Full screen covers the X screen; one of the program's own size shows
        # the picture unscaled in both modes, so the two runs compare pixel
        # for pixel.
        with Display(800, 600) as display:
            self.persist_across_runs(display)

    def persist_across_runs(self, display):
        # The profile keeps solves, not the session's start: a session read
        # back starts with its oldest solve. A minute turning between the
        # first start and the first solve would rightly change the label, so
        # the run begins early in a minute.
        if time.localtime().tm_sec > 30:
            time.sleep(61 - time.localtime().tm_sec)
        with Lapvane(self.build_dir, display=display) as first:
            first.start()
            first.point(400, 250)
            first.key("4")  # 4x4x4
            time.sleep(0.3)
            for count in (1, 2):
                first.solve(0.3)
                first.wait_notches("4X4X4", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            first.key("d")
            first.wait_notches("4X4X4", lambda n: n[-1][2] == 1)
            label = first.window_image().crop(SESSION_LABEL_BOX)

            # Alt+Return held for 300 ms switches to full screen once.
            first.key_down("Alt_L")
            first.key("Return", hold=0.3)
            first.key_up("Alt_L")
            time.sleep(0.5)
            assert switches(first) == 1, first.read("spinlap.log")
            first.refocus()
            first.point(400, 250)

            # "Exit from timer?" answered no keeps the program running.
            plain = first.window_image()
            first.click_resource("res/resources", "btnExit")
            first.wait_dialog(plain)
            first.click_resource("res/confirmation/resources", "btnNo")
            first.wait_dialog(plain, shown=False)
            assert first.process.poll() is None
            first.click_resource("res/resources", "btnExit")
            first.wait_dialog(plain)
            first.key("Return")
            assert first.wait_exit() == 0
            saved = first.read("spinlap.profile")
            ini = ini_values(first.read("spinlap.ini"))
            assert ini["windowed"] == "false" and ini["last_puzzle_type"] == "2", ini

            with Lapvane(self.build_dir, profile_dir=first.profile_dir, display=display) as second:
                second.start()
                assert "Set fullscreen mode 800 x 600 x 32bpx" in second.read("spinlap.log")
                second.point(400, 250)
                # The same session: its label, its solves, on the same puzzle.
                again = second.window_image().crop(SESSION_LABEL_BOX)
                assert again.tobytes() == label.tobytes()
                assert second.read("spinlap.profile") == saved
                second.solve(0.3)
                notches = second.wait_notches("4X4X4", lambda n: len(n) == 3)
                assert notches[:2] == profile_notches(saved, "4X4X4")
                # Alt+X ends the program at once, and it still saves.
                second.key_down("Alt_L")
                second.key("x")
                second.key_up("Alt_L")
                assert second.wait_exit() == 0
                assert profile_notches(second.read("spinlap.profile"), "4X4X4") == notches
                assert ini_values(second.read("spinlap.ini"))["windowed"] == "false"


if __name__ == "__main__":
    main(Session)
