"""Start-up and shutdown of the real program: window, log, settings, signals."""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, main  # noqa: E402


class Startup(Scenarios):
    def scenario_first_run_writes_log_and_settings(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            geometry = app.xdotool("getwindowgeometry", app.window).stdout
            assert "800x600" in geometry, geometry
            code = app.stop(signal.SIGTERM)
            assert code == 0, code
            log = app.read("spinlap.log")
            for line in ["*    Quovexar SDL  Game Engine    *", "Initialize SDL-video, v1.2.11",
                         "Set windowed mode 800 x 600 x 32bpx", "Vendor: ", "Renderer: ",
                         "Version: ", "--- Supported OpenGL extensions ---", "VBO extension "]:
                assert line in log, line
            assert log.rstrip("\n").endswith("Finishing...\nDone."), log[-200:]
            ini = app.read("spinlap.ini")
            assert "[general]\n" in ini and "windowed = true\n" in ini, ini

    def scenario_every_stop_signal_saves(self):
        for sig in (signal.SIGINT, signal.SIGHUP):
            with Lapvane(self.build_dir) as app:
                app.start()
                assert app.stop(sig) == 0
                assert "windowed = true" in app.read("spinlap.ini")
                assert app.read("spinlap.log").rstrip().endswith("Done.")

    def scenario_full_screen_setting_is_used_and_kept(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.ini", "[general]\nwindowed = false\n; my note\n")
            app.start()
            assert app.stop() == 0
            assert "Set fullscreen mode 800 x 600 x 32bpx" in app.read("spinlap.log")
            ini = app.read("spinlap.ini")
            assert "windowed = false" in ini and "; my note" in ini, ini

    def scenario_malformed_settings_fall_back_to_defaults(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.ini", "garbage\x00\xff\n[general\nwindowed == maybe\n[[x]]\n")
            app.start()
            assert app.stop() == 0
            assert "Set windowed mode" in app.read("spinlap.log")

    def scenario_no_display_exits_cleanly_without_settings(self):
        with Lapvane(self.build_dir, env={"DISPLAY": ":1999"}) as app:
            app.start(wait_window=False)
            code = app.wait_exit()
            assert code == 0, code
            assert "unable to" in app.stderr.lower(), app.stderr
            log = app.read("spinlap.log")
            assert "(EE) Unable to initialize SDL" in log or "(EE) Unable to set video mode" in log, log
            assert not os.path.exists(app.data_file("spinlap.ini")) or \
                "windowed" not in app.read("spinlap.ini")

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
