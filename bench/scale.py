#!/usr/bin/python3
"""The window scale's cost: the first frame and the idle CPU of the program
at scale 1 and at scale 2 (a 1600 x 1200 window: four times the pixels to
fill, glyphs rasterised at twice their size), runs alternating between the
two on one private Xvfb large enough for both.

Each run starts the program with a fresh per-user folder whose INI file sets
the scale, reads its frame log for the first presented frame (from exec) and
the frames' work, then measures CPU seconds per second of the process over
an idle stretch that starts two seconds after the first frame.

    /usr/bin/python3 bench/scale.py [build-bench] [--runs 5] [--seconds 10]
"""

import os
import shutil
import tempfile
import time

import lvbench

SCALES = (("1", (800, 600)), ("2", (1600, 1200)))


def run(build_dir, display, scale, size, seconds):
    workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
    try:
        frame_log = os.path.join(workdir, "frames.log")
        app = lvbench.Lapvane(build_dir, display=display, profile_dir=workdir, window_size=size,
                              env={"LAPVANE_FRAME_LOG": frame_log})
        app.write("spinlap.ini", f"[general]\nscale = {scale}\n")
        started = lvbench.now_us()
        app.start()
        app.point(700, 590)
        log = lvbench.FrameLog(frame_log)
        first_frame_ms = (log.frames[0].end - started) / 1000.0
        time.sleep(max(0.0, 2.0 - (lvbench.now_us() - log.frames[0].end) / 1e6))
        cpu_before, at_before = lvbench.cpu_seconds(app.process.pid), time.monotonic()
        time.sleep(seconds)
        cpu_after, at_after = lvbench.cpu_seconds(app.process.pid), time.monotonic()
        app.stop()
        log.reload()
        idle = [f for f in log.frames if f.start > started + 2_000_000]
        result = {
            "first_frame_ms": round(first_frame_ms, 3),
            "first_frame_work_ms": round(log.frames[0].work_ms, 3),
            "idle_cpu_per_s": round((cpu_after - cpu_before) / (at_after - at_before), 3),
            "idle_frame_work_ms": round(lvbench.median([f.work_ms for f in idle]), 3) if idle else None,
            "load": lvbench.load(),
        }
        app.close()
        return result
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    args = lvbench.parse_args(__doc__, runs=(int, 5, "runs per scale (default 5)"),
                              seconds=(float, 10.0, "length of the idle stretch (default 10)"))
    results = {"machine": lvbench.machine(), "runs": {scale: [] for scale, _ in SCALES}}
    display = lvbench.Display(2048, 1536)
    try:
        for scale, size in SCALES:  # one of each to warm the caches
            run(args.build_dir, display, scale, size, 1.0)
        for number in range(args.runs):
            for scale, size in SCALES:
                r = run(args.build_dir, display, scale, size, args.seconds)
                results["runs"][scale].append(r)
                print(f"run {number + 1} scale {scale}: first frame {r['first_frame_ms']:7.1f} ms (its work "
                      f"{r['first_frame_work_ms']:6.1f}), idle CPU {r['idle_cpu_per_s']:.3f} s/s, idle frame work "
                      f"{r['idle_frame_work_ms']} ms; load {r['load']}", flush=True)
    finally:
        display.close()
    rows = []
    for key in ("first_frame_ms", "first_frame_work_ms", "idle_cpu_per_s", "idle_frame_work_ms"):
        values = {scale: lvbench.median([r[key] for r in results["runs"][scale] if r[key] is not None])
                  for scale, _ in SCALES}
        results.setdefault("medians", {})[key] = values
        rows.append((key, *(round(values[scale], 3) for scale, _ in SCALES)))
    results["load_at_end"] = lvbench.load()
    print(f"\nmedians over {args.runs} runs:")
    lvbench.print_table(rows, ["figure", "scale 1", "scale 2"])
    lvbench.write_results(args.build_dir, "scale", results)


if __name__ == "__main__":
    main()
