#!/usr/bin/env python3
"""The DOS end-to-end cases: check.com under DOSBox against the Linux build on the same files.

Usage: cases.py <DOS build folder> <Linux check program> <work folder>

Every case runs the DOS program in one DOSBox session (through RUN.COM, which records the
exit code, how the program ended and the speaker's bits, with the screen filled by
SCREEN.COM before and saved after), and the Linux program on a copy of the same files. A
case passes when the exit codes and the result files (their bytes, or that there is none)
are the same, the speaker is off, and every cell of the screen and the cursor are what the
Linux program's console bytes give on a DOS screen: the verdict in its colour and the
comment line in light grey over the background found at the cursor, CR and LF acting,
every other byte a cell of its own, the next row after the last column, and the screen
scrolled at the last row. A run with too little memory is refused before the checker
starts: exit code 5 and the start-up's message, written by the BIOS's teletype over the
cells' own colours. The same cases run once more with CHECKSTK.COM, whose deepest stack
is reported. Prints the table of cases; exits non-zero when any case fails.
"""

import os
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass, field

COLUMNS, ROWS = 80, 25


def cp866(text):
    return text.encode("cp866")


# The verdict texts that the console shows before the comment line.
VERDICTS = [b"ok", cp866("WA Неверный ответ"), cp866("PE Неверный формат вывода"), cp866("ОШИБКА")]
LIGHT_GREY, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED = 7, 10, 11, 12

STANDARD = ["TEST.IN", "TEST.OUT", "TEST.ANS"]
WITH_RESULT = STANDARD + ["RES.TXT"]


@dataclass
class Case:
    name: str
    files: dict                     # name -> bytes, or None for a folder
    args: list = field(default_factory=lambda: list(WITH_RESULT))
    colour: int = None              # the verdict's colour on the screen; None: nothing shown
    fill: tuple = (0x1E, 10, 5)     # the screen's attribute and the cursor's row and column before
    read_only: bool = False         # the files made read-only
    leave: int = None               # the free memory that the program finds, in paragraphs
    refusal: bytes = None           # the start-up's message when it refuses to run, or ends it
    interrupt: str = None           # "C" or "B": a Ctrl-C or Ctrl-Break at the first read;
                                    # "S": the first write finds the disk full (Linux: /dev/full)
    separator: str = " "            # between the arguments in the command tail


def example(name):
    folder = os.path.join(os.path.dirname(__file__), "..", "..", "examples", name)
    return {"TEST.IN": open(os.path.join(folder, "input.txt"), "rb").read(),
            "TEST.OUT": open(os.path.join(folder, "output.txt"), "rb").read(),
            "TEST.ANS": open(os.path.join(folder, "answer.txt"), "rb").read()}


OLD_RESULT = b"an old result file\r\nof four\r\nlines\r\nhere\r\n"
BLANK_TAIL = b" \t\r\n" * 50000  # 200,000 bytes: 49 read blocks of 4 KiB
CONTROL_BYTES = bytes(b for b in range(32) if b not in (10, 13, 26)) + b"\x7f"
CYRILLIC = cp866("Ёжик в тумане, ЪЫЬ ъыь") + bytes([0xB0, 0xC5, 0xDB, 0xF8, 0xFC, 0xFF])
LONG_LINE = bytes(33 + k % 94 for k in range(250))  # printable, so the cut is plain to see

