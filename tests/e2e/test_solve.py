"""A person timing solves with the real program: choosing the puzzle with the
digit keys and on the strip, inspection, starting by releasing space or by
the inspection running out, stopping with a key."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (Lapvane, Scenarios, count_pixels, ini_values, main, plausible,  # noqa: E402
                     resource_rect)

# The big timer is centred at (400, 105); its digits stay inside this box.
TIMER_BOX = (240, 95, 560, 205)


def is_red(p):
    return p[0] > 200 and p[1] < 70 and p[2] < 70


def is_yellow(p):
    return p[0] > 200 and p[1] > 200 and p[2] < 70


def is_white(p):
    return min(p) > 200


def timer_colours(image):
    """How many red, yellow and white pixels the timer digits have."""
    return {name: count_pixels(image, TIMER_BOX, test)
            for name, test in (("red", is_red), ("yellow", is_yellow), ("white", is_white))}


# ---- what a scramble of each puzzle type looks like

FACES = "LRFBUD"


def check_cube_scramble(text, moves, wide, layers, pocket):
    tokens = text.split(" ")
    assert len(tokens) == moves, (len(tokens), text)
    pattern = re.compile(r"([23])?([LRFBUD])(w)?(2|')?")
    last = previous = -1
    for token in tokens:
        match = pattern.fullmatch(token)
        assert match, (token, text)
        digit, face, w, _ = match.groups()
        assert bool(digit) <= layers and bool(w) <= wide, (token, text)
        f = FACES.index(face)
        if pocket:  # never the same face nor a neighbour in "LRFBUD"
            assert abs(f - last) > 1, (token, text)
        else:
            assert f != last and f != previous, (token, text)
        previous, last = last, f


def check_pyraminx_scramble(text):
    tokens = text.split(" ")
    assert len(tokens) == 25, text
    letters = []
    for token in tokens:
        assert re.fullmatch(r"[LRUBlrub]'?", token), (token, text)
        letters.append(token[0].upper())
    assert all(a != b for a, b in zip(letters, letters[1:])), text


def check_square1_scramble(text):
    twists = text.split(" ")
    assert 15 <= len(twists) <= 19 and len(text) <= 118, text
    for twist in twists:
        match = re.fullmatch(r"\((-?\d),(-?\d)\)", twist)
        assert match and all(-5 <= int(v) <= 6 for v in match.groups()), (twist, text)


# Catalogue index -> profile key and the scramble's rules.
PUZZLES = {
    0: ("2X2X2", lambda s: check_cube_scramble(s, 15, False, False, True)),
    1: ("3X3X3", lambda s: check_cube_scramble(s, 25, False, False, False)),
    5: ("7X7X7", lambda s: check_cube_scramble(s, 100, False, True, False)),
    6: ("SQUARE_1", check_square1_scramble),
    7: ("PYRAMINX", check_pyraminx_scramble),
}


def strip_slot_center(slot):
    """Centre of a visible slot (0 to 3) of the puzzle strip."""
    left, top, width, height = resource_rect("res/puzzles/resources", "animPuzzles")
    return int(left + width / 2), int(top + height / 2 + 76 * slot)


class Solving(Scenarios):
    def scenario_solves_on_puzzles_chosen_by_keys_and_on_the_strip(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)  # over the scramble box, away from every control
            started = time.time()
            # The first run starts on the 3x3x3; "2" and "7" choose the 2x2x2
            # and the 7x7x7; the strip then shows 7x7x7 to Master Pyramorphinx:
            # one notch of the wheel down over it and a click on its second
            # slot choose the Pyraminx, a click on its first slot the Square-1.
            choices = [(1, lambda: None), (0, lambda: app.key("2")), (5, lambda: app.key("7")),
                       (7, lambda: (app.wheel(*strip_slot_center(1), 1), time.sleep(0.4),
                                    app.click(*strip_slot_center(1)))),
                       (6, lambda: app.click(*strip_slot_center(0)))]
            measured = {}
            for index, choose in choices:
                choose()
                time.sleep(0.3)
                app.point(400, 250)
                measured[index] = app.solve(0.6)
                key = PUZZLES[index][0]
                app.wait_notches(key, lambda n: len(n) == 1, what=f"the solve on {key}")
            assert app.stop() == 0
            ended = time.time()

            profile = app.read("spinlap.profile")
            for index, (key, check_scramble) in PUZZLES.items():
                notches = [line for line in profile.split("\n") if line.startswith(key + " = ")]
                assert len(notches) == 3, (key, notches)  # one notch, three lines
                date, recorded, flag = notches[0][len(key) + 3:].split(" ")
                assert started - 1 <= int(date) <= ended, (key, date)
                assert plausible(float(recorded), measured[index]), (key, recorded, measured[index])
                assert flag == "0" and notches[2] == key + " = ", (key, notches)
                check_scramble(notches[1][len(key) + 3:])
            # Nothing was recorded anywhere else, and the last choice is kept.
            assert profile.count(" = ") == 3 * len(PUZZLES), profile
            assert ini_values(app.read("spinlap.ini"))["last_puzzle_type"] == "6"

    def scenario_instant_taps_stop_every_solve(self):
        # Press and release back to back, in one X request each, often
        # between two frames: every solve still stops, at its own time.
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            app.key("3")
            measured = []
            for count in range(1, 13):
                measured.append(app.solve(0.2 + 0.05 * count, stop_key="qwertyuiopzx"[count - 1]))
                app.wait_notches("3X3X3", lambda n, c=count: len(n) == c, timeout=3,
                                 what=f"solve {count} stopped by an instant tap")
            notches = app.notches()
            assert len(notches) == 12, notches
            for notch, bounds in zip(notches, measured):
                assert plausible(notch[1], bounds), (notch, bounds)

    def scenario_inspection_that_runs_out_starts_the_solve(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            pressed_before = time.monotonic()
            app.key("space")
            pressed_after = time.monotonic()
            time.sleep(1.0)
            inspecting = timer_colours(app.window_image())
            # Nothing more is pressed: the clock starts by itself at 15 s.
            time.sleep(16.0 - (time.monotonic() - pressed_before))
            running = timer_colours(app.window_image())
            assert app.notches("3X3X3") == [], "a running solve is saved only when it stops"
            time.sleep(0.5)
            stop_before = time.monotonic()
            app.key("Return")
            stop_after = time.monotonic()
            notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
            assert app.stop() == 0

            assert inspecting["red"] > 500 and inspecting["white"] == 0, inspecting
            assert running["white"] > 500 and running["red"] == 0, running
            bounds = (stop_before - pressed_after - 15.0, stop_after - pressed_before - 15.0)
            assert plausible(notches[0][1], bounds), (notches[0][1], bounds)

    def scenario_hold_to_arm_ignores_a_brush_and_arms_on_a_hold(self):
        # Without inspection, with csTimer's 0.3 s: a quick tap and a short
        # press start nothing, and the scramble stays; a press held past the
        # hold shows the ready yellow, and its release starts the clock.
        with Lapvane(self.build_dir) as app:
            # The Megaminx has no classic scramble, so no picture under the timer's place.
            app.write("spinlap.ini", "[general]\ninspection = off\nhold_to_arm = 0.3\nlast_puzzle_type = 9\n")
            app.start()
            app.point(400, 250)
            app.xdotool("key", "--delay", "0", "space")  # a tap: press and release together
            app.key_down("space")
            time.sleep(0.1)
            app.key_up("space")
            time.sleep(0.5)
            after_short = timer_colours(app.window_image())
            assert app.notches("MEGAMINX") == []

            app.key_down("space")
            time.sleep(0.8)
            armed = timer_colours(app.window_image())
            released_before = time.monotonic()
            app.key_up("space")
            released_after = time.monotonic()
            time.sleep(0.6)
            stop_before = time.monotonic()
            app.xdotool("key", "--delay", "0", "a")
            stop_after = time.monotonic()
            notches = app.wait_notches("MEGAMINX", lambda n: len(n) == 1)
            assert app.stop() == 0

            assert after_short["yellow"] == 0 and after_short["red"] == 0, after_short  # the scramble again
            assert armed["yellow"] > 500 and armed["red"] == 0, armed
            bounds = (stop_before - released_after, stop_after - released_before)
            assert plausible(notches[0][1], bounds), (notches[0][1], bounds)
            assert ini_values(app.read("spinlap.ini"))["hold_to_arm"] == "0.3"

    def scenario_space_held_during_inspection_starts_the_solve_on_release(self):
        with Lapvane(self.build_dir) as app:
            app.start()
            app.point(400, 250)
            app.key("space")
            time.sleep(0.5)
            app.key_down("space")
            time.sleep(1.5)
            held = timer_colours(app.window_image())
            assert app.notches("3X3X3") == []
            released_before = time.monotonic()
            app.key_up("space")
            released_after = time.monotonic()
            time.sleep(0.5)
            # A click does not stop the clock; a key does.
            app.click(400, 250)
            time.sleep(0.5)
            running = timer_colours(app.window_image())
            stop_before = time.monotonic()
            app.key("x")
            stop_after = time.monotonic()
            notches = app.wait_notches("3X3X3", lambda n: len(n) == 1)
            assert app.stop() == 0

            assert held["yellow"] > 500 and held["white"] == 0 and held["red"] == 0, held
            assert running["white"] > 500 and running["yellow"] == 0, running
            bounds = (stop_before - released_after, stop_after - released_before)
            assert plausible(notches[0][1], bounds), (notches[0][1], bounds)


if __name__ == "__main__":
    main(Solving)
