#!/usr/bin/env bash
# Stage: Fuzzing each harness for two minutes, two side by side, in the sanitizer build
set -euo pipefail
. .ci/lib.sh
need_packages cmake clang libclang-rt-14-dev make libgtest-dev
harnesses=(readers run script readers_plain run_plain script_plain script_tiny compare compare_plain)
# The sanitizer stage has built the harnesses already; this only makes sure.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${harnesses[@]/#/fuzz_}"
seconds=${FUZZ_SECONDS:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fuzzes the named harness into a corpus of the run's own (the committed seeds stay as
# they are); its log and any finding go to $work/<harness>.
fuzz() {
  local harness=$1 seeds=${1%_plain}
  seeds=${seeds%_tiny}
  mkdir -p "$work/$harness/corpus" "$work/$harness/findings"
  build-sanitize/fuzz/fuzz_$harness -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$harness/findings/" "$work/$harness/corpus" "fuzz/corpus/$seeds" \
    >"$work/$harness/log" 2>&1
}

# Prints the harness's executions, or its finding and the input that caused it.
report() {
  local harness=$1 status=$2
  if [ "$status" = 0 ]; then
    printf '%s: %s executions in %s seconds, %s inputs in its corpus\n' "$harness" \
      "$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$harness/log")" "$seconds" \
      "$(ls "$work/$harness/corpus" | wc -l)"
    return 0
  fi
  echo "$harness: a finding" >&2
  grep -v '^#' "$work/$harness/log" | tail -n 60 >&2
  for f in "$work/$harness/findings"/*; do
    [ -e "$f" ] && printf 'input %s, base64: %s\n' "$(basename "$f")" "$(base64 -w0 "$f")" >&2
  done
  return 1
}

# Two at a time, one for each of the two cores CI has.
failed=0
for ((k = 0; k < ${#harnesses[@]}; k += 2)); do
  first=${harnesses[k]} second=${harnesses[k + 1]:-}
  fuzz "$first" & a=$!
  [ -n "$second" ] && { fuzz "$second" & b=$!; }
  status=0; wait "$a" || status=$?
  report "$first" "$status" || failed=1
  [ -n "$second" ] || continue
  status=0; wait "$b" || status=$?
  report "$second" "$status" || failed=1
done
exit "$failed"
