"""Drives the real Lapvane program under a private X server, as a person would.

Each scenario gets its own Xvfb display and its own USERPROFILE folder, starts
spinlap from its build folder (or from a private copy of it), and talks to it
only through X input (xdotool) and what it leaves behind: the window,
screenshots and the files in the per-user folder.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Catalogue order: index -> profile key, and the short names the export uses.
PUZZLE_KEYS = ["2X2X2", "3X3X3", "4X4X4", "5X5X5", "6X6X6", "7X7X7", "SQUARE_1", "PYRAMINX",
               "MASTER_PYRAMORPHINX", "MEGAMINX", "MEGA"]
SHORT_NAMES = ["2x2x2", "3x3x3", "4x4x4", "5x5x5", "6x6x6", "7x7x7", "Square-1", "Pyraminx",
               "Master Pyramorphinx", "Megaminx", "Mega"]

PROFILE_HEADER = (
    "; ==================================================== ;\n"
    ";  Global profile data                                 ;\n"
    ";  DO NOT EDIT !!!                                     ;\n"
    ";  Line started with semicolon treated as comment line ;\n"
    "; ==================================================== ;\n"
    "\n")
SECTION_RULE = "; " + "-" * 54


class SkipScenario(Exception):
    """Raised by a scenario that cannot run on this machine (said why)."""


def wait_for(condition, timeout=10, interval=0.05, what="condition", quiet=False):
    """Polls `condition` until it returns something true and returns that;
    at the timeout raises, or returns the last value when `quiet`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            if quiet:
                return value
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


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
        self.size = (width, height)
        with os.fdopen(read_end) as pipe:
            text = pipe.readline().strip()
        if not text.isdigit():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.number = int(text)

    @property
    def name(self):
        return f":{self.number}"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Install:
    """A private copy of the program's folder: the program, its pack and its
    icon. Screenshots land in the program's folder, and some scenarios need a
    folder without a pack or with another one, so they run from a copy."""

    def __init__(self, build_dir, pack=True):
        self.path = tempfile.mkdtemp(prefix="lapvane-install-")
        shutil.copy2(os.path.join(build_dir, "spinlap"), self.path)
        shutil.copytree(os.path.join(build_dir, "icons"), os.path.join(self.path, "icons"))
        if pack:
            shutil.copy2(os.path.join(build_dir, "spinlap.pak"), self.path)

    @property
    def pack(self):
        return os.path.join(self.path, "spinlap.pak")

    def files(self, pattern_start, pattern_end=""):
        return sorted(name for name in os.listdir(self.path)
                      if name.startswith(pattern_start) and name.endswith(pattern_end))

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Lapvane:
    """One run of the program with a fresh (or given) per-user folder."""

    def __init__(self, build_dir, profile_dir=None, display=None, env=None, program_dir=None,
                 window_size=(800, 600)):
        self.build_dir = os.path.abspath(build_dir)
        # The window's size in pixels: 800 x 600 times the scale setting, or
        # the X screen's size in full screen.
        self.window_size = window_size
        self.windowed_size = window_size
        self.program_dir = os.path.abspath(program_dir or build_dir)
        self.own_profile = profile_dir is None
        self.profile_dir = profile_dir or tempfile.mkdtemp(prefix="lapvane-e2e-")
        self.own_display = display is None
        self.display = display or Display()
        self.env = dict(os.environ)
        # Local time is UTC so that the tests can predict dates and file names.
        self.env.update({"DISPLAY": self.display.name, "USERPROFILE": self.profile_dir,
                         "SDL_AUDIODRIVER": "dummy", "TZ": "UTC"})
        # The desktop names a pictures folder, where screenshots go; both
        # live outside the per-user folder, which tests compare whole.
        self.desktop_dir = tempfile.mkdtemp(prefix="lapvane-desktop-")
        config = os.path.join(self.desktop_dir, "config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "user-dirs.dirs"), "w", encoding="utf-8") as dirs:
            dirs.write(f'XDG_PICTURES_DIR="{self.pictures_dir}"\n')
        self.env["XDG_CONFIG_HOME"] = config
        # A home of its own: the fallback for a data folder that cannot be
        # written lives there.
        os.makedirs(self.home_dir, exist_ok=True)
        self.env["HOME"] = self.home_dir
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

    @property
    def home_dir(self):
        return os.path.join(self.desktop_dir, "home")

    @property
    def fallback_dir(self):
        """Where the solves go when the data folder cannot be written."""
        return os.path.join(self.home_dir, "lapvane-fallback")

    @property
    def pictures_dir(self):
        return os.path.join(self.desktop_dir, "Pictures")

    def pictures(self, pattern_start, pattern_end=""):
        """Files in the pictures folder (made by the program's first screenshot)."""
        if not os.path.isdir(self.pictures_dir):
            return []
        return sorted(name for name in os.listdir(self.pictures_dir)
                      if name.startswith(pattern_start) and name.endswith(pattern_end))

    def data_file(self, name):
        return os.path.join(self.data_dir, name)

    def read(self, name, binary=False):
        with open(self.data_file(name), "rb" if binary else "r", encoding=None if binary else "utf-8") as f:
            return f.read()

    def write(self, name, text):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(self.data_file(name), "wb" if isinstance(text, bytes) else "w",
                  encoding=None if isinstance(text, bytes) else "utf-8") as f:
            f.write(text)

    def stored_profile(self):
        """What a start would find stored, in the profile's own text: the
        profile, then the changes of the journal that follows it (the
        program writes each change to the journal and the whole profile
        only at exit and at an export)."""
        return stored_profile_text(self.data_dir)

    def notches(self, key="3X3X3"):
        """The notches of one puzzle as stored (empty when none)."""
        return profile_notches(self.stored_profile(), key)

    def wait_notches(self, key, predicate, timeout=10, what=None):
        """Waits until the saved profile's notches of `key` satisfy
        `predicate` (the program saves after every change) and returns them."""
        found = []

        def check():
            try:
                found[:] = self.notches(key)
            except ValueError:
                # A damaged profile a test wrote, not yet saved over by the
                # program (a tap makes the solve end sooner than a held key).
                return False
            return predicate(found)
        try:
            wait_for(check, timeout, what=what or f"the profile's {key} notches to change")
        except AssertionError as error:
            raise AssertionError(f"{error}; they are {found!r}") from None
        return list(found)

    # ---- the process
    def start(self, wait_window=True, cwd=None, drawn=True, logged=True):
        """Starts the program and, unless told otherwise, waits until its
        window has the focus and shows its first frame. `drawn` False: a
        program without its pack draws a black screen; `logged` False: it
        cannot write its log; then it is given a moment instead."""
        self.process = subprocess.Popen(
            [os.path.join(self.program_dir, "spinlap")],
            cwd=cwd or self.program_dir,
            env=self.env,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
        )
        if wait_window:
            if logged:
                self.wait_log("\n\n", timeout=20)  # System_Initiate logs an empty line last
            self.focus()
            if drawn:
                self.wait_drawn()
            else:
                time.sleep(1.0)
        return self

    def focus(self, tries=20, sizes=None):
        """No window manager here: gives the window the keyboard focus. SDL
        may still replace its window while it sets the video mode, so a
        window that vanished meanwhile is looked for again."""
        for _ in range(tries):
            self.window = self.wait_window(sizes=sizes)
            if self.xdotool("windowfocus", "--sync", self.window, check=False).returncode == 0:
                return
            time.sleep(0.1)
        raise AssertionError("the Lapvane window could not be given the focus")

    def find_window(self, sizes=None):
        result = self.xdotool("search", "--name", "^Lapvane$", check=False)
        for size in sizes or [self.window_size]:
            for window in result.stdout.split():
                # SDL may replace its window while it sets the video mode;
                # take the one that is mapped at the program's size.
                geometry = self.xdotool("getwindowgeometry", window, check=False).stdout
                if "%dx%d" % size in geometry:
                    self.window_size = size
                    return window
        return None

    def wait_window(self, timeout=20, sizes=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                code = self.wait_exit()
                raise AssertionError(f"spinlap exited early with {code}: {self.stderr.strip()}")
            window = self.find_window(sizes)
            if window:
                return window
            time.sleep(0.1)
        raise AssertionError("the Lapvane window did not appear")

    def refocus(self):
        """After a switch of the window mode the program may have a new
        window; finds it again and gives it the keyboard focus."""
        time.sleep(0.3)
        # Full screen covers the X screen; a window is 800 x 600 times the
        # scale. After a switch the other size is the one to find; a test
        # that knows the new size has set window_size already.
        others = [size for size in (self.windowed_size, self.display.size) if size != self.window_size]
        self.focus(sizes=list(dict.fromkeys(others)) + [self.window_size])
        self.wait_drawn()

    def wait_log(self, text, timeout=10):
        deadline = time.time() + timeout
        log = ""
        while time.time() < deadline:
            try:
                log = self.read("spinlap.log")
                if text in log:
                    return
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise AssertionError(f"log never showed {text!r}; it ends with {log[-400:]!r}")

    def screen_image(self):
        """The whole X screen now, as a PIL image."""
        from PIL import Image
        path = os.path.join(self.profile_dir, "screen.png")
        subprocess.run(["import", "-display", self.display.name, "-window", "root", path],
                       check=True, env=self.env, capture_output=True)
        with Image.open(path) as image:
            image = image.convert("RGB")
        os.remove(path)
        return image

    def window_geometry(self):
        """Screen rectangle (x, y, width, height) of what the program draws.
        SDL draws into an unnamed child window: inside the named window when
        windowed, inside a window covering the screen when full screen."""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True,
                              text=True).stdout
        width, height = self.window_size
        found = re.findall(r"0x[0-9a-f]+ \(has no name\): \(\)\s+%dx%d[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)"
                           % (width, height), tree)
        if len(found) == 1:
            return int(found[0][0]), int(found[0][1]), width, height
        text = self.xdotool("getwindowgeometry", "--shell", self.window).stdout
        values = dict(line.split("=", 1) for line in text.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def window_image(self, tries=8):
        """What the program's window shows now, at its size, in window pixels.
        The capture is repeated until two in a row agree, so that a frame
        being put on the screen while it is read cannot mix two frames."""
        x, y, width, height = self.window_geometry()
        previous = None
        for _ in range(tries):
            image = self.screen_image().crop((x, y, x + width, y + height))
            if previous is not None and image.tobytes() == previous.tobytes():
                return image
            previous = image
            time.sleep(0.1)
        return previous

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
        shutil.rmtree(self.desktop_dir, ignore_errors=True)

    # ---- input, as a person gives it
    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              check=check)

    def point(self, x, y):
        """Moves the pointer to a place of the program's 800 x 600 picture,
        wherever the window shows it: scaled, or centred in full screen."""
        left, top, width, height = self.window_geometry()
        scale = min(width / 800, height / 600)
        left += (width - round(800 * scale)) // 2
        top += (height - round(600 * scale)) // 2
        self.xdotool("mousemove", str(left + int(x * scale)), str(top + int(y * scale)))

    def key(self, *keys, hold=0):
        """Presses and releases each key. By default as the fastest finger
        does: press and release back to back, often between two frames (the
        program still sees such a tap). `hold` seconds keep it down longer."""
        for key in keys:
            if hold > 0:
                self.xdotool("keydown", key)
                time.sleep(hold)
                self.xdotool("keyup", key)
            else:
                self.xdotool("key", "--delay", "0", key)
            time.sleep(0.03)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def type(self, text, delay=200):
        # By default at a person's pace; a burst (a few milliseconds a
        # character) shows that fast typing loses nothing.
        self.xdotool("type", "--delay", str(delay), text)

    def copy(self, text, selection="clipboard"):
        """Puts `text` on an X selection, as copying it in another program
        does: xclip owns the selection and serves it until another owner
        takes it or the display goes."""
        subprocess.run(["xclip", "-selection", selection, "-i"], input=text.encode("utf-8"), env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=10)

    def click(self, x, y, button=1, hold=0):
        """A click at window coordinates; by default down and up back to back,
        shorter than a frame (the program still sees the whole click)."""
        self.point(x, y)
        time.sleep(0.05)
        if hold > 0:
            self.xdotool("mousedown", str(button))
            time.sleep(hold)
            self.xdotool("mouseup", str(button))
        else:
            self.xdotool("click", str(button))
        time.sleep(0.03)

    def click_resource(self, script, name, button=1):
        self.click(*resource_center(script, name), button=button)

    def wheel(self, x, y, steps):
        """Positive steps scroll down, negative up; one notch a frame."""
        self.point(x, y)
        button = "5" if steps > 0 else "4"
        for _ in range(abs(steps)):
            self.xdotool("click", button)
            time.sleep(0.05)

    def screenshot(self, path):
        """What the screen shows now, as PNG (taken from outside the program)."""
        subprocess.run(["import", "-display", self.display.name, "-window", "root", path],
                       check=True, env=self.env)
        return path

    # ---- a solve, as a person makes it
    def solve(self, seconds, stop_key="a"):
        """A new scramble ("s" also leaves the finished state), inspection,
        space pressed and released, a solve of about `seconds`, stopped by a
        key. Returns (shortest, longest): the bounds, seen from here, of the
        time between the release of space and the stopping key."""
        self.key("s")
        self.key("space")
        time.sleep(0.3)
        self.key_down("space")
        time.sleep(0.2)
        released_before = time.monotonic()
        self.key_up("space")
        released_after = time.monotonic()
        time.sleep(seconds)
        stop_before = time.monotonic()
        self.xdotool("key", "--delay", "0", stop_key)  # an instant tap
        stop_after = time.monotonic()
        return stop_before - released_after, stop_after - released_before

    # ---- the session's end
    def exported_pages(self):
        return sorted(name for name in os.listdir(self.data_dir)
                      if name.startswith("session-") and name.endswith(".html"))

    def dimmed(self, baseline):
        """Whether a dialog's dimmer darkens the header now, compared with
        `baseline`, a window image without a dialog."""
        box = (0, 0, 800, 40)
        return mean_brightness(self.window_image(), box) < 0.6 * mean_brightness(baseline, box)

    def menu_shown(self, x, y):
        """Whether the solve menu of a right click at (x, y) is on the screen:
        its card's accent stripe runs down its left edge."""
        left, top, _, height = solve_menu_box(x, y)
        box = (int(left), int(top + 12), int(left + 3), int(top + height - 20))
        accent = (61, 220, 151)
        stripe = count_pixels(self.window_image(), box, lambda p: max(abs(p[i] - accent[i]) for i in range(3)) < 40)
        return stripe > (box[2] - box[0]) * (box[3] - box[1]) // 2

    def open_solve_menu(self, x, y):
        """A right click at (x, y), as quick as a person's; waits for the menu."""
        self.click(x, y, button=3)
        wait_for(lambda: self.menu_shown(x, y), timeout=10, what="the solve menu to open")

    def choose(self, x, y, name):
        """Clicks the entry `name` of the menu opened at (x, y); waits until
        the menu is gone."""
        self.click(*solve_menu_entry(x, y, name))
        wait_for(lambda: not self.menu_shown(x, y), timeout=10, what="the solve menu to close")

    def wait_dialog(self, baseline, shown=True):
        """Waits until a dialog shows (or, with `shown` False, is gone)."""
        wait_for(lambda: self.dimmed(baseline) == shown, timeout=10,
                 what="a dialog to " + ("open" if shown else "close"))

    def export(self):
        """Export button, the question answered with Return; waits for the
        page and returns its file name and text. Each step is seen on the
        screen before the next one (the dialog, then its end), and a click
        or key that a stalled frame swallowed is given again."""
        before = set(self.exported_pages())
        baseline = self.window_image()
        for _ in range(3):
            self.click_resource("res/resources", "btnOptions")
            if wait_for(lambda: self.dimmed(baseline), timeout=3, quiet=True):
                break
        names = set()
        for _ in range(3):
            self.key("Return")
            names = wait_for(lambda: set(self.exported_pages()) - before, timeout=3, quiet=True)
            if names or not self.dimmed(baseline):
                break
        names = names or wait_for(lambda: set(self.exported_pages()) - before, what="the exported page")
        assert len(names) == 1, names
        name = names.pop()
        # The page is complete once the new, empty session has been saved.
        wait_for(lambda: " = " not in self.stored_profile(), what="the new session")
        with open(self.data_file(name), encoding="utf-8") as f:
            return name, f.read()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def plausible(recorded, bounds):
    """A recorded solve time agrees with what the test saw: the program times
    a solve from its key events, so it falls within the bounds, give or take
    how long the X server took to deliver each key (generous here: a test
    never fails on the machine's speed)."""
    shortest, longest = bounds
    return shortest - 0.1 <= recorded <= longest + 0.35


class Scenarios:
    """A tiny runner: every method named scenario_* runs on its own; the exit
    code tells whether any failed. A name given after the build folder runs
    only the scenarios whose names contain it."""

    def __init__(self, build_dir, only=None):
        self.build_dir = os.path.abspath(build_dir)
        self.only = only

    def run(self):
        names = sorted(n for n in dir(self) if n.startswith("scenario_"))
        if self.only:
            names = [n for n in names if self.only in n]
        failed = skipped = 0
        for name in names:
            started = time.time()
            try:
                getattr(self, name)()
                print(f"[  OK  ] {name} ({time.time() - started:.1f} s)", flush=True)
            except SkipScenario as reason:
                skipped += 1
                print(f"[ SKIP ] {name}: {reason}", flush=True)
            except Exception as error:  # report and go on with the next scenario
                failed += 1
                print(f"[FAILED] {name}: {error!r}", flush=True)
                import traceback
                traceback.print_exc()
        passed = len(names) - failed - skipped
        print(f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""))
        return failed


