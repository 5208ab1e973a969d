#!/bin/sh
# An interactive run allocates nothing on the heap and stays small: the guess interactor
# under valgrind, and the static one under GNU time, judge the binary search through the
# runner, accepted, with no allocation at all and a peak RSS of at most 3 MiB.
# Usage: no_heap_interactor.sh RUNNER GUESS_DYNAMIC GUESS_STATIC SOLUTION; 77 (skipped)
# without valgrind.
set -eu
command -v valgrind >/dev/null 2>&1 || exit 77
runner=$1 dynamic=$2 static=$3 solution=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '737\n' > "$dir/in"
cat > "$dir/watched" <<END
#!/bin/sh
exec valgrind --log-file="$dir/log" "$dynamic" "\$@"
END
chmod +x "$dir/watched"
"$runner" --time-limit 60 "$dir/watched" "$dir/in" /dev/null -- "$solution" binary > "$dir/report"
grep -q '^verdict: accepted$' "$dir/report" || { cat "$dir/report"; exit 1; }
grep -q 'total heap usage: 0 allocs, 0 frees, 0 bytes allocated' "$dir/log" || { cat "$dir/log"; exit 1; }
if [ -x /usr/bin/time ]; then
  cat > "$dir/timed" <<END
#!/bin/sh
exec /usr/bin/time -o "$dir/rss" -f %M "$static" "\$@"
END
  chmod +x "$dir/timed"
  "$runner" --time-limit 60 "$dir/timed" "$dir/in" /dev/null -- "$solution" binary > "$dir/report"
  grep -q '^verdict: accepted$' "$dir/report" || { cat "$dir/report"; exit 1; }
  rss=$(tail -n 1 "$dir/rss")
  [ "$rss" -le 3072 ] || { echo "peak RSS $rss KiB"; exit 1; }
fi