CASES = [
    # Result files: the verdict in the file, the exit code 0, the screen untouched.
    Case("accepted", example("accepted")),
    Case("extra output", example("extra-output")),
    Case("wrong count", example("wrong-count")),
    Case("wrong first line", example("wrong-first-line")),
    Case("count too small", {"TEST.OUT": b"YES\r\n3\r\n", "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("count too large", {"TEST.OUT": b"YES\r\n7\r\n", "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("count malformed", {"TEST.OUT": b"YES\r\nfive\r\n", "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("count out of 16 bits", {"TEST.OUT": b"YES\r\n40000\r\n", "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("count in hexadecimal", {"TEST.OUT": b"YES\r\n$1F\r\n", "TEST.ANS": b"YES\r\n31\r\n"}),
    Case("byte 26 ends the output", {"TEST.OUT": b"YES\r\n5\r\n\x1agarbage", "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("CR line ends", {"TEST.OUT": b"YES\r5\r", "TEST.ANS": b"YES\n5\n"}),
    Case("output missing", {"TEST.ANS": b"YES\r\n5\r\n"}),
    Case("answer missing", {"TEST.OUT": b"NO\r\n"}),
    Case("both empty", {"TEST.OUT": b"", "TEST.ANS": b""}),
    Case("output is a folder", {"OUTDIR": None, "TEST.ANS": b"YES\r\n5\r\n"},
         args=["TEST.IN", "OUTDIR", "TEST.ANS", "RES.TXT"]),
    Case("first line of 256 bytes", {"TEST.OUT": b"a" * 256 + b"\r\n", "TEST.ANS": b"a\r\n"}),
    Case("200 KB of blanks", {"TEST.OUT": b"YES\r\n5" + BLANK_TAIL, "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("extra output after 200 KB", {"TEST.OUT": b"YES\r\n5" + BLANK_TAIL + b"x", "TEST.ANS": b"YES\r\n5\r\n"}),
    Case("read-only files", example("accepted"), read_only=True),
    Case("old result file replaced whole", {"TEST.OUT": b"NO\r\n", "TEST.ANS": b"YES\r\n", "RES.TXT": OLD_RESULT}),
    # The screen: colours over the background found, glyphs, wrapping, scrolling, the cut.
    Case("screen: accepted", example("accepted"), args=STANDARD, colour=LIGHT_GREEN),
    Case("screen: extra output", example("extra-output"), args=STANDARD, colour=LIGHT_CYAN, fill=(0x70, 3, 0)),
    Case("screen: control and Cyrillic bytes",
         {"TEST.OUT": CONTROL_BYTES + b" " + CYRILLIC + b"\r\n", "TEST.ANS": b"YES\r\n"},
         args=STANDARD, colour=LIGHT_RED, fill=(0x4F, 0, 0)),
    Case("screen: presentation error", {"TEST.OUT": b"YES\r\n5x\r\n", "TEST.ANS": b"YES\r\n5\r\n"},
         args=STANDARD, colour=LIGHT_RED, fill=(0x07, 12, 40)),
    Case("screen: 255-byte cut, wrap and scroll", {"TEST.OUT": LONG_LINE + b"\r\n", "TEST.ANS": b"b\r\n"},
         args=STANDARD, colour=LIGHT_RED, fill=(0x1E, 24, 70)),
    Case("screen: failure leaves the result file", {"TEST.OUT": b"YES\r\n5\r\n", "TEST.ANS": b"YES\r\nfive\r\n",
                                                    "RES.TXT": OLD_RESULT}, colour=LIGHT_RED, fill=(0x2E, 20, 79)),
    Case("screen: wrong call", {}, args=["TEST.IN", "TEST.OUT"], colour=LIGHT_RED, fill=(0x1E, 23, 0)),
    Case("screen: result file not created", example("accepted"), args=STANDARD + ["NODIR/RES.TXT"],
         colour=LIGHT_RED),
    Case("refused: 32 KiB of memory", example("accepted"), leave=0x800, fill=(0x1E, 5, 10),
         refusal=cp866("ОШИБКА Нужно 64 КБ памяти \r\n")),
    # Ctrl-C and Ctrl-Break end the run as a checker failure, never as an acceptance.
    Case("Ctrl-C", example("accepted"), interrupt="C", fill=(0x1E, 7, 0),
         refusal=cp866("ОШИБКА Прервано: Ctrl-C или Ctrl-Break \r\n")),
    Case("Ctrl-Break", example("accepted"), interrupt="B", fill=(0x1E, 9, 0),
         refusal=cp866("ОШИБКА Прервано: Ctrl-C или Ctrl-Break \r\n")),
    # A result file that a full disk takes no byte of is the result file's failure.
    Case("result file on a full disk", example("accepted"), interrupt="S", colour=LIGHT_RED, fill=(0x1E, 11, 0)),
    # A tab divides the command line as a blank does.
    Case("arguments divided by tabs", example("wrong-count"), separator="\t"),
]


def make_files(folder, case):
    os.makedirs(folder)
    for name, data in case.files.items():
        path = os.path.join(folder, name)
        if data is None:
            os.mkdir(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
            if case.read_only:
                os.chmod(path, 0o444)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def expected_screen(case, console):
    """The cells and cursor that `console`, the Linux program's bytes, gives on a DOS screen."""
    attribute, row, column = case.fill
    cells = [[(ord("A") + r, attribute) for _ in range(COLUMNS)] for r in range(ROWS)]
    segments = []
    if console:
        verdict = next((v for v in VERDICTS if console.startswith(v)), None)
        if verdict is None or case.colour is None:
            raise ValueError("unexpected console bytes %r" % console[:40])
        segments = [(verdict, case.colour), (console[len(verdict):], LIGHT_GREY)]
    for data, palette in segments:
        colour = (attribute & 0xF0) | palette
        for byte in data:
            if byte == 13:
                column = 0
                continue
            if byte != 10:
                cells[row][column] = (byte, colour)
                column += 1
                if column < COLUMNS:
                    continue
                column = 0
            if row + 1 < ROWS:
                row += 1
            else:
                cells = cells[1:] + [[(32, attribute)] * COLUMNS]
    return cells, (row, column)


def expected_teletype(case, text):
    """What the BIOS's teletype makes of `text`: characters over the cells' own colours."""
    attribute, row, column = case.fill
    cells = [[(ord("A") + r, attribute) for _ in range(COLUMNS)] for r in range(ROWS)]
    for byte in text:
        if byte == 13:
            column = 0
        elif byte == 10:
            row += 1
        else:
            cells[row][column] = (byte, attribute)
            column += 1
    return cells, (row, column)


def saved_screen(data):
    cells = [[(data[2 * (r * COLUMNS + c)], data[2 * (r * COLUMNS + c) + 1]) for c in range(COLUMNS)]
             for r in range(ROWS)]
    return cells, (data[2 * ROWS * COLUMNS], data[2 * ROWS * COLUMNS + 1])


def screen_difference(expected, saved):
    (cells, cursor), (got, got_cursor) = expected, saved
    for r in range(ROWS):
        for c in range(COLUMNS):
            if cells[r][c] != got[r][c]:
                return "cell %d,%d is %02x/%02x, not %02x/%02x" % (r, c, *got[r][c], *cells[r][c])
    if cursor != got_cursor:
        return "cursor at %d,%d, not %d,%d" % (*got_cursor, *cursor)
    return None


def dosbox_session(root, home):
    config = os.path.join(home, "dosbox.conf")
    with open(config, "w") as f:
        f.write("[sdl]\nusescancodes=false\n[dosbox]\nmemsize=16\n[cpu]\ncore=auto\ncycles=max\n"
                "[dos]\nkeyboardlayout=none\n[autoexec]\nmount c \"%s\"\nc:\ncall CASES.BAT\nexit\n" % root)
    environment = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    started = time.monotonic()
    subprocess.run(["dosbox", "-conf", config], env=environment, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=True)
    return time.monotonic() - started


def main():
    dos_build, linux_check, work = sys.argv[1:4]
    if os.path.exists(work):
        subprocess.run(["chmod", "-R", "u+w", work], check=True)
        shutil.rmtree(work)
    root, linux, home = (os.path.join(work, part) for part in ("dos", "linux", "home"))
    for folder in (root, linux, home):
        os.makedirs(folder)
    for name, built in (("CHECK.COM", "check.com"), ("CHECKSTK.COM", "tests/dos/checkstk.com"),
                        ("RUN.COM", "tests/dos/run.com"), ("SCREEN.COM", "tests/dos/screen.com")):
        shutil.copy(os.path.join(dos_build, built), os.path.join(root, name))
    # Named as on DOS, so that the usage text shows the same program name.
    os.symlink(os.path.abspath(linux_check), os.path.join(linux, "CHECK.COM"))

    batch = ["@ECHO OFF"]
    for k, case in enumerate(CASES, 1):
        here, probe = "C%02d" % k, "P%02d" % k
        for folder in (os.path.join(root, here), os.path.join(root, probe), os.path.join(linux, here)):
            make_files(folder, case)
        if case.interrupt == "S":
            os.symlink("/dev/full", os.path.join(linux, here, "RES.TXT"))
        tail = case.separator.join(case.args)
        attribute, row, column = case.fill
        leave = "/LEAVE=%d " % case.leave if case.leave else ""
        leave += "/BREAK=%s " % case.interrupt if case.interrupt else ""
        batch += ["CD \\" + here,
                  "\\SCREEN.COM FILL %02X %d %d" % (attribute, row, column),
                  "\\RUN.COM %sRUN.TXT \\CHECK.COM %s" % (leave, tail),
                  "\\SCREEN.COM SAVE SCREEN.BIN",
                  "CD \\" + probe,
                  "\\RUN.COM %sRUN.TXT \\CHECKSTK.COM %s" % (leave, tail)]
    batch.append("CD \\")
    with open(os.path.join(root, "CASES.BAT"), "wb") as f:
        f.write("\r\n".join(batch).encode() + b"\r\n")

    seconds = dosbox_session(root, home)

    failures, deepest = 0, 0
    print("| case | arguments | Linux exit | DOS exit | result file | screen | speaker | verdict |")
    print("|---|---|---|---|---|---|---|---|")
    for k, case in enumerate(CASES, 1):
        here = "C%02d" % k
        if case.refusal:
            # Refused before the checker starts, or ended by the keyboard: nothing the
            # Linux program does compares.
            run = subprocess.CompletedProcess([], 5, stderr=b"")
        else:
            run = subprocess.run([os.path.join(linux, "CHECK.COM")] + case.args, cwd=os.path.join(linux, here),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        problems = []
        record = (read(os.path.join(root, here, "RUN.TXT")) or b"no record").decode(errors="replace").split()
        dos_exit = record[0] if len(record) == 3 else " ".join(record)
        if dos_exit != str(run.returncode):
            problems.append("exit code %s, Linux %d" % (dos_exit, run.returncode))
        if len(record) == 3 and record[1] != "0":
            problems.append("ended by way %s" % record[1])
        speaker = "off" if len(record) == 3 and record[2] == "0" else "ON"
        if speaker != "off":
            problems.append("speaker left on")
        dos_result = read(os.path.join(root, here, "RES.TXT"))
        # /dev/full keeps nothing, as the full disk kept nothing of the file it created.
        linux_result = b"" if case.interrupt == "S" else read(os.path.join(linux, here, "RES.TXT"))
        if dos_result != linux_result:
            problems.append("result file %r, Linux %r" % (dos_result, linux_result))
        result = "none" if linux_result is None else ("old, kept" if linux_result == OLD_RESULT else "same bytes")
        saved = read(os.path.join(root, here, "SCREEN.BIN"))
        if saved is None or len(saved) != 2 * COLUMNS * ROWS + 2:
            problems.append("no screen saved")
            screen = "?"
        else:
            try:
                expected = (expected_teletype(case, case.refusal) if case.refusal
                            else expected_screen(case, run.stderr))
                difference = screen_difference(expected, saved_screen(saved))
            except ValueError as e:
                difference = str(e)
            if difference:
                problems.append("screen: " + difference)
            shown = case.refusal or run.stderr
            screen = "untouched" if not shown else "%d bytes, cell by cell" % len(shown)
        for depth in (read(os.path.join(root, "P%02d" % k, "STACK.LOG")) or b"").split():
            deepest = max(deepest, int(depth))
        status = "pass" if not problems else "FAIL: " + "; ".join(problems)
        failures += bool(problems)
        linux_exit = "-" if case.refusal else str(run.returncode)
        print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (case.name, " ".join(case.args), linux_exit,
                                                           dos_exit, result, screen, speaker, status))
    print()
    print("%d cases, %d failed; one DOSBox session of %.1f s" % (len(CASES), failures, seconds))
    print("deepest stack of check.com over the cases: %d bytes" % deepest)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
