#!/usr/bin/env python3
"""Makes the layer's layout descriptions (ui/Layout.h) from Qt Designer's .ui files.

    ui_layout.py --header OUT.h --source OUT.cpp --namespace NAME FORM.ui [FORM.ui ...]

Each .ui file's top widget becomes a function NAME::<its class>() giving its LayoutDescription.
Every class, property and event below is carried into the description; anything else in a .ui
file stops the build with its name, so that nothing a window declares is lost on the way. Each
backend then applies every field of the description, or refuses a window that sets one it cannot
show, by the field's name (the list at the top of each backend's main file says which).
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ElementTree


class LayoutError(Exception):
    pass


# The controls' classes and the kind each is to the layer, with the events each offers.
CONTROL_CLASSES = {
    "QLineEdit": ("edit", {"OnClick", "OnChange"}),
    "MemoWidget": ("memo", {"OnClick", "OnChange"}),
    "TrackBarWidget": ("track_bar", {"OnChange"}),
    "QPushButton": ("button", {"OnClick"}),
    "QToolButton": ("speed_button", {"OnClick"}),
    "QCheckBox": ("check_box", {"OnClick"}),
    "QRadioButton": ("radio_button", {"OnClick"}),
}
FORM_EVENTS = {"OnDestroy"}
SCROLL_BARS = {"Qt::ScrollBarAsNeeded": "as_needed", "Qt::ScrollBarAlwaysOff": "always_off",
               "Qt::ScrollBarAlwaysOn": "always_on"}


def cpp_string(text):
    """A C++ string literal of `text` in UTF-8: printable ASCII as it is, the rest escaped."""
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\?':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F:
            out.append(char)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def only_child(prop):
    children = list(prop)
    if len(children) != 1:
        raise LayoutError("property %s holds %d values, not one" % (prop.get("name"), len(children)))
    return children[0]


def typed(prop, tag):
    value = only_child(prop)
    if value.tag != tag:
        raise LayoutError("property %s is a %s, not a %s" % (prop.get("name"), value.tag, tag))
    return value


def fields(element, known, what):
    values = {}
    for child in element:
        if child.tag not in known:
            raise LayoutError("%s has a <%s>, which the converter does not know" % (what, child.tag))
        values[child.tag] = child.text or ""
    missing = [name for name in known if known[name] and name not in values]
    if missing:
        raise LayoutError("%s lacks <%s>" % (what, missing[0]))
    return values


def read_string(prop):
    return typed(prop, "string").text or ""


def read_number(prop):
    return int(typed(prop, "number").text)


def read_bool(prop):
    text = typed(prop, "bool").text
    if text not in ("true", "false"):
        raise LayoutError("property %s is %r, not true or false" % (prop.get("name"), text))
    return text == "true"


def read_enum(prop, values):
    text = typed(prop, "enum").text
    if text not in values:
        raise LayoutError("property %s has the value %s, which the converter does not know" % (prop.get("name"), text))
    return values[text]


def read_rect(prop):
    rect = fields(typed(prop, "rect"), {"x": True, "y": True, "width": True, "height": True}, "a rect")
    return "{%s, %s, %s, %s}" % (rect["x"], rect["y"], rect["width"], rect["height"])


def read_point(prop):
    point = fields(typed(prop, "point"), {"x": True, "y": True}, "a point")
    return "platform::Point{%s, %s}" % (point["x"], point["y"])


def read_colour(prop):
    colour = fields(typed(prop, "color"), {"red": True, "green": True, "blue": True}, "a colour")
    return "platform::Colour{%s, %s, %s}" % (colour["red"], colour["green"], colour["blue"])


def read_font(prop):
    font = fields(typed(prop, "font"), {"family": True, "pointsize": True, "bold": False, "italic": False}, "a font")
    return "platform::Font{%s, %s, %s, %s}" % (cpp_string(font["family"]), font["pointsize"],
                                               "true" if font.get("bold") == "true" else "false",
                                               "true" if font.get("italic") == "true" else "false")


SHORTCUT_MODIFIERS = {"Ctrl": "control", "Shift": "shift", "Alt": "alt"}


def read_shortcut(prop):
    """A key as Qt Designer writes a key sequence ("Ctrl+U", "F1", "Esc"): one key, after the
    modifiers held with it, of the keys both backends know."""
    text = read_string(prop)
    *modifiers, key = text.split("+")
    held = set()
    for modifier in modifiers:
        if modifier not in SHORTCUT_MODIFIERS or modifier in held:
            raise LayoutError("the shortcut %s has the modifier %r, which the converter does not know" % (text, modifier))
        held.add(modifier)
    if len(key) == 1 and (key.isdigit() or "A" <= key <= "Z"):
        kind, code = "character", str(ord(key))
    elif key.startswith("F") and key[1:].isdigit() and 1 <= int(key[1:]) <= 12 and key[1] != "0":
        kind, code = "function", key[1:]
    elif key == "Esc":
        kind, code = "escape", "0"
    else:
        raise LayoutError("the shortcut %s has the key %r, which the converter does not know" % (text, key))
    flags = ", ".join("true" if name in held else "false" for name in SHORTCUT_MODIFIERS)
    return "platform::Shortcut{platform::Shortcut::Key::%s, %s, %s}" % (kind, code, flags)


def border_icons(prop):
    icons = [icon.strip() for icon in read_string(prop).split(",") if icon.strip()]
    known = {"biSystemMenu": "system_menu", "biMinimize": "minimize_button", "biMaximize": "maximize_button"}
    for icon in icons:
        if icon not in known:
            raise LayoutError("BorderIcons has %s, which the converter does not know" % icon)
    return [(field, "true" if icon in icons else "false") for icon, field in known.items()]


def border_style(prop):
    styles = {"bsSingle": "true", "bsSizeable": "false"}
    style = read_string(prop)
    if style not in styles:
        raise LayoutError("BorderStyle is %s, which the converter does not know" % style)
    return styles[style]


def event(prop, offered, owner):
    name = prop.get("name")
    if name not in offered:
        raise LayoutError("%s binds the event %s, which it does not have" % (owner, name))
    return "{%s, %s}" % (cpp_string(name), cpp_string(read_string(prop)))


# What each property of a control becomes: the field of LayoutControl and how its value reads.
CONTROL_PROPERTIES = {
    "geometry": ("geometry", read_rect),
    "accessibleName": ("accessible_name", lambda p: cpp_string(read_string(p))),
    "font": ("font", read_font),
    "Color": ("colour", read_colour),
    "FontColor": ("font_colour", read_colour),
    "Visible": ("visible", lambda p: "true" if read_bool(p) else "false"),
    "text": ("text", lambda p: cpp_string(read_string(p))),
    "plainText": ("text", lambda p: cpp_string(read_string(p))),
    "checked": ("checked", lambda p: "true" if read_bool(p) else "false"),
    "autoRaise": ("flat", lambda p: "true" if read_bool(p) else "false"),
    "focusPolicy": ("takes_focus", lambda p: read_enum(p, {"Qt::NoFocus": "false", "Qt::StrongFocus": "true",
                                                           "Qt::TabFocus": "true", "Qt::ClickFocus": "true"})),
    "shortcut": ("shortcut", read_shortcut),
    "tabChangesFocus": ("tab_changes_focus", lambda p: "true" if read_bool(p) else "false"),
    "lineWrapMode": ("wraps", lambda p: read_enum(p, {"QPlainTextEdit::WidgetWidth": "true",
                                                      "QPlainTextEdit::NoWrap": "false"})),
    "verticalScrollBarPolicy": ("vertical_scroll_bar",
                                lambda p: "platform::ScrollBar::" + read_enum(p, SCROLL_BARS)),
    "horizontalScrollBarPolicy": ("horizontal_scroll_bar",
                                  lambda p: "platform::ScrollBar::" + read_enum(p, SCROLL_BARS)),
    "minimum": ("minimum", lambda p: str(read_number(p))),
    "maximum": ("maximum", lambda p: str(read_number(p))),
    "value": ("position", lambda p: str(read_number(p))),
    "singleStep": ("line_size", lambda p: str(read_number(p))),
    "pageStep": ("page_size", lambda p: str(read_number(p))),
    "tickPosition": ("ticks_below", lambda p: read_enum(p, {"QSlider::TicksBelow": "true", "QSlider::NoTicks": "false"})),
    "tickInterval": ("tick_interval", lambda p: str(read_number(p))),
    "selStart": ("selection_start", lambda p: str(read_number(p))),
    "selEnd": ("selection_end", lambda p: str(read_number(p))),
}
# Which of them each class may have.
COMMON_PROPERTIES = {"geometry", "accessibleName", "font", "Color", "FontColor", "Visible"}
CLASS_PROPERTIES = {
    "QLineEdit": COMMON_PROPERTIES | {"text"},
    "MemoWidget": COMMON_PROPERTIES | {"plainText", "tabChangesFocus", "lineWrapMode",
                                           "verticalScrollBarPolicy", "horizontalScrollBarPolicy"},
    "TrackBarWidget": COMMON_PROPERTIES | {"minimum", "maximum", "value", "singleStep", "pageStep",
                                           "tickPosition", "tickInterval", "selStart", "selEnd"},
    "QPushButton": COMMON_PROPERTIES | {"text", "shortcut"},
    "QToolButton": COMMON_PROPERTIES | {"text", "shortcut", "autoRaise", "focusPolicy"},
    "QCheckBox": COMMON_PROPERTIES | {"text", "checked"},
    "QRadioButton": COMMON_PROPERTIES | {"text", "checked"},
}
FORM_PROPERTIES = {"geometry", "windowTitle", "font", "Position", "Color", "BorderStyle", "BorderIcons",
                   "CloseShortcut"}
# Elements of a .ui file that declare nothing a backend shows.
IGNORED_ELEMENTS = {"resources", "connections", "customwidgets"}


def control(widget, form_name):
    cls = widget.get("class")
    name = widget.get("name")
    if cls not in CONTROL_CLASSES:
        raise LayoutError("%s: %s is a %s, a class the converter does not know" % (form_name, name, cls))
    kind, offered = CONTROL_CLASSES[cls]
    lines = ["c.name = %s;" % cpp_string(name), "c.kind = platform::ControlKind::%s;" % kind]
    events = []
    for child in widget:
        if child.tag != "property":
            raise LayoutError("%s: %s has a <%s>, which the converter does not know" % (form_name, name, child.tag))
        prop = child.get("name")
        if prop.startswith("On"):
            events.append(event(child, offered, "%s: %s" % (form_name, name)))
            continue
        if prop not in CLASS_PROPERTIES[cls]:
            raise LayoutError("%s: %s (a %s) has the property %s, which the converter does not know"
                              % (form_name, name, cls, prop))
        field, read = CONTROL_PROPERTIES[prop]
        try:
            lines.append("c.%s = %s;" % (field, read(child)))
        except (LayoutError, ValueError, TypeError) as error:
            raise LayoutError("%s: %s.%s: %s" % (form_name, name, prop, error))
    if events:
        lines.append("c.events = {%s};" % ", ".join(events))
    return lines


def description(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise LayoutError("%s: %s" % (path, error))
    forms = root.findall("widget")
    if len(forms) != 1:
        raise LayoutError("%s: a layout has one top widget, this one %d" % (path, len(forms)))
    form = forms[0]
    name = form.get("name")
    if form.get("class") != "QWidget":
        raise LayoutError("%s: the window is a %s, not a QWidget" % (path, form.get("class")))
    for child in root:
        if child.tag not in {"class", "widget", "tabstops"} | IGNORED_ELEMENTS:
            raise LayoutError("%s: <%s>, which the converter does not know" % (path, child.tag))
    lines = ["d.name = %s;" % cpp_string(name)]
    # The framework's default title bar: every button.
    icons = {"system_menu": "true", "minimize_button": "true", "maximize_button": "true"}
    events, controls, names = [], [], []
    for child in form:
        if child.tag == "widget":
            controls.append(control(child, name))
            names.append(child.get("name"))
            continue
        if child.tag != "property":
            raise LayoutError("%s: the window has a <%s>, which the converter does not know" % (name, child.tag))
        prop = child.get("name")
        if prop.startswith("On"):
            events.append(event(child, FORM_EVENTS, name))
        elif prop not in FORM_PROPERTIES:
            raise LayoutError("%s: the window has the property %s, which the converter does not know" % (name, prop))
        elif prop == "geometry":
            lines.append("d.geometry = %s;" % read_rect(child))
        elif prop == "windowTitle":
            lines.append("d.caption = %s;" % cpp_string(read_string(child)))
        elif prop == "font":
            lines.append("d.font = %s;" % read_font(child))
        elif prop == "Position":
            lines.append("d.position = %s;" % read_point(child))
        elif prop == "Color":
            lines.append("d.colour = %s;" % read_colour(child))
        elif prop == "BorderStyle":
            lines.append("d.single_border = %s;" % border_style(child))
        elif prop == "BorderIcons":
            icons.update(border_icons(child))
        elif prop == "CloseShortcut":
            try:
                lines.append("d.close_shortcut = %s;" % read_shortcut(child))
            except LayoutError as error:
                raise LayoutError("%s.%s: %s" % (name, prop, error))
    lines += ["d.%s = %s;" % (field, value) for field, value in icons.items()]
    if events:
        lines.append("d.events = {%s};" % ", ".join(events))
    tab_order = [stop.text or "" for stop in root.iter("tabstop")]
    for stop in tab_order:
        if stop not in names:
            raise LayoutError("%s: the tab order names %s, which the window does not have" % (name, stop))
    if tab_order:
        lines.append("d.tab_order = {%s};" % ", ".join(cpp_string(stop) for stop in tab_order))
    return name, lines, controls


def generate(paths, namespace, header_name):
    layouts = [description(path) for path in paths]
    header = ["// Made by tools/ui_layout.py from " + ", ".join(paths) + "; do not edit.",
              "#pragma once", "", '#include "ui/Layout.h"', "", "namespace %s {" % namespace]
    source = ["// Made by tools/ui_layout.py; do not edit.", '#include "%s"' % header_name, "",
              "namespace %s {" % namespace]
    for name, lines, controls in layouts:
        header.append("const platform::LayoutDescription& %s();" % name)
        source += ["", "const platform::LayoutDescription& %s()" % name, "{",
                   "    static const platform::LayoutDescription layout = [] {",
                   "        platform::LayoutDescription d;"]
        source += ["        " + line for line in lines]
        for control_lines in controls:
            source += ["        {", "            platform::LayoutControl& c = d.controls.emplace_back();"]
            source += ["            " + line for line in control_lines]
            source.append("        }")
        source += ["        return d;", "    }();", "    return layout;", "}"]
    header += ["", "} // namespace %s" % namespace, ""]
    source += ["", "} // namespace %s" % namespace, ""]
    return "\n".join(header), "\n".join(source)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--header", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--namespace", required=True)
    parser.add_argument("layouts", nargs="+")
    arguments = parser.parse_args(argv)
    try:
        header, source = generate(arguments.layouts, arguments.namespace,
                                  arguments.header.rsplit("/", 1)[-1])
    except LayoutError as error:
        print("ui_layout.py: %s" % error, file=sys.stderr)
        return 1
    for path, text in ((arguments.header, header), (arguments.source, source)):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
