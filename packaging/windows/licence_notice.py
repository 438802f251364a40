"""Writes the licence notice of winpthreads, which the Windows programs link statically, from
the machine-readable copyright file of the MinGW-w64 package that provides it (Debian's).
    licence_notice.py COPYRIGHT OUTPUT"""
import sys

copyright_file, output = sys.argv[1:3]


def paragraphs(text):
    """Each paragraph as (fields, the text of its License field, continuation lines included)."""
    for block in text.split("\n\n"):
        fields, field = {}, None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and field:
                fields[field] += "\n" + line[1:]
            elif ":" in line:
                field, value = line.split(":", 1)
                fields[field] = value.strip()
        if fields:
            yield fields


def body(value):
    """A license's text: its lines after the name, with the format's `.` as a blank line."""
    lines = value.split("\n")[1:]
    return "\n".join("" if line.strip() == "." else line for line in lines)


every = list(paragraphs(open(copyright_file, encoding="utf-8").read()))
standalone = {fields["License"].split("\n")[0]: body(fields["License"])
              for fields in every if "Files" not in fields and "License" in fields}
notices = []
for fields in every:
    files = fields.get("Files", "").split()
    linked = [path for path in files
              if path.startswith("mingw-w64-libraries/winpthreads/") and "/tests_pthread/" not in path]
    if not linked:
        continue
    name = fields["License"].split("\n")[0]
    text = body(fields["License"]) or standalone.get(name, "")
    if not text:
        sys.exit(f"licence_notice.py: no text for the license {name} of {linked}")
    notices.append(f"Files: {' '.join(linked)}\nCopyright: {fields['Copyright']}\nLicense: {name}\n\n{text}\n")
if not notices:
    sys.exit(f"licence_notice.py: {copyright_file} names no winpthreads files")
with open(output, "w", encoding="utf-8", newline="\r\n") as out:
    out.write("Tramzel's Windows programs contain winpthreads, the POSIX threads library of the\n"
              "MinGW-w64 project, linked statically. Its copyright and licence notices follow, as\n"
              "the MinGW-w64 package of Debian gives them.\n\n")
    out.write("\n".join(notices))
