#!/bin/sh
# The ready checkers allocate nothing on the heap: runs under valgrind of both comparisons
# through every path (stretches alike, whole tokens, numbers through the C library's
# strtod, tokens longer than a read block, a blank tail, a difference) must report no
# allocation at all.
# Usage: no_heap_ready.sh READY_PROGRAM MAKE_WORKLOAD; exits 77 (skipped) without valgrind.
command -v valgrind >/dev/null 2>&1 || exit 77
ready=$1 make=$2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
"$make" numbers "$dir/numbers" 20000
"$make" floats "$dir/floats" 20000
"$make" near "$dir/near" 20000
"$make" token "$dir/token" 2000000
"$make" blanks "$dir/tail" 3
printf 'YES\n5\n' > "$dir/yes"
# 801 digits, which only strtod rounds, and the same but for the last digit.
zeros=$(printf '%0799d' 0)
printf '1%s0e-790 0x1.8p1 1e-400\n' "$zeros" > "$dir/long.out"
printf '1%s1e-790 3 0\n' "$zeros" > "$dir/long.ans"
printf '1 2 3\n' > "$dir/differ.out"
printf '1 2 4\n' > "$dir/differ.ans"
# run WANTED-EXIT ARGUMENTS...
run() {
  want=$1
  shift
  valgrind --error-exitcode=99 "$ready" "$@" > "$dir/log" 2>&1
  code=$?
  if [ "$code" != "$want" ] || ! grep -q 'total heap usage: 0 allocs, 0 frees, 0 bytes allocated' "$dir/log"; then
    echo "$* exited $code, not $want, or allocated:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
}
for kind in "" lines; do
  run 0 $kind "$dir/in" "$dir/numbers" "$dir/numbers"
  run 0 $kind "$dir/in" "$dir/token" "$dir/token"
  run 0 $kind "$dir/in" "$dir/tail" "$dir/yes"
  run 1 $kind "$dir/in" "$dir/differ.out" "$dir/differ.ans"
  run 0 $kind "$dir/in" "$dir/differ.out" "$dir/differ.ans" "$dir/result"
done
run 0 "$dir/in" "$dir/near" "$dir/floats"
run 0 "$dir/in" "$dir/long.out" "$dir/long.ans"
