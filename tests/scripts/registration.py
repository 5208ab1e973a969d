#!/usr/bin/env python3
"""Registers the build's Kattis forms as the README says, then finds and runs them as each
judging tool does, and judges cases with known verdicts through them.

Usage:
  registration.py FOLDER NAME...          FOLDER holds kattis/NAME/ and domjudge/NAME.zip (a
                                          build folder, or share/answer-checker installed)
  registration.py FOLDER --readme README  every README block marked `registration=TOOL`

With names, each folder is put in every layout its kind (a checker, a scoring checker, an
interactor, a multi-pass checker) has: an old-format package (output_validators/NAME/),
a 2023-07 one (output_validator/NAME/), a 2025-09 one (the folder as output_validator/
itself), and the DOMjudge zip as the jury's interface takes it. With --readme, each
fenced block whose info string holds `registration=TOOL kind=KIND` is run by sh in an
empty folder with $R set to FOLDER; it must leave problem/ (or, for DOMjudge, the problem
zip it made), which is then read as TOOL reads a package.
The README must give every registration of REQUIRED below.

What each tool takes (its rules, not ours):
  problemtools, old format: `validation: custom [score|interactive]` in problem.yaml; a
    multi-pass problem is refused (judged in one pass only); the validator is the one
    program under output_validators/; its flags are `validator_flags` in problem.yaml;
  problemtools, 2023-07: `problem_format_version: 2023-07`, `type` one of pass-fail,
    scoring, interactive, multi-pass (with `limits: validation_passes`); the validator is
    a program in output_validator/NAME/ (a flat output_validator/ is not taken, and the
    default validator judges instead); its flags are `output_validator_flags` in
    data/testdata.yaml (`output_validator_args` is not read);
  BAPCtools, 2025-09: output_validator/ is itself the program; its arguments are the list
    `output_validator_args` in data/test_group.yaml;
  DOMjudge, a problem zip imported: the validator from output_validators/NAME/ or a flat
    output_validator/; `validation: custom interactive` makes it the problem's run
    executable, anything else its compare executable;
  DOMjudge, an executable uploaded: its `build` run, if there is one, then its `run`; with
    neither, its first C++ file compiled alone with `g++ -Wall -O2 -std=gnu++20`.
A folder is a program to the package tools when it holds an executable `build` (which must
succeed when run in a copy of the folder, and leave an executable `run`), or else a source:
every C++ file in it is compiled with problemtools' `g++ -g -O2 -std=gnu++23 -static`;
`run` alone is no program to them, a binary no source they could compile. The program is
known by its source (or its run): the Kattis folder of the same bytes names its cases. Then
the program is run on the cases of its name as the tool runs it: `run input answer feedback/ [flags] < output`, its
exit 42 or 43, its judgemessage.txt in our own words (only our validator writes them);
multi-pass, pass after pass on the nextpass.in it writes, up to the problem's passes; a
scoring checker's score.txt as well.
"""
import atexit
import hashlib
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import zipfile

import yaml

ACCEPTED, REJECTED = 42, 43

# The cases of each name: flags, input, answer, the solution's output (a list of outputs,
# one a pass, for a multi-pass checker), exit code, the judge message's start, and what an
# interactor sends the solution or a scoring checker writes to score.txt.
def case(flags, input_text, answer, output, code, message, sent=None, score=None):
    return {"flags": flags, "input": input_text, "answer": answer, "outputs": output if isinstance(output, list)
            else [output], "code": code, "message": message, "sent": sent, "score": score}


