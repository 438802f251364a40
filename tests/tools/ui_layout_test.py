#!/usr/bin/env python3
"""The window descriptions' converter (tools/ui_layout.py): what it carries, and what it refuses."""

import os
import re
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import ui_layout  # noqa: E402

LAYOUTS = [os.path.join(SOURCE_DIR, "src", "forms", name) for name in ("Unit1.ui", "Unit3.ui", "Unit4.ui")]
TEST_LAYOUT = os.path.join(SOURCE_DIR, "tests", "support", "TTestForm.ui")


def c_string(literal):
    """The text of a C++ string literal as the converter writes them."""
    body = literal[1:-1]
    data = bytearray()
    i = 0
    while i < len(body):
        if body[i] == "\\":
            if body[i + 1] in "01234567":
                data.append(int(body[i + 1:i + 4], 8))
                i += 4
            else:
                data += body[i + 1].encode()
                i += 2
        else:
            data += body[i].encode()
            i += 1
    return data.decode("utf-8")


def converted(*paths):
    return ui_layout.generate(list(paths), "layouts", "layouts.h")[1]


def assignments(source):
    """Each `x.field = value;` of the generated code, in order."""
    return re.findall(r"\b([cd])\.(\w+) = (.*);", source)


class Form:
    """A .ui file written for a test, from the test layout with `change` applied to its text."""

    def __init__(self, change):
        with open(TEST_LAYOUT, encoding="utf-8") as original:
            text = change(original.read())
        self.file = tempfile.NamedTemporaryFile("w", suffix=".ui", delete=False, encoding="utf-8")
        self.file.write(text)
        self.file.close()

    def __enter__(self):
        return self.file.name

    def __exit__(self, *_):
        os.unlink(self.file.name)


