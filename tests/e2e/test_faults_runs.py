"""What people and machines do to a running program: killing it, ending it
with a signal mid-solve or at any moment of storing a change, a damaged
profile, no SDL_mixer library. Each time the program keeps running or ends
cleanly, says why in its log, and never destroys the previous profile or a
solve it had stored."""

import os
import random
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Lapvane, Scenarios, count_pixels, ini_values, main, mount, plausible,  # noqa: E402
                     private_mounts, profile_notches, profile_text, resource_rect, unmount)

_left, _top, _width, _height = resource_rect("res/notches/resources", "sprNotchBg")


def list_rows_shown(app):
    """How many rows of the time list hold text on screen."""
    image = app.window_image()
    return sum(1 for row in range(20)
               if count_pixels(image, (int(_left), int(_top + row * _height), int(_left + _width),
                                       int(_top + (row + 1) * _height)), lambda p: min(p) > 170) > 10)


GOOD = profile_text({1: [(1767225600, "12.5", 1, "R U R'", "kept"), (1767225700, "13.25", 0, "F2", "")]})


class RunFaults(Scenarios):
    def scenario_sigkill_loses_no_finished_solve(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            for count in (1, 2):
                app.solve(0.3)
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c)
            time.sleep(0.3)
            app.key("d")
            app.key("c")
            time.sleep(0.3)
            app.type("before the crash")
            app.key("Return")
            finished = app.wait_notches("3X3X3", lambda n: n[-1][2] == 1 and n[-1][4] == "before the crash")
            # A third solve is running when the program is killed: only
            # that one is lost.
            app.key("s")
            app.key("space")
            time.sleep(0.3)
            app.key("space")
            time.sleep(0.5)
            app.stop(signal.SIGKILL)
            assert app.notches("3X3X3") == finished

            with Lapvane(self.build_dir, profile_dir=app.profile_dir) as again:
                again.start()
                again.point(400, 250)
                assert list_rows_shown(again) == 2
                assert again.stop() == 0
                assert again.notches("3X3X3") == finished

    def scenario_sigkill_at_any_moment_of_storing_keeps_every_stored_solve(self):
        """Kills the program a few milliseconds after a change it stores:
        a solve stopped (one line of the journal), an export (the journal
        folded into a new profile, which replaces the old) and the exit
        (the same fold). Whatever the moment, a start finds every solve that
        was stored before the change, the change itself either whole or not
        at all, and never a solve twice; what it finds is what it writes
        when it ends."""
        rng = random.Random(31)
        actions = ["solve", "export", "exit"] * 3
        rng.shuffle(actions)
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            for round_number, action in enumerate(actions):
                what = f"round {round_number} ({action})"
                for _ in range(2):
                    count = len(app.notches())
                    app.solve(0.2)
                    app.wait_notches("3X3X3", lambda n, c=count: len(n) == c + 1, what=f"{what}: a solve")
                stored = app.notches()
                time.sleep(0.3)
                if action == "solve":
                    app.solve(0.2)
                elif action == "export":
                    app.click_resource("res/resources", "btnOptions")
                    time.sleep(0.5)
                    app.key("Return")
                else:
                    app.key_down("Alt_L")
                    app.key("x")
                    app.key_up("Alt_L")
                time.sleep(rng.uniform(0.0, 0.06))
                app.stop(signal.SIGKILL)
                found = app.notches()
                if action == "solve":
                    assert found[:len(stored)] == stored and len(found) - len(stored) in (0, 1), (what, stored, found)
                elif action == "export":
                    assert found in (stored, []), (what, stored, found)
                else:
                    assert found == stored, (what, stored, found)

                # The next start finds the same, says nothing is amiss, and
                # writes exactly that when it ends.
                app.start()
                log = app.read("spinlap.log")
                assert "(WW) Journal" not in log and "(EE) Journal" not in log and "(EE) Profile" not in log, (what, log)
                assert app.stop() == 0, what
                assert profile_notches(app.read("spinlap.profile"), "3X3X3") == found, what
                app.start()
                app.point(400, 250)
            assert app.stop() == 0

    def scenario_sigterm_during_a_solve_saves_it_and_the_settings(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            app.key("5")  # 5x5x5
            time.sleep(0.3)
            app.key("space")
            time.sleep(0.3)
            app.key_down("space")
            time.sleep(0.2)
            released_before = time.monotonic()
            app.key_up("space")
            released_after = time.monotonic()
            time.sleep(1.0)
            signalled = time.monotonic()
            assert app.stop(signal.SIGTERM) == 0
            notches = app.notches("5X5X5")
            # The running solve was saved as it stood (its clock grows by
            # frames, so it can only be shorter than the real time).
            assert len(notches) == 1 and notches[0][2] == 0, notches
            assert 0.5 < notches[0][1] <= signalled - released_before + 0.1, (notches, signalled - released_after)
            assert ini_values(app.read("spinlap.ini"))["last_puzzle_type"] == "3"
            assert app.read("spinlap.log").endswith("Finishing...\nDone.\n")

    def scenario_damaged_profile_is_kept_aside(self):
        # (name, file contents, notches expected in the session)
        garbage = bytes(range(256)) * 8
        partial = GOOD.replace("3X3X3 = F2\n", "3X3X3 = F2\n3X3X3 = 1767225800 abc 0\n3X3X3 = x\n3X3X3 = y\n")
        cases = [
            ("sound", GOOD.encode(), 2),
            ("half readable", partial.encode(), 2),
            ("garbage", garbage, 0),
            ("cut short", GOOD[:GOOD.index("3X3X3 = F2") + 9].encode(), 1),
        ]
        for name, contents, readable in cases:
            with Lapvane(self.build_dir) as app:
                app.write("spinlap.profile", contents)
                app.start()
                app.point(400, 250)
                assert list_rows_shown(app) == readable, name
                app.solve(0.3)
                app.wait_notches("3X3X3", lambda n: len(n) == readable + 1, what=f"{name}: the new solve")
                assert app.stop() == 0, name
                kept = sorted(f for f in os.listdir(app.data_dir)
                              if f.startswith("spinlap.profile.") and f != "spinlap.profile.journal")
                log = app.read("spinlap.log")
                if name == "sound":
                    assert kept == [] and "(WW) Profile" not in log, (name, kept)
                    continue
                # The program says so and keeps the file as it found it.
                assert len(kept) == 1, (name, kept)
                with open(app.data_file(kept[0]), "rb") as f:
                    assert f.read() == contents, name
                assert f"(WW) Profile: {app.data_file('spinlap.profile')}" in log and kept[0] in log, (name, log)

    def scenario_without_sdl_mixer_the_program_runs_silently(self):
        private_mounts()
        listed = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
        paths = re.findall(r"libSDL_mixer-1\.2\.so\.0 \(.*?\) => (\S+)", listed)
        assert paths, "SDL_mixer is not installed, so its absence proves nothing"
        library = os.path.realpath(paths[0])
        mount("--bind", "/dev/null", library)  # for this test and its programs only
        try:
            with Lapvane(self.build_dir) as app:
                app.start()
                app.point(400, 250)
                bounds = app.solve(0.5)  # the start and get-ready sounds cannot play
                notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
                assert plausible(notches[0][1], bounds), (notches, bounds)
                assert app.stop() == 0
                log = app.read("spinlap.log")
                assert ("Initiate audio subsystem, request sample rate: 44100, format 32784, channels 2.\n"
                        "EE: Can't load SDL_mixer library\n") in log, log
                assert "We got sample rate" not in log and log.endswith("Done.\n")
        finally:
            unmount(library)


if __name__ == "__main__":
    main(RunFaults)
