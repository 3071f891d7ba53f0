#!/usr/bin/env python3
"""Fails when an area folder defines a type or a free function outside every namespace.

Every area owns its names through a namespace (veridane::, relmor::, mapengine::, registration::, ...).
main.cpp files and the fuzzers' entry points are left out (their names must stay global).
    check-globals.py <source root>
Needs Universal Ctags (the ctags of package universal-ctags).
"""
import os
import subprocess
import sys

AREA_ROOTS = ["common", "mapengine", "mapcanvas", "forms", "veltrane", "veridane", "relmor"]
TWO_LEVEL_ROOTS = ("common", "veltrane", "veridane")
TYPE_KINDS = {"class", "struct", "enum", "union", "typedef"}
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


def report_counts(names):
    types = sum(1 for _, kind, _ in names if kind == "type")
    print(f"{types} global type(s), {len(names) - types} global function name(s) outside main.cpp")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    names = global_names(os.path.abspath(sys.argv[1]))
    for area, kind, name in sorted(names):
        print(f"global {kind} in {area}: {name} (put it in the area's namespace)")
    report_counts(names)
    return 1 if names else 0


if __name__ == "__main__":
    sys.exit(main())
