#!/usr/bin/env bash
# Stage: Single sources: every program's one file compiled by each command a judging tool may use
set -euo pipefail
. .ci/lib.sh
need_packages cmake make g++ g++-multilib clang g++-mingw-w64-x86-64-posix wine wine64
started=$SECONDS

# Only the sources are needed: the tests of the default build judge what they make.
cmake -B build-single -DBUILD_TESTING=OFF >/dev/null
cmake --build build-single --target single_sources -j 6 >/dev/null
sources=(build-single/sources/*.cpp)
echo "${#sources[@]} single sources"

# Each line a compiler and its options: g++ and clang++ at each level and standard the
# tools use, with and without -static; MinGW's for Windows, which links statically.
# Every build with -Wall -Werror, so that a warning fails it.
commands=()
for level in -O0 -O1 -O2; do
  for static in "" -static; do
    commands+=("g++ -Wall -Werror $level -std=gnu++20 $static" "g++ -Wall -Werror $level -std=gnu++23 $static")
    commands+=("clang++ -Wall -Werror $level -std=gnu++20 $static" "clang++ -Wall -Werror $level -std=gnu++2b $static")
  done
  commands+=("x86_64-w64-mingw32-g++-posix -Wall -Werror $level -std=gnu++20 -static")
done
commands+=("g++ -g -O2 -std=gnu++23 -static")   # problemtools' own, exactly

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
jobs=$out/jobs
: >"$jobs"
n=0
for command in "${commands[@]}"; do
  for source in "${sources[@]}"; do
    n=$((n + 1))
    printf '%s\t%s\t%s\n' "$command" "$source" "$out/$n" >>"$jobs"
  done
done
# One compile a job, six at a time; a failed one prints its command and its messages.
failed=0
xargs -P 6 -L 1 -d '\n' sh -c '
  IFS="	" read -r command source binary <<EOF
$0
EOF
  if ! $command -o "$binary" "$source" >"$binary.log" 2>&1; then
    echo "FAILED: $command $source"; cat "$binary.log"; exit 1
  fi
  rm -f "$binary" "$binary.exe"' <"$jobs" || failed=1
[ $failed -eq 0 ] || { echo "a single source failed to compile" >&2; exit 1; }
echo "$n builds of ${#sources[@]} sources with ${#commands[@]} commands, each clean"

# On a processor other than x86-64 the plain paths compile alone: the 32-bit x86 build,
# which has none of the vector kernels, judges every example as the 64-bit one does.
for program in check check-tokens check-lines; do
  g++ -Wall -Werror -O2 -std=gnu++20 -m32 -o "$out/$program-32" "build-single/sources/$program.cpp"
  g++ -O2 -std=gnu++20 -o "$out/$program-64" "build-single/sources/$program.cpp"
  if nm "$out/$program-32" | grep -qi avx2; then
    echo "$program: the 32-bit build holds vector kernels" >&2
    exit 1
  fi
  for example in examples/*/; do
    [ -f "$example/answer.txt" ] || continue
    for bits in 32 64; do
      set +e
      "$out/$program-$bits" "$example/input.txt" "$example/output.txt" "$example/answer.txt" "$out/$bits.txt" >/dev/null
      echo $? >>"$out/$bits.txt"
      set -e
    done
    cmp -s "$out/32.txt" "$out/64.txt" || { echo "$program on $example: the 32-bit build judges otherwise" >&2; exit 1; }
  done
done
echo "the plain paths alone (32-bit x86) judge the examples as x86-64's"

# MinGW's program judges under Wine as the Linux one does: the accepted example and one
# each of the other verdicts, by the answer checker and the ready checker.
export WINEDEBUG=-all LANG=C.UTF-8
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; rm -rf "$out" "$WINEPREFIX"' EXIT
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1
for program in check check-tokens; do
  x86_64-w64-mingw32-g++-posix -O2 -std=gnu++20 -static -o "$out/$program.exe" "build-single/sources/$program.cpp"
  g++ -O2 -std=gnu++20 -o "$out/$program" "build-single/sources/$program.cpp"
  for example in examples/*/; do
    [ -f "$example/answer.txt" ] || continue
    set +e
    "$out/$program" "$example/input.txt" "$example/output.txt" "$example/answer.txt" "$out/linux.txt" >/dev/null
    linux=$?
    wine "$out/$program.exe" "$example/input.txt" "$example/output.txt" "$example/answer.txt" "$out/windows.txt" \
      </dev/null >/dev/null 2>&1
    windows=$?
    set -e
    if [ $linux -ne $windows ] || ! cmp -s "$out/linux.txt" "$out/windows.txt"; then
      echo "$program on $example: Linux exit $linux, Windows exit $windows" >&2
      diff "$out/linux.txt" "$out/windows.txt" >&2 || true
      exit 1
    fi
  done
done
echo "MinGW's programs judge the examples as Linux's"
echo "Single-source stage took $((SECONDS - started)) s"