def main(scenarios_class):
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../build")
    only = sys.argv[2] if len(sys.argv) > 2 else None
    sys.exit(1 if scenarios_class(build_dir, only).run() else 0)


# ---- the pack's layout, read from its sources

def resource_rect(script, name):
    """Screen rectangle (left, top, width, height) of a sprite or animation
    declared in a resource script of the pack's sources (assets/), from its
    position, its rectangle's size and its hot spot. For a layout rectangle
    ("pos" and "textBox" sprites) the rectangle itself is the screen area."""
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
    if "texture" not in block:
        x, y, w, h = values["rect"]
        return x, y, w, h
    x, y = values.get("position", [0, 0])[:2]
    hx, hy = values.get("hotspot", [0, 0])[:2]
    w, h = values["rect"][2:4]
    return x - hx, y - hy, w, h


def resource_center(script, name):
    left, top, width, height = resource_rect(script, name)
    return int(left + width / 2), int(top + height / 2)


SOLVE_MENU_ENTRIES = ["OK", "+2", "DNF", "Comment", "Delete"]


def solve_menu_box(x, y):
    """Where the solve menu opened by a right click at (x, y) lies (left,
    top, width, height): right of and below the pointer where it fits, else
    left of or above it, inside the 800 x 600 picture (for a title that fits
    its box)."""
    _, _, width, height = resource_rect("res/tooltip/solvemenu.res", "posMenu")
    left = x if x + width <= 800 else x - width
    top = y if y + height <= 600 else y - height
    return max(min(left, 800 - width), 0), max(min(top, 600 - height), 0), width, height


