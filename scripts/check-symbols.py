#!/usr/bin/env python3
"""Fails when one global symbol is defined in two static libraries of the build (or in two objects of
one library).

A name with two definitions is resolved by whichever object the linker meets first, so a call can reach
a function of another program's area. Every strong definition (functions, data, vtables of classes with a
key function, Qt's meta objects) must have one owner; weak definitions (inline functions, templates)
are shared by design and not counted.
    check-symbols.py <build folder>
"""
import collections
import os
import subprocess
import sys

STRONG = set("TDBRGS")  # text, data, bss, read-only, small data/bss


def libraries(build):
    for folder, dirs, files in os.walk(build):
        # unity-only: the fixture that sources_compile_alone_sees_batch_only builds, perhaps as this runs.
        dirs[:] = [d for d in dirs if d not in ("_deps", "stage", "CMakeFiles", "unity-only")]
        for name in files:
            if name.endswith(".a"):
                yield os.path.join(folder, name)


def definitions(library):
    """(symbol, object) for every strong global definition of the library."""
    out = subprocess.run(["nm", "--defined-only", "-A", library], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        # <library>:<object>:<address> <type> <symbol>
        where, _, rest = line.partition(" ")
        kind, _, symbol = rest.partition(" ")
        if kind in STRONG and symbol:
            yield symbol, where.split(":")[-2]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    owners = collections.defaultdict(set)
    for library in sorted(libraries(build)):
        name = os.path.relpath(library, build)
        for symbol, obj in definitions(library):
            owners[symbol].add(f"{name}({obj})")
    clashes = {s: o for s, o in owners.items() if len(o) > 1}
    for symbol in sorted(clashes):
        demangled = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
        print(f"{demangled}\n    " + "\n    ".join(sorted(clashes[symbol])))
    if clashes:
        print(f"{len(clashes)} symbol(s) defined more than once", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
