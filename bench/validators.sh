#!/usr/bin/env bash
# The validators' benchmark, as the README's validator section shows it: the roads
# validator and an n-integers validator on the library beside a hand-written strict C byte
# loop over the same files (10^6 values each), the two sides taking turns within one
# hyperfine run; the peak resident set of each; and a 100 MB file whose first token is
# wrong. Builds in build-bench/, makes its files in a temporary folder (removed at the
# end), and prints a table of medians and ratios.
# Usage: bench/validators.sh [--quick]   (--quick: fewer runs, for a try-out)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=30
[ "${1:-}" = --quick ] && runs=5
for tool in cmake hyperfine python3; do
  command -v "$tool" > /dev/null 2>&1 || { echo "bench/validators.sh: missing $tool" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "bench/validators.sh: missing /usr/bin/time (Debian: time)" >&2; exit 1; }

build=$root/build-bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCHECK_STATIC=ON > /dev/null
cmake --build "$build" -j 4 --target roads integers_validator strict_validators > /dev/null
roads=$build/examples/validators/roads/roads
integers=$build/bench/integers_validator
strict=$build/bench/strict_validators
work=$(mktemp -d "${TMPDIR:-/tmp}/validators-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PYTHON'
import random, sys
work = sys.argv[1]
rng = random.Random(27)
count = 10**6
with open(f"{work}/integers.in", "w") as f:
    f.write(f"{count}\n")
    f.write(" ".join(str(rng.randint(-10**9, 10**9)) for _ in range(count)))
    f.write("\n")
n = m = 10**6
with open(f"{work}/roads.in", "w") as f:
    f.write(f"{n} {m}\n")
    lines = []
    for _ in range(m):
        u = rng.randint(1, n)
        v = rng.randint(1, n - 1)
        if v >= u: v += 1
        lines.append(f"{u} {v} {rng.randint(1, 10**9)}\n")
    f.write("".join(lines))
    f.write("roads\n0.50\n")
# 100 MB whose first token is wrong: a leading zero.
with open(f"{work}/wrong-first.in", "wb") as f:
    f.write(b"0100 1\n")
    block = b"1 " * (1 << 19)
    for _ in range(100):
        f.write(block)
    f.write(b"\n")
PYTHON
cat "$work"/*.in > /dev/null

# Each validator must give its verdict: 42 on the valid files, 43 on the wrong one.
check() {
  local expected=$1 file=$2
  shift 2
  set +e
  "$@" < "$file" 2> /dev/null
  local code=$?
  set -e
  [ $code = "$expected" ] || { echo "$* < $file: exit $code, $expected expected" >&2; exit 1; }
}
check 42 "$work/roads.in" "$roads"
check 42 "$work/roads.in" "$strict" roads
check 42 "$work/integers.in" "$integers"
check 42 "$work/integers.in" "$strict" integers
check 43 "$work/wrong-first.in" "$integers"

# hyperfine 1.15 has no input option: each side runs under the shell, whose own start
# hyperfine subtracts. A validator's exit 42 counts as success.
hyperfine --style none --runs "$runs" --warmup 3 -i --export-json "$work/times.json" \
  -n roads "$roads < $work/roads.in" -n roads-strict "$strict roads < $work/roads.in" \
  -n integers "$integers < $work/integers.in" -n integers-strict "$strict integers < $work/integers.in" \
  -n wrong-first "$integers < $work/wrong-first.in" > /dev/null 2>&1

# The peak resident set in KiB, of the program alone: its standard input is time's own.
rss() {
  local file=$1
  shift
  /usr/bin/time -f %M "$@" < "$file" 2>&1 > /dev/null | tail -1
}
{
  echo "roads $(rss "$work/roads.in" "$roads")"
  echo "integers $(rss "$work/integers.in" "$integers")"
  echo "wrong-first $(rss "$work/wrong-first.in" "$integers")"
  echo "strict $(rss "$work/roads.in" "$strict" roads)"
} > "$work/rss"

python3 - "$work" <<'PYTHON'
import json, statistics, sys
work = sys.argv[1]
times = {r["command"]: statistics.median(r["times"]) * 1000 for r in json.load(open(f"{work}/times.json"))["results"]}
rss = dict(line.split() for line in open(f"{work}/rss"))
print("| Workload | Validator (ms) | Strict C loop (ms) | Ratio | Peak RSS (KiB) |")
print("|---|---|---|---|---|")
for name, label in (("roads", "roads, 10^6 roads (19 MB)"), ("integers", "10^6 integers on one line (10.5 MB)")):
    v, s = times[name], times[name + "-strict"]
    print(f"| {label} | {v:.1f} | {s:.1f} | {v / s:.2f} | {rss[name]} |")
print(f"| 100 MB, first token wrong | {times['wrong-first']:.2f} | | | {rss['wrong-first']} |")
print(f"(the strict loop's peak RSS: {rss['strict']} KiB)")
PYTHON