def solve_menu_entry(x, y, name):
    """Centre of the entry `name` ("OK", "+2", "DNF", "Comment", "Delete") of
    the solve menu opened by a right click at (x, y)."""
    left, top, _, _ = solve_menu_box(x, y)
    ex, ey, ew, eh = resource_rect("res/tooltip/solvemenu.res", "posEntry")
    return int(left + ex + ew / 2), int(top + ey + eh * SOLVE_MENU_ENTRIES.index(name) + eh / 2)


# ---- the files

def profile_notches(text, key, raw=False):
    """The notches of one puzzle in a saved profile: (date, time, flag,
    scramble, comment) for each three-line group under `key`; with `raw`,
    the first line's fields as the text has them."""
    lines = [line for line in text.split("\n") if line.startswith(key + " = ")]
    values = [line[len(key) + 3:] for line in lines]
    notches = []
    for i in range(0, len(values) - 2, 3):
        date, time_text, flag = values[i].split(" ")
        if raw:
            notches.append((date, time_text, flag, values[i + 1], values[i + 2]))
        else:
            notches.append((int(date), float(time_text), int(flag), values[i + 1], values[i + 2]))
    return notches


def stream_hash(data, state=0x6a09e667f3bcc909):
    """The program's StreamHash of `data` (bytes): eight bytes a step, little
    end first, then the rest and the length, through MurmurHash3's
    finaliser."""
    mask = (1 << 64) - 1
    whole = len(data) - len(data) % 8
    for at in range(0, whole, 8):
        state ^= int.from_bytes(data[at:at + 8], "little")
        state = (state * 0x9e3779b97f4a7c15) & mask
        state ^= state >> 29
    state ^= int.from_bytes(data[whole:], "little")
    state = (state * 0x9e3779b97f4a7c15) & mask
    value = state ^ len(data)
    for multiplier in (0xff51afd7ed558ccd, 0xc4ceb9fe1a85ec53):
        value ^= value >> 33
        value = (value * multiplier) & mask
    return value ^ (value >> 33)


