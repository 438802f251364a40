#!/usr/bin/env python3
"""The include-circle check (tools/include_circles.py), on small trees with circles planted."""

import os
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import include_circles  # noqa: E402

# Each case: a tree of files, and the circles the check must print (each its units around it,
# the first again at its end).
CASES = {
    "two headers that include each other": (
        {"a/X.h": '#include "b/Y.h"\n', "b/Y.h": '#include "a/X.h"\n'},
        [["a/X", "b/Y", "a/X"]]),
    "a source that includes a header whose source includes the first's header": (
        {"a/X.h": "", "a/X.cpp": '#include "a/X.h"\n#include "b/Y.h"\n',
         "b/Y.h": "", "b/Y.cpp": '#include "b/Y.h"\n#include "a/X.h"\n'},
        [["a/X", "b/Y", "a/X"]]),
    "a chain of includes that goes one way": (
        {"a/X.h": '#include "b/Y.h"\n', "b/Y.h": '#include "c/Z.h"\n', "c/Z.h": ""},
        []),
    "an include found beside the including file before the root's": (
        {"a/X.h": '#include "Y.h"\n', "a/Y.h": '#include "a/X.h"\n', "Y.h": ""},
        [["a/X", "a/Y", "a/X"]]),
    "an include found from the root when there is none beside the including file": (
        {"a/X.h": '#include "b/Y.h"\n', "b/Y.h": '#include "Z.h"\n', "Z.h": '#include "a/X.h"\n'},
        [["Z", "a/X", "b/Y", "Z"]]),
    "an include of what the tree lacks": (
        {"a/X.h": '#include "generated.h"\n#include <vector>\n', "generated.h.in": '#include "a/X.h"\n'},
        []),
    "an include in a comment": (
        {"a/X.h": '// #include "b/Y.h" was here\n', "b/Y.h": '#include "a/X.h"\n'},
        []),
    "a header whose function another unit's source defines, through a global": (
        {"ui/Errors.h": "namespace p {\nvoid show_error();\n}\n",
         "p/App.h": '#include "p/Form.h"\n#include "ui/Errors.h"\n',
         "p/App.cpp": '#include "p/App.h"\n\nvoid p::show_error()\n{\n    the_app->show();\n}\n',
         "p/Form.h": '#include "p/Controls.h"\n', "p/Form.cpp": '#include "p/Form.h"\n',
         "p/Controls.h": "",
         "p/Controls.cpp": '#include "p/Controls.h"\n#include "ui/Errors.h"\n\nvoid fire()\n{\n    show_error();\n}\n'},
        [["p/App+ui/Errors", "p/Form", "p/Controls", "p/App+ui/Errors"]]),
    "a header whose class another unit's source defines": (
        {"os/Lock.h": "class Lock {\npublic:\n    void lock();\n};\n",
         "os/sys/Lock.cpp": '#include "os/Lock.h"\n#include "os/Other.h"\n\nvoid Lock::lock()\n{\n}\n',
         "os/Other.h": "", "os/Other.cpp": '#include "os/Other.h"\n#include "os/Lock.h"\n'},
        [["os/Lock+os/sys/Lock", "os/Other", "os/Lock+os/sys/Lock"]]),
    "a header whose function is defined in it, used by a unit it reaches": (
        {"ui/Errors.h": "inline void show_error() { }\n",
         "p/App.h": '#include "ui/Errors.h"\n',
         "p/App.cpp": '#include "p/App.h"\n#include "p/Controls.h"\n',
         "p/Controls.h": "", "p/Controls.cpp": '#include "p/Controls.h"\n#include "ui/Errors.h"\n'},
        []),
    "a function of the header's name defined by a source that does not include it": (
        {"ui/Errors.h": "void show_error();\n",
         "p/App.h": "", "p/App.cpp": '#include "p/App.h"\n#include "p/Controls.h"\n\nvoid show_error()\n{\n}\n',
         "p/Controls.h": "", "p/Controls.cpp": '#include "p/Controls.h"\n#include "ui/Errors.h"\n'},
        []),
    "the program's units, which include each other by design": (
        {"src/Unit1.h": '#include "src/Unit2.h"\n', "src/Unit2.h": "",
         "src/Unit2.cpp": '#include "src/Unit2.h"\n#include "src/Unit1.h"\n',
         "src/main.cpp": '#include "src/Unit1.h"\n', "src/Unit1.cpp": '#include "src/main.h"\n', "src/main.h": ""},
        []),
    "another file of the program's folder with one of its units": (
        {"src/Unit1.h": '#include "src/Product.h"\n', "src/Product.h": "",
         "src/Product.cpp": '#include "src/Product.h"\n#include "src/Unit1.h"\n'},
        [["src/Product", "src/Unit1", "src/Product"]]),
    "a circle through the program's units and another folder": (
        {"src/Unit1.h": '#include "src/Unit2.h"\n', "src/Unit2.h": '#include "p/Form.h"\n',
         "p/Form.h": "", "p/Form.cpp": '#include "p/Form.h"\n#include "src/Unit1.h"\n'},
        [["p/Form", "src/Unit1", "src/Unit2", "p/Form"]]),
    "a build tree and a hidden folder, which are not the tree's code": (
        {"build/CMakeCache.txt": "", "build/gen/X.h": '#include "build/gen/Y.h"\n',
         "build/gen/Y.h": '#include "build/gen/X.h"\n',
         ".cache/X.h": '#include ".cache/Y.h"\n', ".cache/Y.h": '#include ".cache/X.h"\n'},
        []),
}


def tree(files):
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root.name, path)), exist_ok=True)
        with open(os.path.join(root.name, path), "w", encoding="utf-8") as file:
            file.write(text)
    return root


class IncludeCircles(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tree(files) as root:
                self.assertEqual(include_circles.circles_beyond_the_program(include_circles.include_graph(root)), expected)

    def test_exit_code_tells_whether_there_is_a_circle(self):
        for name, expected_code in (("two headers that include each other", 1),
                                    ("a chain of includes that goes one way", 0)):
            with self.subTest(name), tree(CASES[name][0]) as root:
                self.assertEqual(include_circles.main([root]), expected_code)


if __name__ == "__main__":
    unittest.main()
