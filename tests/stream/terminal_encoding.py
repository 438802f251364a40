"""The stream tool's characters on a terminal follow the locale's character set: exactly in
UTF-8, Windows-1251 and KOI8-R (locales made for the test alone, through LOCPATH), transliterated
in plain ASCII (LANG=C), where a terminal shows them as a person reads them (tmux); told an
encoding, or into a pipe, it writes that encoding whatever the locale. The strip keeps one column
per character in every one of them.
    terminal_encoding.py TRAMZEL-STREAM"""
import os
import re
import select
import subprocess
import sys
import tempfile
import time

from checks import check, finish

tool = sys.argv[1]

locales = tempfile.mkdtemp(prefix="tramzel-locales-")
for name, charset in [("ru_RU.CP1251", "CP1251"), ("ru_RU.KOI8-R", "KOI8-R")]:
    subprocess.run(["localedef", "-i", "ru_RU", "-f", charset, os.path.join(locales, name)], check=True,
                   capture_output=True)


def environment(lang):
    return {"PATH": os.environ["PATH"], "LANG": lang, "LOCPATH": locales, "TERM": "xterm"}


def on_terminal(lang, arguments, until=None, seconds=20):
    """What the tool writes to a terminal of the locale `lang`: all of it, or, with `until`, what
    it has written once `until(bytes)` holds, when it is ended by SIGINT."""
    leader, follower = os.openpty()
    process = subprocess.Popen([tool, *arguments], stdin=follower, stdout=follower, stderr=subprocess.PIPE,
                               env=environment(lang))
    os.close(follower)
    written = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if until and until(written):
            process.send_signal(2)
            until = None
        ready, _, _ = select.select([leader], [], [], 0.1)
        if ready:
            try:
                piece = os.read(leader, 65536)
            except OSError:  # the terminal's last writer has gone
                break
            if not piece:
                break
            written += piece
    os.close(leader)
    code = process.wait(timeout=20)
    check(code == 0, f"{lang} {' '.join(arguments)}: exit code {code}: {process.stderr.read()!r}")
    # A terminal turns the tool's line ends into CR LF.
    return written.replace(b"\r\n", b"\n")


def piped(lang, arguments):
    return subprocess.run([tool, *arguments], capture_output=True, check=True, env=environment(lang)).stdout


stream = ["--kind", "1", "--seed", "31", "--count", "3000"]
utf8 = piped("C.UTF-8", stream)
text = utf8.decode("utf-8")
check(re.search("[а-я]", text) is not None, f"the reference is no Russian-like text: {text[:40]!r}")
exact = {
    "C.UTF-8": utf8,
    "ru_RU.CP1251": text.encode("cp1251"),
    "ru_RU.KOI8-R": text.encode("koi8_r"),
}
for lang, expected in exact.items():
    shown = on_terminal(lang, stream)
    check(shown == expected, f"{lang}: the terminal got {shown[:24]!r}, not {expected[:24]!r}")
    # Into a pipe, and told an encoding, the locale does not count.
    check(piped(lang, stream) == utf8, f"{lang}: a pipe does not get UTF-8")
    check(on_terminal(lang, [*stream, "--encoding", "utf-8"]) == utf8, f"{lang}: told utf-8, the terminal got another")
    check(on_terminal(lang, [*stream, "--encoding", "cp1251"]) == exact["ru_RU.CP1251"],
          f"{lang}: told cp1251, the terminal got another")

# Plain ASCII: every letter readable as Latin ones, the words where they were.
ascii_text = on_terminal("C", stream)
check(all(32 <= byte < 127 for byte in ascii_text), f"C: bytes outside printable ASCII: {ascii_text[:40]!r}")
check(b"?" not in ascii_text and b"_" not in ascii_text, f"C: letters lost: {ascii_text[:60]!r}")
check(ascii_text.count(b" ") == text.count(" "), f"C: the words moved: {ascii_text[:60]!r} for {text[:40]!r}")

# The strip, of every byte: each frame's line is one byte a column in a single-byte set, the
# control codes' pictures ("?" where the set has none) and never a control code itself.
for lang, one_byte in [("C", True), ("ru_RU.CP1251", True), ("ru_RU.KOI8-R", True), ("C.UTF-8", False)]:
    frames = lambda written: written.count(b"\r") > 40
    shown = on_terminal(lang, ["--strip", "--kind", "3", "--speed", "200", "--seed", "9"], until=frames)
    lines = [re.sub(rb"\x1b\[[0-9?;]*[A-Za-z]", b"", frame) for frame in shown.split(b"\r")]
    lines = [line for line in lines if len(line) > 0]
    full = [line for line in lines[:-1] if b"_" not in line]
    check(len(full) > 5, f"{lang}: the strip drew no frame of the stream alone: {shown[-300:]!r}")
    for line in full:
        characters = line.decode("utf-8") if not one_byte else line.decode("latin-1")
        if len(characters) != 100 or any(ord(c) < 32 or ord(c) == 127 for c in characters):
            check(False, f"{lang}: a frame of {len(characters)} characters: {line!r}")
            break

# A person's terminal in tmux, its shell in the C locale: Latin letters, not underscores.
socket = f"tramzel-encoding-{os.getpid()}"
tmux = ["tmux", "-L", socket]
try:
    subprocess.run([*tmux, "new-session", "-d", "-x", "120", "-y", "40",
                    f"env -i TERM=screen LANG=C PATH={os.environ['PATH']} {tool} --kind 1 --seed 31 --count 2000; sleep 600"],
                   check=True)
    deadline = time.monotonic() + 20
    screen = ""
    while time.monotonic() < deadline:
        screen = subprocess.run([*tmux, "capture-pane", "-p"], capture_output=True, check=True).stdout.decode("utf-8")
        if screen.count("\n") > 10 and len(screen.strip()) > 1800:
            break
        time.sleep(0.1)
    shown = screen.replace("\n", "")
    check(re.fullmatch(r"[a-z`' \"]+", shown.strip()) is not None and len(shown.strip()) > 1800,
          f"tmux, LANG=C: the screen shows {screen[:120]!r}")
finally:
    subprocess.run([*tmux, "kill-server"], capture_output=True)

finish("terminal encoding", "UTF-8, Windows-1251 and KOI8-R exact, ASCII transliterated, pipes and told encodings as"
       " told, the strip one column a character")
