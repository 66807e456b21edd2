"""Scrambles of both kinds: `spinlap --scrambles` for every puzzle, its
answers to bad arguments, the kind taken from the settings; and the timer
with WCA scrambles, where a solve keeps the scramble it was made on. The
shapes are checked here; the solvers' correctness is checked against puzzle
models in the unit tests."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Lapvane, Scenarios, main, wait_for  # noqa: E402

CUBE3 = re.compile(r"^([URFDLB]['2]?)( [URFDLB]['2]?)*$")
CUBE2 = re.compile(r"^([URF]['2]?)( [URF]['2]?)*$")
PYRAMINX = re.compile(r"^([ULRB]'?)( [ULRB]'?)*( u'?)?( l'?)?( r'?)?( b'?)?$|^[ulrb]'?( [lrb]'?)*$")
SQUARE1 = re.compile(r"^(\((-?[0-6]),(-?[0-6])\)/ )*\((-?[0-6]),(-?[0-6])\)/?$")
BIG = re.compile(r"^(3?[UDLRFB]w?['2]?)( 3?[UDLRFB]w?['2]?)*$")


def moves(text):
    return text.split(" ")


def faces_repeat(text):
    """Whether two moves in a row turn the same face (a 3x3x3 or 2x2x2 solver never writes that)."""
    faces = [m[0] for m in moves(text)]
    return any(a == b for a, b in zip(faces, faces[1:]))


class Folder:
    def __init__(self, build_dir):
        self.program = os.path.join(build_dir, "spinlap")
        self.base = tempfile.mkdtemp(prefix="lapvane-scrambles-")
        self.env = dict(os.environ, USERPROFILE=self.base)
        self.env.pop("DISPLAY", None)

    def run(self, *args):
        return subprocess.run([self.program, *args], env=self.env, capture_output=True, text=True, timeout=300)

    def settings(self, text):
        os.makedirs(os.path.join(self.base, "spinlap"), exist_ok=True)
        with open(os.path.join(self.base, "spinlap", "spinlap.ini"), "w") as f:
            f.write(text)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.base, ignore_errors=True)


class Scrambles(Scenarios):
    def scenario_every_puzzle_gets_scrambles_of_the_wca_form(self):
        with Folder(self.build_dir) as folder:
            def wca(puzzle, count):
                result = folder.run("--scrambles", puzzle, "--count", str(count), "--kind", "wca")
                assert result.returncode == 0, (puzzle, result.stderr)
                lines = result.stdout.splitlines()
                assert len(lines) == count, (puzzle, lines)
                assert len(set(lines)) == count, (puzzle, "repeats", lines)
                return lines

            for puzzle in ("3x3x3", "Master Pyramorphinx"):
                for line in wca(puzzle, 20):
                    assert CUBE3.match(line) and len(moves(line)) <= 22 and not faces_repeat(line), line
            for line in wca("2x2x2", 20):
                assert CUBE2.match(line) and 4 <= len(moves(line)) <= 11 and not faces_repeat(line), line
            for line in wca("pyraminx", 20):
                assert PYRAMINX.match(line), line
                assert len([m for m in moves(line) if m[0].isupper()]) <= 11, line
            for line in wca("sq1", 10):
                assert SQUARE1.match(line), line
            for line in wca("megaminx", 5):
                tokens = moves(line)
                assert len(tokens) == 77 and sum(t.startswith("U") for t in tokens) == 7, line
            for size, puzzle in ((4, "4x4x4"), (5, "5x5x5"), (6, "6x6x6"), (7, "7x7x7")):
                for line in wca(puzzle, 5):
                    assert BIG.match(line) and len(moves(line)) == 40 + 20 * (size - 4), line
                    assert size >= 6 or "3" not in line, line
            assert folder.run("--scrambles", "Mega", "--kind", "wca").stdout == "n/a\n"

    def scenario_bad_arguments_exit_with_two_and_the_kind_follows_the_settings(self):
        with Folder(self.build_dir) as folder:
            for args, said in ((["--scrambles", "4x4"], "2x2x2, 3x3x3"),
                               (["--scrambles", "3x3x3", "--kind", "random"], "classic, wca"),
                               (["--scrambles", "3x3x3", "--count", "0"], "1 to 100000"),
                               (["--scrambles", "3x3x3", "--count", "100001"], "1 to 100000"),
                               (["--count", "3"], "go with --scrambles")):
                result = folder.run(*args)
                assert result.returncode == 2, (args, result.returncode)
                assert said in result.stderr, (args, result.stderr)
                assert result.stdout == "", (args, result.stdout)
            # No settings: classic, 25 random moves for the 3x3x3.
            classic = folder.run("--scrambles", "3x3x3").stdout.strip()
            assert len(moves(classic)) == 25, classic
            folder.settings("[general]\nscrambles = wca\n")
            wca = folder.run("--scrambles", "2x2x2").stdout.strip()
            assert CUBE2.match(wca) and len(moves(wca)) <= 11, wca
            assert "spinlap.profile" not in os.listdir(os.path.join(folder.base, "spinlap"))

    def scenario_the_timer_with_wca_scrambles_keeps_each_solves_scramble(self):
        with Lapvane(self.build_dir) as app:
            app.write("spinlap.ini", "[general]\nscrambles = wca\nlast_puzzle_type = 1\n")
            app.start()
            app.point(420, 300)
            # A solve begun at once: its Space waits for the scramble if it
            # is still being written.
            app.solve(1.0)
            notches = app.wait_notches("3X3X3", lambda found: len(found) == 1 and found[0][1] > 0.5)
            scramble = notches[0][3]
            assert CUBE3.match(scramble) and len(moves(scramble)) <= 22, scramble
            assert app.stop() == 0


if __name__ == "__main__":
    main(Scrambles)
