#!/usr/bin/env python3
"""Checks that every source file includes only from its own layer and the
layers below it (docs/architecture.md), and that every library of
CMakeLists.txt links only to the libraries of those layers, so that the
domain never comes to know the engine or the screen again, and no two
libraries come to need each other, without someone noticing.

Usage: check_layers.py [source root]    (exit status 1 when a rule is broken)
"""

import os
import re
import sys

# Bottom to top. Each folder may include from itself and from the folders it
# names; the build links the same way (CMakeLists.txt).
LAYERS = {
    "base": [],
    "platform": ["base"],
    "engine/core": ["base", "platform"],
    "helpers": ["base", "platform", "engine/core"],
    "resources": ["base", "platform", "engine/core", "helpers"],
    # The domain: no engine, no helpers, no screen.
    "puzzles": ["base"],
    "session": ["base", "platform", "puzzles"],
    "app/widgets": ["base", "platform", "engine/core", "helpers", "resources", "puzzles", "session"],
    "app/panels": ["base", "platform", "engine/core", "helpers", "resources", "puzzles", "session",
                   "app/widgets"],
    "app": ["base", "platform", "engine/core", "helpers", "resources", "puzzles", "session",
            "app/widgets", "app/panels"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer a path under src/ belongs to: the longest folder that holds it."""
    best = None
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def check(root):
    src = os.path.join(root, "src")
    faults = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src)
            own = layer_of(os.path.dirname(path))
            if own is None:
                faults.append(f"src/{path}: lies in no layer")
                continue
            allowed = set(LAYERS[own]) | {own}
            with open(os.path.join(src, path), encoding="utf-8") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    target = layer_of(os.path.dirname(included))
                    if target is None:
                        # A header beside the file, or one of another
                        # project's: neither may name our folders.
                        if os.path.exists(os.path.join(src, included)):
                            faults.append(f"src/{path}:{number}: {included} lies in no layer")
                        continue
                    if target not in allowed:
                        faults.append(f"src/{path}:{number}: {own} includes {included} from {target}")
    return faults


LIBRARY = re.compile(r"lapvane_library\(\s*(\w+)\s+src/([\w/]+)\s*\)")
LINKS = re.compile(r"target_link_libraries\(\s*(\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)\s+([^)]*)\)", re.S)


def check_links(root):
    """Each layer's library may link only to the libraries of the layers
    below it; as every layer lists only layers below it, no cycle can form."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as text:
        cmake = text.read()
    library_layer = {name: folder for name, folder in LIBRARY.findall(cmake)}
    faults = [f"CMakeLists.txt: {name} builds src/{folder}, which is no layer"
              for name, folder in library_layer.items() if folder not in LAYERS]
    for name, linked in LINKS.findall(cmake):
        if name not in library_layer or library_layer[name] not in LAYERS:
            continue
        allowed = set(LAYERS[library_layer[name]])
        for other in linked.split():
            if other in library_layer and library_layer[other] not in allowed:
                faults.append(f"CMakeLists.txt: {name} ({library_layer[name]}) links {other} "
                              f"({library_layer[other]})")
    if len(library_layer) < len(LAYERS):
        faults.append("CMakeLists.txt: a layer has no library of its own")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root) + check_links(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) or link(s) reach a layer above their own")
        return 1
    print("every include and every link reaches down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
