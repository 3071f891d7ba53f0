#!/usr/bin/env python3
"""Fails when a source file compiles only inside its unity batch.

A unity build compiles the sources of a target in batches, one translation unit per batch, so a
source that forgets an include still compiles when an earlier source of its batch included it; the
developers' build, which compiles each file alone, then stops at it. This check compiles every
source of every unity batch alone but the first (which sees no neighbour), syntax only
(-fsyntax-only), with the batch's own command line: the same flags, defines and precompiled header,
so that what passes here compiles in a build of files alone.
    check-standalone.py <build folder> [-j jobs] [--only <folder>]
Reads <build folder>/compile_commands.json; the precompiled headers must have been built.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

UNITY_INCLUDE = re.compile(r'^#include "(.+)"\s*$')
# Options that name the batch's own outputs: dropped with their values.
OUTPUT_OPTIONS = {"-o", "-MT", "-MF", "-MQ"}
OUTPUT_FLAGS = {"-c", "-MD", "-MMD"}


def unity_sources(unity_file):
    """The sources a unity batch includes, in order."""
    with open(unity_file, encoding="utf-8") as batch:
        return [m.group(1) for m in map(UNITY_INCLUDE.match, batch) if m]


def alone_command(words, batch, source):
    """The batch's command line for one of its sources alone, syntax only."""
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in OUTPUT_OPTIONS:
            skip = True
        elif word in OUTPUT_FLAGS or word == batch:
            continue
        else:
            out.append(word)
    return out + ["-fsyntax-only", source]


def jobs_of(build, only=None):
    """(source, command, folder) for every source of every unity batch of the build (below the
    folder `only`, when given)."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    jobs = []
    for entry in entries:
        batch = entry["file"]
        if "/Unity/unity_" not in batch:
            continue  # compiled alone by the build itself
        words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        # The batch's first source sees nothing of its neighbours: the build compiled it as alone.
        for source in unity_sources(batch)[1:]:
            if only and not os.path.abspath(source).startswith(only + os.sep):
                continue
            jobs.append((source, alone_command(words, batch, source), entry["directory"]))
    return jobs


def compile_alone(job):
    source, command, folder = job
    done = subprocess.run(command, cwd=folder, capture_output=True, text=True)
    return source, done.returncode, done.stdout + done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (with compile_commands.json)")
    parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)),
                        help="compiles at a time (default: the processors this process may use)")
    parser.add_argument("--only", help="check only the sources below this folder (a change's area)")
    options = parser.parse_args()
    jobs = jobs_of(os.path.abspath(options.build), os.path.abspath(options.only) if options.only else None)
    if not jobs:
        print("no unity batch in the build: its own compiles are the check")
        return 0
    failed = []
    with ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for source, status, output in pool.map(compile_alone, jobs):
            if status != 0:
                failed.append(source)
                print(f"--- {source} does not compile alone:\n{output}")
    print(f"{len(jobs)} source(s) compiled alone, {len(failed)} failed")
    for source in failed:
        print(f"compiles only in its unity batch: {source}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