def _unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[m.group(1)], field)


def journal_records(data):
    """The sound lines of a journal (bytes) as (offset, fields) pairs, up to
    the first line that is cut off or fails its check."""
    records, at = [], 0
    while True:
        end = data.find(b"\n", at)
        if end < 0:
            return records
        line = data[at:end]
        if len(line) < 18 or line[16:17] != b" " or int(line[:16], 16) != stream_hash(line[17:]):
            return records
        records.append((at, line[17:].decode("utf-8").split("\t")))
        at = end + 1


def stored_profile_text(data_dir):
    """The profile in `data_dir` with the changes of its journal applied, as
    the program applies them at start, in the profile's own text. A journal
    that follows no profile of this content is left out, as the program
    leaves it out."""
    try:
        with open(os.path.join(data_dir, "spinlap.profile"), "rb") as f:
            profile = f.read()
    except FileNotFoundError:
        profile = b""
    text = profile.decode("utf-8")
    sessions = {index: [(str(d), t, f, s, c) for d, t, f, s, c in profile_notches(text, key, raw=True)]
                for index, key in enumerate(PUZZLE_KEYS)}
    try:
        with open(os.path.join(data_dir, "spinlap.profile.journal"), "rb") as f:
            records = journal_records(f.read())
    except FileNotFoundError:
        records = []
    stamp = [str(len(profile)), f"{stream_hash(profile):016x}"]
    start = None
    for offset, fields in reversed(records):
        if fields[0] == "S" and fields[1:3] == stamp:
            start = int(fields[3])
            break
    if start is None and records and records[0][1][0] == "F" and records[0][1][1:] == stamp:
        start = 0
    if start is None:
        return text if text else profile_text({})
    for offset, fields in records:
        if offset < start:
            continue
        kind = fields[0]
        if kind == "A":
            puzzle, date, time_text, flag, scramble, comment = fields[1:]
            sessions[int(puzzle)].append((date, time_text, flag, _unescape(scramble), _unescape(comment)))
        elif kind == "P":
            notches = sessions[int(fields[1])]
            d, t, _, s, c = notches[int(fields[2])]
            notches[int(fields[2])] = (d, t, fields[3], s, c)
        elif kind == "C":
            notches = sessions[int(fields[1])]
            d, t, f, s, _ = notches[int(fields[2])]
            notches[int(fields[2])] = (d, t, f, s, _unescape(fields[3]))
        elif kind == "D":
            sessions[int(fields[1])].pop()
        elif kind == "R":
            del sessions[int(fields[1])][int(fields[2])]
        elif kind == "N":
            sessions = {index: [] for index in sessions}
    flat = {index: [(d, t, f, s.replace("\n", " ").replace("\r", " "), c.replace("\n", " ").replace("\r", " "))
                    for d, t, f, s, c in notches] for index, notches in sessions.items()}
    return profile_text(flat)


