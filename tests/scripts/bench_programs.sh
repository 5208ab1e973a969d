#!/bin/sh
# The benchmark's programs do what the benchmark takes them to do, on small workloads: the
# workload maker writes what it says, the checker accepts the blank tail, the two reader
# checkers accept equal files and find a difference, and the floor reads every file.
# Usage: bench_programs.sh MAKE_WORKLOAD CHECK SAME_INTEGERS SAME_LINES BARE_READ
make=$1 check=$2 integers=$3 lines=$4 bare=$5
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "bench_programs: $*" >&2; exit 1; }
# expect CODE PROGRAM FILES...: the program's exit code (no result file) must be CODE.
expect() {
  want=$1
  shift
  "$@" 2> "$dir/log"
  got=$?
  [ "$got" = "$want" ] || fail "$* exited $got, not $want: $(cat "$dir/log")"
}

printf 'YES\n5\n' > "$dir/ans"
"$make" blanks "$dir/tail" 3 || fail "no blank tail"
[ "$(wc -c < "$dir/tail")" -eq $((3 * 1048576 + 6)) ] || fail "the blank tail is not 3 MiB after YES and 5"
[ "$(head -c 6 "$dir/tail")" = "$(printf 'YES\n5\n')" ] || fail "the blank tail does not open with YES and 5"
[ -z "$(tail -c +7 "$dir/tail" | tr -d ' \t\r\n')" ] || fail "the blank tail holds more than blanks"
expect 0 "$check" "$dir/in" "$dir/tail" "$dir/ans"
printf 'x' >> "$dir/tail"
expect 2 "$check" "$dir/in" "$dir/tail" "$dir/ans"

"$make" numbers "$dir/numbers" 1000 || fail "no integers"
[ "$(tr -s ' \n' '\n\n' < "$dir/numbers" | grep -c .)" -eq 1000 ] || fail "not 1000 integers"
cp "$dir/numbers" "$dir/numbers.ans"
expect 0 "$integers" "$dir/in" "$dir/numbers" "$dir/numbers.ans"
printf '1\n' >> "$dir/numbers.ans"
expect 2 "$integers" "$dir/in" "$dir/numbers" "$dir/numbers.ans"
sed '1s/^-\{0,1\}[0-9]*/7/' "$dir/numbers" > "$dir/numbers.ans"
cmp -s "$dir/numbers" "$dir/numbers.ans" && sed -i '1s/^7/8/' "$dir/numbers.ans"
expect 1 "$integers" "$dir/in" "$dir/numbers" "$dir/numbers.ans"

"$make" lines "$dir/lines" 1000 || fail "no lines"
[ "$(wc -l < "$dir/lines")" -eq 1000 ] || fail "not 1000 lines"
grep -qv '^[a-z]\{1,30\}$' "$dir/lines" && fail "a line is not 1 to 30 letters"
cp "$dir/lines" "$dir/lines.ans"
expect 0 "$lines" "$dir/in" "$dir/lines" "$dir/lines.ans"
sed '500s/$/z/' "$dir/lines" > "$dir/lines.ans"
expect 1 "$lines" "$dir/in" "$dir/lines" "$dir/lines.ans"

expect 0 "$bare" "$dir/ans" "$dir/tail" "$dir/numbers" /dev/null
expect 1 "$bare" "$dir/missing"
exit 0
