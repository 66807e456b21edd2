#!/usr/bin/python3
"""Big sessions: a profile of 100,000 notches (or as many as asked, such as
1,000,000) spread over the eleven puzzles.

Figures, with the real program under Xvfb unless said otherwise:
- start-up with that profile (exec to the first frame with all its text
  drawn), as bench/startup.py measures it, against the engine alone, and
  the peak memory (VmHWM) at that frame;
- the frame in which a solve stops (recalculating, refreshing the list and
  chart, and storing the solve) for a few solves, against a plain write +
  fsync + rename of the profile's bytes in the same folder; and the bytes
  each solve writes to the profile and its journal (a file written anew
  counts whole, a file that grew by its growth);
- frame times (the frame's work and the start-to-start interval) while the
  wheel scrolls the time list and the chart;
- peak memory (VmHWM) of the program after all of that;
- CProfileData::Recalculate and CStorage::Save/Load of the same size from the
  Google Benchmark programs bench_statistics and bench_storage, when built.

    /usr/bin/python3 bench/big_session.py [build-bench] [--notches 100000] [--runs 5] [--solves 5]
        [--made FILE]
"""

import json
import os
import random
import shutil
import subprocess
import tempfile
import time

import lvbench
import startup

KEYS = ["2X2X2", "3X3X3", "4X4X4", "5X5X5", "6X6X6", "7X7X7", "SQUARE_1", "PYRAMINX",
        "MASTER_PYRAMORPHINX", "MEGAMINX", "MEGA"]
# Scramble moves and lengths much like the program's own.
MOVES = {
    "2X2X2": ("RUF", 11), "3X3X3": ("RLUDFB", 25), "4X4X4": ("RLUDFBrlu", 40), "5X5X5": ("RLUDFBrludfb", 60),
    "6X6X6": ("RLUDFBrludfb", 80), "7X7X7": ("RLUDFBrludfb", 100), "PYRAMINX": ("RLUBrlub", 11),
    "MASTER_PYRAMORPHINX": ("RUF", 20), "MEGAMINX": ("RD", 70), "MEGA": ("RD", 70),
}
HEADER = ("; ==================================================== ;\n"
          ";  Global profile data                                 ;\n"
          ";  DO NOT EDIT !!!                                     ;\n"
          ";  Line started with semicolon treated as comment line ;\n"
          "; ==================================================== ;\n\n")


def scramble(rng, key):
    if key == "SQUARE_1":
        return " ".join(f"({rng.randint(-5, 6)},{rng.randint(-5, 6)})" for _ in range(15))
    letters, length = MOVES[key]
    return " ".join(rng.choice(letters) + rng.choice(["", "'", "2"]) for _ in range(length))


# Beyond this many notches the scrambles come from a pool made once per
# puzzle: a million fresh ones take Python minutes, and the program's cost
# does not depend on which moves a scramble has.
POOL_FROM = 200_000


