"""The program's folders in a bad way: a full or read-only per-user folder, a
missing, damaged or wrongly locked resource pack. Each time the program keeps
running or ends cleanly, says why, and never destroys the previous profile."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Install, Lapvane, Scenarios, count_pixels, main, mount, private_mounts,  # noqa: E402
                     profile_notches, profile_text, unmount, wait_for)

PREVIOUS = {1: [(1767225600, "12.5", 1, "R U R'", "from before")]}

# The session line at the top of the main panel, where a lasting warning
# replaces the session's date.
SESSION_LINE = (160, 10, 640, 40)


def is_warning_red(p):
    return p[0] > 200 and 70 < p[1] < 140 and 60 < p[2] < 130


def fill(folder, leave):
    """Fills the file system of `folder` until only about `leave` bytes are
    free; returns the filler's path (remove it to free the space again)."""
    path = os.path.join(folder, "filler")
    fd = os.open(path, os.O_WRONLY | os.O_CREAT)
    try:
        while True:
            os.write(fd, b"\0" * 65536)
    except OSError:
        pass
    finally:
        os.close(fd)
    os.truncate(path, max(os.path.getsize(path) - leave, 0))
    return path


class FileFaults(Scenarios):
    def scenario_full_data_folder(self):
        private_mounts()
        with Lapvane(self.build_dir) as app:
            os.makedirs(app.data_dir)
            mount("-t", "tmpfs", "-o", "size=2m", "tmpfs", app.data_dir)
            try:
                # A long session, so that the log still has room when the
                # profile has none.
                previous = {4: [(1767225600 + i, "12.5", 0, ("R U " * 30).strip(), ("a comment " * 20).strip())
                                for i in range(1500)]}
                app.write("spinlap.profile", profile_text(previous))
                with open(app.data_file("spinlap.profile"), "rb") as f:
                    before = f.read()
                app.start()
                app.point(400, 250)
                filler = fill(app.data_dir, 64 * 1024)

                # A solve is one short line of the journal, which still fits.
                app.solve(0.3)
                first = app.wait_notches("3X3X3", lambda n: len(n) == 1)
                with open(app.data_file("spinlap.profile"), "rb") as f:
                    assert f.read() == before
                assert sorted(os.listdir(app.data_dir)) == ["filler", "spinlap.lock", "spinlap.log", "spinlap.profile",
                                                            "spinlap.profile.journal"]
                # The whole profile written at exit does not: it stays as it
                # was, and the journal keeps the solve.
                assert app.stop() == 0
                log = app.read("spinlap.log")
                assert "(EE) Profile: could not save" in log and "No space left on device" in log, log
                with open(app.data_file("spinlap.profile"), "rb") as f:
                    assert f.read() == before
                assert app.notches("3X3X3") == first

                # With room again, the next run holds both solves.
                os.remove(filler)
                app.start()
                app.point(400, 250)
                app.solve(0.3)
                notches = app.wait_notches("3X3X3", lambda n: len(n) == 2)
                assert app.stop() == 0
                assert profile_notches(app.read("spinlap.profile"), "6X6X6") == \
                    profile_notches(before.decode(), "6X6X6")
                assert profile_notches(app.read("spinlap.profile"), "3X3X3") == notches
            finally:
                unmount(app.data_dir)

    def scenario_read_only_data_folder(self):
        private_mounts()
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(PREVIOUS))
            app.write("spinlap.ini", "[general]\nwindowed = true\nlast_puzzle_type = 1\n")
            mount("--bind", app.data_dir, app.data_dir)
            mount("-o", "remount,bind,ro", app.data_dir)
            try:
                # The log and the solves go to the fallback under the home
                # folder; the screen says so for the whole run.
                app.start(logged=False)
                app.point(400, 250)
                wait_for(lambda: count_pixels(app.window_image(), SESSION_LINE, is_warning_red) > 100,
                         what="the red warning in the session line")
                app.solve(0.3)
                time.sleep(0.5)
                assert count_pixels(app.window_image(), SESSION_LINE, is_warning_red) > 100, "the warning went"
                assert app.stop() == 0
                assert sorted(os.listdir(app.data_dir)) == ["spinlap.ini", "spinlap.profile"]
                assert app.read("spinlap.profile") == profile_text(PREVIOUS)
                # The real reason and the place, where a person starting it
                # sees them, and in the log.
                saved = os.path.join(app.fallback_dir, "spinlap.profile")
                for text in (app.stderr, open(os.path.join(app.fallback_dir, "spinlap.log"), encoding="utf-8").read()):
                    assert "Read-only file system" in text, text
                    assert "this run's solves are saved to " + saved in text, text
                assert "No such file" not in app.stderr, app.stderr
                with open(saved, encoding="utf-8") as f:
                    kept = f.read()
                previous = profile_notches(profile_text(PREVIOUS), "3X3X3")
                solves = profile_notches(kept, "3X3X3")
                assert solves[:1] == previous and len(solves) == 2, solves
            finally:
                unmount(app.data_dir)

    def scenario_pack_missing_damaged_or_locked_with_another_password(self):
        # (name, how the program's folder is spoilt, settings, what the log says)
        def remove(install):
            os.remove(install.pack)

        def cut(install):
            with open(install.pack, "r+b") as f:
                f.truncate(os.path.getsize(install.pack) // 3)

        cases = [
            ("missing", remove, "", "(EE) Resource pack spinlap.pak not found"),
            ("damaged", cut, "", "(EE) Resource pack spinlap.pak cannot be read"),
            ("another password", lambda install: None, "pack_password = not-the-one\n",
             "(EE) Resource pack spinlap.pak cannot be read"),
        ]
        for name, spoil, settings, says in cases:
            with Install(self.build_dir) as install, Lapvane(self.build_dir, program_dir=install.path) as app:
                spoil(install)
                app.write("spinlap.profile", profile_text(PREVIOUS))
                app.write("spinlap.ini", "[general]\n" + settings)
                # Nothing to draw with: a black window, but the timer works.
                app.start(drawn=False)
                app.point(400, 250)
                app.solve(0.3)
                notches = app.wait_notches("3X3X3", lambda n: len(n) == 2, what=f"{name}: the solve")
                assert app.stop() == 0, name
                log = app.read("spinlap.log")
                assert says in log, (name, log[:2000])
                assert "not-the-one" not in log, "the password is never logged"
                assert notches[0] == profile_notches(profile_text(PREVIOUS), "3X3X3")[0], (name, notches)
                assert log.endswith("Done.\n") and settings in app.read("spinlap.ini"), name


if __name__ == "__main__":
    main(FileFaults)