CASES = {
    "check": [case([], "", "YES\n5\n", "YES\n5\n", ACCEPTED, "ok\n"),
              case([], "", "YES\n5\n", "YES\n4\n", REJECTED, "WA ")],
    "check-tokens": [
        case([], "", "1 2 3\n", "1  2\n3", ACCEPTED, "Accepted\n"),
        case([], "", "1 2 3\n", "1 2 4\n", REJECTED, 'Wrong answer: line 1, token 3: "4" instead of "3"\n'),
        case([], "", "1\n", "1.0000005\n", REJECTED, "Wrong answer: line 1, token 1"),
        case(["float_tolerance", "1e-6"], "", "1\n", "1.0000005\n", ACCEPTED, "Accepted\n"),
        case(["float_tolerance", "1e-6"], "", "1\n", "1.00001\n", REJECTED, "Wrong answer: line 1, token 1")],
    "check-lines": [case([], "", "a b\n", "a  b\n\n", ACCEPTED, "Accepted\n"),
                    case([], "", "a b\n", "a\nb\n", REJECTED, "Wrong answer: line 1, token 2: ")],
    "guess": [case([], "500\n", "", "250\n500\n", ACCEPTED, "ok guessed in 2\n", sent="higher\ncorrect\n"),
              case([], "500\n", "", "250\n", REJECTED, "WA ", sent="higher\n")],
    "passes": [case([], "1 3 5\n", "", ["6\n", "7\n", "8\n"], ACCEPTED,
                    "ok pass 1 right\nok pass 2 right\nok pass 3 right\n"),
               case([], "1 2 5\n", "", ["6\n", "8\n"], REJECTED, "ok pass 1 right\nWA ")],
    # A jury's own, built against the installed package (tests/installed).
    "equal": [case([], "", "1 2 3\n", "1 2 3\n", ACCEPTED, "ok\n"),
              case([], "", "1 2 3 4 5\n", "1 2\n", ACCEPTED, "PC2 ", score="2.0\n"),
              case([], "", "1 2 3\n", "1 5 3\n", REJECTED, "WA ")],
    "near": [case([], "", "1 2", "1.005 2\n", ACCEPTED, "Accepted\n"),
             case([], "", "1 2", "1.02 2\n", REJECTED, 'Wrong answer: line 1, token 1: "1.02" instead of "1"')],
}
KINDS = {"check": "checker", "check-tokens": "checker", "check-lines": "checker", "near": "checker",
         "equal": "scoring", "guess": "interactor", "passes": "multi-pass"}

# What the README must give: (tool, format, kind).
REQUIRED = {(tool, fmt, kind)
            for kind in ("checker", "interactor")
            for tool, fmt in (("problemtools", "legacy"), ("problemtools", "2023-07"), ("bapctools", "2025-09"))}
REQUIRED |= {("domjudge", "import", "interactor"),
             ("problemtools", "2023-07", "multi-pass"), ("bapctools", "2025-09", "multi-pass")}

failures = []


class Refused(Exception):
    """The tool would not judge with our validator: it stops, or its default judges."""


def fail(what):
    failures.append(what)
    print("registration: " + what, file=sys.stderr)


def executable_file(path):
    return os.path.isfile(path) and os.access(path, os.X_OK)


SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx")
PROBLEMTOOLS_COMMAND = ["g++", "-g", "-O2", "-std=gnu++23", "-static"]
DOMJUDGE_COMMAND = ["g++", "-Wall", "-O2", "-std=gnu++20"]


def sources_in(folder):
    return sorted(f for f in os.listdir(folder) if f.endswith(SOURCE_SUFFIXES)
                  and os.path.isfile(os.path.join(folder, f)))


def is_program(folder):
    return os.path.isdir(folder) and (executable_file(os.path.join(folder, "build")) or bool(sources_in(folder)))


def read_yaml(path, required=False):
    if not os.path.exists(path):
        if required:
            raise Refused(f"no {os.path.basename(path)}")
        return {}
    with open(path) as f:
        data = yaml.safe_load(f)
    if data is None:
        return {}
    if not isinstance(data, dict):
        raise Refused(f"{os.path.basename(path)} is no mapping")
    return data


def problem_type(meta):
    """The kind and the passes of a 2023-07 or 2025-09 problem.yaml."""
    types = meta.get("type", "pass-fail")
    types = types if isinstance(types, list) else [types]
    unknown = [t for t in types if t not in ("pass-fail", "scoring", "interactive", "multi-pass")]
    if unknown:
        raise Refused(f"unknown type {unknown}")
    for legacy in ("validation", "validator_flags"):
        if legacy in meta:
            raise Refused(f"`{legacy}` is the old format's and not read here")
    passes = 1
    if "multi-pass" in types:
        limits = meta.get("limits") or {}
        passes = limits.get("validation_passes", 2) if isinstance(limits, dict) else None
        if not isinstance(passes, int) or passes < 2:
            raise Refused(f"validation_passes {passes!r}")
    kind = "multi-pass" if "multi-pass" in types else "interactor" if "interactive" in types \
        else "scoring" if "scoring" in types else "checker"
    return kind, passes


