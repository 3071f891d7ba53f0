#!/usr/bin/env python3
"""Lists the include cycles among the files of one area (default: mapengine).

A file is a header with its source (X.h and X.cpp count as one node X). Prints each strongly
connected component of more than one node and exits 1 when there is one. ctest runs it on the
map engine (include_cycles_mapengine).
Usage: scripts/include-cycles.py [area folder] [source root (default: this repository)]"""
import os
import re
import sys

root = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
area = sys.argv[1] if len(sys.argv) > 1 else "mapengine"
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def node(path):
    return os.path.splitext(os.path.relpath(path, root))[0]


edges = {}
for folder, _, files in os.walk(os.path.join(root, area)):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(folder, name)
        source = node(path)
        edges.setdefault(source, set())
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = include.match(line)
                if m and m.group(1).startswith(area + "/"):
                    target = os.path.splitext(m.group(1))[0]
                    if target != source:
                        edges[source].add(target)

# Tarjan's strongly connected components.
index, low, stack, on_stack, components = {}, {}, [], set(), []
sys.setrecursionlimit(10000)


def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in edges.get(v, ()):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            component.append(w)
            if w == v:
                break
        if len(component) > 1:
            components.append(sorted(component))


for v in sorted(edges):
    if v not in index:
        visit(v)
for c in components:
    print(f"cycle through {len(c)} files: " + ", ".join(c))
print(f"{len(components)} include cycle(s) among {len(edges)} files of {area}")
sys.exit(1 if components else 0)
