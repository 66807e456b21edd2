"""Start-up and shutdown of the real program: window, log, settings, signals,
and the makers' links it opens."""

import difflib
import os
import re
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (PROFILE_HEADER, PUZZLE_KEYS, SECTION_RULE, Lapvane, Scenarios, ini_values,  # noqa: E402
                     main, resource_center, wait_for)


def assert_in_order(text, parts):
    """Each part appears in `text`, after the one before it."""
    at = 0
    for part in parts:
        found = text.find(part, at)
        assert found >= 0, f"{part!r} missing after offset {at}: {text[at:at + 300]!r}"
        at = found + len(part)


def zombie_children(pid):
    """The process ids of `pid`'s children that have ended but were never reaped."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] == "Z" and int(fields[1]) == pid:
            found.append(int(name))
    return found


class Startup(Scenarios):
    def scenario_first_run_writes_log_and_settings(self):
        with Lapvane(self.build_dir) as app:
            assert not os.path.exists(app.data_dir)
            day_before = time.strftime("*  %d.%m.%Y              ", time.gmtime())
            app.start()
            geometry = app.xdotool("getwindowgeometry", app.window).stdout
            assert "800x600" in geometry, geometry
            code = app.stop(signal.SIGTERM)
            assert code == 0, code
            log = app.read("spinlap.log")
            day = time.strftime("*  %d.%m.%Y              ", time.gmtime())
            if day_before in log:  # the run may have crossed midnight
                day = day_before
            # The log tells the start-up in this order, then the resources,
            # then the end; nothing went wrong on the way.
            assert_in_order(log, [
                "***********************************\n*    Quovexar SDL  Game Engine    *\n"
                "***********************************\n",
                day,
                "***********************************\n\nInitialize SDL-video, v1.2.11\n"
                "Set windowed mode 800 x 600 x 32bpx\n\nVendor: ",
                "\nRenderer: ", "\nVersion: ", "\n\nSwap control: ", "\nDepth buffer size: ",
                "\nMax texture height: ", "\nMax texture width: ", "\nMax lights: ",
                "\nVBO extension ", "\nFBO extension ", "\nNon Power of Two extension ",
                "\n-----------------------------------\n--- Supported OpenGL extensions ---\n",
                "\nInitiate audio subsystem, request sample rate: 44100, format 32784, channels 2.\n"
                "We got sample rate ", "\n\nTexture ID 1 (res/images/", "\nFinishing...\nDone.\n"])
            assert log.endswith("\nFinishing...\nDone.\n"), log[-200:]
            assert "(EE)" not in log and "EE:" not in log and "(WW)" not in log, log
            # Every texture the screen loaded from the pack was freed again.
            loaded = set(re.findall(r"Texture ID (\d+) \(res/[^)]*\) has been loaded", log))
            removed = set(re.findall(r"Texture ID (\d+) \(res/[^)]*\) has been removed", log))
            assert loaded and loaded == removed, (loaded, removed)
            assert re.fullmatch(r"Saved in: \d+ milliseconds\n", app.stdout), app.stdout
            ini = app.read("spinlap.ini")
            assert "[general]\n" in ini and "windowed = true\n" in ini, ini
            assert ini_values(ini).get("last_puzzle_type") == "1", ini
            # The profile of an empty session: the header and all eleven
            # sections in catalogue order, and no notch.
            expected = PROFILE_HEADER + "".join(
                f"{SECTION_RULE}\n; {key} related section\n{SECTION_RULE}\n\n" for key in PUZZLE_KEYS)
            assert app.read("spinlap.profile") == expected, app.read("spinlap.profile")
            # Beside it the journal for the next run's changes, empty but for
            # its first line, which names that profile.
            assert sorted(os.listdir(app.data_dir)) == ["spinlap.ini", "spinlap.lock", "spinlap.log", "spinlap.profile",
                                                        "spinlap.profile.journal"], os.listdir(app.data_dir)
            journal = app.read("spinlap.profile.journal", binary=True)
            assert journal.count(b"\n") == 1 and f"\tF\t{len(expected)}\t".encode() in b"\t" + journal[17:], journal

    def scenario_every_stop_signal_saves(self):
        for sig in (signal.SIGINT, signal.SIGHUP):
            with Lapvane(self.build_dir) as app:
                app.start()
                assert app.stop(sig) == 0
                assert "windowed = true" in app.read("spinlap.ini")
                assert app.read("spinlap.log").rstrip().endswith("Done.")

    def scenario_full_screen_setting_is_used_and_kept(self):
        with Lapvane(self.build_dir, window_size=(1024, 768)) as app:
            app.write("spinlap.ini", "[general]\nwindowed = false\n; my note\n")
            app.start()
            assert app.stop() == 0
            # Full screen covers the X screen at its own size.
            assert "Set fullscreen mode 1024 x 768 x 32bpx" in app.read("spinlap.log")
            ini = app.read("spinlap.ini")
            assert "windowed = false" in ini and "; my note" in ini, ini

    def scenario_malformed_settings_fall_back_to_defaults(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.ini", "garbage\x00\xff\n[general\nwindowed == maybe\n[[x]]\n")
            app.start()
            assert app.stop() == 0
            assert "Set windowed mode" in app.read("spinlap.log")

    def scenario_no_display_exits_with_a_failure_and_without_settings(self):
        with Lapvane(self.build_dir, env={"DISPLAY": ":1999"}) as app:
            app.start(wait_window=False)
            # No window at all is a failure to start, which a caller must
            # be able to tell from the exit code.
            code = app.wait_exit()
            assert code == 1, code
            assert "unable to" in app.stderr.lower(), app.stderr
            log = app.read("spinlap.log")
            assert "(EE) Unable to initialize SDL" in log or "(EE) Unable to set video mode" in log, log
            assert not os.path.exists(app.data_file("spinlap.ini")) or \
                "windowed" not in app.read("spinlap.ini")

    def scenario_logos_open_their_sites(self):
        # The desktop's "open" action is xdg-open; a stand-in on the PATH
        # writes down what it was asked to open.
        with tempfile.TemporaryDirectory() as bin_dir:
            opened = os.path.join(bin_dir, "opened")
            stub = os.path.join(bin_dir, "xdg-open")
            with open(stub, "w") as f:
                f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{opened}"\n')
            os.chmod(stub, 0o755)
            with Lapvane(self.build_dir, env={"PATH": bin_dir + os.pathsep + os.environ["PATH"]}) as app:
                app.start()
                # Hovering alone opens nothing; each click opens once.
                app.point(*resource_center("res/resources", "sprLogoJX"))
                time.sleep(0.5)
                assert not os.path.exists(opened)
                for logo in ("sprLogoJX", "sprLogoVQ", "sprLogoJX"):
                    app.click_resource("res/resources", logo)
                    time.sleep(0.3)
                wait_for(lambda: os.path.exists(opened) and open(opened).read().count("\n") == 3,
                         what="three sites opened")
                time.sleep(0.5)
                # Every started opener has ended; none lingers as the program's zombie.
                assert zombie_children(app.process.pid) == [], zombie_children(app.process.pid)
                assert app.stop() == 0
                with open(opened) as f:
                    sites = f.read().split()
                assert len(sites) == 3 and sites[0] == sites[2] != sites[1], sites
                assert all(site.startswith("https://") for site in sites), sites

    def scenario_no_user_folder_runs_and_stores_nothing(self):
        # No base for a per-user folder at all: the program says so on
        # standard error, runs on its defaults and writes nothing anywhere
        # (before, it made "/spinlap" and wrote its files there).
        root_before = set(os.listdir("/"))
        with Lapvane(self.build_dir, env={"USERPROFILE": "", "XDG_DATA_HOME": "", "HOME": ""}) as app:
            app.start(logged=False)
            assert app.stop() == 0
            assert "(EE) no per-user folder" in app.stderr, app.stderr
            assert set(os.listdir("/")) == root_before, set(os.listdir("/")) ^ root_before
            assert os.listdir(app.profile_dir) == [], os.listdir(app.profile_dir)

    def scenario_test_switches_change_nothing(self):
        # Switches that tests of the engine use, set in a user's environment,
        # must not change the program: the shipped binary reads none but the
        # frame log (output only), and a run with all of them set tells the
        # same start-up and resources in its log as a run without.
        with open(os.path.join(self.build_dir, "spinlap"), "rb") as f:
            named = set(re.findall(rb"LAPVANE_[A-Z0-9_]+", f.read()))
        assert named <= {b"LAPVANE_FRAME_LOG"}, named
        switches = {"LAPVANE_PRETEND_MISSING": "vbo,fbo,npot,mixer"}
        logs = []
        for env in ({}, switches):
            with Lapvane(self.build_dir, env=env) as app:
                app.start()
                assert app.stop() == 0
                # Between any two runs only the date differs, and the font
                # atlases, which grow with the characters of the random scramble.
                log = re.sub(r"\*  \d\d\.\d\d\.\d{4} +\d\d:\d\d  \*", "*  date  *",
                             app.read("spinlap.log"))
                logs.append(re.sub(r"(?m)^Texture ID \d+ \(\d+x\d+\) with \d+ / \d+ symbols from .*\n", "", log))
        assert logs[0] == logs[1], "\n".join(
            line for line in difflib.unified_diff(logs[0].splitlines(), logs[1].splitlines(), lineterm=""))

    def scenario_unwritable_data_folder_still_runs(self):
        with Lapvane(self.build_dir) as app:
            # A file where the data folder should be: no log, no settings, but a window.
            with open(app.data_dir, "w") as f:
                f.write("in the way")
            app.start(wait_window=False)
            app.window = app.wait_window()
            assert app.stop() == 0


if __name__ == "__main__":
    main(Startup)
