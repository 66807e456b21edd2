"""`spinlap --stats`: a long csTimer history brought in with `--import`, then
every value of `--stats --json` against the WCA's rules worked out here in
plain Python; the table, the puzzle filter and the errors; and that the
command only reads, even while another copy holds the data folder. No window
is needed: the program runs without a display."""

import fcntl
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from decimal import Decimal

sys.path.insert(0, os.path.dirname(__file__))
from lapvane import Scenarios, main  # noqa: E402

WINDOWS = [("single", 1), ("mo3", 3), ("ao5", 5), ("ao12", 12), ("ao50", 50), ("ao100", 100), ("ao1000", 1000)]
CSTIMER_PLUS_TWO, CSTIMER_DNF = 2000, -1


class DataFolder:
    """A private per-user folder and the environment that points the program at it."""

    def __init__(self, build_dir):
        self.program = os.path.join(build_dir, "spinlap")
        self.base = tempfile.mkdtemp(prefix="lapvane-stats-")
        self.env = dict(os.environ, USERPROFILE=self.base, TZ="UTC")
        self.env.pop("DISPLAY", None)
        self.path = os.path.join(self.base, "spinlap")

    def run(self, *args):
        return subprocess.run([self.program, *args], env=self.env, capture_output=True, text=True, timeout=120)

    def listing(self):
        if not os.path.isdir(self.path):
            return None
        listing = {}
        for name in sorted(os.listdir(self.path)):
            with open(os.path.join(self.path, name), "rb") as f:
                listing[name] = f.read()
        return listing

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.base, ignore_errors=True)


def history(seed, count, dnf_first=0.15, dnf_rest=0.04):
    """csTimer solves [[penalty, ms], scramble, comment, date]: milliseconds
    below a minute (the profile keeps six digits), half of them on a 0.1 s
    grid so that equal times occur, more DNFs in the first 200."""
    rng = random.Random(seed)
    solves = []
    for i in range(count):
        ms = rng.randint(5000, 59999)
        if rng.random() < 0.5:
            ms = ms // 100 * 100
        roll = rng.random()
        dnf = dnf_first if i < 200 else dnf_rest
        penalty = CSTIMER_DNF if roll < dnf else CSTIMER_PLUS_TWO if roll < dnf + 0.06 else 0
        solves.append([[penalty, ms], f"R U F{i}", "", 1600000000 + 30 * i])
    return solves


def value_ms(solve):
    """A solve's value by the rules: its time, +2 s for a +2; None for a DNF."""
    (penalty, ms) = solve[0]
    if penalty == CSTIMER_DNF:
        return None
    return ms + (2000 if penalty == CSTIMER_PLUS_TWO else 0)