def make_profile(path, notches, seed=11):
    """Writes a profile in the program's own format: eleven sections, each
    notch three lines, oldest first; a few +2, DNF and comments."""
    rng = random.Random(seed)
    pools = {key: [scramble(rng, key) for _ in range(5000)] for key in KEYS} if notches > POOL_FROM else None
    date = 1_700_000_000
    per_key = [notches // len(KEYS) + (1 if i < notches % len(KEYS) else 0) for i in range(len(KEYS))]
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        for key, count in zip(KEYS, per_key):
            f.write("; " + "-" * 54 + f"\n; {key} related section\n; " + "-" * 54 + "\n")
            for _ in range(count):
                date += rng.randint(20, 90)
                seconds = float(f"{rng.uniform(6.0, 180.0):.6g}")
                flag = 2 if rng.random() < 0.03 else (1 if rng.random() < 0.05 else 0)
                comment = "lucky skip" if rng.random() < 0.02 else ""
                text = rng.choice(pools[key]) if pools else scramble(rng, key)
                f.write(f"{key} = {date} {seconds:g} {flag}\n{key} = {text}\n{key} = {comment}\n")
            f.write("\n")


def plain_save_ms(folder, data):
    """The floor of an atomic save on this disk: write, fsync, rename."""
    temporary = os.path.join(folder, "plain.tmp")
    started = time.monotonic()
    with open(temporary, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.rename(temporary, os.path.join(folder, "plain.copy"))
    return (time.monotonic() - started) * 1000.0


def data_files(folder):
    """(inode, change time, size) of the profile and the journal in `folder`."""
    found = {}
    for name in ("spinlap.profile", "spinlap.profile.journal"):
        try:
            info = os.stat(os.path.join(folder, name))
            found[name] = (info.st_ino, info.st_mtime_ns, info.st_size)
        except FileNotFoundError:
            pass
    return found


def bytes_written(before, after):
    """What was written to the profile and the journal between two looks: a
    file written anew (another inode) counts whole, one that grew by its
    growth, one rewritten in place whole."""
    total = 0
    for name, (inode, changed, size) in after.items():
        old = before.get(name)
        if old is None or old[0] != inode:
            total += size
        elif old[1] != changed:
            total += size - old[2] if size >= old[2] else size
    return total


def stop_frames(program, solves):
    """Makes short solves; returns the work of each frame in which a solve
    stopped, and the bytes written to the profile and the journal from just
    before each stop to the end of its frame."""
    send = program.sender
    works = []
    written = []
    for _ in range(solves):
        send.key("space")
        time.sleep(0.3)
        send.send("keydown space")
        time.sleep(0.2)
        send.send("keyup space")
        time.sleep(0.5)
        before = data_files(program.app.data_dir)
        pressed = send.send("keydown a")
        time.sleep(0.05)
        send.send("keyup a")
        time.sleep(1.0)
        at = int(pressed * 1e6)
        # Once a frame has started 0.4 s after the key, the stop's frame,
        # however long, is over (frames follow one another).
        frames = program.frames(covering=at + 400_000, timeout=30.0).frames_between(at, at + 400_000)
        written.append(bytes_written(before, data_files(program.app.data_dir)))
        works.append(max(f.work_ms for f in frames))
        send.key("space")
        time.sleep(0.3)
    return works, written


def scroll(program, x, y, clicks, per_second=15):
    """Turns the wheel over (x, y), down then up; returns the frames meanwhile."""
    program.app.point(x, y)
    time.sleep(0.3)
    first = lvbench.now_us()
    for button in (5, 4):
        for _ in range(clicks):
            program.sender.click(button)
            time.sleep(1.0 / per_second)
    time.sleep(0.1)
    last = lvbench.now_us()
    log = program.frames(covering=last)
    return log.frames_between(first, last), log.intervals_ms(first, last)


def google_benchmark(build_dir, program, pattern):
    path = os.path.join(build_dir, program)
    if not os.path.exists(path):
        return None
    out = subprocess.run([path, f"--benchmark_filter={pattern}", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    return {b["name"]: {"real_time": round(b["real_time"], 3), "cpu_time": round(b["cpu_time"], 3),
                        "unit": b["time_unit"]}
            for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}


def main():
    args = lvbench.parse_args(__doc__, notches=(int, 100000, "notches in the profile (default 100000)"),
                              runs=(int, 5, "start-ups (default 5)"), solves=(int, 5, "solves (default 5)"),
                              made=(str, "", "the profile: made there once, and read from there by later runs"))
    results = {"machine": lvbench.machine(), "notches": args.notches}
    workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
    try:
        profile = args.made or os.path.join(workdir, "big.profile")
        if not os.path.exists(profile):
            make_profile(profile, args.notches)
        results["profile_bytes"] = os.path.getsize(profile)
        print(f"profile: {args.notches} notches, {results['profile_bytes']} bytes", flush=True)

        # Start-up with the big profile, alternating with the engine alone.
        display = lvbench.Display()
        try:
            starts = []
            startup.run_program(args.build_dir, display, profile)  # warms the caches
            for _ in range(args.runs):
                base = startup.run_baseline(args.build_dir, display)
                prog = startup.run_program(args.build_dir, display, profile)
                starts.append((prog["complete_frame_ms"], prog["screen_built_ms"] - prog["video_ready_ms"],
                               base["first_frame_ms"], prog["load"], prog["peak_rss_mb"]))
                print(f"start-up: complete frame {prog['complete_frame_ms']:7.1f} ms (screen built in "
                      f"{starts[-1][1]:6.1f} ms), VmHWM then {prog['peak_rss_mb']} MB; engine alone "
                      f"{base['first_frame_ms']:6.1f} ms; load {prog['load']}", flush=True)
            results["startup"] = {
                "complete_frame_ms": round(lvbench.median([s[0] for s in starts]), 3),
                "screen_build_ms": round(lvbench.median([s[1] for s in starts]), 3),
                "engine_alone_first_frame_ms": round(lvbench.median([s[2] for s in starts]), 3),
                "ratio_to_engine_alone": round(lvbench.median([s[0] / s[2] for s in starts]), 3),
                "peak_rss_mb_at_complete_frame": max(s[4] for s in starts),
                "runs": [{"complete_frame_ms": s[0], "screen_build_ms": s[1], "engine_alone_ms": s[2], "load": s[3],
                          "peak_rss_mb": s[4]} for s in starts]}

            profile_dir = os.path.join(workdir, "user")
            os.makedirs(os.path.join(profile_dir, "spinlap"))
            shutil.copy(profile, os.path.join(profile_dir, "spinlap", "spinlap.profile"))
            with lvbench.Program(args.build_dir, display=display, profile_dir=profile_dir) as program:
                program.start()
                time.sleep(1.0)
                works, written = stop_frames(program, args.solves)
                with open(program.app.data_file("spinlap.profile"), "rb") as f:
                    data = f.read()
                plain = [plain_save_ms(program.app.data_dir, data) for _ in range(args.solves)]
                results["stop_frame"] = {"work_ms": [round(w, 3) for w in works],
                                         "median_ms": round(lvbench.median(works), 3),
                                         "plain_save_median_ms": round(lvbench.median(plain), 3),
                                         "ratio_to_plain_save": round(lvbench.median(works) / lvbench.median(plain), 3),
                                         "written_bytes_per_solve": written,
                                         "load": lvbench.load()}
                print(f"frame with the stop: median {results['stop_frame']['median_ms']:.1f} ms of "
                      f"{[round(w, 1) for w in works]}; plain write+fsync+rename of the same "
                      f"{len(data)} bytes {results['stop_frame']['plain_save_median_ms']:.1f} ms; written per solve "
                      f"{written} bytes", flush=True)

                results["scrolling"] = {}
                for name, (x, y) in {"time_list": (717, 280), "chart": (280, 452)}.items():
                    frames, intervals = scroll(program, x, y, 30)
                    work = [f.work_ms for f in frames]
                    results["scrolling"][name] = {"work_ms": lvbench.summary(work, "ms"),
                                                  "interval_ms": lvbench.summary(intervals, "ms"),
                                                  "load": lvbench.load()}
                    print(f"scrolling the {name}: {len(frames)} frames, work median {lvbench.median(work):.2f} ms, "
                          f"p99 {lvbench.percentile(work, 99):.2f} ms; interval p99 "
                          f"{lvbench.percentile(intervals, 99):.2f} ms; load {lvbench.load()}", flush=True)
                results["peak_rss_mb"] = round(lvbench.status_kb(program.pid, "VmHWM") / 1024.0, 1)
                startup.run_baseline(args.build_dir, display)
                results["engine_alone_peak_rss_mb"] = round(lvbench.run_baseline.peak_rss_mb, 1)
                print(f"peak memory (VmHWM): {results['peak_rss_mb']} MB; the engine alone "
                      f"{results['engine_alone_peak_rss_mb']} MB", flush=True)
                program.stop()
        finally:
            display.close()

        results["google_benchmark"] = {
            "bench_statistics": google_benchmark(args.build_dir, "bench_statistics",
                                                 "BM_Recalculate/100000|BM_SolveAdded"),
            "bench_storage": google_benchmark(args.build_dir, "bench_storage", "."),
        }
        print("Google Benchmark medians:", json.dumps(results["google_benchmark"], indent=1))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    results["load_at_end"] = lvbench.load()
    lvbench.write_results(args.build_dir, "big_session", results)


if __name__ == "__main__":
    main()
