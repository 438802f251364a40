#!/usr/bin/env python3
"""Lists the include circles in the C++ code of the tree.

    include_circles.py [ROOT]

Every .h, .hpp, .c and .cpp file under ROOT is read (hidden folders and build trees, the
folders that hold a CMakeCache.txt, are left out). An `#include "x"` is found as the compiler
finds it: beside the including file first, then from ROOT; a name found neither way (a system
header, a generated one, one found through a target's own include path) is not followed.

Each found include is an edge from one unit to another, where a unit is a header and its source
together (X.h and X.cpp in one folder are the unit X): a source that includes a header whose own
source includes the first one's header ties the two units as surely as two headers that include
each other. A header without a source of its own whose functions are defined in another unit's
source counts as that unit: its functions are that unit's, whoever declares them. The functions
a header declares are the declarations and the class definitions that start a line (at
namespace scope, as the tree writes them); a source defines one when a definition that starts a
line is of that function, or of a member of that class, and the source includes the header,
directly or through others. (A header defined so in several units, such as one seam with a
source per system, makes them all one unit.)

The program's own units (src/Unit*.h, src/Unit*.cpp and src/main.cpp) include each other by the
program's design: a circle among them alone is allowed, one that takes in any other unit is not.

Each circle is printed as the units around it, the first again at its end; the exit code is 1
when there is one, else 0.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
HEADER_ENDINGS = (".h", ".hpp")
SOURCE_ENDINGS = (".c", ".cpp")
PROGRAM_UNIT = re.compile(r"^src/(Unit\d+|main)$")

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
# A name called or declared with its arguments: the first one on a line that starts with a
# declaration or definition is the function's own.
FUNCTION = re.compile(r"((?:\w+::)*~?\w+)\s*\(")
CLASS = re.compile(r"^(?:class|struct)\s+(\w+)[^;{]*\{", re.MULTILINE)
NOT_FUNCTIONS = {"if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype",
                 "static_assert", "noexcept", "void"}


def unit_of(path):
    return os.path.splitext(path)[0]


def source_files(root):
    """Every C++ file under `root`, as paths from it with forward slashes, in order."""
    found = []
    for directory, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not f.startswith(".")
                            and not os.path.exists(os.path.join(directory, f, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(HEADER_ENDINGS + SOURCE_ENDINGS):
                found.append(os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/"))
    return found


def resolved(path, included, known):
    """The file that `#include "included"` in `path` names, or None when it is none of `known`."""
    for base in (os.path.dirname(path), ""):
        candidate = os.path.normpath(os.path.join(base, included)).replace(os.sep, "/")
        if candidate in known:
            return candidate
    return None


def statements_at_line_starts(text):
    """Each line that starts a declaration or definition at namespace scope, with the text after
    it: the name of its function, if any, and whether a body follows (a `{` before any `;`)."""
    for match in re.finditer(r"^[A-Za-z_~][^\n]*", text, re.MULTILINE):
        function = FUNCTION.search(match.group(0))
        if not function or function.group(1).split("::")[-1] in NOT_FUNCTIONS:
            continue
        after = match.start() + function.end()
        body, end = text.find("{", after), text.find(";", after)
        yield function.group(1), body >= 0 and (end < 0 or body < end)


def declared(text):
    """The functions and classes a header declares at the start of a line."""
    functions = {name.split("::")[-1] for name, has_body in statements_at_line_starts(text) if not has_body}
    return functions, set(CLASS.findall(text))


def defines(text, functions, classes):
    for name, has_body in statements_at_line_starts(text):
        parts = name.split("::")
        if has_body and (parts[-1] in functions or classes.intersection(parts[:-1])):
            return True
    return False


def reachable(start, includes):
    seen, pending = {start}, [start]
    while pending:
        for other in includes[pending.pop()]:
            if other not in seen:
                seen.add(other)
                pending.append(other)
    return seen


def merged_units(files, texts, includes):
    """Each unit's name, headers defined in another unit's source taken into it."""
    parent = {unit_of(path): unit_of(path) for path in files}

    def top(unit):
        while parent[unit] != unit:
            unit = parent[unit]
        return unit

    units_with_source = {unit_of(path) for path in files if path.endswith(SOURCE_ENDINGS)}
    sources = [path for path in files if path.endswith(SOURCE_ENDINGS)]
    reached = {source: reachable(source, includes) for source in sources}
    for header in files:
        if not header.endswith(HEADER_ENDINGS) or unit_of(header) in units_with_source:
            continue
        functions, classes = declared(texts[header])
        if not functions and not classes:
            continue
        for source in sources:
            if header in reached[source] and defines(texts[source], functions, classes):
                a, b = sorted((top(unit_of(header)), top(unit_of(source))))
                parent[b] = a

    members = {}
    for unit in parent:
        members.setdefault(top(unit), []).append(unit)
    return {unit: "+".join(sorted(members[top(unit)])) for unit in parent}


def include_graph(root):
    """Each unit of the tree under `root` with the units it includes."""
    files = source_files(root)
    known = set(files)
    texts, includes = {}, {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            texts[path] = COMMENT.sub("", source.read())
        includes[path] = {found for found in (resolved(path, name, known) for name in INCLUDE.findall(texts[path]))
                          if found}
    unit = merged_units(files, texts, includes)
    graph = {}
    for path in files:
        edges = graph.setdefault(unit[unit_of(path)], set())
        edges.update(unit[unit_of(other)] for other in includes[path] if unit[unit_of(other)] != unit[unit_of(path)])
    return graph


def circles_beyond_the_program(graph):
    """The circles of `graph` but those among the program's units alone."""
    return [circle for circle in circles(graph) if not all(PROGRAM_UNIT.match(unit) for unit in circle)]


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
    graph = include_graph(root)
    return report(circles_beyond_the_program(graph), "include circle", "units", graph)


def report(found, what, among, graph):
    """Prints each circle found, `what` (such as "include circle") around it, and their count among
    the graph's nodes (`among`, such as "units"); the exit code: 1 when there is one, else 0."""
    for circle in found:
        print(what + ": " + " -> ".join(circle))
    print("%d %s%s among %d %s" % (len(found), what, "" if len(found) == 1 else "s", len(graph), among))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
