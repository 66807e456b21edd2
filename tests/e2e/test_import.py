"""Solves brought from csTimer and Twisty Timer with `spinlap --import`: they
join the profile in date order, a second import adds nothing, the running
program refuses an import, and the program then shows the imported solves in
its time list with statistics that match an independent calculation. Then
out again with `spinlap --export`: a csTimer file that another folder imports
to the same profile byte for byte, a CSV that Python's own reader reads back
to the profile's solves, and an existing file that no refusal touches."""

import csv
import io
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import (PUZZLE_KEYS, SHORT_NAMES, Lapvane, Scenarios, count_pixels, main, profile_text,  # noqa: E402
                     resource_rect)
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
    return run_spinlap(app, "--import", os.path.join(FIXTURES, name), *extra)


def run_spinlap(app, *arguments):
    return subprocess.run([os.path.join(app.program_dir, "spinlap"), *arguments], env=app.env,
                          capture_output=True, text=True, timeout=60)


PENALTY_TEXTS = {FLAG_NONE: "", FLAG_PLUS2: "+2", FLAG_DNF: "DNF"}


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

    def scenario_only_the_plain_event_joins_a_puzzle(self):
        # One-handed, blindfolded and feet sessions are other events: merged
        # into the 3x3x3 and 4x4x4 they spoilt the statistics. Each is left
        # out and named with its count; --puzzle still takes a file whole.
        with Lapvane(self.build_dir) as app:
            result = run_import(app, "cstimer_events.json")
            assert result.returncode == 0, result.stderr
            for line in ('Skipped session "OH" (type "333oh", 2 solves)',
                         'Skipped session "Blind 4" (type "444bld", 1 solve)',
                         'Skipped session "Feet" (type "333ft", 1 solve)'):
                assert line in result.stdout, result.stdout
            assert "1 solves" not in result.stdout, result.stdout
            assert [n[1] for n in app.notches("3X3X3")] == [11.0], app.notches("3X3X3")
            assert app.notches("4X4X4") == [], app.notches("4X4X4")
            forced = run_import(app, "cstimer_events.json", "--puzzle", "3x3x3")
            assert forced.returncode == 0, forced.stderr
            assert sorted(n[1] for n in app.notches("3X3X3")) == [11.0, 21.0, 22.0, 31.0, 61.0]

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

    def scenario_solves_leave_as_they_came_in(self):
        with Lapvane(self.build_dir) as app:
            assert run_import(app, "cstimer_round_trip.json").returncode == 0
            profile = app.read("spinlap.profile", binary=True)
            out = os.path.join(app.profile_dir, "solves.json")
            result = run_spinlap(app, "--export", out, "--format", "cstimer")
            assert result.returncode == 0, result.stderr
            assert result.stdout == f"Wrote 9 solves of 6 puzzles to {out} (csTimer import file)\n", result.stdout

            # Another machine's empty folder gets the same profile.
            with Lapvane(self.build_dir) as other:
                back = run_spinlap(other, "--import", out)
                assert back.returncode == 0, back.stderr
                assert other.read("spinlap.profile", binary=True) == profile

            table = os.path.join(app.profile_dir, "solves.csv")
            result = run_spinlap(app, "--export", table, "--format", "csv")
            assert result.returncode == 0, result.stderr
            with open(table, newline="", encoding="utf-8") as f:
                raw = f.read()
            assert raw.count("\r\n") == 10 and "\n" not in raw.replace("\r\n", ""), raw
            rows = list(csv.reader(io.StringIO(raw)))
            assert rows[0] == ["puzzle", "date", "time_ms", "penalty", "scramble", "comment"], rows[0]
            want = []
            for index, key in enumerate(PUZZLE_KEYS):
                for date, seconds, flag, scramble, comment in app.notches(key):
                    when = time.strftime("%Y-%m-%dT%H:%M:%S+00:00", time.gmtime(date))  # TZ=UTC
                    want.append([SHORT_NAMES[index], when, seconds, PENALTY_TEXTS[flag], scramble, comment])
            got = [[p, d, float(ms) / 1000, pen, s, c] for p, d, ms, pen, s, c in rows[1:]]
            assert got == want, (got, want)

            # An existing file stays as it is: without --force, and while the
            # program runs even with it.
            refused = run_spinlap(app, "--export", table, "--format", "cstimer")
            assert refused.returncode == 1 and "exists" in refused.stderr, refused
            app.start()
            running = run_spinlap(app, "--export", table, "--format", "cstimer", "--force")
            assert running.returncode == 1 and "already running" in running.stderr, running
            with open(table, newline="", encoding="utf-8") as f:
                assert f.read() == raw
            assert app.stop() == 0
            assert sorted(os.listdir(app.profile_dir)) == ["solves.csv", "solves.json", "spinlap"]


if __name__ == "__main__":
    main(Import)
