"""Summarises bench/run.sh's hyperfine records: medians of every side, ratios to the
floor, the table (printed and kept as table.md) and the gnuplot script of the plot.
Usage: report.py RESULTS_FOLDER COUNT"""
import json
import pathlib
import statistics
import sys

results = pathlib.Path(sys.argv[1])
ready_only = sys.argv[2] == "ready"
count = 0 if ready_only else int(sys.argv[2])


def medians(name):
    """The median time in seconds of each command of a series, by name (s0, s1, ...)."""
    path = results / f"{name}.json"
    if not path.exists():
        return None
    times = {}
    for run in json.loads(path.read_text())["results"]:
        times.setdefault(run["command"], []).extend(run["times"])
    return {command: statistics.median(t) for command, t in times.items()}


def rss(name):
    path = results / f"{name}.rss"
    return int(path.read_text()) if path.exists() else None


def ms(seconds):
    return f"{seconds * 1000:.2f} ms" if seconds < 0.1 else f"{seconds * 1000:.0f} ms"


def mib(kib):
    return f"{kib / 1024:.1f} MiB" if kib is not None else ""


def power(n):
    """10^k for a power of ten, the decimal number otherwise."""
    k = len(str(n)) - 1
    return f"10^{k}" if n == 10 ** k else str(n)


def ready_table():
    """The ready checkers' rows (W6), where they ran: each against a bare read of its files,
    labelled with the sizes that ran (smaller with --quick)."""
    sizes = results / "w6-sizes"
    count, size, mib_count = (int(v) for v in sizes.read_text().split()) if sizes.exists() else (10**7, 10**8, 1024)
    blanks = f"{mib_count // 1024} GiB" if mib_count % 1024 == 0 else f"{mib_count} MiB"
    items, token = power(count), power(size)
    workloads = (("integers-tokens", f"{items} integers, check-tokens", "≤ 2.0"),
                 ("integers-swapped", "the same, blanks and LFs swapped", "≤ 3.0"),
                 ("integers-lines", f"{items} integers, check-lines", "≤ 5.5"),
                 ("reals-tokens", f"{items} reals, tolerance 10^-6", "≤ 6"),
                 ("reals-lines", f"{items} reals, check-lines", ""),
                 ("token-tokens", f"one token of {token} bytes, check-tokens", "≤ 1.4"),
                 ("token-lines", f"one token of {token} bytes, check-lines", "≤ 5.5"),
                 ("tail-tokens", f"YES 5 + {blanks} of blanks, check-tokens", "≤ 1.25"),
                 ("tail-lines", f"YES 5 + {blanks} of blanks, check-lines", "≤ 1.5"))
    header = ("workload", "ready checker (median)", "bare read (median)", "ratio", "target", "peak RSS")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for name, what, goal in workloads:
        m = medians(f"w6-{name}")
        if m:
            lines.append("| " + " | ".join((what, ms(m["s0"]), ms(m["s1"]), f"{m['s0'] / m['s1']:.2f}", goal,
                                             mib(rss(f"w6-{name}-check")))) + " |")
    return "\n".join(lines) + "\n" if len(lines) > 2 else ""


if ready_only:
    table = ready_table()
    machine = results / "machine"
    if machine.exists():
        table += "\nMachine: " + "; ".join(machine.read_text().split("\n")).strip("; ") + ".\n"
    (results / "ready-table.md").write_text(table)
    print()
    print(table)
    sys.exit(0)

rows = []
w1 = medians("w1")
rows.append(("W1 tiny accepted test", ms(w1["s0"]), f"{ms(w1['s1'])} (static C: open and read the three files)",
             f"{w1['s0'] / w1['s1']:.2f}", "≤ 1.1", mib(rss("w1-check"))))
w2 = medians("w2")
rows.append(("W2 YES 5 + 1 GiB of blanks", ms(w2["s0"]), f"{ms(w2['s1'])} (read() loop, 1 MiB)",
             f"{w2['s0'] / w2['s1']:.2f}", "≤ 1.3", mib(rss("w3-1-check"))))
rows.append(("W2 the same", ms(w2["s0"]), f"{ms(w2['s2'])} (cat F > /dev/null)", f"{w2['s0'] / w2['s2']:.2f}", "", ""))
points = [(1, w2["s0"], w2["s1"], rss("w3-1-check"))]
for gib in (2, 4, 8):
    w3 = medians(f"w3-{gib}")
    if w3:
        points.append((gib, w3["s0"], w3["s1"], rss(f"w3-{gib}-check")))
    elif (results / f"w3-{gib}.skipped").exists():
        rows.append((f"W3 {gib} GiB", "left out: no room on the disk", "", "", "", ""))
for gib, checker, floor, peak in points:
    rows.append((f"W3 {gib} GiB, per GiB", ms(checker / gib), f"{ms(floor / gib)} (read() loop)",
                 f"{checker / floor:.2f}", "linear, ≤ 3 MiB", mib(peak)))
w4 = medians("w4")
rows.append(("W4 W2 through a pipe, /dev/stdin", ms(w4["s0"]), f"{ms(w4['s1'])} (read() loop, same pipe)",
             f"{w4['s0'] / w4['s1']:.2f}", "", ""))
for name, what, goal in (("w5-integers", f"W5 {count:.0e} integers, readLongInt", "≤ 10"),
                         ("w5-lines", f"W5 {count:.0e} lines, readLine", "≤ 5")):
    w5 = medians(name)
    rows.append((what, ms(w5["s0"]), f"{ms(w5['s1'])} (read() of both files)", f"{w5['s0'] / w5['s1']:.2f}", goal,
                 mib(rss(f"{name}-check"))))

header = ("workload", "checker (median)", "floor (median)", "ratio", "goal", "peak RSS")
lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
lines += ["| " + " | ".join(row) + " |" for row in rows]
machine = results / "machine"
if machine.exists():
    lines += ["", "Machine: " + "; ".join(machine.read_text().split("\n")).strip("; ") + "."]
table = "\n".join(lines) + "\n"
(results / "table.md").write_text(table)
print()
print(table)
ready = ready_table()
if ready:
    (results / "ready-table.md").write_text(ready)
    print(ready)

(results / "blank-tail.dat").write_text("".join(f"{g} {c} {f}\n" for g, c, f, _ in points))
(results / "plot.gp").write_text(f"""set terminal svg size 640,400 font "sans,12"
set output "{results / 'blank-tail.svg'}"
set title "YES, 5 and a tail of blanks: median time against size"
set xlabel "size of the output (GiB)"
set ylabel "seconds"
set key top left
set grid
set xrange [0:*]
set yrange [0:*]
plot "{results / 'blank-tail.dat'}" using 1:2 with linespoints title "check", \\
     "" using 1:3 with linespoints title "bare read() loop, 1 MiB"
""")