def window_mean(values, size):
    """("time", sum, count), ("dnf",) for a window, by sorting it whole."""
    trim = 0 if size < 5 else -(-size // 20)
    dnfs = sum(1 for v in values if v is None)
    if dnfs > trim:
        return ("dnf",)
    times = sorted(v for v in values if v is not None)
    kept = times[trim:len(times) - (trim - dnfs)]
    return ("time", sum(kept), len(kept))


def as_json(result):
    """The JSON's value: seconds to the millisecond, half up; "DNF"; None."""
    if result is None:
        return None
    if result[0] == "dnf":
        return "DNF"
    _, total, count = result
    return Decimal((2 * total + count) // (2 * count)) / 1000


def model(solves):
    values = [value_ms(s) for s in solves]
    timed = [v for v in values if v is not None]
    out = {"solves": len(values), "dnf": len(values) - len(timed),
           "mean": as_json(("time", sum(timed), len(timed))) if timed else None, "best": {}, "current": {}}
    for key, size in WINDOWS:
        windows = [window_mean(values[i:i + size], size) for i in range(len(values) - size + 1)]
        best = None
        for w in windows:
            if best is None or (w[0] == "time" and (best[0] == "dnf" or w[1] < best[1])):
                best = w
        out["best"][key] = as_json(best)
        out["current"][key] = as_json(windows[-1] if windows else None)
    return out


def cstimer_file(sessions):
    """A csTimer export: each session a list of solves and its scramble type."""
    data, properties = {}, {}
    for number, (scramble_type, solves) in enumerate(sessions, 1):
        data[f"session{number}"] = solves
        properties[str(number)] = {"name": f"S{number}", "opt": {"scrType": scramble_type}}
    data["properties"] = {"sessionData": properties}
    return json.dumps(data)


class StatsCommand(Scenarios):
    def scenario_an_imported_history_agrees_with_the_rules(self):
        sessions = {"3x3x3": ("333", history(27, 1200)),
                    "2x2x2": ("222so", history(3, 4)),
                    "Pyraminx": ("pyrso", [[[CSTIMER_DNF, 4000 + i], "U", "", 1600000000 + i] for i in range(3)])}
        with DataFolder(self.build_dir) as folder:
            export = os.path.join(folder.base, "cstimer.txt")
            with open(export, "w", encoding="utf-8") as f:
                f.write(cstimer_file(list(sessions.values())))
            imported = folder.run("--import", export)
            assert imported.returncode == 0, imported.stderr

            result = folder.run("--stats", "--json")
            assert result.returncode == 0, result.stderr
            got = json.loads(result.stdout, parse_float=Decimal)
            assert sorted(got) == sorted(sessions), got.keys()
            for name, (_, solves) in sessions.items():
                want = model(solves)
                for field in ("solves", "dnf", "mean"):
                    assert got[name][field] == want[field], (name, field, got[name][field], want[field])
                for kind in ("best", "current"):
                    assert got[name][kind] == want[kind], (name, kind, got[name][kind], want[kind])
            # The best of every average had DNF windows to pass over.
            values = [value_ms(s) for s in sessions["3x3x3"][1]]
            for key, size in WINDOWS[2:]:
                assert any(window_mean(values[i:i + size], size)[0] == "dnf"
                           for i in range(len(values) - size + 1)), key
            # Every number is written from whole milliseconds.
            numbers = re.findall(r":\s*(-?[0-9][0-9.eE+-]*)", result.stdout)
            decimals = [n for n in numbers if "." in n]
            assert decimals and all(re.fullmatch(r"[0-9]+\.[0-9]{3}", n) for n in decimals), decimals

            one = folder.run("--stats", "--json", "--puzzle", "pyraminx")
            assert one.returncode == 0, one.stderr
            assert list(json.loads(one.stdout)) == ["Pyraminx"], one.stdout
            table = folder.run("--stats", "--puzzle", "2x2x2")
            assert table.returncode == 0, table.stderr
            assert table.stdout.startswith("2x2x2: 4 solves, "), table.stdout
            assert re.search(r"\n  ao5 +--:--\.-- +--:--\.--\n", table.stdout), table.stdout

    def scenario_it_only_reads_even_while_the_folder_is_held(self):
        with DataFolder(self.build_dir) as folder:
            empty = folder.run("--stats", "--json")
            assert (empty.returncode, empty.stdout) == (0, "{}\n"), empty
            assert folder.listing() is None, "reading made the data folder"

            export = os.path.join(folder.base, "cstimer.txt")
            with open(export, "w", encoding="utf-8") as f:
                f.write(cstimer_file([("333", history(5, 30))]))
            assert folder.run("--import", export).returncode == 0
            before = folder.listing()

            # Another copy of the program holds the folder: an import is
            # refused, the statistics are read all the same.
            with open(os.path.join(folder.path, "spinlap.lock"), "a") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                refused = folder.run("--import", export)
                assert refused.returncode != 0, refused
                held = folder.run("--stats", "--json")
                fcntl.flock(lock, fcntl.LOCK_UN)
            assert held.returncode == 0, held.stderr
            assert json.loads(held.stdout)["3x3x3"]["solves"] == 30, held.stdout
            assert folder.listing() == before

            unknown = folder.run("--stats", "--puzzle", "clock")
            assert unknown.returncode == 2 and "the names are: 2x2x2" in unknown.stderr, unknown
            alone = folder.run("--json")
            assert alone.returncode == 2 and "--json goes with --stats" in alone.stderr, alone
            assert folder.listing() == before


if __name__ == "__main__":
    main(StatsCommand)
