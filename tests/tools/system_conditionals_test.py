#!/usr/bin/env python3
"""The check for conditionals on the system outside its folders (system_conditionals.py), on a
small tree with some planted."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import system_conditionals  # noqa: E402

# Each line planted in a file of a neutral folder, and whether the check must find it.
LINES = {
    "#ifdef _WIN32": True,
    "#ifndef __linux__": True,
    "#if defined(_WIN32) && !defined(NDEBUG)": True,
    "#elif defined __linux__": True,
    "  #  if _WIN32": True,
    "#ifdef WIN32": True,
    "#if defined(__MINGW32__)": True,
    "#ifdef _MSC_VER": True,
    "#ifdef Q_OS_WIN": True,
    "#if defined(__unix__) || defined(__APPLE__)": True,
    "#ifdef TRAMZEL_WIN32_BACKEND": False,
    "#if _WIN32_WINNT >= 0x0600": False,
    "#define _WIN32_WINNT 0x0600": False,
    "#ifdef TRAMZEL_XVFB": False,
    "// #ifdef _WIN32 was here": False,
    "const bool windows = false; // unlike _WIN32": False,
}


class SystemConditionals(unittest.TestCase):
    def test_lines(self):
        for line, found in LINES.items():
            with self.subTest(line), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "runtime"))
                with open(os.path.join(root, "runtime", "Thread.cpp"), "w", encoding="utf-8") as file:
                    file.write("#include <thread>\n" + line + "\n")
                expected = [("runtime/Thread.cpp", 2, line.strip())] if found else []
                self.assertEqual(system_conditionals.conditionals(root), expected)

    def test_system_folders_may_have_them_and_no_other(self):
        folders = {"os/linux": False, "os/windows": False, "ui/qt": False, "ui/win32": False,
                   "tests/ui/qt": False, "tests/support/windows": False,
                   "os": True, "ui": True, "tests/ui": True, "tests/support": True, "os/linuxish": True}
        with tempfile.TemporaryDirectory() as root:
            for folder in folders:
                os.makedirs(os.path.join(root, folder), exist_ok=True)
                with open(os.path.join(root, folder, "System.h"), "w", encoding="utf-8") as file:
                    file.write("#ifdef _WIN32\n#endif\n")
            found = {os.path.dirname(path) for path, _, _ in system_conditionals.conditionals(root)}
        self.assertEqual(found, {folder for folder, outside in folders.items() if outside})


if __name__ == "__main__":
    unittest.main()
