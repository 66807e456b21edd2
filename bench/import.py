"""Importing 100,000 solves with `spinlap --import`: wall time and peak memory
of the whole process, for a csTimer export and a Twisty Timer backup, into an
empty profile and again into the profile that already holds them (every solve
a duplicate).

    /usr/bin/python3 bench/import.py BUILD_DIR [--solves 100000] [--runs 5]
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

SCRAMBLE_MOVES = ["R", "R'", "R2", "U", "U'", "U2", "F", "F'", "F2", "L", "L'", "D", "D2", "B'"]


def scramble(rng):
    return " ".join(rng.choice(SCRAMBLE_MOVES) for _ in range(20))


def make_cstimer(path, count, rng):
    """Ten sessions of 3x3x3, 2x2x2, ... types, dates one minute apart."""
    types = ["333", "222so", "444wca", "555wca", "666wca", "777wca", "sqrs", "pyrso", "mgmp", "333oh"]
    sessions = {f"session{i + 1}": [] for i in range(len(types))}
    for n in range(count):
        penalty = rng.choice([0] * 18 + [2000, -1])
        comment = "a comment" if n % 50 == 0 else ""
        sessions[f"session{n % len(types) + 1}"].append(
            [[penalty, rng.randint(3000, 90000)], scramble(rng), comment, 1500000000 + 60 * n])
    sessions["properties"] = {"sessionData": {str(i + 1): {"name": t, "opt": {"scrType": t}}
                                              for i, t in enumerate(types)}}
    with open(path, "w") as f:
        json.dump(sessions, f)


def make_twisty(path, count, rng):
    codes = ["333", "222", "444", "555", "666", "777", "sq1", "pyra", "mega"]
    with open(path, "w") as f:
        f.write('"Puzzle";"Category";"Time(millis)";"Date(millis)";"Scramble";"Penalty";"Comment"\n')
        for n in range(count):
            f.write(f'"{codes[n % len(codes)]}";"Normal";"{rng.randint(3000, 90000)}";'
                    f'"{(1500000000 + 60 * n) * 1000}";"{scramble(rng)}";"{rng.choice([0] * 18 + [1, 2])}";'
                    f'"{"said ""hi""" if n % 50 == 0 else ""}"\n')


def run_import(program, file, user_dir):
    env = dict(os.environ, USERPROFILE=user_dir)
    started = time.monotonic()
    process = subprocess.Popen([program, "--import", file], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - started
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"import failed: {process.stderr.read().decode()}")
    return seconds, usage.ru_maxrss / 1024.0  # MB


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--solves", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build), "spinlap")
    work = tempfile.mkdtemp(prefix="lapvane-import-bench-")
    try:
        rng = random.Random(7)
        files = {"csTimer": os.path.join(work, "cstimer.json"), "Twisty Timer": os.path.join(work, "twisty.csv")}
        make_cstimer(files["csTimer"], args.solves, rng)
        make_twisty(files["Twisty Timer"], args.solves, rng)
        results = []
        print(f"load: {open('/proc/loadavg').read().split()[:3]}")
        print(f"{'file':14} {'MB':>6} {'into':10} {'median s':>9} {'max s':>7} {'peak MB':>8}")
        for kind, path in files.items():
            for into in ("empty", "same again"):
                times, peaks = [], []
                for _ in range(args.runs):
                    user_dir = tempfile.mkdtemp(dir=work)
                    if into == "same again":
                        run_import(program, path, user_dir)
                    seconds, peak = run_import(program, path, user_dir)
                    times.append(seconds)
                    peaks.append(peak)
                    shutil.rmtree(user_dir)
                size = os.path.getsize(path) / 1e6
                print(f"{kind:14} {size:6.1f} {into:10} {median(times):9.3f} {max(times):7.3f} {max(peaks):8.1f}")
                results.append({"file": kind, "megabytes": size, "into": into, "solves": args.solves,
                                "median_s": median(times), "max_s": max(times), "peak_mb": max(peaks)})
        out_dir = os.path.join(os.path.abspath(args.build), "bench-results")
        os.makedirs(out_dir, exist_ok=True)
        with open(os.path.join(out_dir, "import.json"), "w") as f:
            json.dump(results, f, indent=1)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
