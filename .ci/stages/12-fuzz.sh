#!/usr/bin/env bash
# Stage: Fuzzing each harness for two minutes, two side by side, in the sanitizer build
set -euo pipefail
. .ci/lib.sh
need_packages cmake clang libclang-rt-14-dev make libgtest-dev python3
harnesses=(readers run script readers_plain run_plain script_plain script_tiny compare compare_plain real real_plain
  validate validate_plain chunks)
# The harnesses whose inputs must cross a whole read block of the stream (512 KiB): their
# run's corpus starts with a few inputs past it, made below, and inputs of any length up
# to the largest are tried from the start, since libFuzzer left to grow them by itself
# stays under some 8 KiB.
large=(compare compare_plain real real_plain)
large_max_len=1500000
# The interaction's chunking harness judges through real processes, a few hundred inputs a
# second: it lives with the interaction's tests, and its inputs are a script of a few
# guesses.
declare -A binaries=([chunks]=build-sanitize/tests/fuzz_chunks)
declare -A seed_folders=([chunks]=tests/interaction/corpus/chunks)
declare -A max_lens=([chunks]=200)
# The sanitizer stage has built the harnesses already; this only makes sure.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${harnesses[@]/#/fuzz_}"
seconds=${FUZZ_SECONDS:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the large inputs of harness $1 (compare or real) into folder $2. Each file of a
# comparison is some 600 KiB to 1.2 MiB and read whole, so that tokens, numbers, stretches
# alike and differences stand across the end of the first block.
large_seeds() {
  python3 - "$1" "$2" <<'PYTHON'
import os, sys
harness, folder = sys.argv[1], sys.argv[2]
whole = 6  # the schedule of read sizes that delivers as much as is asked for, both files alike

def compare_seed(name, settings, out, ans, flags=None):
    # The split byte places the split at a 255th of the files: LFs after the answer, which
    # no comparison minds there, bring it onto the output's end.
    split = len(out) * 255 // (len(out) + len(ans))
    total = -(-len(out) * 255 // split)
    ans += b"\n" * (total - len(out) - len(ans))
    rest = out + ans
    assert len(rest) * split // 255 == len(out)
    data = bytes([settings, whole, split])
    if flags is not None:
        text = b"\0".join(flags)
        data += bytes([len(text)]) + text
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data + rest)

block = 512 * 1024
if harness == "compare":
    numbers = range(1, 100000)
    answer = b" ".join(b"%d" % k for k in numbers) + b"\n"
    spelled = b" ".join(b"%d.0" % k for k in numbers) + b"\n"
    compare_seed("large-numbers-spelled-apart", 0x04, spelled, answer)
    compare_seed("large-numbers-by-flags", 0x40, spelled[:-3] + b"1\n", answer,
                 [b"float_relative_tolerance", b"1e-9"])
    words = b"".join(b"w%d%s" % (k, b"\n" if k % 9 == 0 else b" ") for k in range(100000))
    changed = words[: block + 100] + b"X" + words[block + 101 :]
    compare_seed("large-words-differ-past-a-block", 0x00, changed, words)
    compare_seed("large-lines-differ-past-a-block", 0x10, changed, words)
    spaced = words[: block + 50] + words[block + 50 :].replace(b" ", b"\t", 1)
    compare_seed("large-space-differs-past-a-block", 0x02, spaced, words)
    token = b"7" * (block + 300)
    compare_seed("large-token-across-a-block", 0x00, token + b"8", token + b"9")
else:
    def real_seed(name, settings, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bytes([settings]) + data)
    values = b" ".join(b"%d.%03de%d" % (k, k % 1000, k % 7 - 3) for k in range(70000))
    real_seed("large-values", whole, values + b" x")
    real_seed("large-blanks-then-a-value", whole, b" \n\t\r" * (block // 4 + 5) + b"2.5 y")
    real_seed("large-token-across-a-block", whole | 8, b"1." + b"0" * (block + 50) + b"1e-2 z")
PYTHON
}

# Fuzzes the named harness into a corpus of the run's own (the committed seeds stay as
# they are); its log and any finding go to $work/<harness>.
fuzz() {
  local harness=$1 seeds=${1%_plain} options=()
  seeds=${seeds%_tiny}
  mkdir -p "$work/$harness/corpus" "$work/$harness/findings"
  if [[ " ${large[*]} " == *" $harness "* ]]; then
    large_seeds "$seeds" "$work/$harness/corpus"
    options=(-len_control=0 -max_len="$large_max_len")
  fi
  [ -n "${max_lens[$harness]:-}" ] && options=(-max_len="${max_lens[$harness]}")
  "${binaries[$harness]:-build-sanitize/fuzz/fuzz_$harness}" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 "${options[@]}" -artifact_prefix="$work/$harness/findings/" "$work/$harness/corpus" \
    "${seed_folders[$harness]:-fuzz/corpus/$seeds}" >"$work/$harness/log" 2>&1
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
