"""Nothing the user made is lost on the data paths: an export that cannot be
written keeps the session and says why, pages are never replaced, a second
copy of the program leaves the first one's files alone, a profile kept as
a symbolic link stays one, a solve costs one short line and not the whole
profile, and the journal of a profile another program replaced is kept
aside, never applied."""

import fcntl
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, count_pixels, main, profile_notches, profile_text, wait_for  # noqa: E402
from session_model import export_file_name  # noqa: E402

SESSION_LINE_BOX = (0, 12, 800, 40)  # the session label's line, centred at (400, 24)


def amber(pixel):
    red, green, blue = pixel
    return red > 200 and 150 < green < 230 and blue < 150


def top_window(app):
    """The Lapvane window highest in the stacking order of the app's display
    (xwininfo lists the root's children top first)."""
    out = subprocess.run(["xwininfo", "-root", "-children"], env=app.env, capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        if '"Lapvane"' in line:
            return int(line.split()[0], 16)
    return None


def folder_bytes(folder):
    """Every file of `folder` with its content, links as their targets."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.islink(path):
            out[name] = "-> " + os.readlink(path)
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                out[name] = f.read()
        else:
            out[name] = "folder"
    return out


class DataSafety(Scenarios):
    def prepared(self):
        start = int(time.time()) - 3 * 86400
        return start, {1: [(start, "15.5", 0, "F2 L' D", ""), (start + 60, "16.25", 1, "B U", "kept")]}

    def scenario_export_blocked_by_a_folder_then_written_beside_a_page(self):
        start, prepared = self.prepared()
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(prepared))
            app.start()
            app.point(400, 250)
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 3)
            time.sleep(0.3)
            name = export_file_name(start)
            os.mkdir(app.data_file(name))
            before = app.read("spinlap.profile", binary=True)

            # Export, Return: the page cannot be written.
            baseline = app.window_image()
            app.click_resource("res/resources", "btnOptions")
            app.wait_dialog(baseline)
            app.key("Return")
            # The reason shows where the session label was, in its own colour.
            wait_for(lambda: count_pixels(app.window_image(tries=2), SESSION_LINE_BOX, amber) > 30,
                     timeout=5, what="the export's failure on the screen")
            app.wait_log("(EE) Export: could not write")
            assert "a folder has that name" in app.read("spinlap.log")
            time.sleep(0.5)
            assert app.read("spinlap.profile", binary=True) == before
            assert os.path.isdir(app.data_file(name)) and os.listdir(app.data_file(name)) == []
            assert [n for n in os.listdir(app.data_dir) if n.startswith("session")] == [name]

            # A page of that name instead: it is kept, the new one goes beside it.
            os.rmdir(app.data_file(name))
            app.write(name, "an earlier page")
            second, page = app.export()
            assert second == name[:-len(".html")] + "-2.html", second
            assert app.read(name) == "an earlier page"
            assert ">F2 L' D<" in page and page.endswith("</html>\n")
            assert app.notches("3X3X3") == []
            assert app.stop() == 0
            assert "a folder has that name" in app.stderr, app.stderr

    def scenario_a_second_copy_leaves_the_first_ones_files_alone(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 1)
            time.sleep(0.5)
            before = folder_bytes(app.data_dir)
            started = time.monotonic()
            second = subprocess.run([os.path.join(app.program_dir, "spinlap")], cwd=app.program_dir,
                                    env=app.env, capture_output=True, text=True, timeout=20)
            # A figure, not an assertion (a busy machine decides it): the
            # second copy stops before the engine starts anything.
            print(f"second copy exited after {time.monotonic() - started:.2f} s", flush=True)
            # It brought the first one's window to the front instead, and
            # that is no error.
            assert second.returncode == 0, second.stderr
            assert folder_bytes(app.data_dir) == before

            # The first copy goes on saving as before.
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 2)
            assert app.stop() == 0
            assert len(app.notches("3X3X3")) == 2

    def scenario_a_solve_writes_one_line_and_a_replaced_profile_keeps_its_journal_aside(self):
        start, prepared = self.prepared()
        big = {1: prepared[1] + [(start + 100 + i, "20.5", 0, "R U R' U' " * 4, "") for i in range(3000)]}
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text(big))
            before = app.read("spinlap.profile", binary=True)
            app.start()
            app.point(400, 250)
            journal = os.path.getsize(app.data_file("spinlap.profile.journal"))
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 3003)
            # The profile is untouched; the journal grew by one short line.
            assert app.read("spinlap.profile", binary=True) == before
            grown = os.path.getsize(app.data_file("spinlap.profile.journal")) - journal
            assert 0 < grown < 200, grown
            app.solve(0.3)
            stored = app.wait_notches("3X3X3", lambda n: len(n) == 3004)
            app.stop(signal.SIGKILL)
            journal = app.read("spinlap.profile.journal", binary=True)

            # Another program (an older Lapvane, a copy from elsewhere)
            # writes its own profile over it.
            app.write("spinlap.profile", profile_text(prepared))
            app.start()
            app.point(400, 250)
            kept = app.data_file("spinlap.profile.journal.foreign")
            app.wait_log("(WW) Journal")
            log = app.read("spinlap.log")
            assert f"it is kept as {kept}" in log, log
            assert app.read("spinlap.profile.journal.foreign", binary=True) == journal
            assert len(app.notches("3X3X3")) == 2
            assert app.stop() == 0
            assert profile_notches(app.read("spinlap.profile"), "3X3X3") == \
                profile_notches(profile_text(prepared), "3X3X3")
            assert len(stored) == 3004

    def scenario_a_second_copy_brings_the_first_to_the_front(self):
        with Lapvane(self.build_dir) as first:
            first.start()
            # Another folder's copy opens over it on the same screen.
            with Lapvane(self.build_dir, display=first.display) as other:
                other.start()
                assert top_window(first) != int(first.window)
                second = subprocess.run([os.path.join(first.program_dir, "spinlap")], cwd=first.program_dir,
                                        env=first.env, capture_output=True, text=True, timeout=20)
                assert second.returncode == 0, second.stderr
                wait_for(lambda: top_window(first) == int(first.window), what="the first copy in front")
                assert other.stop() == 0
            assert first.stop() == 0

    def scenario_a_copy_that_cannot_run_says_why_in_a_window(self):
        # The folder is held by a process that left no window to bring
        # forward (as a copy still starting would): the message shows in a
        # small window, not only on standard error.
        with Lapvane(self.build_dir) as app:
            os.makedirs(app.data_dir, exist_ok=True)
            with open(app.data_file("spinlap.lock"), "w") as held:
                fcntl.flock(held, fcntl.LOCK_EX)
                second = subprocess.Popen([os.path.join(app.program_dir, "spinlap")], cwd=app.program_dir,
                                          env=app.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                wait_for(lambda: app.xdotool("search", "--name", "^Lapvane$", check=False).stdout.split(),
                         what="the message window, named Lapvane")
                _, err = second.communicate(timeout=20)
            assert second.returncode == 1
            assert "already running" in err, err

    def scenario_a_linked_profile_stays_a_link(self):
        _, prepared = self.prepared()
        synced = tempfile.mkdtemp(prefix="lapvane-synced-")
        try:
            target = os.path.join(synced, "timer.profile")
            with open(target, "w") as f:
                f.write(profile_text(prepared))
            os.chmod(target, 0o640)
            with Lapvane(self.build_dir) as app:
                os.makedirs(app.data_dir)
                link = app.data_file("spinlap.profile")
                os.symlink(target, link)
                app.start()
                app.point(400, 250)
                app.solve(0.3)
                app.wait_notches("3X3X3", lambda n: len(n) == 3)
                assert app.stop() == 0
                assert os.path.islink(link) and os.readlink(link) == target
                assert stat.S_IMODE(os.stat(target).st_mode) == 0o640
                with open(target) as f:
                    notches = profile_notches(f.read(), "3X3X3")
                assert len(notches) == 3 and notches[2][3] not in ("F2 L' D", "B U"), notches
                assert sorted(os.listdir(synced)) == ["timer.profile"]
        finally:
            shutil.rmtree(synced, ignore_errors=True)


if __name__ == "__main__":
    main(DataSafety)
