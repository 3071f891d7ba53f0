#!/usr/bin/env python3
"""Lists the include cycles among the files of the areas (default: every area of the programs).

A file is a header with its source (X.h and X.cpp count as one node X); an edge is an include of
another file of the tree, in whatever area it lies. Prints each strongly connected component of more
than one node and exits 1 when there is one. ctest runs it over every area (include_cycles).
Usage: scripts/include-cycles.py [area folder ...] [--root source root (default: this repository)]"""
import argparse
import os
import re
import sys

AREAS = ["common", "forms", "mapengine", "mapcanvas", "veltrane", "veridane", "relmor", "resources"]

parser = argparse.ArgumentParser()
parser.add_argument("areas", nargs="*", default=AREAS)
parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
args = parser.parse_args()
root = args.root
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def node(path):
    return os.path.splitext(os.path.relpath(path, root))[0]


files = []
for area in args.areas:
    for folder, _, names in os.walk(os.path.join(root, area)):
        files += [os.path.join(folder, name) for name in names if name.endswith((".h", ".cpp"))]
nodes = {node(path) for path in files}

edges = {}
for path in files:
    source = node(path)
    edges.setdefault(source, set())
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = include.match(line)
            if not m:
                continue
            target = os.path.splitext(m.group(1))[0]
            if target in nodes and target != source:
                edges[source].add(target)

# Tarjan's strongly connected components.
index, low, stack, on_stack, components = {}, {}, [], set(), []
sys.setrecursionlimit(10000)


def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in sorted(edges.get(v, ())):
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
print(f"{len(components)} include cycle(s) among {len(edges)} files of {', '.join(args.areas)}")
sys.exit(1 if components else 0)
