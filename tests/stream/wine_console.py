"""The stream tool in a console, through console-reader.exe (console_reader.cpp).
    wine_console.py CONSOLE-READER.EXE TRAMZEL-STREAM.EXE TRAMZEL-STREAM"""
import re
import subprocess
import sys

from checks import check, finish

reader, windows_tool, linux_tool = sys.argv[1:4]


def screens(columns, lines, mode, *arguments):
    """The screens the reader printed, each as (state, cursor, rows), the program run after
    `lines` lines were written in its console."""
    run = subprocess.run(["wine", reader, str(columns), str(lines), mode, windows_tool, *arguments],
                         capture_output=True, timeout=240)
    if run.returncode != 0:
        sys.exit(f"console-reader {mode} {' '.join(arguments)}: {run.stderr.decode(errors='replace')}")
    shown = []
    for screen in run.stdout.decode("utf-8").split("screen\n")[1:]:
        lines = screen.splitlines()
        shown.append((lines[0], lines[1], [line[1:-1] for line in lines[2:]]))
    return shown


# The characters of a seed's stream, as the Linux build writes them, in every kind a console can
# show as it is (kind 3's control codes a console acts on), whatever the encoding asked for.
for kind, encoding in [(0, "utf-8"), (1, "utf-8"), (1, "cp1251"), (2, "utf-8")]:
    arguments = ["--kind", str(kind), "--count", "200", "--seed", "77", "--encoding", encoding]
    expected = subprocess.run([linux_tool, *arguments[:-2]], capture_output=True, check=True).stdout.decode("utf-8")
    [(state, cursor, rows)] = screens(80, 0, "once", *arguments)
    name = f"kind {kind}, {encoding}"
    check(state == "exit 0", f"{name}: {state}")
    check("".join(rows).rstrip(" ") == expected.rstrip(" "), f"{name}: the console shows {rows[:3]}, not {expected!r}")
    check(cursor == "cursor 40 2 shown", f"{name}: 200 characters on 80 columns left the {cursor}")

# The strip: on the cursor's row only (the first, or below the lines the console has shown, which
# stay as they were, the console scrolled up when they filled it), as wide as the console or 100
# characters, moving; Ctrl+C leaves the row clean and the cursor shown at its start.
for columns, lines, kind, characters in [(80, 0, 1, "[а-яё ]"), (120, 0, 0, "[0-9]"), (80, 5, 2, "[0-9A-ZА-Яа-я]"),
                                         (100, 30, 0, "[0-9]")]:
    name = f"the strip on {columns} columns after {lines} lines"
    width = min(columns, 100)
    row = min(lines, 24)
    earlier = [f"line {line}".ljust(columns) for line in range(lines - row + 1, lines + 1)]
    *drawn, last = screens(columns, lines, "moving", "--strip", "--speed", "200", "--kind", str(kind), "--seed", "5")
    check(len(drawn) == 2 and drawn[0][2][row] != drawn[1][2][row], f"{name}: it does not move")
    for state, cursor, rows in drawn:
        check(rows[:row] == earlier, f"{name}: the lines before became {rows[:row][-2:]}")
        check(re.fullmatch(f"{characters}{{{width}}} {{{columns - width}}}", rows[row]) is not None,
              f"{name}: its row shows {rows[row]!r}")
        check(all(not text.strip() for text in rows[row + 1:]), f"{name}: it wrapped or scrolled: {rows[row:row + 3]}")
        check(cursor == f"cursor 0 {row} hidden", f"{name}: the {cursor} while it runs")
    state, cursor, rows = last
    check(state == "exit 0", f"{name}: Ctrl+C ended it with {state}")
    check(rows[:row] == earlier, f"{name}: after Ctrl+C the lines before became {rows[:row][-2:]}")
    check(all(not text.strip() for text in rows[row:]), f"{name}: Ctrl+C left {rows[row:row + 2]}")
    check(cursor == f"cursor 0 {row} shown", f"{name}: Ctrl+C left the {cursor}")

finish("wine console", "4 streams shown as their characters, the strip drawn in place on the cursor's row, on 80, 100"
       " and 120 columns, after 0, 5 and 30 lines")