def problemtools(problem):
    """What problemtools judges with: (format, kind, program folder, flags, passes)."""
    meta = read_yaml(os.path.join(problem, "problem.yaml"), required=True)
    version = str(meta.get("problem_format_version", "legacy"))
    if version == "legacy":
        validation = str(meta.get("validation", "default")).split()
        if validation[:1] != ["custom"]:
            raise Refused(f"validation {' '.join(validation)}: the default validator judges")
        modes = set(validation[1:])
        if "multi-pass" in modes:
            raise Refused("multi-pass is refused in the old format and judged in one pass only")
        if modes - {"score", "interactive"}:
            raise Refused(f"unknown validation {' '.join(validation)}")
        parent = os.path.join(problem, "output_validators")
        found = sorted(d for d in os.listdir(parent) if is_program(os.path.join(parent, d))) \
            if os.path.isdir(parent) else []
        if not found:
            raise Refused("custom validator but no validator programs found")
        if len(found) > 1:
            raise Refused(f"several validators {found}")
        flags = str(meta.get("validator_flags", "")).split()
        kind = "interactor" if "interactive" in modes else "scoring" if "score" in modes else "checker"
        return "legacy", kind, os.path.join(parent, found[0]), flags, 1
    if version not in ("2023-07", "2023-07-draft"):
        raise Refused(f"problem_format_version {version} unknown")
    kind, passes = problem_type(meta)
    folder = os.path.join(problem, "output_validator")
    if is_program(folder):
        raise Refused("a flat output_validator/ is not taken: the default validator judges")
    found = sorted(d for d in os.listdir(folder) if is_program(os.path.join(folder, d))) \
        if os.path.isdir(folder) else []
    if len(found) != 1:
        raise Refused(f"programs {found} in output_validator/: the default validator judges")
    data = os.path.join(problem, "data")
    testdata = read_yaml(os.path.join(data, "testdata.yaml"))
    if "output_validator_args" in testdata or os.path.exists(os.path.join(data, "test_group.yaml")):
        raise Refused("output_validator_args and test_group.yaml are not read: the flags are lost")
    flags = str(testdata.get("output_validator_flags", "")).split()
    return "2023-07", kind, os.path.join(folder, found[0]), flags, passes


def bapctools(problem):
    meta = read_yaml(os.path.join(problem, "problem.yaml"), required=True)
    version = str(meta.get("problem_format_version", "legacy"))
    if version != "2025-09":
        raise Refused(f"problem_format_version {version}: BAPCtools follows 2025-09")
    kind, passes = problem_type(meta)
    folder = os.path.join(problem, "output_validator")
    if not is_program(folder):
        raise Refused("output_validator/ is not itself a program")
    data = os.path.join(problem, "data")
    group = read_yaml(os.path.join(data, "test_group.yaml"))
    if "output_validator_flags" in group or os.path.exists(os.path.join(data, "testdata.yaml")):
        raise Refused("output_validator_flags and testdata.yaml are not read: the flags are lost")
    flags = group.get("output_validator_args", [])
    if not isinstance(flags, list) or not all(isinstance(f, str) for f in flags):
        raise Refused(f"output_validator_args {flags!r} is not a list of strings")
    return "2025-09", kind, folder, flags, passes


def unpack(path, into):
    """Unpacks a zip keeping its files' modes, as the judging systems' importers do."""
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            archive.extract(info, into)
            mode = info.external_attr >> 16
            if stat.S_ISREG(mode):
                os.chmod(os.path.join(into, info.filename), mode & 0o777)


