#!/usr/bin/env python3
"""Checks that every folder's #include "..." lines reach only down.

Order, lowest first:  core < platform < ui, browser, hotkey
                      < login, vipchat, update < gamewnd < app
sim/ and tools/ may use core/ and platform/ only. Test and benchmark code
(tests/, bench/ and any folder's tests/ or bench/) may include anything.
Folders of one level may include each other, but never in a circle.
A file in core/ must not include a GTK, GDK, X11 or WebKit header.

Usage: check-layers.py [ROOT]   (exit 0: clean, 1: violations listed)
       check-layers.py --self-test   (the planted tree in layer-fixture/ must
                                      give exactly the expected findings)
"""
import os
import re
import sys

LEVELS = {
    "core": 0,
    "platform": 1,
    "ui": 2, "browser": 2, "hotkey": 2,
    "login": 3, "vipchat": 3, "update": 3,
    "gamewnd": 4,
    "app": 5,
}
RESTRICTED = {"sim": {"core", "platform"}, "tools": {"core", "platform"}}
FREE = {"tests", "bench"}
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".S", ".in")
LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
DISPLAY_HEADERS = re.compile(r'^(gtk|gdk|gdkx|X11|webkit2?|webkit2gtk|jsc|JavaScriptCore)/|^gdk[^/]*\.h$|^gtk[^/]*\.h$')


def is_test_code(rel):
    parts = rel.split(os.sep)
    return parts[0] in FREE or any(p in FREE for p in parts[1:-1])


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = LOCAL_INCLUDE.match(line)
            if m:
                yield number, "local", m.group(1)
                continue
            m = SYSTEM_INCLUDE.match(line)
            if m:
                yield number, "system", m.group(1)


def check(root):
    problems = []
    edges = {}
    for folder in sorted(set(LEVELS) | set(RESTRICTED)):
        base = os.path.join(root, folder)
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                if is_test_code(rel):
                    continue
                for number, kind, target in includes(path):
                    where = f"{rel}:{number}"
                    if kind == "system":
                        if folder == "core" and DISPLAY_HEADERS.search(target):
                            problems.append(f"{where}: core/ includes the display header <{target}>")
                        continue
                    if "/" not in target:
                        continue  # a file of the same folder
                    to = target.split("/", 1)[0]
                    if to == folder:
                        continue
                    if to in FREE:
                        problems.append(f"{where}: {folder}/ includes test code \"{target}\"")
                    elif folder in RESTRICTED:
                        if to not in RESTRICTED[folder]:
                            problems.append(f"{where}: {folder}/ may use core/ and platform/ only, "
                                            f"not \"{target}\"")
                    elif to in LEVELS:
                        if LEVELS[to] > LEVELS[folder]:
                            problems.append(f"{where}: {folder}/ includes \"{target}\" from {to}/, "
                                            f"a layer above it")
                        elif LEVELS[to] == LEVELS[folder]:
                            edges.setdefault(folder, {}).setdefault(to, where)
                    elif to in RESTRICTED:
                        problems.append(f"{where}: {folder}/ includes \"{target}\" from {to}/, "
                                        f"which only tests may use")
    problems += circles(edges)
    return problems


def circles(edges):
    found = []
    for a, targets in edges.items():
        for b, where in targets.items():
            if a < b and a in edges.get(b, {}):
                found.append(f"{where}: {a}/ and {b}/ include each other "
                             f"(also {edges[b][a]})")
    return found


FIXTURE_FINDINGS = [
    'core/Helper.h:3: core/ includes "gamewnd/Window.h" from gamewnd/, a layer above it',
    'core/Helper.h:4: core/ includes the display header <gtk/gtk.h>',
    'ui/Button.cpp:2: ui/ includes "login/Prompt.h" from login/, a layer above it',
    'browser/View.h:2: browser/ and ui/ include each other (also ui/Button.h:2)',
]


def self_test():
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layer-fixture")
    found = check(fixture)
    if sorted(found) != sorted(FIXTURE_FINDINGS):
        print("layer check self-test: expected", *FIXTURE_FINDINGS, "got", *found, sep="\n  ")
        return 1
    print("layer check self-test: every planted include found")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("layer check: every include reaches down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
