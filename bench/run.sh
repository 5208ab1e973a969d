#!/usr/bin/env bash
# The benchmark of build/check and of the library's readers, as the README's Performance
# section shows it. Builds what it needs in build-bench/, makes its workloads in a
# temporary folder (removed at the end), warms the page cache before each series, runs
# the two sides of each comparison in turn within one hyperfine run, and prints a table
# of medians and ratios; the table, the plot (blank-tail.svg) and hyperfine's records stay
# in build-bench/results/.
# Usage: bench/run.sh [--quick] [--ready]   (--quick: fewer runs, W3 at 2 GiB only, for a
# try-out; --ready: the ready checkers' workloads, W6, alone)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
ready_only=0
for argument in "$@"; do
  case "$argument" in
    --quick) quick=1 ;;
    --ready) ready_only=1 ;;
    *) echo "usage: bench/run.sh [--quick] [--ready]" >&2; exit 2 ;;
  esac
done

missing=()
for tool in cmake c++ cc hyperfine gnuplot python3; do
  command -v "$tool" > /dev/null 2>&1 || missing+=("$tool")
done
[ -x /usr/bin/time ] || missing+=(/usr/bin/time)
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench/run.sh: missing ${missing[*]}" >&2
  echo "  Debian: apt-get install cmake g++ hyperfine gnuplot-nox python3 time" >&2
  exit 1
fi

build=$root/build-bench
results=$build/results
echo "Building in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCHECK_STATIC=ON > /dev/null
cmake --build "$build" -j 4 --target check bare_read make_workload same_integers same_lines \
  check-tokens check-lines tokens_tolerance > /dev/null
