"""The real program as a screen reader sees it, through AT-SPI (pyatspi).

Run by assistive_technology.sh inside a session bus and an AT-SPI bus of the test's own, on an
X server of its own.  usage: assistive_technology.py PROGRAM SCENARIO
  kinds   an accessibility action on «Все символы» makes the strip receive any byte
  quiet   the moving strip tells of its text changes alone, no caret moves, wherever the
          user's caret stands
  names   the application is «Трамзель», its three windows are frames, and the flat buttons
          tell of their keys
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE = 20  # seconds, for anything the program is to do
# What the strip holds at the start and under kind 1: underscores, spaces and Russian letters.
KIND_ONE = set("_ оеанитслврдмукпыйьягбзчжхшюцщфэъ")


def fail(message):
    print("assistive technology:", message)
    sys.exit(1)


def eventually(condition, seconds=DEADLINE):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            if condition():
                return True
        except Exception:  # the tree may change under a look
            pass
        time.sleep(0.05)
    return False


def the_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.childCount > 0:
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda o: o.getRole() == role and o.name == name)


def strip_text(strip):
    text = strip.queryText()
    return text.getText(0, text.characterCount)


def events_while(kinds, source, until, seconds=DEADLINE):
    """Counts the events of each of `kinds` from `source` until `until(counts)` holds."""
    counts = {kind: 0 for kind in kinds}

    def heard(event):
        if event.source == source:
            for kind in kinds:
                if event.type.startswith(kind):
                    counts[kind] += 1

    def look():
        if until(counts):
            pyatspi.Registry.stop()
            return False
        return True

    pyatspi.Registry.registerEventListener(heard, *kinds)
    GLib.timeout_add(50, look)
    GLib.timeout_add(seconds * 1000, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(heard, *kinds)
    return counts


def kinds(app):
    strip = find(app, pyatspi.ROLE_TEXT, "Бегущая строка")
    any_byte = find(app, pyatspi.ROLE_RADIO_BUTTON, "Все символы")
    if not eventually(lambda: set(strip_text(strip)[-30:]) - {"_"}):
        fail("the strip does not move")
    if set(strip_text(strip)) - KIND_ONE:
        fail("the strip has other characters than kind 1's before the action: " + strip_text(strip))
    action = any_byte.queryAction()
    action.doAction(0)
    print("did", action.getName(0), "on «Все символы»")
    if not eventually(lambda: any_byte.getState().contains(pyatspi.STATE_CHECKED)):
        fail("«Все символы» is not checked after its action")
    if not eventually(lambda: set(strip_text(strip)) - KIND_ONE):
        fail("the strip still receives kind 1 after the action: " + strip_text(strip))
    print("the strip receives any byte:", repr(strip_text(strip)[-20:]))


def quiet(app):
    strip = find(app, pyatspi.ROLE_TEXT, "Бегущая строка")
    watched = ("object:text-changed:insert", "object:text-caret-moved", "object:text-selection-changed")
    changes = 20
    for place in ("where the program left it", "placed by the user at 50"):
        if place.endswith("50"):
            strip.queryText().setCaretOffset(50)
            time.sleep(0.2)
        counts = events_while(watched, strip, lambda c: c["object:text-changed:insert"] >= changes)
        print(place, counts)
        if counts["object:text-changed:insert"] < changes:
            fail("the strip changed %d times, not %d" % (counts["object:text-changed:insert"], changes))
        # One is allowed for whatever was under way when the count began.
        if counts["object:text-caret-moved"] > 1 or counts["object:text-selection-changed"] > 1:
            fail("the program's own updates moved the caret, caret %s: %s" % (place, counts))


def names(app):
    if app.name != "Трамзель":
        fail("the application is called %r" % app.name)
    main = app.getChildAtIndex(0)
    for button, title, key in (("О программе...", "О программе...", "F1"), ("Исходники", "Исходник", "Ctrl+U")):
        action = find(main, pyatspi.ROLE_PUSH_BUTTON, button).queryAction()
        # The flat buttons take no focus: a screen reader tells of the window's key for each.
        if action.getKeyBinding(0) != key:
            fail("the button %s tells of the key %r, not %s" % (button, action.getKeyBinding(0), key))
        action.doAction(0)
        if not eventually(lambda: any(app.getChildAtIndex(i).name == title for i in range(app.childCount))):
            fail("no window %s appeared" % title)
    windows = [(app.getChildAtIndex(i).getRoleName(), app.getChildAtIndex(i).name) for i in range(app.childCount)]
    print(app.name, windows)
    for role, title in windows:
        if role not in ("frame", "dialog"):
            fail("the window %s is a %s" % (title, role))
    if windows[0] != ("frame", "Трамзель"):
        fail("the main window is %s" % (windows[0],))


def main():
    program, scenario = sys.argv[1], sys.argv[2]
    # On the test's X server, whatever platform the test runner asked for.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    started = subprocess.Popen([program], env=env)
    try:
        if not eventually(lambda: find(the_application(), pyatspi.ROLE_TEXT, "Бегущая строка")):
            fail("the program's window did not appear on the accessibility bus")
        app = the_application()
        {"kinds": kinds, "quiet": quiet, "names": names}[scenario](app)
    finally:
        started.terminate()
        try:
            code = started.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            started.kill()
            fail("the program did not end on SIGTERM")
    if code != 0:
        fail("the program ended with exit code %d" % code)
    print("assistive technology:", scenario, "passed")


main()
