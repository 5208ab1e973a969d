#!/usr/bin/env python3
"""What `cmake --install` puts in place for the machines that judge: exactly the programs,
their manual pages and every registration folder and zip, each as the build made it.

Usage: install_layout.py CMAKE BUILD_DIR WORK BINDIR MANDIR DATADIR GZIPPED

BINDIR, MANDIR and DATADIR are the install's folders relative to the prefix; GZIPPED is 1
when the manual pages are installed compressed. The build is installed into WORK/stage;
below bin/, the manual pages' folder and share/answer-checker/ it must hold these files
and no others: the programs executable and the very files the build made, the pages
readable manual pages, and the registration folders and zips judging as
registration.py judges the build's.
"""
import gzip
import os
import shutil
import subprocess
import sys

cmake, build, work, bindir, mandir, datadir, gzipped = sys.argv[1:8]

PROGRAMS = ["check", "check-kattis", "check-cms", "check-tokens", "check-tokens-kattis", "check-tokens-cms",
            "check-lines", "check-lines-kattis", "check-lines-cms", "run-interactor", "validate-report"]
PAGES = ["check", "check-tokens", "check-lines", "run-interactor"]
REGISTERED = ["check", "check-tokens", "check-lines"]

failures = []


def fail(what):
    failures.append(what)
    print("install: " + what, file=sys.stderr)


def files_below(folder):
    found = set()
    for root, _, names in os.walk(folder):
        found |= {os.path.relpath(os.path.join(root, name), folder) for name in names}
    return found


def same_bytes(a, b):
    with open(a, "rb") as f, open(b, "rb") as g:
        return f.read() == g.read()


def main():
    stage = os.path.join(work, "stage")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    installed = subprocess.run([cmake, "--install", build, "--prefix", stage], capture_output=True, text=True)
    if installed.returncode != 0:
        sys.exit(f"install: cmake --install exited with {installed.returncode}:\n{installed.stderr}")

    page = "{}.1.gz" if gzipped == "1" else "{}.1"
    registration = os.path.join(datadir, "answer-checker")
    want = {os.path.join(bindir, p) for p in PROGRAMS}
    want |= {os.path.join(mandir, "man1", page.format(p)) for p in PAGES}
    for name in REGISTERED:
        want.add(os.path.join(registration, "kattis", name, name + ".cpp"))
        want.add(os.path.join(registration, "domjudge", name + ".zip"))
    # Each program of a checker as the one source a judging tool compiles, the build's own.
    sources = [p for p in PROGRAMS if p.startswith("check")]
    want |= {os.path.join(registration, "sources", p + ".cpp") for p in sources}
    got = set()
    for folder in (bindir, os.path.join(mandir, "man1"), registration):
        got |= {os.path.join(folder, f) for f in files_below(os.path.join(stage, folder))}
    for missing in sorted(want - got):
        fail(f"{missing} is not installed")
    for extra in sorted(got - want):
        fail(f"{extra} is installed, and is none of the programs' files")

    for program in PROGRAMS:
        path = os.path.join(stage, bindir, program)
        if os.path.isfile(path) and not os.access(path, os.X_OK):
            fail(f"{program} is not executable")
    for name in REGISTERED:
        folder = os.path.join(stage, registration, "kattis", name)
        # The registered validator is the source of the Kattis form installed beside it.
        source = os.path.join(folder, name + ".cpp")
        program = os.path.join(stage, registration, "sources", name + "-kattis.cpp")
        if os.path.isfile(source) and os.path.isfile(program) and not same_bytes(source, program):
            fail(f"kattis/{name}/{name}.cpp is not the installed sources/{name}-kattis.cpp")
        for built, placed in ((os.path.join(build, "kattis", name, name + ".cpp"), source),
                              (os.path.join(build, "domjudge", name + ".zip"),
                               os.path.join(stage, registration, "domjudge", name + ".zip"))):
            if os.path.isfile(placed) and not same_bytes(built, placed):
                fail(f"{os.path.relpath(placed, stage)} is not the build's {os.path.relpath(built, build)}")
    for name in sources:
        placed = os.path.join(stage, registration, "sources", name + ".cpp")
        if os.path.isfile(placed) and not same_bytes(os.path.join(build, "sources", name + ".cpp"), placed):
            fail(f"sources/{name}.cpp is not the build's")
    for name in PAGES:
        path = os.path.join(stage, mandir, "man1", page.format(name))
        if not os.path.isfile(path):
            continue
        text = (gzip.open(path) if gzipped == "1" else open(path, "rb")).read().decode("utf-8")
        if ".TH " not in text:
            fail(f"{page.format(name)} is no manual page")

    if all(os.path.isdir(os.path.join(stage, registration, "kattis", name)) for name in REGISTERED):
        judged = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "registration.py"),
                                 os.path.join(stage, registration)] + REGISTERED)
        if judged.returncode != 0:
            fail("the installed registration folders and zips do not judge as the build's")
    if failures:
        sys.exit(1)
    shutil.rmtree(work)
    print(f"install: the programs, their pages and {', '.join(REGISTERED)} ready to register, all in place")


if __name__ == "__main__":
    main()