mkdir -p "$results"
rm -f "$results"/*.json "$results"/*.rss "$results"/*.log "$results"/*.skipped

check=$build/check
bare=$build/bench/bare_read
make=$build/bench/make_workload
work=$(mktemp -d "${TMPDIR:-/tmp}/checker-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Workloads in $work"

# Writes out what is still dirty (the build, the workload just made), so that no writeback
# runs beside the series that follows, and reads the files once, so that the series finds
# them in the page cache.
warm() {
  sync
  cat "$@" > /dev/null
}

# series NAME ROUNDS RUNS WARMUP COMMAND...: one hyperfine run in which the commands take
# turns, RUNS runs of each per turn, ROUNDS turns; command k is named sk in NAME.json.
# Every command must succeed (hyperfine stops otherwise), so each verdict is accepted.
series() {
  local name=$1 rounds=$2 runs=$3 warmup=$4
  shift 4
  local args=() r k command
  for ((r = 0; r < rounds; r++)); do
    k=0
    for command in "$@"; do
      args+=(-n "s$k" "$command")
      k=$((k + 1))
    done
  done
  echo "  series $name: $# commands, $rounds turns of $runs runs"
  hyperfine -N --style none --runs "$runs" --warmup "$warmup" --export-json "$results/$name.json" "${args[@]}" \
    > "$results/$name.log" 2>&1
}

# rss NAME COMMAND...: the command's peak resident set in KiB, from /usr/bin/time -v.
rss() {
  local name=$1
  shift
  /usr/bin/time -v "$@" 2> "$results/$name.log" || { cat "$results/$name.log" >&2; exit 1; }
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$results/$name.log" > "$results/$name.rss"
}

if [ $quick = 1 ]; then turns=2; tiny=30; big=1; sizes="1 2"; else turns=5; tiny=100; big=3; sizes="1 4 8"; fi

# The machine's load, kept beside the figures: on a shared machine they move with it.
{ echo "cores $(nproc)"; echo "load before $(cut -d ' ' -f 1-3 /proc/loadavg)"; } > "$results/machine"

# W6: the ready checkers beside a bare read of the same files. Each workload once as tokens
# and once as lines: 10^7 integers (the output a copy of the answer, and once more with
# every blank and LF swapped, so that no stretch is alike in both); 10^7 reals within 10^-6
# of the answer's, printed with other digits (lines compare a copy); one token of 10^8
# bytes; YES, 5 and 1 GiB of blanks against YES and 5.
ready_workloads() {
  local count=10000000 bytes=100000000 mib=1024 ready=$build/bench
  [ $quick = 1 ] && { count=1000000; bytes=10000000; mib=256; }
  # The sizes, for the rows' labels.
  echo "$count $bytes $mib" > "$results/w6-sizes"
  local tokens=$build/check-tokens lines=$build/check-lines tolerance=$ready/tokens_tolerance
  # w6 NAME PROGRAM OUTPUT ANSWER: the series and the peak memory of one workload.
  w6() {
    warm "$3" "$4"
    series "$1" "$turns" "$big" 1 "$2 $work/in $3 $4" "$bare $3 $4"
    rss "$1-check" "$2" "$work/in" "$3" "$4"
  }
  echo "W6: the ready checkers"
  printf '1\n' > "$work/in"
  "$make" numbers "$work/int.ans" $count
  cp "$work/int.ans" "$work/int.out"
  tr ' \n' '\n ' < "$work/int.ans" > "$work/int.swapped"
  w6 w6-integers-tokens "$tokens" "$work/int.out" "$work/int.ans"
  w6 w6-integers-swapped "$tokens" "$work/int.swapped" "$work/int.ans"
  w6 w6-integers-lines "$lines" "$work/int.out" "$work/int.ans"
  rm -f "$work"/int.*
  "$make" floats "$work/real.ans" $count
  "$make" near "$work/real.out" $count
  w6 w6-reals-tokens "$tolerance" "$work/real.out" "$work/real.ans"
  cp "$work/real.ans" "$work/real.out"
  w6 w6-reals-lines "$lines" "$work/real.out" "$work/real.ans"
  rm -f "$work"/real.*
  "$make" token "$work/token.ans" $bytes
  cp "$work/token.ans" "$work/token.out"
  w6 w6-token-tokens "$tokens" "$work/token.out" "$work/token.ans"
  w6 w6-token-lines "$lines" "$work/token.out" "$work/token.ans"
  rm -f "$work"/token.*
  printf 'YES\n5\n' > "$work/tail.ans"
  "$make" blanks "$work/tail.out" $mib
  w6 w6-tail-tokens "$tokens" "$work/tail.out" "$work/tail.ans"
  w6 w6-tail-lines "$lines" "$work/tail.out" "$work/tail.ans"
  rm -f "$work"/tail.*
}

if [ $ready_only = 1 ]; then
  if [ $quick = 1 ]; then turns=2; big=1; else turns=5; big=3; fi
  { echo "cores $(nproc)"; echo "load before $(cut -d ' ' -f 1-3 /proc/loadavg)"; } > "$results/machine"
  ready_workloads
  echo "load after $(cut -d ' ' -f 1-3 /proc/loadavg)" >> "$results/machine"
  python3 "$root/bench/report.py" "$results" ready
  exit 0
fi

echo "W1: a tiny accepted test"
printf '1\n' > "$work/in"
printf 'YES\n5\n' > "$work/out"
printf 'YES\n5\n' > "$work/ans"
warm "$work/in" "$work/out" "$work/ans" "$check" "$bare"
series w1 "$turns" "$tiny" 20 "$check $work/in $work/out $work/ans" "$bare $work/in $work/out $work/ans"
rss w1-check "$check" "$work/in" "$work/out" "$work/ans"
rss w1-floor "$bare" "$work/in" "$work/out" "$work/ans"

# The readers' workloads come before the blank tail's large files: writing, reading and
# removing gigabytes keeps the machine busy for a while after each series, which the
# readers' short runs, bound by the processor, would measure too.
count=10000000
[ $quick = 1 ] && count=1000000
echo "W5: $count integers, then $count lines, in output and answer"
# w5 NAME KIND PROGRAM: the series NAME, $count items of KIND (make_workload's) in output
# and answer, read by the checker PROGRAM on the library, against a bare read of both files.
w5() {
  local name=$1 kind=$2 program=$build/bench/$3
  "$make" "$kind" "$work/$kind.out" $count
  cp "$work/$kind.out" "$work/$kind.ans"
  warm "$work/$kind.out" "$work/$kind.ans"
  series "$name" "$turns" "$big" 1 "$program $work/in $work/$kind.out $work/$kind.ans" \
    "$bare $work/$kind.out $work/$kind.ans"
  rss "$name-check" "$program" "$work/in" "$work/$kind.out" "$work/$kind.ans"
  rm -f "$work/$kind.out" "$work/$kind.ans"
}
w5 w5-integers numbers same_integers
w5 w5-lines lines same_lines
ready_workloads

# The blank tail at each size, one file at a time so that the disk holds one at most.
free_gib=$(( $(df -Pk "$work" | awk 'NR == 2 { print $4 }') / 1048576 ))
for gib in $sizes; do
  if [ $((gib + 1)) -gt "$free_gib" ]; then
    echo "W3: $gib GiB left out: $free_gib GiB free in $work" | tee "$results/w3-$gib.skipped"
    continue
  fi
  echo "W2/W3: YES, 5 and $gib GiB of blanks"
  "$make" blanks "$work/tail" $((gib * 1024))
  warm "$work/tail"
  if [ "$gib" = 1 ]; then
    series w2 "$turns" "$big" 1 "$check $work/in $work/tail $work/ans" "$bare $work/tail" "cat $work/tail"
    echo "W4: the same through a pipe as /dev/stdin"
    warm "$work/tail"
    series w4 "$turns" "$big" 1 "sh -c 'cat $work/tail | $check $work/in /dev/stdin $work/ans'" \
      "sh -c 'cat $work/tail | $bare /dev/stdin'"
  else
    series "w3-$gib" "$turns" "$big" 0 "$check $work/in $work/tail $work/ans" "$bare $work/tail"
  fi
  rss "w3-$gib-check" "$check" "$work/in" "$work/tail" "$work/ans"
  rm -f "$work/tail"
done

echo "load after $(cut -d ' ' -f 1-3 /proc/loadavg)" >> "$results/machine"

python3 "$root/bench/report.py" "$results" "$count"
gnuplot "$results/plot.gp"
echo "Plot: $results/blank-tail.svg"
