#!/usr/bin/env bash
# The interaction benchmark: 10^6 exchanges of a query and a one-line reply through the
# local runner, the same solution against the library's interactor and a plain C one
# (stdio, fflush after each reply), taking turns in one hyperfine run; then the system
# calls of each interactor, counted by strace, and their peak RSS. Both programs run on one
# core: across cores each exchange waits for a wake-up on another core, whose cost on a
# shared virtual machine varies fivefold from run to run and would drown both interactors.
# Usage: bench/interaction.sh [EXCHANGES]   (default 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000000}
for tool in cmake cc hyperfine strace taskset python3; do
  command -v "$tool" > /dev/null 2>&1 || { echo "bench/interaction.sh: missing $tool" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "bench/interaction.sh: missing /usr/bin/time" >&2; exit 1; }
build=$root/build-bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCHECK_STATIC=ON > /dev/null
cmake --build "$build" -j 4 --target run-interactor exchange exchange_plain exchange_solution > /dev/null
results=$build/results
mkdir -p "$results"
work=$(mktemp -d "${TMPDIR:-/tmp}/interaction-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "$count" > "$work/in"
runner=$build/runner/run-interactor
library=$build/bench/exchange
plain=$build/bench/exchange_plain
solution=$build/bench/exchange_solution
core=$(($(nproc) - 1))
run() { echo "taskset -c $core $runner --time-limit 600 $1 $work/in /dev/null -- $solution $count"; }
for interactor in "$library" "$plain"; do
  $(run "$interactor") | grep -q '^verdict: accepted$' || { echo "not accepted: $interactor" >&2; exit 1; }
done
hyperfine --style basic --warmup 1 --runs 5 --export-json "$results/interaction.json" \
  -n library "$(run "$library")" -n plain-c "$(run "$plain")"
# The calls of each interactor alone, the solution's left out.
for interactor in "$library" "$plain"; do
  cat > "$work/traced" <<END
#!/bin/sh
exec strace -c -o "$work/calls" "$interactor" "\$@"
END
  chmod +x "$work/traced"
  $(run "$work/traced") > /dev/null
  echo "system calls of $(basename "$interactor") for $count exchanges:"
  grep -E ' (read|write)$' "$work/calls"
  cat > "$work/timed" <<END
#!/bin/sh
exec /usr/bin/time -o "$work/rss" -f %M "$interactor" "\$@"
END
  chmod +x "$work/timed"
  $(run "$work/timed") > /dev/null
  echo "peak RSS of $(basename "$interactor"): $(tail -n 1 "$work/rss") KiB"
done
python3 - "$results/interaction.json" <<'END'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
lib, plain = r["library"]["median"], r["plain-c"]["median"]
print(f"median: library {lib:.3f} s, plain C {plain:.3f} s, ratio {lib / plain:.3f} (target <= 1.2)")
END
