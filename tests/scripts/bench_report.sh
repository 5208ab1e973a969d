#!/bin/sh
# The benchmark's report over made-up hyperfine records: the medians gather every turn of
# a command, the ratios divide by the floor, a size without room is named, and the plot's
# data holds the sizes that ran. Usage: bench_report.sh REPORT_SCRIPT; 77 (skipped)
# without python3.
command -v python3 > /dev/null 2>&1 || exit 77
report=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "bench_report: $*" >&2; cat "$dir/out" >&2; exit 1; }
# series NAME TIMES-OF-s0 TIMES-OF-s1 [TIMES-OF-s2]: one hyperfine record, s0 in two turns.
series() {
  name=$1 first=$2 second=$3 third=${4:-}
  {
    printf '{"results": [{"command": "s0", "times": [%s]}, {"command": "s1", "times": [%s]},' "${first%%;*}" "$second"
    [ -n "$third" ] && printf '{"command": "s2", "times": [%s]},' "$third"
    printf '{"command": "s0", "times": [%s]}]}\n' "${first#*;}"
  } > "$dir/$name.json"
}
series w1 "0.002, 0.004;0.003" "0.002"
series w2 "0.3;0.2, 0.1" "0.1" "0.05"
series w3-4 "1.0;1.2" "0.5"
series w4 "0.8;0.8" "1.6"
series w5-integers "0.5;0.5" "0.05"
series w5-lines "0.3;0.3" "0.1"
echo 512 > "$dir/w1-check.rss"
echo 1024 > "$dir/w3-1-check.rss"
echo 1024 > "$dir/w3-4-check.rss"
echo 1536 > "$dir/w5-integers-check.rss"
echo 1536 > "$dir/w5-lines-check.rss"
echo "W3: 8 GiB left out" > "$dir/w3-8.skipped"
printf 'cores 2\nload before 1 1 1\n' > "$dir/machine"
python3 "$report" "$dir" 10000000 > "$dir/out" 2>&1 || fail "the report failed"
for row in \
  "| W1 tiny accepted test | 3.00 ms | 2.00 ms (static C: open and read the three files) | 1.50 | ≤ 1.1 | 0.5 MiB |" \
  "| W2 YES 5 + 1 GiB of blanks | 200 ms | 100 ms (read() loop, 1 MiB) | 2.00 | ≤ 1.3 | 1.0 MiB |" \
  "| W2 the same | 200 ms | 50.00 ms (cat F > /dev/null) | 4.00 |  |  |" \
  "| W3 4 GiB, per GiB | 275 ms | 125 ms (read() loop) | 2.20 | linear, ≤ 3 MiB | 1.0 MiB |" \
  "| W3 8 GiB | left out: no room on the disk |  |  |  |  |" \
  "| W4 W2 through a pipe, /dev/stdin | 800 ms | 1600 ms (read() loop, same pipe) | 0.50 |  |  |" \
  "| W5 1e+07 integers, readLongInt | 500 ms | 50.00 ms (read() of both files) | 10.00 | ≤ 10 | 1.5 MiB |" \
  "| W5 1e+07 lines, readLine | 300 ms | 100 ms (read() of both files) | 3.00 | ≤ 5 | 1.5 MiB |"; do
  grep -qxF -- "$row" "$dir/table.md" || fail "no row: $row"
done
grep -qF 'Machine: cores 2; load before 1 1 1.' "$dir/table.md" || fail "no machine line"
[ "$(cut -d ' ' -f 1 "$dir/blank-tail.dat" | tr '\n' ' ')" = "1 4 " ] || fail "the plot's sizes are not 1 and 4"
grep -qF 'blank-tail.svg' "$dir/plot.gp" || fail "the plot script writes no SVG"

# The ready checkers' rows name the sizes that ran: --quick's smaller ones too.
series w6-integers-tokens "0.4;0.4" "0.1"
series w6-tail-lines "0.3;0.3" "0.2"
echo "1000000 10000000 256" > "$dir/w6-sizes"
python3 "$report" "$dir" ready > "$dir/out" 2>&1 || fail "the ready report failed"
for row in \
  "| 10^6 integers, check-tokens | 400 ms | 100 ms | 4.00 | ≤ 2.0 |  |" \
  "| YES 5 + 256 MiB of blanks, check-lines | 300 ms | 200 ms | 1.50 | ≤ 1.5 |  |"; do
  grep -qxF -- "$row" "$dir/ready-table.md" || fail "no row: $row"
done
exit 0