def domjudge_import(zip_path, work):
    problem = os.path.join(work, "imported")
    unpack(zip_path, problem)
    meta = read_yaml(os.path.join(problem, "problem.yaml"), required=True)
    validation = str(meta.get("validation", "default")).split()
    if validation[:1] != ["custom"]:
        raise Refused("no custom validation: DOMjudge's default compare judges")
    if "multi-pass" in validation:
        raise Refused("multi-pass is not in what this import is known to take")
    parent = os.path.join(problem, "output_validators")
    folders = sorted(os.listdir(parent)) if os.path.isdir(parent) else []
    if len(folders) == 1:
        folder = os.path.join(parent, folders[0])
    elif not folders and os.path.isdir(os.path.join(problem, "output_validator")):
        folder = os.path.join(problem, "output_validator")
    else:
        raise Refused(f"validator folders {folders}")
    kind = "interactor" if "interactive" in validation else "scoring" if "score" in validation else "checker"
    return "import", kind, folder, [], 1


# Each source compiled once a command: the layouts register the same few files many times.
compiled = {}
compile_cache = tempfile.mkdtemp(prefix="registration-")
atexit.register(shutil.rmtree, compile_cache, True)


def compile_sources(command, files, run):
    key = hashlib.sha256(repr(command).encode() + b"".join(open(f, "rb").read() for f in files)).hexdigest()
    if key not in compiled:
        binary = os.path.join(compile_cache, key)
        built = subprocess.run(command + ["-o", binary] + files, stdin=subprocess.DEVNULL, capture_output=True)
        if built.returncode != 0:
            raise Refused(f"{' '.join(command)} failed:\n{built.stderr.decode(errors='replace')}")
        compiled[key] = binary
    shutil.copyfile(compiled[key], run)
    os.chmod(run, 0o755)


def build_program(folder, work, domjudge=False):
    """Copies the program, builds it there as the tool does and returns the path of its run
    and the folder of the copy."""
    copy = os.path.join(work, "compiled")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(folder, copy)
    build, run = os.path.join(copy, "build"), os.path.join(copy, "run")
    sources = [os.path.join(copy, f) for f in sources_in(copy)]
    if os.path.exists(build):
        if not executable_file(build):
            raise Refused("build is not an executable file")
        built = subprocess.run(["./build"], cwd=copy, stdin=subprocess.DEVNULL, capture_output=True)
        if built.returncode != 0:
            raise Refused(f"build exited with {built.returncode}")
    elif domjudge and os.path.exists(run):
        pass
    elif domjudge and sources:
        compile_sources(DOMJUDGE_COMMAND, sources[:1], run)
    elif sources:
        compile_sources(PROBLEMTOOLS_COMMAND, sources, run)
    else:
        raise Refused("neither build nor a source")
    if not executable_file(run):
        raise Refused("no executable run after build")
    return run, copy


def contents(folder):
    """What makes the program: its sources' bytes, or its run's where it has no source."""
    names = sources_in(folder) or ["run"]
    if not os.path.isfile(os.path.join(folder, names[0])):
        return None
    return [open(os.path.join(folder, n), "rb").read() for n in names]


def name_of(copy, folder):
    """The name whose folder gave this program: the Kattis folder holding the same bytes."""
    program = contents(copy)
    kattis = os.path.join(folder, "kattis")
    for name in sorted(os.listdir(kattis)):
        if name in CASES and program is not None and contents(os.path.join(kattis, name)) == program:
            return name
    raise Refused("the program is none of the build's validators with known cases")


