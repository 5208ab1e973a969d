#!/usr/bin/env python3
"""The registration folders and zips, used as the README says, with the checks a problem
package tool makes before it judges with a custom output validator.

Usage: registration.py BUILD_DIR NAME...   (BUILD_DIR holds kattis/NAME/ and domjudge/NAME.zip)

For each name, a problem package is made in both formats from the README's steps: the
folder copied to output_validators/NAME/ with `validation: custom` (the old format), or
to output_validator/ (2023-07). Then, as the tool does:
  - old format: a custom validation needs at least one program under output_validators/;
    a folder is a program only when it holds an executable `build`, otherwise the tool
    stops with "custom validator but no validator programs found";
  - 2023-07: output_validator/ must be such a program, otherwise the tool quietly judges
    with its default validator;
  - the program is copied to a folder of its own, `build` is run there and must succeed,
    and `run` must then be an executable file;
  - `run input answer feedback/ < output` is run on cases with known verdicts: 42 or 43,
    and a judgemessage.txt in our own words, which only our validator writes.
The DOMjudge zip must hold exactly `run` and `build`, both executable, `run` the same
bytes as the folder's; unpacked, its `build` runs and its `run` judges the same cases.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import zipfile

ACCEPTED, REJECTED = 42, 43

# Cases per program: answer, team output, exit code, the judge message's start.
CASES = {
    "check": [("YES\n5\n", "YES\n5\n", ACCEPTED, "ok\n"),
              ("YES\n5\n", "YES\n4\n", REJECTED, "WA ")],
    "check-tokens": [("1 2 3\n", "1  2\n3", ACCEPTED, "Accepted\n"),
                     ("1 2 3\n", "1 2 4\n", REJECTED, 'Wrong answer: line 1, token 3: "4" instead of "3"\n')],
    "check-lines": [("a b\n", "a  b\n\n", ACCEPTED, "Accepted\n"),
                    ("a b\n", "a\nb\n", REJECTED, "Wrong answer: line 1, token 2: ")],
}

failures = []


def fail(what):
    failures.append(what)
    print("registration: " + what, file=sys.stderr)


def executable_file(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


def is_program(folder):
    """A folder is a program to the tool when it holds an executable build script."""
    return os.path.isdir(folder) and executable_file(os.path.join(folder, "build"))


def build_program(folder, work):
    """Copies the program, runs its build there and returns the path of its run."""
    copy = os.path.join(work, "compiled")
    shutil.copytree(folder, copy)
    built = subprocess.run(["./build"], cwd=copy, stdin=subprocess.DEVNULL, capture_output=True)
    if built.returncode != 0:
        fail(f"{folder}: build exited with {built.returncode}")
        return None
    run = os.path.join(copy, "run")
    if not executable_file(run):
        fail(f"{folder}: no executable run after build")
        return None
    return run


def judge(run, name, where):
    """Runs the validator on the program's cases as the tool does."""
    for number, (answer, output, code, message) in enumerate(CASES[name]):
        with tempfile.TemporaryDirectory() as case:
            for file, text in (("input", ""), ("answer", answer), ("output", output)):
                with open(os.path.join(case, file), "w") as f:
                    f.write(text)
            feedback = os.path.join(case, "feedback")
            os.mkdir(feedback)
            with open(os.path.join(case, "output")) as team:
                got = subprocess.run([run, os.path.join(case, "input"), os.path.join(case, "answer"), feedback + "/"],
                                     stdin=team, capture_output=True, cwd=case)
            if got.returncode != code:
                fail(f"{where}, case {number}: exit code {got.returncode}, not {code}")
            judged = os.path.join(feedback, "judgemessage.txt")
            written = open(judged).read() if os.path.exists(judged) else None
            if written is None or not written.startswith(message):
                fail(f"{where}, case {number}: judge message {written!r}, not {message!r}...")


def check_package(build_dir, name, fmt, work):
    folder = os.path.join(build_dir, "kattis", name)
    problem = os.path.join(work, "problem")
    os.makedirs(os.path.join(problem, "data", "secret"))
    # The README's steps for each format.
    if fmt == "legacy":
        yaml = "name: Test\nvalidation: custom\n"
        os.makedirs(os.path.join(problem, "output_validators"))
        shutil.copytree(folder, os.path.join(problem, "output_validators", name))
    else:
        yaml = "problem_format_version: 2023-07-draft\nname: Test\n"
        shutil.copytree(folder, os.path.join(problem, "output_validator"))
    with open(os.path.join(problem, "problem.yaml"), "w") as f:
        f.write(yaml)

    # What the tool finds there.
    if fmt == "legacy":
        parent = os.path.join(problem, "output_validators")
        programs = [os.path.join(parent, d) for d in sorted(os.listdir(parent)) if is_program(os.path.join(parent, d))]
        if not programs:
            fail(f"{name}, {fmt}: custom validator but no validator programs found")
            return
    else:
        program = os.path.join(problem, "output_validator")
        if not is_program(program):
            fail(f"{name}, {fmt}: output_validator/ is no program: the default validator would judge")
            return
        programs = [program]
    for program in programs:
        run = build_program(program, work)
        if run:
            judge(run, name, f"{name}, {fmt}")


def check_zip(build_dir, name, work):
    path = os.path.join(build_dir, "domjudge", name + ".zip")
    with zipfile.ZipFile(path) as archive:
        entries = {info.filename: info for info in archive.infolist()}
        if sorted(entries) != ["build", "run"]:
            fail(f"{name}.zip holds {sorted(entries)}, not build and run")
            return
        for file, info in entries.items():
            mode = info.external_attr >> 16
            if not stat.S_ISREG(mode) or mode & 0o111 != 0o111:
                fail(f"{name}.zip: {file} has mode {oct(mode)}, not an executable file")
        with open(os.path.join(build_dir, "kattis", name, "run"), "rb") as f:
            if archive.read("run") != f.read():
                fail(f"{name}.zip: run is not the folder's run")
        unpacked = os.path.join(work, "unpacked")
        for file, info in entries.items():
            archive.extract(info, unpacked)
            os.chmod(os.path.join(unpacked, file), info.external_attr >> 16 & 0o777)
    run = build_program(unpacked, work)
    if run:
        judge(run, name, f"{name}.zip")


def main():
    build_dir, names = sys.argv[1], sys.argv[2:]
    for name in names:
        for fmt in ("legacy", "2023-07"):
            with tempfile.TemporaryDirectory() as work:
                check_package(build_dir, name, fmt, work)
        with tempfile.TemporaryDirectory() as work:
            check_zip(build_dir, name, work)
    if failures:
        sys.exit(1)
    print(f"registration: {', '.join(names)} ready in both package formats and as DOMjudge zips")


if __name__ == "__main__":
    main()