def profile_text(notches_by_puzzle):
    """A profile file as the program writes it. `notches_by_puzzle` maps a
    catalogue index to (date, time text, flag, scramble, comment) tuples."""
    out = [PROFILE_HEADER]
    for index, key in enumerate(PUZZLE_KEYS):
        out.append(f"{SECTION_RULE}\n; {key} related section\n{SECTION_RULE}\n")
        for date, time_text, flag, scramble, comment in notches_by_puzzle.get(index, []):
            out.append(f"{key} = {date} {time_text} {flag}\n{key} = {scramble}\n{key} = {comment}\n")
        out.append("\n")
    return "".join(out)


def ini_values(text):
    """The key = value pairs of an INI text (sections ignored)."""
    values = {}
    for line in text.splitlines():
        if "=" in line and not line.lstrip().startswith(";"):
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


# ---- pictures

def count_pixels(image, box, test):
    """How many pixels of `box` (left, top, right, bottom) satisfy `test`."""
    region = image.crop(box)
    return sum(1 for pixel in region.getdata() if test(pixel))


def mean_brightness(image, box):
    region = image.crop(box).convert("L")
    data = list(region.getdata())
    return sum(data) / len(data)


def differing_pixels(first, second, box, threshold=40):
    a = first.crop(box).getdata()
    b = second.crop(box).getdata()
    return sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) > threshold)


# ---- private mounts (root only): a full or read-only folder, a hidden library

_private_mounts = False


def private_mounts():
    """Gives this test process its own mount table, so that what it mounts is
    seen by it and the programs it starts and vanishes when it ends. Raises
    SkipScenario where that is not allowed (not root, no namespaces)."""
    global _private_mounts
    if _private_mounts:
        return
    if os.geteuid() != 0:
        raise SkipScenario("needs root for a private mount namespace")
    libc = ctypes.CDLL(None, use_errno=True)
    CLONE_NEWNS = 0x00020000
    if libc.unshare(CLONE_NEWNS) != 0:
        raise SkipScenario(f"unshare failed: {os.strerror(ctypes.get_errno())}")
    subprocess.run(["mount", "--make-rprivate", "/"], check=True)
    _private_mounts = True


def mount(*args):
    subprocess.run(["mount", *args], check=True, capture_output=True)


def unmount(path):
    subprocess.run(["umount", "-l", path], check=False, capture_output=True)
