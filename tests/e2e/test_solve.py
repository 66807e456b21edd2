"""A person using the real program: solves, comments, export, screenshots,
and a session that survives the program being killed."""

import glob
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, main, profile_notches, resource_center  # noqa: E402


def solve(app, seconds):
    """Inspection, space pressed and released, a solve of about `seconds`,
    stopped by a key. Returns the interval measured here."""
    app.key("space")
    time.sleep(0.3)
    app.key_down("space")
    time.sleep(0.2)
    app.key_up("space")
    started = time.monotonic()
    time.sleep(seconds)
    app.key("a")
    return time.monotonic() - started


class Solving(Scenarios):
    def scenario_a_solve_is_recorded_with_its_scramble(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(700, 590)
            app.key("3")  # 3x3x3
            time.sleep(0.3)
            measured = solve(app, 2.0)
            time.sleep(0.3)
            assert app.stop() == 0
            notches = profile_notches(app.read("spinlap.profile"), "3X3X3")
            assert len(notches) == 1, notches
            date, recorded, flag, scramble, comment = notches[0]
            assert abs(recorded - measured) < 0.15, (recorded, measured)
            assert flag == 0 and comment == ""
            assert len(scramble.split(" ")) == 25, scramble
            assert abs(date - time.time()) < 60

    def scenario_comment_export_and_screenshot(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(700, 590)
            solve(app, 0.5)
            time.sleep(0.3)
            app.key("c")
            time.sleep(0.3)
            app.type("nice solve é")
            app.key("Return")
            time.sleep(0.3)
            notches = profile_notches(app.read("spinlap.profile"), "3X3X3")
            assert notches[-1][4] == "nice solve é", notches  # saved at once

            shots_before = set(glob.glob(os.path.join(app.build_dir, "shot-*.bmp")))
            app.key("ctrl+s")
            time.sleep(0.5)
            shots = set(glob.glob(os.path.join(app.build_dir, "shot-*.bmp"))) - shots_before
            try:
                assert len(shots) == 1, shots
                assert os.path.getsize(shots.pop() if len(shots) == 1 else "") == 54 + 800 * 600 * 3
            finally:
                for shot in set(glob.glob(os.path.join(app.build_dir, "shot-*.bmp"))) - shots_before:
                    os.remove(shot)

            x, y = resource_center("res/resources", "btnOptions")
            app.click(x, y)
            time.sleep(0.3)
            app.key("Return")
            time.sleep(0.5)
            pages = glob.glob(os.path.join(app.data_dir, "session-*.html"))
            assert len(pages) == 1, pages
            with open(pages[0], encoding="utf-8") as f:
                page = f.read()
            assert "nice solve é" in page
            assert app.stop() == 0
            # The new session is empty.
            assert profile_notches(app.read("spinlap.profile"), "3X3X3") == []

    def scenario_a_killed_program_keeps_the_solve(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(700, 590)
            solve(app, 0.5)
            time.sleep(0.5)
            app.key("d")  # +2
            time.sleep(0.3)
            app.stop(signal.SIGKILL)
            notches = profile_notches(app.read("spinlap.profile"), "3X3X3")
            assert len(notches) == 1 and notches[0][2] == 1, notches


if __name__ == "__main__":
    main(Solving)
