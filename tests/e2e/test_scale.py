"""Lapvane on any screen: the scale setting (a window 800 x 600 times the
scale, Ctrl+Plus and Ctrl+Minus), full screen at the X screen's own size with
the picture scaled to fit and centred, and the mouse mapped back through the
same transform."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Display, Lapvane, Scenarios, SkipScenario, count_pixels, ini_values,  # noqa: E402
                     main, mean_brightness, plausible, resource_center, wait_for)


def bmp_size(path):
    with open(path, "rb") as f:
        header = f.read(26)
    return int.from_bytes(header[18:22], "little"), int.from_bytes(header[22:26], "little")


def window_sizes(app):
    """The sizes the log says the window was given, in order."""
    sizes = []
    for line in app.read("spinlap.log").splitlines():
        if line.startswith("Set ") and " mode " in line:
            words = line.split()
            sizes.append((int(words[3]), int(words[5])))
        elif line.startswith("Resize window to "):
            words = line.split()
            sizes.append((int(words[3]), int(words[5])))
    return sizes


class Scale(Scenarios):
    def scenario_scale_two_doubles_the_window_and_everything_works(self):
        display = Display(2048, 1536)
        try:
            with Lapvane(self.build_dir, display=display, window_size=(1600, 1200)) as app:
                app.write("spinlap.ini", "[general]\nscale = 2\n")
                app.start()
                assert "Set windowed mode 1600 x 1200 x 32bpx" in app.read("spinlap.log")

                # A solve, timed as at scale 1.
                bounds = app.solve(0.6)
                notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
                assert plausible(notches[0][1], bounds), (notches, bounds)

                # Ctrl+S saves the window at its real size.
                app.key_down("Control_L")
                app.key("s")
                app.key_up("Control_L")
                shots = wait_for(lambda: app.pictures("shot-", ".bmp"), what="the screenshot")
                path = os.path.join(app.pictures_dir, shots[0])
                wait_for(lambda: os.path.getsize(path) == 54 + 1600 * 1200 * 3, what="the whole screenshot")
                assert bmp_size(path) == (1600, 1200)

                # Export clicked at twice its place in the 800 x 600 layout,
                # then Return: the page is written.
                x, y = resource_center("res/resources", "btnOptions")
                left, top, width, height = app.window_geometry()
                assert (width, height) == (1600, 1200)
                plain = app.window_image()
                app.xdotool("mousemove", str(left + 2 * x), str(top + 2 * y))
                time.sleep(0.1)
                app.xdotool("mousedown", "1")
                time.sleep(0.15)
                app.xdotool("mouseup", "1")

                def dimmed():
                    box = (0, 0, 1600, 80)
                    return mean_brightness(app.window_image(), box) < 0.6 * mean_brightness(plain, box)
                wait_for(dimmed, what="the export question")
                app.key("Return")
                wait_for(app.exported_pages, what="the exported page")
                assert app.stop() == 0
                assert ini_values(app.read("spinlap.ini"))["scale"] == "2"
        finally:
            display.close()

    def scenario_ctrl_plus_and_minus_resize_the_window_during_an_inspection_and_a_solve(self):
        display = Display(2048, 1536)
        try:
            with Lapvane(self.build_dir, display=display) as app:
                app.start()

                def step(key, size):
                    app.key_down("Control_L")
                    app.key(key)
                    app.key_up("Control_L")
                    wait_for(lambda: window_sizes(app)[-1] == size, what=f"a window of {size}")
                    app.window_size = size
                    app.focus()
                    app.point(400, 300)

                app.key("space")  # the inspection runs while the window changes
                step("equal", (1000, 750))
                step("plus", (1200, 900))
                step("minus", (1000, 750))
                step("KP_Add", (1200, 900))
                app.wait_drawn()
                # The inspection goes on; the solve starts and stops as ever.
                app.key_down("space")
                time.sleep(0.2)
                app.key_up("space")
                time.sleep(0.5)
                app.key("a")
                notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
                assert 0.3 < notches[0][1] < 2.0, notches

                # During a solve, Ctrl stops it as any key does; the solve is
                # kept with its time, and the window still changes.
                app.key("s")
                app.key("space")
                time.sleep(0.3)
                app.key_down("space")
                time.sleep(0.2)
                released = time.monotonic()
                app.key_up("space")
                time.sleep(0.8)
                pressed = time.monotonic()
                app.key_down("Control_L")
                app.key("minus")
                app.key_up("Control_L")
                notches = app.wait_notches("3X3X3", lambda n: len(n) == 2)
                assert plausible(notches[1][1], (pressed - released - 0.05, pressed - released + 0.05)), notches
                wait_for(lambda: window_sizes(app)[-1] == (1000, 750), what="the smaller window")
                assert app.stop() == 0
                assert ini_values(app.read("spinlap.ini"))["scale"] == "1.25"
        finally:
            display.close()

    def scenario_bad_and_too_large_scales(self):
        # Anything but a number from 1 to 3 gives 1; a scale the screen cannot
        # hold is reduced to the largest step that fits, and the log says so.
        for text in ("0", "-1", "nan", "1e9", "big"):
            with Lapvane(self.build_dir) as app:
                app.write("spinlap.ini", f"[general]\nscale = {text}\n")
                app.start()
                assert app.stop() == 0
                assert "Set windowed mode 800 x 600 x 32bpx" in app.read("spinlap.log"), text
                assert ini_values(app.read("spinlap.ini"))["scale"] == "1", text
        with Lapvane(self.build_dir, window_size=(1000, 750)) as app:  # on a 1024 x 768 screen
            app.write("spinlap.ini", "[general]\nscale = 3\n")
            app.start()
            assert app.stop() == 0
            log = app.read("spinlap.log")
            assert "(WW) Scale 3.00 does not fit the 1024 x 768 desktop: using 1.25" in log, log[:600]
            assert "Set windowed mode 1000 x 750 x 32bpx" in log
            assert ini_values(app.read("spinlap.ini"))["scale"] == "1.25"

    def scenario_full_screen_centres_the_scaled_picture_and_maps_the_mouse(self):
        display = Display(1920, 1080)
        try:
            with Lapvane(self.build_dir, display=display, window_size=(1920, 1080)) as app:
                app.write("spinlap.ini", "[general]\nwindowed = false\nscale = 1.5\n")
                app.start()
                assert "Set fullscreen mode 1920 x 1080 x 32bpx" in app.read("spinlap.log")
                app.point(420, 300)
                time.sleep(0.3)
                screen = app.screen_image()
                # The picture is 1440 x 1080 at x 240; the bars beside it are
                # one flat colour, the picture's edge is not.
                for box in ((0, 0, 240, 1080), (1680, 0, 1920, 1080)):
                    colours = set(screen.crop(box).getdata())
                    assert colours == {(12, 14, 17)}, (box, list(colours)[:5])
                assert len(set(screen.crop((240, 0, 260, 1080)).getdata())) > 1
                # The session label, centred at 400 in the picture, is
                # centred on the screen.
                header = screen.crop((240, int(12 * 1.8), 1680, int(36 * 1.8)))
                lit = [x for x in range(header.width) for y in range(header.height)
                       if min(header.getpixel((x, y))) > 170]
                assert lit and abs((min(lit) + max(lit)) / 2 - 720) < 20, (min(lit), max(lit))

                # A click on Exit at its mapped place asks the question.
                plain = app.screen_image()

                def asking():
                    header = (240, 0, 1680, 60)
                    return mean_brightness(app.screen_image(), header) < 0.6 * mean_brightness(plain, header)
                app.click(*resource_center("res/resources", "btnExit"))
                wait_for(asking, what="the exit question")
                # Answered no, and seen to be gone: a Return while it is open
                # would answer yes and end the program. (A frame of the whole
                # screen can take half a second on a busy machine, and a key
                # released within one frame is not seen: asked again.)
                for _ in range(5):
                    app.key("Escape", hold=0.6)
                    if wait_for(lambda: not asking(), timeout=3, quiet=True):
                        break
                assert not asking()

                # Alt+Return, pressed once as a person does: back to a
                # window at the scale of the setting, one switch.
                def switches():
                    return app.read("spinlap.log").count("\nSwitching videomode to ")
                before = switches()
                app.key_down("Alt_L")
                app.key_down("Return")
                time.sleep(0.08)
                app.key_up("Return")
                app.key_up("Alt_L")
                wait_for(lambda: switches() == before + 1, what="the switch to a window")
                time.sleep(1.0)
                assert switches() == before + 1, switches()
                wait_for(lambda: len(window_sizes(app)) == 1 + switches(), what="the new window")
                assert app.process.poll() is None
                assert window_sizes(app)[-1] == (1200, 900), window_sizes(app)
                app.window_size = (1200, 900)
                app.refocus()
                assert app.stop() == 0
                values = ini_values(app.read("spinlap.ini"))
                assert values["windowed"] == "true" and values["scale"] == "1.5", values
        finally:
            display.close()

    def scenario_every_alt_enter_switches(self):
        # A person's Alt+Enter: Alt held, Enter tapped, both let go, a pause,
        # again. Each press switches, once; the desktop then focuses the new
        # window, as a window manager does.
        with Lapvane(self.build_dir) as app:
            app.start()

            def switches():
                return app.read("spinlap.log").count("\nSwitching videomode to ")
            for press in range(1, 9):
                app.key_down("Alt_L")
                time.sleep(0.05)
                app.key_down("Return")
                time.sleep(0.09)
                app.key_up("Return")
                time.sleep(0.04)
                app.key_up("Alt_L")
                wait_for(lambda: switches() == press, what=f"switch {press}")
                app.window_size = app.display.size if press % 2 else app.windowed_size
                app.refocus()
                time.sleep(0.3)
                assert switches() == press, (press, switches())
            assert app.stop() == 0
            assert ini_values(app.read("spinlap.ini"))["windowed"] == "true"


if __name__ == "__main__":
    main(Scale)
