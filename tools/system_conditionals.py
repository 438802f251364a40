#!/usr/bin/env python3
"""Lists the preprocessor conditionals on the system (`_WIN32`, `__linux__` and their kin) outside the system
folders: what differs between the systems lives in their folders, behind the seams above them.

    system_conditionals.py [ROOT]

The C++ files are those the include check reads (tools/include_circles.py). Prints each
conditional as path:line: text; the exit code is 1 when there is one, else 0.
"""

import os
import re
import sys

import include_circles

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

SYSTEM_FOLDERS = ("os/linux/", "os/windows/", "ui/qt/", "ui/win32/", "tests/ui/qt/", "tests/ui/win32/",
                  "tests/support/linux/", "tests/support/windows/")
# `_WIN32_WINNT`, the Windows version built for, is another macro: the word boundaries keep it out.
CONDITIONAL = re.compile(r"^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\b(?:_WIN32|_WIN64|WIN32|__MINGW32__|_MSC_VER|__linux__|"
                         r"__gnu_linux__|__unix__|__APPLE__|Q_OS_[A-Z0-9]+)\b")


def conditionals(root):
    """Each conditional on the system outside the system folders, as (path, line number, text)."""
    found = []
    for path in include_circles.source_files(root):
        if path.startswith(SYSTEM_FOLDERS):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                if CONDITIONAL.match(line):
                    found.append((path, number, line.strip()))
    return found


def main(argv):
    found = conditionals(argv[0] if argv else SOURCE_DIR)
    for path, number, text in found:
        print("%s:%d: %s" % (path, number, text))
    print("%d conditional%s on the system outside its folders" % (len(found), "" if len(found) == 1 else "s"))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
