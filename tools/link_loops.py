#!/usr/bin/env python3
"""Lists the loops among the build's targets: libraries that link each other, directly or
through others.

    link_loops.py CMAKE SOURCE_DIR WORK_DIR

Configures SOURCE_DIR afresh into WORK_DIR (without the tests and the benchmarks) with CMAKE,
asking it for its graph of targets, and prints each loop as the targets around it, the first
again at its end; the exit code is 1 when there is one, else 0.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from include_circles import circles, report  # noqa: E402

EDGE = re.compile(r'^\s*"[^"]+" -> "[^"]+".*// (\S+) -> (\S+)\s*$')


def link_graph(dot_path):
    graph = {}
    with open(dot_path, encoding="utf-8") as dot:
        for line in dot:
            edge = EDGE.match(line)
            if edge:
                graph.setdefault(edge.group(1), set()).add(edge.group(2))
                graph.setdefault(edge.group(2), set())
    return graph


def main(argv):
    if len(argv) != 3:
        print("usage: link_loops.py CMAKE SOURCE_DIR WORK_DIR", file=sys.stderr)
        return 2
    cmake, source_dir, work_dir = argv
    dot_path = os.path.join(work_dir, "targets.dot")
    configured = subprocess.run([cmake, "-S", source_dir, "-B", work_dir, "--graphviz=" + dot_path,
                                 "-DBUILD_TESTING=OFF", "-DTRAMZEL_BENCHMARKS=OFF"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if configured.returncode != 0:
        print("link_loops.py: the build does not configure:\n" + configured.stderr, file=sys.stderr)
        return 1
    graph = link_graph(dot_path)
    return report(circles(graph), "link loop", "targets", graph)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
