"""Shared pieces of the whole-program benchmarks: running the program and the
engine baseline with a frame log, a precise key sender, process figures from
/proc, simple statistics and the result files.

The benchmarks report figures; none of them fails on a time. Each prints a
table and writes the same figures as JSON to <build>/bench-results/<name>.json.
"""

import argparse
import json
import os
import platform
import select
import statistics
import subprocess
import sys
import tempfile
import time

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(BENCH_DIR)
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "e2e"))
from lapvane import Display, Lapvane, profile_notches, resource_center  # noqa: E402,F401


# ---- arguments and results --------------------------------------------------

def parse_args(description, **extra):
    """Common options; `extra` maps option names to (type, default, help)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("build_dir", nargs="?", default=os.path.join(SOURCE_DIR, "build-bench"),
                        help="build folder with spinlap, spinlap.pak and bench_engine_baseline")
    for name, (kind, default, text) in extra.items():
        parser.add_argument("--" + name.replace("_", "-"), type=kind, default=default, help=text)
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)
    for program in ("spinlap", "spinlap.pak", "bench_engine_baseline"):
        if not os.path.exists(os.path.join(args.build_dir, program)):
            sys.exit(f"{program} is missing in {args.build_dir}: build the target bench_programs first")
    return args


def machine():
    """What the figures were measured on, and how busy it was."""
    cpu = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return {"cpu": cpu, "cores": os.cpu_count(), "kernel": platform.release(),
            "load_at_start": load()}


def load():
    """The 1, 5 and 15 minute load averages, as uptime shows them."""
    return [round(v, 2) for v in os.getloadavg()]


def write_results(build_dir, name, results):
    folder = os.path.join(build_dir, "bench-results")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".json")
    with open(path, "w") as f:
        json.dump(results, f, indent=2)
    print(f"\nresults: {path}")
    return path


# ---- statistics -------------------------------------------------------------

def percentile(values, p):
    """Nearest-rank percentile (p in 0..100) of a non-empty list."""
    ordered = sorted(values)
    rank = max(1, min(len(ordered), int(-(-p * len(ordered) // 100))))
    return ordered[rank - 1]


def median(values):
    return statistics.median(values)


def summary(values, unit=""):
    """Median, 99th percentile, minimum and maximum, rounded for tables;
    None for each when there are no values (a program at rest draws no
    frames)."""
    if not values:
        return {"n": 0, "median": None, "p99": None, "min": None, "max": None, "unit": unit}
    return {"n": len(values), "median": round(median(values), 3), "p99": round(percentile(values, 99), 3),
            "min": round(min(values), 3), "max": round(max(values), 3), "unit": unit}


# ---- the frame log ----------------------------------------------------------

class Frame:
    __slots__ = ("index", "start", "end", "draws", "primitives", "loads", "pack_reads", "unlocks", "presented")

    def __init__(self, fields):
        (self.index, self.start, self.end, self.draws, self.primitives, self.loads, self.pack_reads,
         self.unlocks) = fields[:8]
        # Logs of builds that presented every frame have no ninth column.
        self.presented = fields[8] if len(fields) > 8 else 1

    @property
    def work_ms(self):
        """Frame function plus render function, buffer swap included."""
        return (self.end - self.start) / 1000.0


class FrameLog:
    """The file the engine writes when LAPVANE_FRAME_LOG names it: marks of
    start-up ("# name us loads reads unlocks") and one line per frame."""

    def __init__(self, path):
        self.path = path
        self.marks = {}
        self.frames = []
        self.reload()

    def reload(self):
        self.marks, self.frames = {}, []
        try:
            with open(self.path) as f:
                lines = f.read().split("\n")
        except FileNotFoundError:
            return self
        # The last line may be half written while the program runs.
        for line in lines[:-1]:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "#":
                if len(parts) == 6:
                    self.marks[parts[1]] = tuple(int(v) for v in parts[2:])
                continue
            if len(parts) in (8, 9):
                self.frames.append(Frame(tuple(int(v) for v in parts)))
        return self

    def intervals_ms(self, first=None, last=None):
        """Start-to-start intervals of the frames whose start lies in [first, last] (us)."""
        starts = [f.start for f in self.frames
                  if (first is None or f.start >= first) and (last is None or f.start <= last)]
        return [(b - a) / 1000.0 for a, b in zip(starts, starts[1:])]

    def frames_between(self, first, last):
        return [f for f in self.frames if first <= f.start <= last]


def now_us():
    return int(time.monotonic() * 1e6)


# ---- processes ----------------------------------------------------------------

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User plus system CPU time of a process, all its threads included."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def task_cpu(pid):
    """CPU seconds per thread id, with the thread's name: {tid: (name, seconds)}.
    The main thread's id is the process id; threads that share a name (SDL's
    and the program's own unnamed threads take the program's) stay apart."""
    result = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text.rsplit(")", 1)[1].split()
        result[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICKS)
    return result


def thread_cpu(pid):
    """CPU seconds per thread name: where the process spends its time."""
    result = {}
    for name, seconds in task_cpu(pid).values():
        result[name] = result.get(name, 0.0) + seconds
    return result


def status_kb(pid, key):
    """A field of /proc/<pid>/status in kB (VmHWM: peak resident memory)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


