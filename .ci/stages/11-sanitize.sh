#!/usr/bin/env bash
# Stage: AddressSanitizer and UndefinedBehaviorSanitizer build, the whole suite, the corpora and the adapters
set -euo pipefail
. .ci/lib.sh
need_packages cmake clang libclang-rt-14-dev make libgtest-dev
# Any report ends the program with a failure; leaks count too. The exit code 99 is no
# adapter's own, so a report cannot pass for a verdict below.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:exitcode=99
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=99
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

# The adapters, sanitized, on every sample and on a jury fault (a YES with no count):
# each ends with its protocol's code for the verdict and no report.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fault" "$work/feedback"
printf 'YES\n7\n' >"$work/fault/output.txt"
printf 'YES\n' >"$work/fault/answer.txt"
: >"$work/fault/input.txt"
for test in examples/accepted:42:0 examples/wrong-count:43:0 examples/wrong-first-line:43:0 \
  examples/extra-output:43:0 "$work/fault:1:1"; do
  IFS=: read -r dir kattis cms <<<"$test"
  status=0
  build-sanitize/check-kattis "$dir/input.txt" "$dir/answer.txt" "$work/feedback/" <"$dir/output.txt" \
    >/dev/null 2>"$work/log" || status=$?
  if [ "$status" != "$kattis" ] || grep -q 'Sanitizer\|runtime error' "$work/log"; then
    echo "check-kattis on $dir: exit $status, not $kattis" >&2; cat "$work/log" >&2; exit 1
  fi
  status=0
  build-sanitize/check-cms "$dir/input.txt" "$dir/answer.txt" "$dir/output.txt" >/dev/null 2>"$work/log" || status=$?
  if [ "$status" != "$cms" ] || grep -q 'Sanitizer\|runtime error' "$work/log"; then
    echo "check-cms on $dir: exit $status, not $cms" >&2; cat "$work/log" >&2; exit 1
  fi
done
echo "adapters: every sample and the jury fault ended with their protocol's codes"
