#!/usr/bin/python3
"""Drawing: draw calls and primitives per frame of the main screen in each
state, from the frame log of the real program under Xvfb.

Three sessions: empty; 40 solves of the 3x3x3 (a full time list of 20 rows
and a full chart of 21 points); and a profile of 100,000 notches over the
eleven puzzles. In each, the screen is taken through its states: scramble,
a tooltip over the time list, inspection, ready (space held), running, done,
the comments dialog and the exit confirmation. Counts are deterministic: they
do not depend on the machine or its load.

    /usr/bin/python3 bench/drawing.py [build-bench]
"""

import os
import shutil
import tempfile
import time

import big_session
import lvbench

SETTLE = 0.3
WINDOW = 0.5


def measure(program):
    time.sleep(SETTLE)
    first = lvbench.now_us()
    time.sleep(WINDOW)
    last = lvbench.now_us()
    frames = program.frames(covering=last).frames_between(first, last)
    return {"frames": len(frames), "draw_calls": lvbench.median([f.draws for f in frames]),
            "draw_calls_max": max(f.draws for f in frames),
            "primitives": lvbench.median([f.primitives for f in frames]),
            "primitives_max": max(f.primitives for f in frames)}


def walk(program):
    states = {}
    send = program.sender
    app = program.app
    states["scramble"] = measure(program)
    app.point(717, 110)  # first row of the time list
    states["tooltip over the time list"] = measure(program)
    app.point(700, 590)
    send.key("space")
    states["inspection"] = measure(program)
    send.send("keydown space")
    states["ready (space held)"] = measure(program)
    send.send("keyup space")
    states["running"] = measure(program)
    send.key("a")
    states["done"] = measure(program)
    send.key("c")
    states["comments dialog"] = measure(program)
    send.key("Escape")
    time.sleep(0.2)
    app.click(*lvbench.resource_center("res/resources", "btnExit"))
    app.point(700, 590)
    states["exit confirmation"] = measure(program)
    return states


def main():
    args = lvbench.parse_args(__doc__)
    results = {"machine": lvbench.machine(), "sessions": {}}
    workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
    try:
        full = os.path.join(workdir, "full.profile")
        with open(full, "w") as f:
            f.write(big_session.HEADER)
            for i in range(40):
                f.write(f"3X3X3 = {1_700_000_000 + 60 * i} {10 + (i * 7) % 13 + 0.37:g} {2 if i % 9 == 4 else 0}\n"
                        f"3X3X3 = R U F' L2 D B R' U2\n3X3X3 = \n")
        big = os.path.join(workdir, "big.profile")
        big_session.make_profile(big, 100_000)
        for name, profile in (("empty", None), ("40 solves (full list and chart)", full),
                              ("100,000 notches", big)):
            user = os.path.join(workdir, "user-" + str(len(results["sessions"])))
            os.makedirs(os.path.join(user, "spinlap"))
            if profile:
                shutil.copy(profile, os.path.join(user, "spinlap", "spinlap.profile"))
            with lvbench.Program(args.build_dir, profile_dir=user) as program:
                program.start()
                program.sender.key("3")
                time.sleep(0.5)
                results["sessions"][name] = walk(program)
                program.stop()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    for name, states in results["sessions"].items():
        print(f"\n{name}:")
        lvbench.print_table([(s, m["draw_calls"], m["draw_calls_max"], m["primitives"], m["primitives_max"])
                             for s, m in states.items()],
                            ["state", "draw calls", "max", "primitives", "max"])
    lvbench.write_results(args.build_dir, "drawing", results)


if __name__ == "__main__":
    main()
