#!/usr/bin/python3
"""Idle cost: CPU seconds per second of the whole process (all threads, from
/proc/PID/stat) and frame pacing, for two builds side by side in the same run
(alternating, so both see the same load): the scramble screen at rest, the
inspection counting down, and a running solve (the clock changes every
frame: the animated stretch).

Per stretch: CPU s/s of the process, of its main thread and of each of its
threads that used any (told apart by thread id: SDL's event thread, where a
build has one, bears the program's name like the main thread), frames per
second, start-to-start frame intervals (median, 99th percentile), the share
of frames presented (a frame that draws what the screen shows is not), and
the 1-minute load. For a build that sleeps to the frame's deadline, how late
the frame function starts after the millisecond its frame was due (the
loop's tick is a millisecond of the same monotonic clock).

    /usr/bin/python3 bench/idle_cost.py BEFORE_BUILD AFTER_BUILD [--seconds 20] [--runs 3]

Each build folder needs spinlap and spinlap.pak (the target bench_programs).
"""

import argparse
import os
import sys
import time

import lvbench


def measure(program, seconds):
    pid = program.pid
    cpu0, threads0 = lvbench.cpu_seconds(pid), lvbench.task_cpu(pid)
    load0 = lvbench.load()[0]
    t0 = lvbench.now_us()
    time.sleep(seconds)
    t1 = lvbench.now_us()
    cpu1, threads1 = lvbench.cpu_seconds(pid), lvbench.task_cpu(pid)
    # A program at rest draws no frame after t1 to wait for; one at 60 fps
    # flushes its log within about a second.
    frames = program.frames(covering=t1, timeout=2.0).frames_between(t0, t1)
    wall = (t1 - t0) / 1e6
    threads = []
    for tid, (name, seconds1) in sorted(threads1.items()):
        used = (seconds1 - threads0.get(tid, (name, 0.0))[1]) / wall
        threads.append({"tid": tid, "name": "main" if tid == pid else name, "cpu_per_s": round(used, 4)})
    main = next((t["cpu_per_s"] for t in threads if t["tid"] == pid), 0.0)
    return {
        "seconds": round(wall, 3),
        "cpu_per_s": round((cpu1 - cpu0) / wall, 4),
        "main_thread_cpu_per_s": main,
        "threads": [t for t in threads if t["cpu_per_s"] > 0.0],
        "frames": len(frames),
        "fps": round(len(frames) / wall, 2),
        "interval_ms": lvbench.summary(program.log.intervals_ms(t0, t1), "ms"),
        "presented_share": round(sum(f.presented for f in frames) / max(1, len(frames)), 3),
        "start_after_tick_us": lvbench.summary([f.start % 1000 for f in frames], "us"),
        "load": [load0, lvbench.load()[0]],
    }


def run_build(build_dir, seconds):
    result = {}
    display = lvbench.Display()
    try:
        with lvbench.Program(build_dir, display=display) as program:
            program.start()
            time.sleep(2.0)
            result["idle"] = measure(program, seconds)
            send = program.sender
            send.key("space")                    # inspection: 15 s counting down
            time.sleep(0.3)
            result["inspection"] = measure(program, min(seconds, 10.0))
            send.send("keydown space")
            time.sleep(0.2)
            send.send("keyup space")             # the solve runs
            time.sleep(0.5)
            result["running"] = measure(program, seconds)
            send.key("a")
            program.stop()
    finally:
        display.close()
    return result


def shown(value, width=6, digits=3):
    return "-".rjust(width) if value is None else f"{value:{width}.{digits}f}"


def median_of(values):
    """The median of the values that exist; None when none does (no frames)."""
    present = [v for v in values if v is not None]
    return round(lvbench.median(present), 3) if present else None


def line(build, stretch, m):
    i = m["interval_ms"]
    threads = ", ".join(f"{t['name']} {t['cpu_per_s']:.4f}" for t in m["threads"])
    print(f"{build:<7} {stretch:<11} CPU {m['cpu_per_s']:6.3f} s/s (main {m['main_thread_cpu_per_s']:6.3f})  "
          f"fps {m['fps']:6.2f}  interval median {shown(i['median'])} p99 {shown(i['p99'])} ms  "
          f"presented {m['presented_share']:5.3f}  load {m['load']}  threads: {threads}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    builds = {"before": os.path.abspath(args.before), "after": os.path.abspath(args.after)}
    for build in builds.values():
        for name in ("spinlap", "spinlap.pak"):
            if not os.path.exists(os.path.join(build, name)):
                sys.exit(f"{name} is missing in {build}: build the target bench_programs first")

    results = {"machine": lvbench.machine(), "builds": builds, "runs": []}
    for run in range(args.runs):
        order = ["before", "after"] if run % 2 == 0 else ["after", "before"]
        runs = {}
        for name in order:
            runs[name] = run_build(builds[name], args.seconds)
            for stretch, m in runs[name].items():
                line(name, stretch, m)
        results["runs"].append(runs)
        print(flush=True)

    medians = {}
    rows = []
    for name in ("before", "after"):
        for stretch in ("idle", "inspection", "running"):
            ms = [r[name][stretch] for r in results["runs"]]
            med = {
                "cpu_per_s": round(lvbench.median([m["cpu_per_s"] for m in ms]), 4),
                "main_thread_cpu_per_s": round(lvbench.median([m["main_thread_cpu_per_s"] for m in ms]), 4),
                "fps": round(lvbench.median([m["fps"] for m in ms]), 2),
                "interval_median_ms": median_of([m["interval_ms"]["median"] for m in ms]),
                "interval_p99_ms": median_of([m["interval_ms"]["p99"] for m in ms]),
                "presented_share": round(lvbench.median([m["presented_share"] for m in ms]), 3),
                "start_after_tick_median_us": median_of([m["start_after_tick_us"]["median"] for m in ms]),
                "start_after_tick_p99_us": median_of([m["start_after_tick_us"]["p99"] for m in ms]),
                "cpu_range": [min(m["cpu_per_s"] for m in ms), max(m["cpu_per_s"] for m in ms)],
            }
            medians.setdefault(name, {})[stretch] = med
            rows.append((name, stretch, med["cpu_per_s"], f"{med['cpu_range'][0]}-{med['cpu_range'][1]}",
                         med["main_thread_cpu_per_s"], med["fps"], med["interval_median_ms"],
                         med["interval_p99_ms"], med["presented_share"], med["start_after_tick_median_us"],
                         med["start_after_tick_p99_us"]))
    results["medians_over_runs"] = medians
    print(f"medians over {args.runs} runs:")
    lvbench.print_table(rows, ["build", "stretch", "CPU s/s", "range", "main thread", "fps", "interval med ms",
                               "interval p99 ms", "presented", "start after tick med us", "p99 us"])
    results["load_at_end"] = lvbench.load()
    lvbench.write_results(builds["after"], "idle_cost", results)


if __name__ == "__main__":
    main()
