#!/usr/bin/env python3
"""Fails when a source file uses a header or a type of an area it may not use.

Areas are folders; each may include its own headers and those of the areas listed for it. The
dependencies run one way: common/core -> common/gui -> mapengine -> forms -> the program areas ->
each program's shell -> the program. Tests may include what the area they test may include, plus the
test helpers. A forward declaration counts like an include: declaring a class or struct that only a
higher area defines is an arrow up. Prints every offence as file:line and exits 1 when there is one.
"""
import os
import re
import sys

# Area -> areas it may include besides itself. Order matters: the longest matching prefix wins.
ALLOWED = {
    "common/core": [],
    "common/gui": ["common/core"],
    "mapengine": ["common/core"],
    "mapcanvas": ["common/core", "mapengine"],
    "forms": ["common/core", "common/gui", "mapengine"],
    "veltrane/coords": ["common/core", "common/gui", "mapengine", "forms"],
    "veltrane/session": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords"],
    "veltrane/exchange": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session"],
    "veltrane/gisexport": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                           "veltrane/printing", "veltrane/registration", "veltrane/exchange", "veltrane/query",
                           "veltrane/serverlink"],
    "veltrane/serverlink": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session"],
    "veltrane/printing": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords",
                          "veltrane/session"],
    "veltrane/spatial": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                         "veltrane/printing"],
    "veltrane/map": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords", "veltrane/session",
                     "veltrane/exchange", "veltrane/spatial"],
    "veltrane/mapprint": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords",
                          "veltrane/session", "veltrane/printing", "veltrane/map", "veltrane/spatial"],
    "veltrane/documents": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords",
                           "veltrane/session", "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/spatial"],
    "veltrane/registration": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords",
                              "veltrane/session", "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/documents", "veltrane/spatial"],
    "veltrane/statistics": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session"],
    "veltrane/fees": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                      "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/documents", "veltrane/spatial",
                      "veltrane/registration", "veltrane/statistics"],
    "veltrane/query": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                       "veltrane/printing", "veltrane/registration", "veltrane/exchange"],
    "veltrane/shell": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords", "veltrane/session",
                       "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/documents", "veltrane/registration",
                       "veltrane/spatial", "veltrane/exchange", "veltrane/gisexport", "veltrane/serverlink", "veltrane/query", "veltrane/fees",
                       "veltrane/statistics"],
    "veltrane/main.cpp": ["common", "mapengine", "mapcanvas", "forms", "veltrane"],
    "veridane/shell": ["common/core", "common/gui", "mapengine", "forms"],
    "veridane/checks": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell"],
    "veridane/editing": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks"],
    "veridane/report": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell"],
    "veridane/history": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks"],
    "veridane/lists": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks"],
    "veridane/program": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks",
                         "veridane/editing", "veridane/report", "veridane/history", "veridane/lists"],
    "veridane/main.cpp": ["common", "mapengine", "forms", "veridane"],
    "relmor": ["common/core", "common/gui"],
}
SOURCE_ROOTS = ["common", "mapengine", "mapcanvas", "forms", "veltrane", "veridane", "relmor"]
TEST_SUPPORT = ["tests/support", "support/"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
NAMESPACE = re.compile(r'^\s*namespace\s+([A-Za-z_][\w:]*)\s*\{')
TYPE_DEFINITION = re.compile(r'^\s*(?:class|struct)\s+(?:\w+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^:;]|\{|$)')
FORWARD_DECLARATION = re.compile(r'^\s*(?:class|struct)\s+([A-Za-z_]\w*)\s*;')


def area_of(path, areas):
    best = None
    for area in areas:
        if path == area or path.startswith(area + "/"):
            if best is None or len(area) > len(best):
                best = area
    return best


def allowed(area, include):
    if include.startswith(area + "/") or include == area:
        return True
    return any(include == a or include.startswith(a + "/") for a in ALLOWED[area])


def scoped_types(path, pattern):
    """(qualified name, line number) of every match of pattern, qualified by the namespaces around it.

    Namespaces are followed by their braces; a type nested in a class is not looked for (the patterns
    only match at the start of a line, which nested members rarely are, and never forward ones)."""
    found = []
    stack = []  # (namespace, brace depth at which it closes)
    depth = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//", 1)[0]
            opened = NAMESPACE.match(code)
            match = pattern.match(code)
            if match and depth == (stack[-1][1] if stack else 0):
                found.append(("::".join([n for n, _ in stack] + [match.group(1)]), number))
            for ch in code:
                if ch == "{":
                    depth += 1
                    if opened:
                        stack.append((opened.group(1), depth))
                        opened = None
                elif ch == "}":
                    if stack and stack[-1][1] == depth:
                        stack.pop()
                    depth -= 1
    return found


def source_files(root, tops):
    for top in tops:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def defining_areas(root):
    """Qualified type name -> the areas whose headers define it."""
    areas = {}
    for rel in source_files(root, SOURCE_ROOTS):
        if rel.endswith(".h"):
            for name, _ in scoped_types(os.path.join(root, rel), TYPE_DEFINITION):
                areas.setdefault(name, set()).add(area_of(rel, ALLOWED))
    return areas


def check_declarations(root, rel, area, defined, problems):
    for name, number in scoped_types(os.path.join(root, rel), FORWARD_DECLARATION):
        owners = defined.get(name)
        if owners and not any(owner is None or allowed(area, owner) for owner in owners):
            problems.append(f"{rel}:{number}: area {area} may not declare {name} of {', '.join(sorted(owners))}")


def check_file(root, rel, area, problems):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            include = match.group(1)
            if "/" not in include or include.startswith(tuple(TEST_SUPPORT)) or include.startswith("tests/"):
                continue
            if area_of(include, SOURCE_ROOTS) is None:
                continue  # a generated or external header
            if not allowed(area, include):
                problems.append(f"{rel}:{number}: area {area} may not include {include}")


def main():
    # The tree to check: the repository, or the folder given (the check's own test fixture).
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    defined = defining_areas(root)
    for rel in source_files(root, SOURCE_ROOTS + ["tests"]):
        tested = rel[len("tests/"):] if rel.startswith("tests/") else rel
        area = area_of(tested, ALLOWED)
        if area is None:
            continue
        check_file(root, rel, area, problems)
        check_declarations(root, rel, area, defined, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or declaration(s) against the direction of the areas", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
