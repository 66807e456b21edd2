"""What the screen shows, judged from screenshots with loose measures that
do not break on small changes of the art: which regions change between
states, the chart's green line, the dimmer behind dialogs, and the
program's own screenshot (Ctrl+S), and a still screen that must be drawn
again after the window was covered, unmapped or switched to full screen."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Display, Lapvane, Scenarios, count_pixels, differing_pixels, main,  # noqa: E402
                     mean_brightness, resource_rect, wait_for)

TITLE_BOX = (250, 46, 550, 74)        # "SCRAMBLE", "GET READY!", "YOUR TIME" centred at (400, 60)
TIMER_BOX = (240, 95, 560, 205)       # the big timer centred at (400, 105)
SCRAMBLE_BOX = (171, 212, 629, 330)   # the scramble box below the big timer's digits
_x, _y, _w, _h = resource_rect("res/chart/resources", "posChart")
# The area and what reaches past its edges: axis ends, the points at them.
CHART_BOX = (int(_x) - 12, int(_y) - 8, int(_x + _w) + 12, int(_y + _h) + 8)
# Everything is drawn before the confirmation dialog (so under its dimmer);
# outside it: the header, the puzzle strip, the statistics column, the chart
# with its title, the bottom row of buttons.
UNDER_CONFIRMATION = [(0, 0, 800, 40), (8, 90, 88, 460), (567, 370, 657, 500), CHART_BOX,
                      (210, 362, 350, 380), (150, 540, 650, 580)]
# Everything is drawn before the comments dialog; outside it: the strip, the
# statistics column, the bottom row of buttons.
UNDER_COMMENTS = [(8, 90, 88, 460), (567, 440, 657, 500), (150, 540, 650, 580)]


def light(p):
    return min(p) > 170


def green_line(p):
    return p[1] > 200 and p[0] < 150 and p[2] < 150


def red_dot(p):
    return p[0] > 200 and p[1] < 80 and p[2] < 80


def white(p):
    return min(p) > 220


class Visual(Scenarios):
    def scenario_regions_change_with_the_timing_states(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(790, 300)  # the cursor out of every region looked at
            shots = {"scramble": app.window_image()}
            app.key("s")
            time.sleep(0.3)
            shots["new scramble"] = app.window_image()
            app.key("space")
            time.sleep(0.5)
            shots["inspection"] = app.window_image()
            app.key("space")
            time.sleep(0.6)
            shots["running"] = app.window_image()
            app.key("a")
            time.sleep(0.3)
            shots["done"] = app.window_image()
            assert app.stop() == 0

            def differ(a, b, box):
                return differing_pixels(shots[a], shots[b], box) > 100

            # The scramble text shows only before a solve; "s" replaces it.
            assert count_pixels(shots["scramble"], SCRAMBLE_BOX, light) > 200
            assert differ("scramble", "new scramble", SCRAMBLE_BOX)
            for state in ("inspection", "running", "done"):
                assert count_pixels(shots[state], SCRAMBLE_BOX, light) == 0, state
            # The title and the big timer tell the states apart.
            assert differ("scramble", "inspection", TITLE_BOX) and differ("inspection", "done", TITLE_BOX)
            assert not differ("running", "done", TITLE_BOX)
            assert differ("scramble", "inspection", TIMER_BOX) and differ("inspection", "done", TIMER_BOX)
            assert count_pixels(shots["done"], TIMER_BOX, white) > 500

    def scenario_inspection_stands_still_behind_a_dialog(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(790, 300)
            plain = app.window_image()
            app.key("space")
            time.sleep(0.3)
            app.click_resource("res/resources", "btnExit")
            app.wait_dialog(plain)
            first = app.window_image()
            time.sleep(2.5)
            later = app.window_image()
            app.click_resource("res/confirmation/resources", "btnNo")
            app.wait_dialog(plain, shown=False)
            answered = app.window_image()
            time.sleep(2.5)
            running_again = app.window_image()
            assert app.stop() == 0
            # The dimmed countdown keeps its number while the question is
            # open, and counts on once it is answered.
            assert differing_pixels(first, later, TIMER_BOX, threshold=10) == 0
            assert differing_pixels(answered, running_again, TIMER_BOX) > 100

    def scenario_chart_draws_points_and_green_lines(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(790, 300)
            empty = app.window_image()
            app.solve(0.5)
            app.wait_notches("3X3X3", lambda n: len(n) == 1)
            app.point(790, 300)
            time.sleep(0.3)
            one = app.window_image()
            app.solve(0.9)
            app.wait_notches("3X3X3", lambda n: len(n) == 2)
            app.point(790, 300)
            time.sleep(0.3)
            two = app.window_image()
            app.key("d", "d")  # DNF: the last point turns red
            app.wait_notches("3X3X3", lambda n: n[-1][2] == 2)
            time.sleep(0.3)
            dnf = app.window_image()
            assert app.stop() == 0

            # One solve: a point, no line; two: a green line joins them.
            assert count_pixels(empty, CHART_BOX, green_line) == 0
            assert count_pixels(one, CHART_BOX, green_line) == 0
            assert count_pixels(one, CHART_BOX, white) > count_pixels(empty, CHART_BOX, white) + 10
            assert count_pixels(two, CHART_BOX, green_line) > 20
            assert count_pixels(two, CHART_BOX, red_dot) == 0
            assert count_pixels(dnf, CHART_BOX, red_dot) > 10

    def scenario_dimmer_darkens_the_screen_behind_dialogs(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 1)
            app.point(790, 300)
            time.sleep(0.3)
            plain = app.window_image()
            app.key("Delete")  # "Delete notch?"
            time.sleep(0.3)
            asking = app.window_image()
            app.key("Escape")
            time.sleep(0.3)
            app.key("c")
            time.sleep(0.3)
            commenting = app.window_image()
            app.key("Escape")
            time.sleep(0.3)
            again = app.window_image()
            assert app.stop() == 0
            assert len(app.notches("3X3X3")) == 1

            for dialog, image, regions in (("confirmation", asking, UNDER_CONFIRMATION),
                                           ("comments", commenting, UNDER_COMMENTS)):
                for box in regions:
                    before, under = mean_brightness(plain, box), mean_brightness(image, box)
                    assert under < 0.6 * before, (dialog, box, before, under)
            # Closed again, the screen is as bright as before.
            for box in UNDER_CONFIRMATION + UNDER_COMMENTS:
                assert abs(mean_brightness(again, box) - mean_brightness(plain, box)) < 3, box

    def scenario_ctrl_s_saves_what_the_screen_shows(self):
        from PIL import Image, ImageChops
        with Lapvane(self.build_dir) as app:
            app.start()
            app.solve(0.3)
            app.wait_notches("3X3X3", lambda n: len(n) == 1)
            app.point(790, 300)
            time.sleep(0.3)
            before = app.window_image()
            app.key_down("Control_L")
            app.key("s")
            app.key_up("Control_L")
            wait_for(lambda: app.pictures("shot-", ".bmp"), what="the screenshot")
            time.sleep(0.3)  # written whole, and its note drawn
            shots = app.pictures("shot-", ".bmp")
            after = app.window_image()
            assert app.stop() == 0
            path = os.path.join(app.pictures_dir, shots[0])
            assert "Note: Screenshot saved: " + path in app.read("spinlap.log")

            assert len(shots) == 1 and re.fullmatch(r"shot-\d{4}\.\d\d\.\d\d-\d{6}\.bmp", shots[0]), shots
            assert os.path.getsize(path) == 54 + 800 * 600 * 3
            with Image.open(path) as saved:
                saved = saved.convert("RGB")
            # The picture is the screen as it was (upright, colours in order).
            difference = list(ImageChops.difference(saved, before).convert("L").getdata())
            assert sum(difference) / len(difference) < 2.0, sum(difference) / len(difference)
            # Ctrl+S is not S: the result stays on the screen, no scramble
            # replaces it; the session line says where the picture went.
            assert differing_pixels(before, after, TIMER_BOX) == 0
            assert count_pixels(after, SCRAMBLE_BOX, light) == 0
            assert differing_pixels(before, after, (200, 12, 600, 38)) > 20


    def scenario_still_screen_covered_unmapped_or_switched_shows_its_picture(self):
        # At rest the program presents no new frames; whatever took its
        # picture away must bring a whole one back. Full screen covers the X
        # screen: one of the program's own size shows the picture unscaled in
        # both modes, so they compare pixel for pixel.
        with Display(800, 600) as display:
            self.still_screen_shows_its_picture(display)

    def still_screen_shows_its_picture(self, display):
        with Lapvane(self.build_dir, display=display) as app:
            app.start()
            app.point(790, 300)
            time.sleep(0.5)
            plain = app.window_image()
            whole = (0, 0, 800, 600)
            assert mean_brightness(plain, whole) > 10

            with CoveringWindow(app.display.name):
                time.sleep(0.3)
                assert mean_brightness(app.window_image(), whole) < 1, "the cover does not show"
            time.sleep(0.3)
            assert differing_pixels(plain, app.window_image(), whole, threshold=0) == 0, "after a cover"

            app.xdotool("windowunmap", "--sync", app.window)
            time.sleep(0.3)
            app.xdotool("windowmap", "--sync", app.window)
            time.sleep(0.3)
            assert differing_pixels(plain, app.window_image(), whole, threshold=0) == 0, "after a map"

            for mode in ("full screen", "window"):
                app.key_down("Alt_L")
                app.key("Return")
                app.key_up("Alt_L")
                time.sleep(1.0)
                app.point(790, 300)
                time.sleep(0.3)
                shown = app.window_image()
                assert differing_pixels(plain, shown, whole, threshold=0) == 0, mode
            assert app.stop() == 0


class CoveringWindow:
    """A black window of another client over the whole screen, for as long
    as the with block lasts (no window manager: it goes where it is put)."""

    def __init__(self, display_name):
        import ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        self.x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                                 ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                                 ctypes.c_ulong]
        for name in ("XMapRaised", "XDestroyWindow"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display_name.encode())
        assert self.display, "cannot open the X display"
        self.window = 0

    def __enter__(self):
        root = self.x11.XDefaultRootWindow(self.display)
        self.window = self.x11.XCreateSimpleWindow(self.display, root, 0, 0, 4000, 4000, 0, 0, 0)
        self.x11.XMapRaised(self.display, self.window)
        self.x11.XSync(self.display, 0)
        return self

    def __exit__(self, *exc):
        self.x11.XDestroyWindow(self.display, self.window)
        self.x11.XSync(self.display, 0)
        self.x11.XCloseDisplay(self.display)


if __name__ == "__main__":
    main(Visual)
