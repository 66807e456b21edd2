"""Drives the real Lapvane program under a private X server, as a person would.

Each scenario gets its own Xvfb display and its own USERPROFILE folder, starts
build/spinlap from its build folder, and talks to it only through X input
(xdotool) and what it leaves behind: the window, screenshots and the files in
the per-user folder.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class Display:
    """A private Xvfb server; closed with the scenario. Xvfb picks a free
    display number itself (-displayfd), so parallel tests never collide."""

    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            text = pipe.readline().strip()
        if not text.isdigit():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.number = int(text)

    @property
    def name(self):
        return f":{self.number}"

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Lapvane:
    """One run of the program with a fresh (or given) per-user folder."""

    def __init__(self, build_dir, profile_dir=None, display=None, env=None):
        self.build_dir = os.path.abspath(build_dir)
        self.own_profile = profile_dir is None
        self.profile_dir = profile_dir or tempfile.mkdtemp(prefix="lapvane-e2e-")
        self.own_display = display is None
        self.display = display or Display()
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": self.display.name, "USERPROFILE": self.profile_dir,
                         "SDL_AUDIODRIVER": "dummy"})
        if env:
            self.env.update(env)
        self.process = None
        self.window = None
        self.stdout = ""
        self.stderr = ""

    # ---- files the program writes
    @property
    def data_dir(self):
        return os.path.join(self.profile_dir, "spinlap")

    def data_file(self, name):
        return os.path.join(self.data_dir, name)

    def read(self, name, binary=False):
        with open(self.data_file(name), "rb" if binary else "r", encoding=None if binary else "utf-8") as f:
            return f.read()

    def write(self, name, text):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(self.data_file(name), "w", encoding="utf-8") as f:
            f.write(text)

    # ---- the process
    def start(self, wait_window=True, cwd=None):
        self.process = subprocess.Popen(
            [os.path.join(self.build_dir, "spinlap")],
            cwd=cwd or self.build_dir,
            env=self.env,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
        )
        if wait_window:
            self.window = self.wait_window()
            self.wait_log("\n\n", timeout=10)
            # No window manager here: give the window the keyboard focus.
            self.xdotool("windowfocus", "--sync", self.window)
            self.wait_drawn()  # start-up finished: System_Initiate logs an empty line last
        return self

    def wait_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                code = self.wait_exit()
                raise AssertionError(f"spinlap exited early with {code}: {self.stderr.strip()}")
            result = self.xdotool("search", "--name", "^Lapvane$", check=False)
            for window in result.stdout.split():
                # SDL may replace its window while it sets the video mode;
                # take the one that is mapped at the program's size.
                geometry = self.xdotool("getwindowgeometry", window, check=False).stdout
                if "800x600" in geometry:
                    return window
            time.sleep(0.1)
        raise AssertionError("the Lapvane window did not appear")

    def wait_log(self, text, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if text in self.read("spinlap.log"):
                    return
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise AssertionError(f"log never showed {text!r}")

    def screen_image(self):
        """The whole X screen now, as a PIL image."""
        from PIL import Image
        path = os.path.join(self.profile_dir, "screen.png")
        subprocess.run(["import", "-display", self.display.name, "-window", "root", path],
                       check=True, env=self.env, capture_output=True)
        with Image.open(path) as image:
            return image.convert("RGB")

    def wait_drawn(self, timeout=20):
        """Waits for the first frame of the screen: keys sent before the frame
        loop runs would be pressed and released within one pass, which the
        program rightly ignores. The program's window is centred on the
        screen, windowed or full screen, so its first frame lights the centre."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            image = self.screen_image()
            if max(image.getpixel((image.width // 2, image.height // 2))) > 0:
                time.sleep(0.2)
                return
            time.sleep(0.1)
        raise AssertionError("the screen was never drawn")

    def stop(self, sig=signal.SIGTERM, timeout=20):
        """Ends the program with a signal and returns its exit code."""
        if self.process.poll() is None:
            self.process.send_signal(sig)
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=20):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            raise AssertionError("spinlap did not exit")
        self.stdout, self.stderr = out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
        return self.process.returncode

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.own_display:
            self.display.close()
        if self.own_profile:
            shutil.rmtree(self.profile_dir, ignore_errors=True)

    # ---- input, as a person gives it
    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              check=check)

    def point(self, x, y):
        """Moves the pointer to window coordinates (keys go to the window under it)."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))

    def key(self, *keys, hold=0.05):
        """Presses and releases each key as a person does: held for a moment.
        (A tap shorter than one frame is, by design, not seen as a press.)"""
        for key in keys:
            self.xdotool("keydown", key)
            time.sleep(hold)
            self.xdotool("keyup", key)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def type(self, text):
        # Slower than xdotool's default: one character a frame at most is seen.
        self.xdotool("type", "--delay", "80", text)

    def click(self, x, y, button=1, hold=0.05):
        """A click as a person makes it: the button stays down for a moment
        (the program samples buttons once a frame)."""
        self.point(x, y)
        time.sleep(0.05)
        self.xdotool("mousedown", str(button))
        time.sleep(hold)
        self.xdotool("mouseup", str(button))

    def wheel(self, x, y, steps):
        """Positive steps scroll down, negative up."""
        self.point(x, y)
        button = "5" if steps > 0 else "4"
        for _ in range(abs(steps)):
            self.xdotool("click", button)

    def screenshot(self, path):
        """What the screen shows now, as PNG (taken from outside the program)."""
        subprocess.run(["import", "-display", self.display.name, "-window", "root", path],
                       check=True, env=self.env)
        return path

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Scenarios:
    """A tiny runner: every method named scenario_* runs on its own; the exit
    code is the number of failures."""

    def __init__(self, build_dir):
        self.build_dir = build_dir

    def run(self):
        names = sorted(n for n in dir(self) if n.startswith("scenario_"))
        failed = 0
        for name in names:
            started = time.time()
            try:
                getattr(self, name)()
                print(f"[  OK  ] {name} ({time.time() - started:.1f} s)", flush=True)
            except Exception as error:  # report and go on with the next scenario
                failed += 1
                print(f"[FAILED] {name}: {error!r}", flush=True)
                import traceback
                traceback.print_exc()
        print(f"{len(names) - failed} passed, {failed} failed")
        return failed


def main(scenarios_class):
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../build")
    sys.exit(1 if scenarios_class(build_dir).run() else 0)


def resource_rect(script, name):
    """Screen rectangle (left, top, width, height) of a sprite or animation
    declared in a resource script of the pack's sources (assets/), from its
    position, its rectangle's size and its hot spot."""
    path = os.path.join(os.path.dirname(__file__), "../../assets", script)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.index(f'"{name}"')
    block = text[start:text.index("}", start)]
    values = {}
    for line in block.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key.strip()] = [float(v) for v in value.replace('"', "").split(",")
                                   if v.strip().lstrip("-").replace(".", "").isdigit()]
    x, y = values.get("position", [0, 0])[:2]
    hx, hy = values.get("hotspot", [0, 0])[:2]
    w, h = values["rect"][2:4]
    return x - hx, y - hy, w, h


def resource_center(script, name):
    left, top, width, height = resource_rect(script, name)
    return int(left + width / 2), int(top + height / 2)


def profile_notches(text, key):
    """The notches of one puzzle in a saved profile: (date, time, flag,
    scramble, comment) for each three-line group under `key`."""
    lines = [line for line in text.split("\n") if line.startswith(key + " = ")]
    values = [line[len(key) + 3:] for line in lines]
    notches = []
    for i in range(0, len(values) - 2, 3):
        date, time_text, flag = values[i].split(" ")
        notches.append((int(date), float(time_text), int(flag), values[i + 1], values[i + 2]))
    return notches
