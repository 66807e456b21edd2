#!/usr/bin/python3
"""Start-up: from exec to the first presented frame, and to the first frame
with all its text drawn; glyph atlas builds and pack reads until then.

Each run starts the program with a fresh per-user folder (no profile, no INI)
on a private Xvfb, follows its frame log, and ends it once a few frames are
in. The first frame "with all its text drawn" is the first whose primitive
count and texture fills have reached those of the frames after it (a text
whose glyphs are still missing would draw fewer quads, and a later atlas
build would fill a texture again). Runs alternate with the engine alone
(exec to its first presented frame), the baseline of the same run.

    /usr/bin/python3 bench/startup.py [build-bench] [--runs 10] [--profile FILE] [--cold-gl-cache 1]
        [--journal-solves N]

With --journal-solves, the profile gets a journal beside it that follows it
and holds N solves more (what a run that was killed leaves), so the start
also reads and applies it; at more than 4 MB (some 35,000 solves) the start
folds it into the profile too.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import lvbench
from lapvane import stream_hash  # the program's fingerprint of a file, in Python

FRAMES_WANTED = 4  # the log is flushed at once for the first four frames


def follow(process, log, wanted, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if len(log.reload().frames) >= wanted:
            return True
        if process.poll() is not None:
            return False
        time.sleep(0.005)
    return False


def journal_line(body):
    """One line of the journal: the check of its text, then the text."""
    return f"{stream_hash(body.encode()):016x} {body}\n"


def make_journal(path, profile_file, solves):
    """A journal that follows the profile and adds `solves` 3x3x3 solves."""
    with open(profile_file, "rb") as f:
        profile = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(journal_line(f"F\t{len(profile)}\t{stream_hash(profile):016x}"))
        for i in range(solves):
            f.write(journal_line(f"A\t1\t{1800000000 + i}\t{10 + i % 700 / 100:g}\t0\t"
                                 "R U R' U' F2 B2 L D' R2 U2 F' L2 D B2 U' R F2 L' D2 B U2 R' F L2\t"))


def run_program(build_dir, display, profile_file, cold_gl_cache=False, journal_solves=0):
    workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
    try:
        if profile_file:
            os.makedirs(os.path.join(workdir, "spinlap"))
            shutil.copy(profile_file, os.path.join(workdir, "spinlap", "spinlap.profile"))
            if journal_solves:
                make_journal(os.path.join(workdir, "spinlap", "spinlap.profile.journal"), profile_file, journal_solves)
        frame_log = os.path.join(workdir, "frames.log")
        env = lvbench.program_env(display, workdir, frame_log)
        if cold_gl_cache:
            # Mesa keeps compiled shaders on disk; an empty folder makes this
            # start the first one ever.
            env["MESA_SHADER_CACHE_DIR"] = os.path.join(workdir, "shader-cache")
        started = lvbench.now_us()
        process = subprocess.Popen([os.path.join(build_dir, "spinlap")], cwd=build_dir, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        log = lvbench.FrameLog(frame_log)
        ok = follow(process, log, FRAMES_WANTED)
        peak_kb = lvbench.status_kb(process.pid, "VmHWM") if ok else 0
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=60)
        if not ok:
            raise RuntimeError("the program drew no frames")
        with open(os.path.join(workdir, "spinlap", "spinlap.log"), encoding="utf-8", errors="replace") as f:
            atlas_builds = sum(1 for line in f if "symbols from" in line)
        frames = log.frames
        final = frames[-1]
        complete = next(f for f in frames if f.primitives >= final.primitives and f.unlocks == final.unlocks)
        ms = lambda us: round((us - started) / 1000.0, 3)  # noqa: E731
        marks = log.marks
        return {
            "engine_constructed_ms": ms(marks["constructed"][0]),
            "video_ready_ms": ms(marks["initiated"][0]),
            "screen_built_ms": ms(marks["loop"][0]),
            "first_frame_ms": ms(frames[0].end),
            "first_frame_work_ms": round(frames[0].work_ms, 3),
            "complete_frame": complete.index,
            "complete_frame_ms": ms(complete.end),
            "atlas_fills_until_complete": complete.unlocks,
            "atlas_builds_logged": atlas_builds,
            "pack_reads_until_complete": complete.pack_reads,
            "data_loads_until_complete": complete.loads,
            "pack_reads_before_first_frame": marks["loop"][2],
            "peak_rss_mb": round(peak_kb / 1024.0, 1),
            "load": lvbench.load(),
        }
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def run_baseline(build_dir, display):
    workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
    try:
        log, started, _ = lvbench.run_baseline(build_dir, display, 0, workdir)
        return {"first_frame_ms": round((log.frames[0].end - started) / 1000.0, 3),
                "video_ready_ms": round((log.marks["initiated"][0] - started) / 1000.0, 3),
                "peak_rss_mb": round(lvbench.run_baseline.peak_rss_mb, 1)}
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    args = lvbench.parse_args(__doc__, runs=(int, 10, "repeated runs (default 10)"),
                              profile=(str, "", "a spinlap.profile to start with (default none)"),
                              name=(str, "startup", "name of the result file"),
                              cold_gl_cache=(int, 0, "1: an empty shader cache for every start (a first start ever)"),
                              journal_solves=(int, 0, "solves in a journal beside the profile (default none)"))
    results = {"machine": lvbench.machine(), "profile": args.profile, "cold_gl_cache": bool(args.cold_gl_cache),
               "journal_solves": args.journal_solves, "runs": []}
    display = lvbench.Display()
    try:
        # One run of each to warm the file cache and the X server.
        run_baseline(args.build_dir, display)
        run_program(args.build_dir, display, args.profile)
        for run in range(args.runs):
            base = run_baseline(args.build_dir, display)
            prog = run_program(args.build_dir, display, args.profile, bool(args.cold_gl_cache), args.journal_solves)
            prog["ratio_complete_to_engine_alone"] = round(prog["complete_frame_ms"] / base["first_frame_ms"], 3)
            results["runs"].append({"engine_alone": base, "program": prog})
            print(f"run {run + 1}: engine alone {base['first_frame_ms']:7.1f} ms | program: video "
                  f"{prog['video_ready_ms']:7.1f}, screen built {prog['screen_built_ms']:7.1f}, first frame "
                  f"{prog['first_frame_ms']:7.1f} (its work {prog['first_frame_work_ms']:6.1f}), complete frame "
                  f"#{prog['complete_frame']} {prog['complete_frame_ms']:7.1f} ms, x{prog['ratio_complete_to_engine_alone']}; "
                  f"atlas builds {prog['atlas_builds_logged']}, pack reads {prog['pack_reads_until_complete']}; "
                  f"VmHWM {prog['peak_rss_mb']} MB; load {prog['load']}", flush=True)
    finally:
        display.close()

    def med(side, key):
        return round(lvbench.median([r[side][key] for r in results["runs"]]), 3)

    keys = ["engine_constructed_ms", "video_ready_ms", "screen_built_ms", "first_frame_ms", "first_frame_work_ms",
            "complete_frame_ms", "ratio_complete_to_engine_alone", "atlas_builds_logged", "atlas_fills_until_complete",
            "pack_reads_until_complete", "data_loads_until_complete", "peak_rss_mb"]
    results["medians"] = {"engine_alone_first_frame_ms": med("engine_alone", "first_frame_ms"),
                          "engine_alone_video_ready_ms": med("engine_alone", "video_ready_ms"),
                          "engine_alone_peak_rss_mb": med("engine_alone", "peak_rss_mb"),
                          **{k: med("program", k) for k in keys}}
    results["load_at_end"] = lvbench.load()
    print(f"\nmedians over {args.runs} runs:")
    lvbench.print_table(list(results["medians"].items()), ["figure", "median"])
    lvbench.write_results(args.build_dir, args.name, results)


if __name__ == "__main__":
    main()
