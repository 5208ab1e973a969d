#!/bin/sh
# The checker allocates nothing on the heap: a run under valgrind, accepted, on the
# console and with a result file, must report no allocation at all.
# Usage: no_heap.sh CHECK_PROGRAM; exits 77 (skipped) without valgrind.
command -v valgrind >/dev/null 2>&1 || exit 77
check=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
printf 'YES\r\n5\r\n' > "$dir/out"
printf 'YES\n5\n' > "$dir/ans"
for result in "" "$dir/res"; do
  valgrind --error-exitcode=99 "$check" "$dir/in" "$dir/out" "$dir/ans" $result > "$dir/log" 2>&1
  if ! grep -q 'total heap usage: 0 allocs, 0 frees, 0 bytes allocated' "$dir/log"; then
    cat "$dir/log"
    exit 1
  fi
done
