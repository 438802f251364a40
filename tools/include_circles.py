#!/usr/bin/env python3
"""Lists the include circles in a folder of C++ code (the platform layer by default).

    include_circles.py [ROOT [FOLDER]]

Every `#include "..."` of every .h and .cpp file under ROOT/FOLDER, read as a path from ROOT, is
an edge from one unit to another, where a unit is a header and its source together (X.h and
X.cpp are the unit X): a source that includes a header whose own source includes the first
one's header ties the two units as surely as two headers that include each other. Includes of
files outside the folder are not followed. Each circle is printed as the units around it, the
first again at its end; the exit code is 1 when there is one, else 0.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = (".h", ".cpp")


def unit_of(path):
    return os.path.splitext(path)[0]


def include_graph(root, folder):
    """Each unit under `folder` (paths from `root`) with the units it includes."""
    graph = {}
    for directory, _, files in os.walk(os.path.join(root, folder)):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
            unit = unit_of(path)
            edges = graph.setdefault(unit, set())
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                for included in INCLUDE.findall(source.read()):
                    if included.startswith(folder.rstrip("/") + "/") and unit_of(included) != unit:
                        edges.add(unit_of(included))
    return graph


def circles(graph):
    """The strongly connected groups of more than one unit (Tarjan's algorithm), each as a path
    around it."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(graph.get(unit, ())):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                groups.append(path_around(graph, set(group)))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return groups


def path_around(graph, group):
    """A shortest way from the group's first unit back to itself, through the group."""
    start = min(group)
    paths = {start: [start]}
    frontier = [start]
    while frontier:
        following = []
        for unit in frontier:
            for other in sorted(graph.get(unit, ())):
                if other == start:
                    return paths[unit] + [start]
                if other in group and other not in paths:
                    paths[other] = paths[unit] + [other]
                    following.append(other)
        frontier = following
    return sorted(group)


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = argv[1] if len(argv) > 1 else "platform"
    graph = include_graph(root, folder)
    found = circles(graph)
    for circle in found:
        print("include circle: " + " -> ".join(circle))
    print("%d include circle%s among %d units of %s/" % (len(found), "" if len(found) == 1 else "s",
                                                        len(graph), folder))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
