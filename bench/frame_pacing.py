#!/usr/bin/python3
"""Frame pacing and cost: frame intervals, frames per second and CPU time of
the process per second, over a stretch of an idle screen and a stretch of a
running solve, with the engine alone (an empty frame under the same loop
rules) as the baseline of the same run.

Per stretch: start-to-start frame intervals (median, 99th percentile), frames
per second, CPU seconds per second (all threads, from /proc), the work of a
frame (frame function + render function with the buffer swap) and the CPU
of each thread, which shows where the time goes.

    /usr/bin/python3 bench/frame_pacing.py [build-bench] [--seconds 30] [--runs 3]
"""

import time

import lvbench


def measure(program, seconds):
    pid = program.pid
    cpu0, threads0 = lvbench.cpu_seconds(pid), lvbench.thread_cpu(pid)
    t0 = lvbench.now_us()
    time.sleep(seconds)
    t1 = lvbench.now_us()
    cpu1, threads1 = lvbench.cpu_seconds(pid), lvbench.thread_cpu(pid)
    log = program.frames(covering=t1)
    frames = log.frames_between(t0, t1)
    wall = (t1 - t0) / 1e6
    intervals = log.intervals_ms(t0, t1)
    threads = {name: round((threads1.get(name, 0.0) - threads0.get(name, 0.0)) / wall, 4)
               for name in threads1}
    return {
        "seconds": round(wall, 3),
        "fps": round(len(frames) / wall, 2),
        "interval_ms": lvbench.summary(intervals, "ms"),
        "work_ms": lvbench.summary([f.work_ms for f in frames], "ms"),
        "cpu_per_s": round((cpu1 - cpu0) / wall, 4),
        "thread_cpu_per_s": dict(sorted(threads.items(), key=lambda kv: -kv[1])),
        # A program at rest draws no frames at all.
        "draw_calls": lvbench.median([f.draws for f in frames]) if frames else None,
        "primitives": lvbench.median([f.primitives for f in frames]) if frames else None,
        "load": lvbench.load(),
    }


def baseline(build_dir, display, seconds):
    import tempfile
    workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
    log, _, cpu = lvbench.run_baseline(build_dir, display, seconds + 2, workdir)
    # Its first and last second are start-up and shutdown.
    first = log.frames[0].start + 1_000_000
    last = log.frames[-1].start - 500_000
    frames = log.frames_between(first, last)
    wall = (last - first) / 1e6
    return {"seconds": round(wall, 3), "fps": round(len(frames) / wall, 2),
            "interval_ms": lvbench.summary(log.intervals_ms(first, last), "ms"),
            "work_ms": lvbench.summary([f.work_ms for f in frames], "ms"),
            "cpu_per_s": round(cpu, 4) if cpu is not None else None, "load": lvbench.load()}


def shown(value, width=6, digits=3):
    return "-".rjust(width) if value is None else f"{value:{width}.{digits}f}"


def line(name, m):
    i = m["interval_ms"]
    print(f"{name:<16} fps {m['fps']:6.2f}  interval median {shown(i['median'])} ms  p99 {shown(i['p99'])} ms  "
          f"max {shown(i['max'], 7)} ms  work median {shown(m['work_ms']['median'])} ms  "
          f"CPU {m['cpu_per_s'] if m['cpu_per_s'] is not None else float('nan'):.3f} s/s  load {m['load']}",
          flush=True)


def main():
    args = lvbench.parse_args(__doc__, seconds=(float, 30.0, "length of each stretch (default 30)"),
                              runs=(int, 3, "repeated runs (default 3)"))
    results = {"machine": lvbench.machine(), "runs": []}
    for run in range(args.runs):
        display = lvbench.Display()
        try:
            base = baseline(args.build_dir, display, args.seconds)
            line("engine alone", base)
            with lvbench.Program(args.build_dir, display=display) as program:
                program.start()
                time.sleep(2.0)
                idle = measure(program, args.seconds)
                line("idle screen", idle)
                send = program.sender
                send.key("space")
                time.sleep(0.3)
                send.send("keydown space")
                time.sleep(0.2)
                send.send("keyup space")
                time.sleep(1.0)
                solving = measure(program, args.seconds)
                line("running solve", solving)
                send.key("a")
                program.stop()
        finally:
            display.close()
        for m in (idle, solving):
            m["cpu_ratio_to_engine_alone"] = (round(m["cpu_per_s"] / base["cpu_per_s"], 3)
                                              if base["cpu_per_s"] else None)
            m["work_ratio_to_engine_alone"] = (round(m["work_ms"]["median"] / base["work_ms"]["median"], 3)
                                               if m["work_ms"]["median"] is not None else None)
        results["runs"].append({"engine_alone": base, "idle": idle, "solving": solving})
        print(flush=True)

    def med(stretch, *path):
        values = []
        for r in results["runs"]:
            v = r[stretch]
            for p in path:
                v = v[p]
            if v is not None:
                values.append(v)
        return round(lvbench.median(values), 4) if values else None

    results["medians_over_runs"] = {
        stretch: {"fps": med(stretch, "fps"), "interval_median_ms": med(stretch, "interval_ms", "median"),
                  "interval_p99_ms": med(stretch, "interval_ms", "p99"),
                  "work_median_ms": med(stretch, "work_ms", "median"),
                  "work_p99_ms": med(stretch, "work_ms", "p99"), "cpu_per_s": med(stretch, "cpu_per_s")}
        for stretch in ("engine_alone", "idle", "solving")}
    for stretch in ("idle", "solving"):
        results["medians_over_runs"][stretch]["cpu_ratio_to_engine_alone"] = med(stretch, "cpu_ratio_to_engine_alone")
        results["medians_over_runs"][stretch]["work_ratio_to_engine_alone"] = med(stretch, "work_ratio_to_engine_alone")
    print(f"medians over {args.runs} runs:")
    rows = [(s, m["fps"], m["interval_median_ms"], m["interval_p99_ms"], m["work_median_ms"], m["work_p99_ms"],
             m["cpu_per_s"], m.get("cpu_ratio_to_engine_alone", "-"))
            for s, m in results["medians_over_runs"].items()]
    lvbench.print_table(rows, ["stretch", "fps", "interval med ms", "interval p99 ms", "work med ms",
                               "work p99 ms", "CPU s/s", "CPU / engine alone"])
    results["load_at_end"] = lvbench.load()
    lvbench.write_results(args.build_dir, "frame_pacing", results)


if __name__ == "__main__":
    main()
