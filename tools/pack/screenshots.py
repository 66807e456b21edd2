#!/usr/bin/python3
"""Screenshots of the real program with the built pack, for looking at the art.

    screenshots.py BUILD_FOLDER OUTPUT_FOLDER

Starts `spinlap` from BUILD_FOLDER in a private X server (Xvfb) with a
throw-away user folder holding a 7x7x7 session of 25 solves (the longest time
"75:00.00", a +2, a DNF, a 300-character comment, 100-move scrambles), then
drives it with xdotool as a person would and saves one PNG per scene: the
timing screen, the time list tooltip, a logo tooltip, the confirmation and
comments dialogs, inspection and a running solve, the label of each inspection
mode with the Mode button's tooltip, and contact_sheet.png with all of them. Needs Xvfb, xdotool and ImageMagick's `import` (Debian: xvfb,
xdotool, imagemagick). A developer tool: it waits with sleeps and tests
nothing.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from mockup import LONG_COMMENT, scramble_7x7  # noqa: E402

KEYS = ["2X2X2", "3X3X3", "4X4X4", "5X5X5", "6X6X6", "7X7X7", "SQUARE_1", "PYRAMINX",
        "MASTER_PYRAMORPHINX", "MEGAMINX", "MEGA"]
HEADER = [
    "; ==================================================== ;",
    ";  Global profile data                                 ;",
    ";  DO NOT EDIT !!!                                     ;",
    ";  Line started with semicolon treated as comment line ;",
    "; ==================================================== ;",
]


def profile_text(start):
    """A session with 25 7x7x7 solves; the rest of the puzzles empty."""
    rng = random.Random(5)
    notches = []
    for i in range(25):
        seconds = round(rng.uniform(95, 260), 2)
        flag, comment = 0, ""
        if i == 3:
            seconds = 4500.0          # the widest time the program shows: 75:00.00
        if i == 22:
            flag = 1                  # +2
        if i == 23:
            flag = 2                  # DNF
        if i == 24:
            comment = LONG_COMMENT
        notches.append((start + 600 * i, seconds, flag, scramble_7x7(seed=100 + i), comment))
    lines = HEADER + [""]
    for index, key in enumerate(KEYS):
        lines += ["; " + "-" * 54, f"; {key} related section", "; " + "-" * 54]
        if index == 5:
            for date, seconds, flag, scramble, comment in notches:
                lines += [f"{key} = {date} {seconds:g} {flag}", f"{key} = {scramble}", f"{key} = {comment}"]
        lines.append("")
    return "\n".join(lines) + "\n"


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


class Session:
    def __init__(self, build, home, display):
        self.env = dict(os.environ, DISPLAY=display, USERPROFILE=home, SDL_AUDIODRIVER="dummy")
        self.program = subprocess.Popen([os.path.join(build, "spinlap")], cwd=build, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self.xdotool("search", "--sync", "--name", "Lapvane").split()[0]
        self.move(400, 300)
        time.sleep(1.0)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.PIPE,
                              text=True, timeout=30).stdout

    def move(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))

    def key(self, *keys):
        # Each key held for a moment: the program reads keys once a frame.
        for key in keys:
            self.xdotool("keydown", "--window", self.window, key)
            time.sleep(0.1)
            self.xdotool("keyup", "--window", self.window, key)

    def click(self, x, y):
        # Press and release in separate frames, as a hand does: a button acts
        # when the release comes while it is hovered and pressed.
        self.move(x, y)
        time.sleep(0.2)
        self.xdotool("mousedown", "1")
        time.sleep(0.15)
        self.xdotool("mouseup", "1")

    def shot(self, path, settle=0.6):
        time.sleep(settle)
        subprocess.run(["import", "-window", self.window, path], env=self.env, check=True, timeout=30)

    def close(self):
        try:
            self.key("alt+x")
            self.program.wait(timeout=10)
        except Exception:
            self.program.kill()
            self.program.wait()


def contact_sheet(paths, out):
    thumbs = [Image.open(p).convert("RGB") for p in paths]
    scale = 0.5
    w, h = int(800 * scale), int(600 * scale)
    columns = 3
    rows = (len(thumbs) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * (w + 10) + 10, rows * (h + 30) + 10), (40, 44, 52))
    draw = ImageDraw.Draw(sheet)
    for i, (thumb, path) in enumerate(zip(thumbs, paths)):
        x, y = 10 + (i % columns) * (w + 10), 10 + (i // columns) * (h + 30)
        sheet.paste(thumb.resize((w, h), Image.LANCZOS), (x, y))
        draw.text((x, y + h + 6), os.path.basename(path), fill=(220, 220, 220))
    sheet.save(out)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, out = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    os.makedirs(out, exist_ok=True)
    home = tempfile.mkdtemp(prefix="lapvane-shots-")
    server = None
    try:
        folder = os.path.join(home, "spinlap")
        os.makedirs(folder)
        with open(os.path.join(folder, "spinlap.profile"), "w") as f:
            f.write(profile_text(int(time.time()) - 25 * 600))
        with open(os.path.join(folder, "spinlap.ini"), "w") as f:
            f.write("[general]\nlast_puzzle_type = 5\nwindowed = true\n")
        server, display = start_x_server()
        session = Session(build, home, display)
        shots = []

        def shot(name, settle=0.6):
            path = os.path.join(out, name)
            session.shot(path, settle)
            shots.append(path)

        try:
            session.move(560, 300)
            shot("1_timing_screen.png")
            session.move(700, 451)         # the last row of the time list
            shot("2_time_list_tooltip.png")
            session.move(70, 560)          # the Lapvane logo
            shot("3_logo_tooltip.png")
            session.click(583, 561)        # Exit
            shot("4_confirmation.png")
            session.key("Escape")
            session.move(560, 300)
            time.sleep(0.3)
            session.key("c")
            shot("5_comments.png")
            session.key("Escape")
            time.sleep(0.3)
            session.key("space")
            shot("6_inspection.png", settle=1.2)
            session.xdotool("keydown", "--window", session.window, "space")
            time.sleep(0.3)
            session.xdotool("keyup", "--window", session.window, "space")
            shot("7_running.png", settle=1.5)
            session.key("a")
            # The inspection mode's label in each mode, and the Mode button's tooltip.
            session.move(339, 561)         # Mode
            shot("8_mode_tooltip.png")
            session.click(339, 561)
            session.move(560, 300)
            shot("9_mode_wca.png")
            session.click(339, 561)
            session.move(560, 300)
            session.key("space")           # a new scramble
            session.xdotool("keydown", "--window", session.window, "space")
            shot("10_mode_off_ready.png")
            session.xdotool("keyup", "--window", session.window, "space")
            time.sleep(0.3)
            session.key("a")
        finally:
            session.close()
        contact_sheet(shots, os.path.join(out, "contact_sheet.png"))
        print("\n".join(shots + [os.path.join(out, "contact_sheet.png")]))
        log = os.path.join(folder, "spinlap.log")
        problems = [line for line in open(log, errors="replace") if "(EE)" in line or ", line " in line]
        print(f"log: {len(problems)} error line(s)" + "".join("\n  " + p.rstrip() for p in problems))
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
