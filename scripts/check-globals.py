#!/usr/bin/env python3
"""Fails when an area folder defines a type or a free function outside every namespace that the list
of known ones does not hold.

Every area owns its names through a namespace (veridane::, relmor::, mapengine::, ...). Names that still
stand in the global namespace are listed in scripts/globals-known.txt, one "area kind name" per line;
the list only shrinks: a new global type or function fails the check, and a listed name that has moved
into a namespace is reported so that its line can go. main.cpp files and the fuzzers' entry points are
left out (their names must stay global).
    check-globals.py [--write] <source root>
Needs Universal Ctags (the ctags of package universal-ctags).
"""
import os
import subprocess
import sys

AREA_ROOTS = ["common", "mapengine", "mapcanvas", "forms", "veltrane", "veridane", "relmor"]
TWO_LEVEL_ROOTS = ("common", "veltrane", "veridane")
TYPE_KINDS = {"class", "struct", "enum", "union", "typedef"}
KNOWN_FILE = os.path.join("scripts", "globals-known.txt")
# A fuzzer finds its entry points by their global names, as the linker finds main.
FUZZER_ENTRY = "LLVMFuzzer"


def area_of(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] in TWO_LEVEL_ROOTS and len(parts) > 2 else parts[0]


def tags(root):
    """Lines of ctags output for every C++ definition below the area roots."""
    command = ["ctags", "-R", "--languages=C++", "--fields=+sKZ", "--extras=-q", "-f", "-"]
    roots = [r for r in AREA_ROOTS if os.path.isdir(os.path.join(root, r))]
    out = subprocess.run(command + roots, cwd=root, capture_output=True, text=True, check=True)
    return out.stdout.splitlines()


def global_names(root):
    """Set of (area, kind, name) defined outside every namespace and class."""
    found = set()
    for line in tags(root):
        if line.startswith("!"):
            continue
        parts = line.split("\t")
        name, path = parts[0], parts[1]
        fields = dict(f.split(":", 1) for f in parts[3:] if ":" in f)
        kind = next((f for f in parts[3:] if ":" not in f), fields.get("kind"))
        if "scope" in fields or os.path.basename(path) == "main.cpp" or name.startswith(FUZZER_ENTRY):
            continue
        if kind in TYPE_KINDS:
            found.add((area_of(path), "type", name))
        elif kind == "function":
            found.add((area_of(path), "function", name))
    return found


def read_known(root):
    known = set()
    path = os.path.join(root, KNOWN_FILE)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    area, kind, name = line.split(" ", 2)
                    known.add((area, kind, name))
    return known


def write_known(root, names):
    with open(os.path.join(root, KNOWN_FILE), "w", encoding="utf-8") as f:
        f.write("# Names still in the global namespace, per area. Only shrinks: see scripts/check-globals.py.\n")
        for area, kind, name in sorted(names):
            f.write(f"{area} {kind} {name}\n")


def report_counts(names):
    types = sum(1 for _, kind, _ in names if kind == "type")
    print(f"{types} global type(s), {len(names) - types} global function name(s) outside main.cpp")


def main():
    args = [a for a in sys.argv[1:] if a != "--write"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.abspath(args[0])
    names = global_names(root)
    if "--write" in sys.argv:
        write_known(root, names)
        report_counts(names)
        return 0
    known = read_known(root)
    for area, kind, name in sorted(names - known):
        print(f"new global {kind} in {area}: {name} (put it in the area's namespace)")
    for area, kind, name in sorted(known - names):
        print(f"no longer global, remove from {KNOWN_FILE}: {area} {kind} {name}")
    report_counts(names)
    return 1 if names - known else 0


if __name__ == "__main__":
    sys.exit(main())
