#!/usr/bin/env python3
"""Times commands side by side on a noisy machine: runs each in turn, in alternating
order, N times, and prints each one's median and least time. Before and after a change,
run both programs here in one go rather than in two benchmark runs, whose floors move
with other tenants' work.

Usage: bench/alternate.py N "command one" "command two" ...
"""
import statistics
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    commands = sys.argv[2:]
    times = [[] for _ in commands]
    for turn in range(runs):
        order = range(len(commands)) if turn % 2 == 0 else reversed(range(len(commands)))
        for k in order:
            start = time.perf_counter()
            subprocess.run(commands[k].split(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            times[k].append(time.perf_counter() - start)
    for command, taken in zip(commands, times):
        print(f"{statistics.median(taken) * 1e3:9.1f} ms median {min(taken) * 1e3:9.1f} ms least  {command}")


if __name__ == "__main__":
    main()
