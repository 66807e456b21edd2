"""Solves brought from csTimer and Twisty Timer with `spinlap --import`: they
join the profile in date order, a second import adds nothing, the running
program refuses an import, and the program then shows the imported solves in
its time list with statistics that match an independent calculation."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, count_pixels, main, profile_text, resource_rect  # noqa: E402
from session_model import FLAG_DNF, FLAG_NONE, FLAG_PLUS2, export_file_name, export_page  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures", "import")
EARLIER = (1600000060, "14.5", FLAG_NONE, "already here", "mine")

# What the fixtures hold, worked out from the files by hand, in date order,
# merged with the solve that was in the profile before.
EXPECTED = {
    1: [(1600000000, "12.345", FLAG_NONE, "R U R' U'", ""),
        (1600000050, "20.5", FLAG_DNF, "L D", "gave up \"early\" second line"),
        EARLIER,
        (1600000100, "10", FLAG_PLUS2, "F2 B2", "plus two"),
        (1600000400, "11.23", FLAG_NONE, "R U; F", "said \"wow\""),
        (1600000450, "25", FLAG_DNF, "D2", ""),
        (1600000700, "9", FLAG_NONE, "R", "")],
    0: [(1600000200, "3.21", FLAG_NONE, "U R2 F", ""),
        (1600000500, "2.56", FLAG_PLUS2, "U F", "two lines")],
    7: [(1600000800, "3", FLAG_NONE, "U", "hi")],
}

_left, _top, _width, _height = resource_rect("res/notches/resources", "sprNotchBg")


def rows_with_text(app):
    """For each row of the time list, whether it holds text in any of its
    colours (a +2 or DNF row is red)."""
    image = app.window_image()
    return [count_pixels(image, (int(_left), int(_top + row * _height), int(_left + _width),
                                 int(_top + (row + 1) * _height)), lambda p: max(p) > 170) > 10
            for row in range(20)]


def run_import(app, name, *extra):
    return subprocess.run([os.path.join(app.program_dir, "spinlap"), "--import", os.path.join(FIXTURES, name),
                           *extra], env=app.env, capture_output=True, text=True, timeout=60)


class Import(Scenarios):
    def scenario_imported_solves_are_shown_and_counted(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text({1: [EARLIER]}))
            for name in ("cstimer.json", "twisty.csv", "twisty_plain.csv"):
                result = run_import(app, name)
                assert result.returncode == 0, (name, result.stderr)
            assert "3x3x3: 1 added, 0 already there" in result.stdout, result.stdout
            before = app.read("spinlap.profile", binary=True)

            # Again: nothing added, the file untouched, still a success.
            again = run_import(app, "cstimer.json")
            assert again.returncode == 0, again.stderr
            assert "3x3x3: 0 added, 3 already there" in again.stdout, again.stdout
            assert "2x2x2: 0 added, 1 already there" in again.stdout, again.stdout
            assert app.read("spinlap.profile", binary=True) == before

            for index, notches in EXPECTED.items():
                got = app.notches(["2X2X2", "3X3X3", "", "", "", "", "", "PYRAMINX"][index])
                want = [(d, float(t), f, s, c) for d, t, f, s, c in notches]
                assert got == want, (index, got, want)

            app.start()
            app.point(400, 250)
            # Seven solves, then the row of the +2 / DNF / DEL buttons, then nothing.
            rows = rows_with_text(app)
            assert all(rows[:8]) and not any(rows[8:]), rows
            # While the program runs, an import is refused and changes nothing.
            refused = run_import(app, "twisty.csv", "--puzzle", "sq1")
            assert refused.returncode != 0 and "already running" in refused.stderr, refused
            assert app.read("spinlap.profile", binary=True) == before

            name, page = app.export()
            assert name == export_file_name(1600000000), name
            assert page == export_page(1600000000, EXPECTED), page
            assert app.stop() == 0

    def scenario_files_that_are_no_export_change_nothing(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.profile", profile_text({1: [EARLIER]}))
            before = app.read("spinlap.profile", binary=True)
            cases = {"garbage.bin": bytes(range(256)), "empty.json": b"",
                     "truncated.json": b'{"session1":[[[0,12345],"R U","",16000',
                     "wrong.csv": b"Puzzle,Time,Date\n333,1000,1600000000000\n"}
            for name, content in cases.items():
                path = os.path.join(app.profile_dir, name)
                with open(path, "wb") as f:
                    f.write(content)
                result = subprocess.run([os.path.join(app.program_dir, "spinlap"), "--import", path],
                                        env=app.env, capture_output=True, text=True, timeout=60)
                assert result.returncode != 0, name
                assert "nothing was imported" in result.stderr, (name, result.stderr)
                assert app.read("spinlap.profile", binary=True) == before, name
            assert sorted(os.listdir(app.data_dir)) == ["spinlap.profile"]


if __name__ == "__main__":
    main(Import)