def judge(run, name, flags, passes, where):
    """Runs the validator on the cases of its name that take these flags, as the tool does."""
    cases = [c for c in CASES[name] if c["flags"] == flags]
    if not cases:
        fail(f"{where}: no case of {name} takes the flags {flags}")
    for number, this in enumerate(cases):
        outputs, code, message, sent = this["outputs"], this["code"], this["message"], this["sent"]
        with tempfile.TemporaryDirectory() as folder:
            feedback = os.path.join(folder, "feedback")
            os.mkdir(feedback)
            for file in ("input", "answer"):
                with open(os.path.join(folder, file), "w") as f:
                    f.write(this[file])
            input_file = os.path.join(folder, "input")
            for pass_number in range(1, passes + 1):
                output = outputs[pass_number - 1] if pass_number <= len(outputs) else ""
                got = subprocess.run([run, input_file, os.path.join(folder, "answer"), feedback + "/"] + flags,
                                     input=output.encode(), capture_output=True, cwd=folder)
                nextpass = os.path.join(feedback, "nextpass.in")
                if got.returncode != ACCEPTED or not os.path.exists(nextpass):
                    break
                if pass_number == passes:
                    fail(f"{where}, case {number}: nextpass.in in the last pass ({passes}), a judge error")
                    break
                # The tool runs the next pass on the file the validator wrote.
                input_file = os.path.join(folder, f"pass{pass_number + 1}.in")
                shutil.copyfile(nextpass, input_file)
            if got.returncode != code:
                fail(f"{where}, case {number}: exit code {got.returncode}, not {code}")
            judged = os.path.join(feedback, "judgemessage.txt")
            written = open(judged).read() if os.path.exists(judged) else None
            if written is None or not written.startswith(message):
                fail(f"{where}, case {number}: judge message {written!r}, not {message!r}...")
            if sent is not None and got.stdout.decode() != sent:
                fail(f"{where}, case {number}: sent {got.stdout.decode()!r} to the solution, not {sent!r}")
            scored = os.path.join(feedback, "score.txt")
            score = open(scored).read() if os.path.exists(scored) else None
            if this["score"] is not None and score != this["score"]:
                fail(f"{where}, case {number}: score.txt {score!r}, not {this['score']!r}")


def judge_package(read, problem, folder, kind, where, work):
    """Reads a package as a tool does and judges with what it found. Returns its format."""
    try:
        fmt, found_kind, program, flags, passes = read(problem)
        if found_kind != kind:
            raise Refused(f"read as a {found_kind} problem, not a {kind} one")
        run, copy = build_program(program, work, domjudge=fmt == "import")
        judge(run, name_of(copy, folder), flags, passes, where)
        return fmt
    except (Refused, OSError, yaml.YAMLError) as refusal:
        fail(f"{where}: {refusal}")
        return None


def check_zip(folder, name, work):
    """The DOMjudge zip as the jury's interface takes it: the Kattis folder's files, which it
    builds as it builds an executable."""
    path = os.path.join(folder, "domjudge", name + ".zip")
    try:
        with zipfile.ZipFile(path) as archive:
            entries = {info.filename: info.external_attr >> 16 for info in archive.infolist()}
            want = sorted(os.listdir(os.path.join(folder, "kattis", name)))
            if sorted(entries) != want:
                raise Refused(f"holds {sorted(entries)}, not the Kattis folder's {want}")
            for file, mode in entries.items():
                if not stat.S_ISREG(mode) or (not file.endswith(SOURCE_SUFFIXES) and mode & 0o111 != 0o111):
                    raise Refused(f"{file} has mode {oct(mode)}, not an executable file")
        unpacked = os.path.join(work, "unpacked")
        unpack(path, unpacked)
        run, copy = build_program(unpacked, work, domjudge=True)
        if name_of(copy, folder) != name:
            raise Refused("it is not the folder's program")
        judge(run, name, [], 3 if KINDS[name] == "multi-pass" else 1, f"{name}.zip")
    except (Refused, OSError, zipfile.BadZipFile) as refusal:
        fail(f"{name}.zip: {refusal}")


# Each name's own layouts, as the README's steps make them.
YAML = {
    ("legacy", "checker"): "validation: custom\n",
    ("legacy", "scoring"): "validation: custom score\n",
    ("legacy", "interactor"): "validation: custom interactive\n",
    ("2023-07", "scoring"): "problem_format_version: 2023-07\ntype: scoring\n",
    ("2025-09", "scoring"): "problem_format_version: 2025-09\ntype: scoring\n",
    ("2023-07", "checker"): "problem_format_version: 2023-07\ntype: pass-fail\n",
    ("2023-07", "interactor"): "problem_format_version: 2023-07\ntype: interactive\n",
    ("2023-07", "multi-pass"): "problem_format_version: 2023-07\ntype: multi-pass\nlimits:\n  validation_passes: 3\n",
    ("2025-09", "checker"): "problem_format_version: 2025-09\ntype: pass-fail\n",
    ("2025-09", "interactor"): "problem_format_version: 2025-09\ntype: interactive\n",
    ("2025-09", "multi-pass"): "problem_format_version: 2025-09\ntype: multi-pass\nlimits:\n  validation_passes: 3\n",
}
PLACES = {"legacy": ("output_validators", "NAME"), "2023-07": ("output_validator", "NAME"), "2025-09": ("output_validator",)}


