#!/usr/bin/python3
"""Tests of the pack builder and of the pack the build made.

    test_build_pack.py [BUILD_FOLDER]

Without a build folder only the builder's own tests run (small packs made in a
temporary folder). With one, the built spinlap.pak is checked too: encrypted
entries that open only with the configured password, scripts that load, and
the mock-up's fit checks (every text inside its place).
"""

import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave
import zipfile
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
BUILDER = os.path.join(HERE, "build_pack.py")
MOCKUP = os.path.join(HERE, "mockup.py")
BUILD_FOLDER = None

GOOD_SCRIPT = """; a small pack
Sprite "sprBox" {
  texture = "res/images/box.png"
  rect = 0, 0, 16, 8
  hotspot = 8, 4
  color = "80FF3D97"
}
Animation "btnGo" {
  texture = "res/images/strip.png"
  rect = 0, 0, 10, 10
  frames = 3
  position = 5, 6
}
Sprite "posArea" {
  rect = 10, 20, 300, 40
}
FontX "fntText" {
  filename = "res/fonts/font.ttf"
  size = 12
}
Sound "effBeep" {
  filename = "res/sounds/beep.wav"
}
"""


def png_bytes(width, height):
    out = io.BytesIO()
    Image.new("RGBA", (width, height), (255, 255, 255, 255)).save(out, format="PNG")
    return out.getvalue()


def wav_bytes():
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(b"\x00\x00" * 80)
    return out.getvalue()


class Fixture:
    """A folder of assets, a password file and the builder's command line."""

    def __init__(self, root, script=GOOD_SCRIPT, password="Sesame-42"):
        self.root = root
        self.files = {
            "scripts/main.res": script.encode("ascii"),
            "art/images/box.png": png_bytes(16, 8),
            "art/images/strip.png": png_bytes(30, 10),
            "fonts/font.ttf": b"\x00\x01\x00\x00" + b"\x00" * 60,
            "sounds/beep.wav": wav_bytes(),
        }
        self.password = password
        self.out = os.path.join(root, "out", "test.pak")

    def write(self):
        for name, data in self.files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        with open(os.path.join(self.root, "password"), "w") as f:
            f.write(self.password)
        os.makedirs(os.path.dirname(self.out), exist_ok=True)

    def command(self, extra=()):
        r = self.root
        return [sys.executable, BUILDER, "--out", self.out,
                "--password-file", os.path.join(r, "password"),
                "--stage", os.path.join(r, "stage"),
                "--scripts", os.path.join(r, "scripts") + "=res",
                "--tree", os.path.join(r, "art", "images") + "=res/images",
                "--file", os.path.join(r, "fonts", "font.ttf") + "=res/fonts/font.ttf",
                "--file", os.path.join(r, "sounds", "beep.wav") + "=res/sounds/beep.wav",
                *extra]

    def run(self, extra=()):
        self.write()
        return subprocess.run(self.command(extra), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True)


def read_all(pak, password):
    """Reads every entry (which checks its CRC); raises on a wrong password."""
    with zipfile.ZipFile(pak) as archive:
        return {info.filename: archive.read(info, pwd=password.encode())
                for info in archive.infolist()}


class BuilderTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="pack-test-")
        self.addCleanup(shutil.rmtree, self.root)

    def test_good_assets_make_an_encrypted_pack(self):
        fixture = Fixture(self.root)
        result = fixture.run()
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(fixture.out) as archive:
            names = sorted(archive.namelist())
            self.assertEqual(names, ["res/fonts/font.ttf", "res/images/box.png", "res/images/strip.png",
                                     "res/main.res", "res/sounds/beep.wav"])
            self.assertTrue(all(info.flag_bits & 1 for info in archive.infolist()),
                            "every entry is encrypted")
        contents = read_all(fixture.out, fixture.password)
        self.assertEqual(contents["res/main.res"], fixture.files["scripts/main.res"])
        self.assertEqual(contents["res/images/box.png"], fixture.files["art/images/box.png"])
        # The password never reaches the output.
        self.assertNotIn(fixture.password, result.stdout + result.stderr)

    def test_wrong_or_missing_password_does_not_open_the_pack(self):
        fixture = Fixture(self.root)
        self.assertEqual(fixture.run().returncode, 0)
        for wrong in ("sesame-42", "Sesame-4", "", "Sesame-42 "):
            with self.subTest(password=wrong):
                # A wrong key is caught by zip's check byte, or else by the CRC
                # or the inflater: never silently read.
                with self.assertRaises((RuntimeError, zipfile.BadZipFile, zlib.error)):
                    read_all(fixture.out, wrong)

    def test_bad_input_fails_loudly_and_leaves_no_pack(self):
        fixture = Fixture(self.root)
        self.assertEqual(fixture.run().returncode, 0)
        replace = lambda old, new: GOOD_SCRIPT.replace(old, new)  # noqa: E731
        cases = [
            ("a texture that is not in the pack",
             replace("res/images/box.png", "res/images/missing.png"), "res/images/missing.png"),
            ("a font file that is not in the pack",
             replace("res/fonts/font.ttf", "res/fonts/other.ttf"), "res/fonts/other.ttf"),
            ("a sprite rectangle outside its image",
             replace("rect = 0, 0, 16, 8", "rect = 4, 0, 16, 8"), "outside its 16x8 image"),
            ("more animation frames than the image holds",
             replace("frames = 3", "frames = 4"), "frame 3"),
            ("an unknown parameter", replace("hotspot = 8, 4", "hotspt = 8, 4"),
             "Unsupported resource parameter"),
            ("an animation parameter in a sprite", replace("hotspot = 8, 4", "frames = 2"),
             "Unsupported resource parameter"),
            ("a colour the lexer splits in two", replace('"80FF3D97"', "80FF3D97"), "colour"),
            ("an unquoted name that begins with a keyword",
             replace('Sprite "posArea"', "Sprite sizeArea"), "must be quoted"),
            ("a missing closing brace", GOOD_SCRIPT.rstrip().rstrip("}"), "'}' missed"),
            ("a duplicate name", GOOD_SCRIPT + 'Sound "effBeep" { filename = "res/sounds/beep.wav" }\n',
             "already has been defined"),
            ("an include that does not exist", 'Include "res/nothing.res"\n' + GOOD_SCRIPT,
             "res/nothing.res not found"),
            ("a kind the engine does not build", GOOD_SCRIPT + 'Music "m" { filename = "x" }\n',
             "not supported"),
        ]
        for label, script, message in cases:
            with self.subTest(label):
                case = Fixture(self.root, script)
                case.write()
                self.assertTrue(os.path.exists(case.out), "an older pack is there")
                result = case.run()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(case.out), "a failed build leaves no pack")
                self.assertEqual(fixture.run().returncode, 0)  # back to a good pack

    def test_missing_asset_files_fail_loudly(self):
        fixture = Fixture(self.root)
        fixture.write()
        cases = [
            ("a missing font", ["--file", os.path.join(self.root, "fonts", "gone.ttf") + "=res/fonts/gone.ttf"],
             "missing asset: "),
            ("a missing folder", ["--tree", os.path.join(self.root, "nowhere") + "=res/more"],
             "missing asset folder: "),
            ("a destination outside the pack",
             ["--file", os.path.join(self.root, "fonts", "font.ttf") + "=../font.ttf"],
             "inside the pack"),
        ]
        for label, extra, message in cases:
            with self.subTest(label):
                result = fixture.run(extra)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(fixture.out))

    def test_a_broken_generated_file_is_caught(self):
        fixture = Fixture(self.root)
        fixture.files["sounds/beep.wav"] = b"not a wave file"
        fixture.files["art/images/strip.png"] = b"GIF89a"
        result = fixture.run()
        self.assertEqual(result.returncode, 1)
        self.assertIn("not a WAV file", result.stderr)
        self.assertIn("not a PNG image", result.stderr)


@unittest.skipUnless(BUILD_FOLDER or len(sys.argv) > 1, "no build folder given")
class BuiltPackTest(unittest.TestCase):
    SCRIPTS = ["res/resources", "res/notches/resources", "res/chart/resources", "res/puzzles/resources",
               "res/comments/resources", "res/confirmation/resources", "res/settings/resources",
               "res/tooltip/tooltip.res", "res/tooltip/notchestooltip.res", "res/statistics/resources",
               "res/tooltip/windowcard.res", "res/tooltip/solvemenu.res"]

    @classmethod
    def setUpClass(cls):
        cls.pak = os.path.join(BUILD_FOLDER, "spinlap.pak")
        with open(os.path.join(BUILD_FOLDER, "assets", "pack_password")) as f:
            cls.password = f.read().rstrip("\r\n")

    def test_every_entry_is_encrypted_and_opens_only_with_the_password(self):
        with zipfile.ZipFile(self.pak) as archive:
            infos = archive.infolist()
            self.assertTrue(all(info.flag_bits & 1 for info in infos))
            names = {info.filename for info in infos}
        for script in self.SCRIPTS + ["res/fonts/LICENSE-DejaVu.txt"]:
            self.assertIn(script, names)
        contents = read_all(self.pak, self.password)
        self.assertIn(b"Bitstream", contents["res/fonts/LICENSE-DejaVu.txt"])
        with self.assertRaises((RuntimeError, zipfile.BadZipFile, zlib.error)):
            read_all(self.pak, self.password[:-1] + chr(ord(self.password[-1]) ^ 1))

    def test_the_icon_is_a_square_png(self):
        with Image.open(os.path.join(BUILD_FOLDER, "icons", "spinlap.png")) as icon:
            self.assertEqual(icon.format, "PNG")
            self.assertEqual(icon.size[0], icon.size[1])
            self.assertEqual(icon.mode, "RGBA")

    def test_every_text_fits_its_place_in_the_mockups(self):
        out = tempfile.mkdtemp(prefix="pack-mockup-")
        self.addCleanup(shutil.rmtree, out)
        result = subprocess.run([sys.executable, MOCKUP, os.path.join(BUILD_FOLDER, "assets", "stage"), out],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        failures = [line for line in result.stdout.splitlines() if line.startswith("FAIL")]
        self.assertEqual(failures, [])
        self.assertEqual(result.returncode, 0, result.stdout[-2000:])


if __name__ == "__main__":
    if len(sys.argv) > 1:
        BUILD_FOLDER = sys.argv.pop(1)
    unittest.main(verbosity=2)
