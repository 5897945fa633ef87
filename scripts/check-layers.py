#!/usr/bin/env python3
"""Checks that the sources include only their own layer and the layers below it.

The layers, lowest first, each a CMake target (or a group of them) of src/CMakeLists.txt:
engine (core, then physics, preferences, services, sound and the SDL backend beside each
other, OpenAL Soft over sound), the frame, the game, the menu (start-up, the menu scene,
stage select), content, the program, the tools, and the programs' main files.
Prints every upward include with its file and line and exits 1 when there is one.
"""
import os
import re
import sys

# Folder prefix (under src/) -> layer name. The longest prefix that matches wins.
LAYER_OF = {
    "engine": "engine_core",
    "engine/physics": "engine_physics",
    "engine/colliders": "engine_physics",
    "engine/prefs": "engine_prefs",
    "engine/services": "engine_services",
    "engine/sdl": "engine_sdl",
    "engine/audio": "engine_audio",
    "engine/openal": "engine_openal",
    "app": "frame",
    "util": "frame",
    "game": "game",
    "profile": "game",
    "audio": "game",
    "services": "game",
    "menu": "menu",
    "ui": "game",
    "content": "content",
    "program": "program",
    "tools": "tools",
    "bin": "bin",
}

# What each layer may include besides itself.
ENGINE = {"engine_core", "engine_physics", "engine_prefs", "engine_services", "engine_audio"}
MAY_INCLUDE = {
    "engine_core": set(),
    "engine_physics": {"engine_core"},
    "engine_prefs": {"engine_core"},
    "engine_services": {"engine_core"},
    "engine_sdl": {"engine_core"},
    "engine_audio": {"engine_core"},
    "engine_openal": {"engine_core", "engine_audio"},
    "frame": ENGINE,
    "game": ENGINE | {"frame"},
    "menu": ENGINE | {"frame", "game"},
    "content": ENGINE | {"frame", "game", "menu"},
    "program": ENGINE | {"frame", "game", "menu", "content"},
    "tools": ENGINE | {"frame", "game", "menu", "content", "program"},
    "bin": ENGINE
    | {"engine_sdl", "engine_openal", "frame", "game", "menu", "content", "program", "tools"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    best = None
    for prefix, layer in LAYER_OF.items():
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, layer)
    return best[1] if best else None


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = []
    files = 0
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root)
            own = layer_of(path)
            if own is None:
                problems.append(f"{path}: in no layer (add its folder to scripts/check-layers.py)")
                continue
            files += 1
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = layer_of(m.group(1))
                    if target is None or target == own or target in MAY_INCLUDE[own]:
                        continue
                    problems.append(f"{path}:{number}: {own} includes {m.group(1)} ({target})")
    if problems:
        print("includes against the layers:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print(f"layers: {files} sources include only their own layer and those below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
