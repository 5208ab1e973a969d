#!/usr/bin/env bash
# Stage: Fuzzing each harness for two minutes, side by side, in the sanitizer build
set -euo pipefail
. .ci/lib.sh
need_packages cmake clang libclang-rt-14-dev make libgtest-dev
# The sanitizer stage has built the harnesses already; this only makes sure.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target fuzz_readers fuzz_run
seconds=${FUZZ_SECONDS:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for harness in readers run; do
  # The committed seeds stay as they are: new inputs go to a corpus of the run's own.
  mkdir -p "$work/$harness/corpus" "$work/$harness/findings"
  build-sanitize/fuzz/fuzz_$harness -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$harness/findings/" "$work/$harness/corpus" "fuzz/corpus/$harness" \
    >"$work/$harness/log" 2>&1 &
  pids+=($!)
done
failed=0
for i in 0 1; do
  harness=$([ "$i" = 0 ] && echo readers || echo run)
  if wait "${pids[$i]}"; then
    printf '%s: %s executions in %s seconds, %s inputs in its corpus\n' "$harness" \
      "$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$harness/log")" "$seconds" \
      "$(ls "$work/$harness/corpus" | wc -l)"
  else
    failed=1
    echo "$harness: a finding" >&2
    grep -v '^#' "$work/$harness/log" | tail -n 60 >&2
    for f in "$work/$harness/findings"/*; do
      [ -e "$f" ] && printf 'input %s, base64: %s\n' "$(basename "$f")" "$(base64 -w0 "$f")" >&2
    done
  fi
done
exit "$failed"