def check_name(folder, name):
    kind = KINDS[name]
    for fmt, place in PLACES.items():
        if (fmt, kind) not in YAML:
            continue
        with tempfile.TemporaryDirectory() as work:
            problem = os.path.join(work, "problem")
            os.makedirs(os.path.join(problem, "data", "secret"))
            target = os.path.join(problem, *(name if p == "NAME" else p for p in place))
            shutil.copytree(os.path.join(folder, "kattis", name), target)
            with open(os.path.join(problem, "problem.yaml"), "w") as f:
                f.write(f"name: {name}\n" + YAML[fmt, kind])
            read = bapctools if fmt == "2025-09" else problemtools
            judge_package(read, problem, folder, kind, f"{name}, {fmt}", work)
    with tempfile.TemporaryDirectory() as work:
        check_zip(folder, name, work)


def readme_blocks(readme):
    """The README's registration blocks: (tool, kind, line, text)."""
    blocks, lines = [], open(readme, encoding="utf-8").read().split("\n")
    number = 0
    while number < len(lines):
        opening = re.match(r"^( *)```sh\s+(.*registration=.*)$", lines[number])
        number += 1
        if not opening:
            continue
        # A block in a list item is indented as a whole; its here-documents are not.
        indent = opening.group(1)
        attributes = dict(item.split("=", 1) for item in opening.group(2).split() if "=" in item)
        start = number
        while number < len(lines) and lines[number] != indent + "```":
            number += 1
        text = "\n".join(line[len(indent):] if line.startswith(indent) else line for line in lines[start:number])
        blocks.append((attributes.get("registration"), attributes.get("kind"), start, text + "\n"))
    return blocks


def check_readme(folder, readme):
    given = set()
    for tool, kind, line, text in readme_blocks(readme):
        where = f"README line {line}, {tool} {kind}"
        with tempfile.TemporaryDirectory() as work:
            steps = os.path.join(work, "steps")
            os.mkdir(steps)
            ran = subprocess.run(["sh", "-eu", "-c", text], cwd=steps, capture_output=True,
                                 env=dict(os.environ, R=os.path.abspath(folder)))
            if ran.returncode != 0:
                fail(f"{where}: the steps exited with {ran.returncode}: {ran.stderr.decode().strip()}")
                continue
            problem = os.path.join(steps, "problem")
            if tool == "domjudge":
                zips = [f for f in os.listdir(steps) if f.endswith(".zip")]
                if len(zips) != 1:
                    fail(f"{where}: the steps leave {zips}, not one problem zip")
                    continue
                fmt = judge_package(lambda p: domjudge_import(p, work), os.path.join(steps, zips[0]), folder,
                                    kind, where, work)
            elif tool in ("problemtools", "bapctools"):
                fmt = judge_package(problemtools if tool == "problemtools" else bapctools, problem, folder, kind,
                                    where, work)
            else:
                fail(f"{where}: unknown tool")
                continue
            if fmt:
                given.add((tool, fmt, kind))
    for missing in sorted(REQUIRED - given):
        fail(f"the README gives no working registration for {' '.join(missing)}")


def main():
    folder = sys.argv[1]
    if sys.argv[2:3] == ["--readme"]:
        check_readme(folder, sys.argv[3])
        what = "every registration the README gives"
    else:
        for name in sys.argv[2:]:
            check_name(folder, name)
        what = ", ".join(sys.argv[2:]) + " in every package layout and as DOMjudge zips"
    if failures:
        sys.exit(1)
    print(f"registration: {what} judged as the tools judge")


if __name__ == "__main__":
    main()