class Converter(unittest.TestCase):
    def test_every_property_of_every_window_is_carried(self):
        # Where each of the window's own properties goes (BorderIcons: the title bar's buttons).
        form_fields = {"geometry": "geometry", "windowTitle": "caption", "font": "font", "Position": "position",
                       "Color": "colour", "BorderStyle": "single_border", "BorderIcons": "system_menu",
                       "CloseShortcut": "close_shortcut"}
        for path in LAYOUTS + [TEST_LAYOUT]:
            with self.subTest(path=os.path.basename(path)):
                assigned = set()
                control = None
                for who, field, value in assignments(converted(path)):
                    if who == "c" and field == "name":
                        control = c_string(value)
                    assigned.add((control if who == "c" else None, field))
                form = ElementTree.parse(path).getroot().find("widget")
                owners = [(None, form, form_fields)] + [
                    (widget.get("name"), widget, {name: field for name, (field, _) in ui_layout.CONTROL_PROPERTIES.items()})
                    for widget in form.findall("widget")]
                for owner, widget, fields in owners:
                    for prop in widget.findall("property"):
                        name = prop.get("name")
                        field = "events" if name.startswith("On") else fields[name]
                        self.assertTrue((owner, field) in assigned, "%s.%s is not carried" % (owner, name))

    def test_the_values_are_those_declared(self):
        written = assignments(converted(TEST_LAYOUT))
        values = {}
        control = None
        for who, field, value in written:
            if who == "c" and field == "name":
                control = c_string(value)
            values[(control if who == "c" else "form", field)] = value
        expected = {
            ("form", "caption"): '"' + "".join("\\%03o" % b for b in "Проба".encode()) + '"',
            ("form", "geometry"): "{0, 0, 300, 200}",
            ("form", "position"): "platform::Point{40, 30}",
            ("form", "colour"): "platform::Colour{10, 20, 30}",
            ("form", "single_border"): "true",
            ("form", "minimize_button"): "true",
            ("form", "maximize_button"): "false",
            ("form", "events"): '{{"OnDestroy", "FormDestroy"}}',
            ("Edit1", "font"): 'platform::Font{"Liberation Mono", 9, true, false}',
            ("Edit1", "font_colour"): "platform::Colour{0, 0, 200}",
            ("Edit1", "events"): '{{"OnClick", "Edit1Click"}, {"OnChange", "Edit1Change"}}',
            ("Memo1", "visible"): "false",
            ("Memo1", "wraps"): "false",
            ("Memo1", "vertical_scroll_bar"): "platform::ScrollBar::always_on",
            ("TrackBar1", "page_size"): "3",
            ("TrackBar1", "selection_end"): "16",
            ("SpeedButton1", "flat"): "true",
            ("SpeedButton1", "takes_focus"): "false",
            ("RadioButton2", "checked"): "true",
        }
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertEqual(values.get(key), value)
        self.assertEqual(c_string(values[("Memo1", "text")]), "первая\nвторая")

    def test_shortcuts_are_read_as_designer_writes_them(self):
        key = "platform::Shortcut{platform::Shortcut::Key::%s, %s, %s, %s, %s}"
        cases = {
            "F1": key % ("function", 1, "false", "false", "false"),
            "F12": key % ("function", 12, "false", "false", "false"),
            "Ctrl+U": key % ("character", ord("U"), "true", "false", "false"),
            "Shift+Alt+7": key % ("character", ord("7"), "false", "true", "true"),
            "Esc": key % ("escape", 0, "false", "false", "false"),
        }
        for text, expected in cases.items():
            with self.subTest(text=text):
                prop = ElementTree.fromstring('<property name="shortcut"><string>%s</string></property>' % text)
                self.assertEqual(ui_layout.read_shortcut(prop), expected)
        for text in ["Ctrl+u", "F13", "F0", "Meta+U", "Ctrl+Ctrl+U", "Ctrl+", "Escape", "U, V"]:
            with self.subTest(text=text):
                prop = ElementTree.fromstring('<property name="shortcut"><string>%s</string></property>' % text)
                with self.assertRaises(ui_layout.LayoutError):
                    ui_layout.read_shortcut(prop)

    def test_texts_come_back_whole_from_their_literals(self):
        for text in ["", "plain", 'quote " and \\ backslash', "??=trigraph", "Ёж\tя\n\u2400", "@UNIT1_H@"]:
            with self.subTest(text=text):
                literal = ui_layout.cpp_string(text)
                self.assertTrue(all(0x20 <= ord(c) < 0x7F for c in literal))
                self.assertEqual(c_string(literal), text)

    def test_what_it_does_not_know_fails_with_its_name(self):
        cases = {
            "property": (lambda t: t.replace('name="checked"><bool>true</bool></property>\n  </widget>\n  <widget class="QRadioButton"',
                                             'name="checked"><bool>true</bool></property>\n   <property name="tristate"><bool>true</bool></property>\n  </widget>\n  <widget class="QRadioButton"', 1),
                         "tristate"),
            "class": (lambda t: t.replace('class="QCheckBox"', 'class="QComboBox"'), "QComboBox"),
            "event": (lambda t: t.replace('"OnChange" stdset="0"><string>TrackBar1Change', '"OnScroll" stdset="0"><string>TrackBar1Change'),
                      "OnScroll"),
            "event_of_another_class": (lambda t: t.replace('"OnClick" stdset="0"><string>Button1Click',
                                                           '"OnChange" stdset="0"><string>Button1Click'), "OnChange"),
            "enum_value": (lambda t: t.replace("Qt::ScrollBarAlwaysOn", "Qt::ScrollBarSometimes"), "Qt::ScrollBarSometimes"),
            "font_field": (lambda t: t.replace("<bold>true</bold>", "<underline>true</underline>"), "underline"),
            "border_icon": (lambda t: t.replace("biSystemMenu, biMinimize", "biSystemMenu, biHelp"), "biHelp"),
            "window_property": (lambda t: t.replace('<property name="Position"', '<property name="WindowState"'), "WindowState"),
            "element": (lambda t: t.replace("<resources/>", "<layoutdefault spacing=\"6\"/>"), "layoutdefault"),
            "tab_stop": (lambda t: t.replace("<tabstop>Edit1</tabstop>", "<tabstop>Edit9</tabstop>"), "Edit9"),
        }
        for name, (change, says) in cases.items():
            with self.subTest(name=name), Form(change) as path:
                with self.assertRaises(ui_layout.LayoutError) as refused:
                    converted(path)
                self.assertIn(says, str(refused.exception))

    def test_a_refusal_stops_the_build(self):
        with Form(lambda t: t.replace('class="QCheckBox"', 'class="QComboBox"')) as path:
            with tempfile.TemporaryDirectory() as out:
                header, source = os.path.join(out, "l.h"), os.path.join(out, "l.cpp")
                code = ui_layout.main(["--header", header, "--source", source, "--namespace", "l", path])
                self.assertEqual(code, 1)
                self.assertFalse(os.path.exists(source))


if __name__ == "__main__":
    unittest.main()
