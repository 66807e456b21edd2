#!/usr/bin/python3
"""Builds the resource pack: collects the assets, checks them, zips them with a password.

    build_pack.py --out spinlap.pak --password-file FILE --stage DIR
                  --scripts SRC_DIR=res [--tree SRC_DIR=DEST ...] [--file SRC=DEST ...]

--scripts  a folder of resource scripts; every file in it is copied and checked
           as a script that the program loads (with everything it includes).
--tree     a folder copied as it is (generated images, sounds).
--file     one file copied (font files, the fonts' licence).

Every script is read with the engine's own tokenizer rules; every file a script
names must be in the pack, every sprite rectangle and animation frame must lie
inside its image. Any problem ends the build with a message and exit status 1,
and no pack is left behind. The password is read from a file so that it never
appears in a build log; it is never printed.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import resscript  # noqa: E402


class BuildError(Exception):
    pass


def split_mapping(text, option):
    if "=" not in text:
        raise BuildError(f"{option} {text!r}: expected SOURCE=DESTINATION")
    source, dest = text.split("=", 1)
    dest = dest.strip("/")
    if not dest or dest.startswith("..") or "/../" in f"/{dest}/":
        raise BuildError(f"{option} {text!r}: the destination must be a path inside the pack")
    return source, dest


def copy_tree(source, dest_root, dest):
    if not os.path.isdir(source):
        raise BuildError(f"missing asset folder: {source}")
    copied = []
    for folder, _dirs, files in os.walk(source):
        for file_name in sorted(files):
            src = os.path.join(folder, file_name)
            rel = os.path.relpath(src, source).replace(os.sep, "/")
            target = f"{dest}/{rel}"
            copy_file(src, dest_root, target)
            copied.append(target)
    if not copied:
        raise BuildError(f"asset folder is empty: {source}")
    return copied


def copy_file(source, dest_root, dest):
    if not os.path.isfile(source):
        raise BuildError(f"missing asset: {source}")
    path = os.path.join(dest_root, dest)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(source, path)


# ---- Checks of the files a script names ------------------------------------

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise BuildError(f"{path}: not a PNG image")
    return struct.unpack(">II", head[16:24])


def check_wav(path):
    with open(path, "rb") as f:
        head = f.read(12)
    if len(head) < 12 or head[:4] != b"RIFF" or head[8:12] != b"WAVE":
        raise BuildError(f"{path}: not a WAV file")


def check_font(path):
    with open(path, "rb") as f:
        head = f.read(4)
    if head not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        raise BuildError(f"{path}: not a TrueType or OpenType font")


def where(resource):
    return f"{resource.script}, line {resource.line}: {resource.kind} {resource.name}"


def check_registry(registry, stage):
    problems = []

    def staged(name):
        return os.path.isfile(os.path.join(stage, name))

    def need_file(resource, name, checker=None):
        if not name:
            problems.append(f"{where(resource)}: no file named")
            return None
        if not staged(name):
            problems.append(f"{where(resource)}: names {name}, which is not in the pack")
            return None
        if checker:
            try:
                checker(os.path.join(stage, name))
            except BuildError as error:
                problems.append(f"{where(resource)}: {error}")
        return os.path.join(stage, name)

    def image_of(resource):
        texture = resscript.value(resource, "texture")
        declared = registry.get("Texture", texture)
        file_name = resscript.value(declared, "filename") if declared else texture
        path = need_file(resource, file_name)
        if path is None:
            return None
        try:
            return png_size(path)
        except BuildError as error:
            problems.append(f"{where(resource)}: {error}")
            return None

    for resource in registry.order:
        kind = resource.kind
        if kind == "Texture":
            path = need_file(resource, resscript.value(resource, "filename"))
            if path:
                try:
                    png_size(path)
                except BuildError as error:
                    problems.append(f"{where(resource)}: {error}")
        elif kind == "FontX" or kind == "Font":
            checker = check_font if kind == "FontX" else None
            need_file(resource, resscript.value(resource, "filename"), checker)
            if kind == "FontX" and resscript.value(resource, "size") <= 0:
                problems.append(f"{where(resource)}: size must be above 0")
        elif kind == "Sound":
            need_file(resource, resscript.value(resource, "filename"), check_wav)
        elif kind in ("Resource", "StringTable"):
            need_file(resource, resscript.value(resource, "filename"))
        elif kind == "Particle":
            need_file(resource, resscript.value(resource, "filename"))
            if not registry.get("Sprite", resscript.value(resource, "sprite")):
                problems.append(f"{where(resource)}: sprite is not declared")
        elif kind in ("Sprite", "Animation", "Distortion"):
            x, y, w, h = resscript.value(resource, "rect")
            if w <= 0 or h <= 0:
                problems.append(f"{where(resource)}: rect has no area")
                continue
            if kind == "Sprite" and not resscript.value(resource, "texture"):
                continue  # a layout rectangle: never drawn, its rect is a screen rectangle
            size = image_of(resource)
            if size is None:
                continue
            image_w, image_h = size
            if kind == "Animation":
                frames = resscript.value(resource, "frames")
                if frames < 1:
                    problems.append(f"{where(resource)}: frames must be 1 or more")
                    continue
                rects = resscript.animation_frames(x, y, w, h, frames, image_w)
            else:
                rects = [(x, y, w, h)]
            for index, (fx, fy, fw, fh) in enumerate(rects):
                if fx < 0 or fy < 0 or fx + fw > image_w or fy + fh > image_h:
                    label = f"frame {index}" if kind == "Animation" else "rect"
                    problems.append(f"{where(resource)}: {label} ({fx:g}, {fy:g}, {fw:g}, {fh:g}) "
                                    f"is outside its {image_w}x{image_h} image")
    return problems


def check_scripts(scripts, stage):
    problems = []

    def load(name):
        path = os.path.join(stage, name)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            data = f.read()
        try:
            return data.decode("ascii")
        except UnicodeDecodeError:
            problems.append(f"{name}: scripts must be plain ASCII")
            return data.decode("latin-1")

    for script in scripts:
        try:
            registry = resscript.parse(script, load)
        except resscript.ScriptError as error:
            problems.append(str(error))
            continue
        problems.extend(check_registry(registry, stage))
    return problems


# ---- Zipping ---------------------------------------------------------------

def read_password(path):
    try:
        with open(path, "r", encoding="utf-8") as f:
            password = f.read().rstrip("\r\n")
    except OSError as error:
        raise BuildError(f"cannot read the password file: {error.strerror}")
    if len(password) > 127:
        raise BuildError("the pack password is longer than the 127 characters the engine keeps")
    return password


def zip_stage(stage, top, out, password):
    temporary = out + ".partial"
    if os.path.exists(temporary):
        os.remove(temporary)
    command = ["zip", "-q", "-X", "-D", "-r", "-9"]
    if password:
        command += ["-P", password]
    command += [os.path.abspath(temporary), top]
    try:
        result = subprocess.run(command, cwd=stage, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise BuildError("the zip program is not installed (Debian package zip)")
    if result.returncode != 0:
        # zip's own message; the command line (with the password) is not shown.
        message = result.stderr.decode(errors="replace").strip()
        raise BuildError(f"zip failed with status {result.returncode}: {message}")
    with zipfile.ZipFile(temporary) as archive:
        entries = archive.infolist()
        if password and any(not (entry.flag_bits & 1) for entry in entries):
            raise BuildError("zip left an entry unencrypted")
    os.replace(temporary, out)
    return len(entries)


def build(args):
    stage = os.path.abspath(args.stage)
    if os.path.isdir(stage):
        shutil.rmtree(stage)
    os.makedirs(stage)

    scripts = []
    for mapping in args.scripts:
        source, dest = split_mapping(mapping, "--scripts")
        scripts += copy_tree(source, stage, dest)
    for mapping in args.tree:
        source, dest = split_mapping(mapping, "--tree")
        copy_tree(source, stage, dest)
    for mapping in args.file:
        source, dest = split_mapping(mapping, "--file")
        copy_file(source, stage, dest)

    tops = sorted(os.listdir(stage))
    if len(tops) != 1:
        raise BuildError(f"the pack must have one top folder, found {tops}")

    problems = check_scripts(sorted(scripts), stage)
    if problems:
        raise BuildError("the resource scripts do not match the assets:\n  " + "\n  ".join(problems))

    password = read_password(args.password_file)
    count = zip_stage(stage, tops[0], os.path.abspath(args.out), password)
    print(f"pack: {args.out}: {count} entries, {len(scripts)} scripts checked")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--stage", required=True)
    parser.add_argument("--scripts", action="append", default=[])
    parser.add_argument("--tree", action="append", default=[])
    parser.add_argument("--file", action="append", default=[])
    args = parser.parse_args(argv)
    if not args.scripts:
        parser.error("at least one --scripts folder is needed")
    try:
        build(args)
    except BuildError as error:
        if os.path.exists(args.out):
            os.remove(args.out)  # never leave an old pack that looks current
        print(f"build_pack: error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
