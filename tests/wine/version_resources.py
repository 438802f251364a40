"""What Windows shows of a program's file: its version resource (the numbers of its fixed part
and the strings Explorer lists) and, for our own programs, the manifest's supported Windows
versions and execution level.
    version_resources.py SETUP.EXE TRAMZEL.EXE TRAMZEL-STREAM.EXE"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

VERSION = "1.0.0"
SUPPORTED = {  # Windows 7 to 10 and 11, as their manifests name them
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}
failures = []


def string_value(data, key):
    """The value of a version resource's string `key`, or None."""
    needle = key.encode("utf-16-le") + b"\0\0"
    for match in re.finditer(re.escape(needle), data):
        at = match.end()
        while at % 4 and data[at:at + 2] == b"\0\0":  # padding to the next 32-bit boundary
            at += 2
        end = at
        while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
            end += 2
        if end > at:
            return data[at:end].decode("utf-16-le", errors="replace")
    return None


def check(path, program):
    data = open(path, "rb").read()
    name = os.path.basename(path)
    signature = data.find(struct.pack("<I", 0xFEEF04BD))
    if signature < 0:
        failures.append(f"{name}: no version resource")
        return
    file_ms, file_ls = struct.unpack_from("<II", data, signature + 8)
    major, minor, patch = (int(part) for part in VERSION.split("."))
    if (file_ms, file_ls) != (major << 16 | minor, patch << 16):
        failures.append(f"{name}: file version {file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}")
    expected = {"CompanyName": "Tramzel developers", "ProductName": "Tramzel", "FileVersion": VERSION,
                "ProductVersion": VERSION, "LegalCopyright": "MIT licence, Tramzel developers",
                "OriginalFilename": name}
    for key, value in expected.items():
        if string_value(data, key) != value:
            failures.append(f"{name}: {key} is {string_value(data, key)!r}, not {value!r}")
    for key in ("FileDescription", "InternalName"):
        if not string_value(data, key):
            failures.append(f"{name}: no {key}")
    if not program:
        return
    manifest = re.search(rb"<\?xml.*?</assembly>", data, re.DOTALL)
    if not manifest:
        failures.append(f"{name}: no manifest")
        return
    root = ElementTree.fromstring(manifest.group(0))
    supported = {element.get("Id") for element in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")}
    if not SUPPORTED <= supported:
        failures.append(f"{name}: the manifest names the Windows versions {sorted(supported)}")
    levels = [element.get("level") for element in root.iter("{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        failures.append(f"{name}: the manifest asks for the execution level {levels}")


setup, *programs = sys.argv[1:]
check(setup, program=False)
for path in programs:
    check(path, program=True)
for failure in failures:
    print("version resources:", failure)
sys.exit(1 if failures else 0)
