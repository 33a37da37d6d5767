#!/usr/bin/env python3
"""Prints the folder-level include graph of the tree and checks it against
the layers (docs/ARCHITECTURE.md, "Layers").

Every `#include "a/b/c.h"` of a source under the tree counts as an edge from
the including file's folder to the included file's folder. The engine counts
as one folder per sub-folder (engine/core, engine/render, ...) inside itself
and as `engine` from outside. A folder may include itself, the folders of its
own layer and everything of the levels below it; an include of a sibling on
the same level, or of anything above, runs back up and is listed with its
file and line. A folder with sources that is not in the picture is an error
too, so a new folder is placed before it is used.

Usage: include-graph.py [--root DIR] [--quiet]
Exit status: 0 when no include runs back up, 1 when one does, 2 on bad use.
"""

import argparse
import os
import re
import sys
from collections import Counter, defaultdict

# Bottom to top. Each level is a list of layers, each layer a list of folders
# that may include each other; layers of one level must not include each
# other. Only what stands on a lower level may be included.
LEVELS = [
    [["engine/core"]],
    [["engine/input"], ["engine/storage"], ["engine/platform"], ["engine/audio"],
     ["engine/anim"], ["engine/physics"], ["engine/render"]],
    [["engine/nav"], ["engine/tween"], ["engine/ui"], ["engine/camera"]],
    [["engine/app"]],
    [["stage"], ["framework"], ["alarm"]],
    [["progression"]],
    [["services"]],
    [["actors"]],
    [["items"]],
    [["presentation"]],
    [["game"]],
    [["content"]],
    [["templates"]],
    [["boot"]],
    [["bot"]],
    [["editor"]],
    [["tools"], ["app"], ["bench"], ["fuzz"]],
    [["tests"]],
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
SKIPPED_DIRS = {"build", "node_modules", "corpus"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def place():
    """Maps each folder to (level, layer)."""
    where = {}
    for level, layers in enumerate(LEVELS):
        for layer, folders in enumerate(layers):
            for folder in folders:
                where[folder] = (level, layer)
    return where


def unit_of(relpath):
    """The folder a repository path counts under (None for a top-level file)."""
    parts = relpath.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "engine":
        return "engine/" + parts[1] if len(parts) > 2 else "engine/core"
    return parts[0]


def resolve(root, source, target):
    """The repository path an include of `source` names: beside the file
    first, then from the source's top folder (tests/support/...), then from
    the root."""
    here = os.path.dirname(source)
    top = source.split("/")[0]
    for base in (here, top, ""):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and d not in SKIPPED_DIRS
                             and not (rel == "." and d.startswith("build")))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(rel, name) if rel != "." else name
                yield path.replace(os.sep, "/")


def shown(unit, source_unit):
    """How an edge's end is printed: the engine as one from outside it."""
    if unit.startswith("engine/") and not source_unit.startswith("engine/"):
        return "engine"
    return unit


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--quiet", action="store_true", help="print only what runs back up")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "engine")):
        print(f"no source tree at {root}", file=sys.stderr)
        return 2

    where = place()
    edges = Counter()
    back = defaultdict(list)
    unplaced = defaultdict(list)
    for path in sources(root):
        source_unit = unit_of(path)
        if source_unit is None:
            continue
        if source_unit not in where:
            unplaced[source_unit].append(path)
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(1))
                if target is None:
                    continue  # a library's header, or one made at build time
                target_unit = unit_of(target)
                if target_unit is None or target_unit == source_unit:
                    continue
                edges[(source_unit, shown(target_unit, source_unit))] += 1
                if target_unit not in where:
                    unplaced[target_unit].append(f"{path}:{number}")
                    continue
                (sl, sa), (tl, ta) = where[source_unit], where[target_unit]
                if tl > sl or (tl == sl and ta != sa):
                    back[(source_unit, target_unit)].append(f"{path}:{number}: {m.group(1)}")

    if not args.quiet:
        print("folder -> folder  includes")
        order = {u: where[u] for u in where}
        for (a, b), n in sorted(edges.items(), key=lambda e: (order.get(e[0][0], (99, 0)), e[0][0],
                                                               order.get(e[0][1], (0, 0)), e[0][1])):
            print(f"  {a} -> {b}  {n}")
    status = 0
    for unit, paths in sorted(unplaced.items()):
        print(f"folder '{unit}' is not in the layer picture ({len(paths)}: {paths[0]} ...)")
        status = 1
    for (a, b), lines in sorted(back.items()):
        print(f"back up a layer: {a} -> {b}  {len(lines)}")
        for line in lines:
            print(f"    {line}")
        status = 1
    if status == 0 and not args.quiet:
        print("no include runs back up a layer")
    return status


if __name__ == "__main__":
    sys.exit(main())