# ---- the program and the baseline -------------------------------------------------

def program_env(display, profile_dir, frame_log):
    env = dict(os.environ)
    env.update({"DISPLAY": display.name, "USERPROFILE": profile_dir, "SDL_AUDIODRIVER": "dummy",
                "LAPVANE_FRAME_LOG": frame_log})
    return env


def run_baseline(build_dir, display, seconds, workdir):
    """Runs the engine alone for `seconds`; returns (frame log, exec time us,
    CPU seconds per second of its frame loop). Its peak resident memory is
    left in run_baseline.peak_rss_mb."""
    log_path = os.path.join(workdir, "baseline-frames.log")
    env = program_env(display, workdir, log_path)
    started = now_us()
    process = subprocess.Popen([os.path.join(build_dir, "bench_engine_baseline"), str(seconds)],
                               cwd=build_dir, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = FrameLog(log_path)
    cpu_per_second = None
    # CPU over the frame loop only: sampled between its first second and its end.
    while process.poll() is None and not log.reload().frames:
        time.sleep(0.01)
    if process.poll() is None and seconds >= 3:
        time.sleep(1.0)
        c0, t0 = cpu_seconds(process.pid), time.monotonic()
        time.sleep(max(0.5, seconds - 2.0))
        if process.poll() is None:
            cpu_per_second = (cpu_seconds(process.pid) - c0) / (time.monotonic() - t0)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    run_baseline.peak_rss_mb = usage.ru_maxrss / 1024.0  # kB on Linux
    return log.reload(), started, cpu_per_second


class Program:
    """The real program with a frame log, on top of the end-to-end harness."""

    def __init__(self, build_dir, display=None, profile_dir=None, sender="xtest"):
        self.sender_way = sender
        self.workdir = tempfile.mkdtemp(prefix="lapvane-bench-")
        self.frame_log_path = os.path.join(self.workdir, "frames.log")
        self.app = Lapvane(build_dir, profile_dir=profile_dir, display=display,
                           env={"LAPVANE_FRAME_LOG": self.frame_log_path})
        self.log = FrameLog(self.frame_log_path)
        self.sender = None

    @property
    def pid(self):
        return self.app.process.pid

    def start(self):
        self.app.start()
        self.app.point(700, 590)
        self.sender = KeySender(self.app, self.sender_way)
        return self

    def frames(self, covering=None, timeout=5.0):
        """The frame log. With `covering` (us), waits until the log holds a
        frame that started after that moment: the engine flushes its log
        every 64 frames, about once a second."""
        deadline = time.monotonic() + timeout
        while True:
            self.log.reload()
            if covering is None or (self.log.frames and self.log.frames[-1].start > covering):
                return self.log
            if time.monotonic() > deadline or self.app.process.poll() is not None:
                return self.log
            time.sleep(0.05)

    def stop(self):
        if self.sender:
            self.sender.close()
        code = self.app.stop()
        self.log.reload()
        return code

    def close(self):
        if self.sender:
            self.sender.close()
        self.app.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class KeySender:
    """Sends keys to the program's focused window through the X server's XTEST
    extension, and brackets each send by two clock readings.

    Two ways, chosen by `way`:
    - "xtest" (default): XTestFakeKeyEvent from this process (libXtst, the
      library xdotool itself sends keys with), then XFlush and XSync. The send
      moment is when XFlush returned; the bracket (XSync's round trip) is a
      fraction of a millisecond, so the sender adds almost nothing to the
      measured interval.
    - "xdotool": one long-lived `xdotool -` that reads commands from a pipe;
      after each command it answers a `getmouselocation`. The X server handles
      a client's requests in order, so the key reached the server before that
      answer; the send moment is taken as the middle of the bracket, which on
      a loaded machine can be several milliseconds wide.
    """

    def __init__(self, app, way="xtest"):
        self.way = way
        self.widest_bracket_ms = 0.0
        self.last_bracket_ms = 0.0  # of the latest send: how sure its moment is
        self.process = None
        if way == "xdotool":
            self.process = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                            env=app.env, text=True, bufsize=1)
            return
        import ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(app.display.name.encode())
        if not self.display:
            raise RuntimeError("cannot open the X display")

    def send(self, command):
        """Sends "keydown NAME" or "keyup NAME" (or any xdotool command with
        the xdotool way); returns the send moment in time.monotonic() seconds."""
        if self.way == "xdotool":
            before = time.monotonic()
            self.process.stdin.write(command + "\ngetmouselocation\n")
            self.process.stdin.flush()
            ready, _, _ = select.select([self.process.stdout], [], [], 5)
            if not ready:
                raise RuntimeError(f"xdotool did not answer after {command!r}")
            self.process.stdout.readline()
            after = time.monotonic()
            self.last_bracket_ms = (after - before) * 1000.0
            self.widest_bracket_ms = max(self.widest_bracket_ms, self.last_bracket_ms)
            return (before + after) / 2.0
        action, name = command.split()
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        if not code:
            raise RuntimeError(f"no key code for {name!r}")
        before = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if action == "keydown" else 0, 0)
        self.x11.XFlush(self.display)
        sent = time.monotonic()
        self.x11.XSync(self.display, 0)
        self.last_bracket_ms = (time.monotonic() - before) * 1000.0
        self.widest_bracket_ms = max(self.widest_bracket_ms, self.last_bracket_ms)
        return sent

    def click(self, button):
        """A press and release of a mouse button (4 and 5 turn the wheel)
        wherever the pointer is."""
        if self.way == "xdotool":
            return self.send(f"click {button}")
        sent = None
        for press in (1, 0):
            self.xtst.XTestFakeButtonEvent(self.display, button, press, 0)
            self.x11.XFlush(self.display)
            sent = sent or time.monotonic()
        self.x11.XSync(self.display, 0)
        return sent

    def key(self, name, hold=0.05):
        pressed = self.send(f"keydown {name}")
        sleep_until(pressed + hold)
        return pressed, self.send(f"keyup {name}")

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=5)
        self.process = None
        if self.way == "xtest" and self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


def sleep_until(moment):
    """Sleeps to a time.monotonic() moment, the last 2 ms by spinning."""
    while True:
        left = moment - time.monotonic()
        if left <= 0:
            return
        time.sleep(left - 0.002 if left > 0.003 else 0)


def print_table(rows, headers):
    widths = [max(len(str(h)), *(len(str(r[i])) for r in rows)) for i, h in enumerate(headers)]
    print("  ".join(str(h).ljust(w) for h, w in zip(headers, widths)))
    for row in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(row, widths)))
