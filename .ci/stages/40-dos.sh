#!/usr/bin/env bash
# Stage: DOS: check.com cross-built for real mode, its cases run under DOSBox against the Linux build
set -euo pipefail
. .ci/lib.sh
need_packages cmake make g++ g++-multilib binutils dosbox python3
started=$SECONDS

cmake --preset dos
cmake --build --preset dos

# The program's size and the layout of its one 64 KiB segment, from the linker's symbols.
size=$(stat -c %s build-dos/check.com)
symbol() { printf '%d' "0x$(nm build-dos/check.elf | awk -v name="$1" '$3 == name { print $1 }')"; }
code_end=$(symbol dosCodeEnd) file_end=$(symbol dosFileEnd)
zeroed_start=$(symbol dosZeroedStart) zeroed_end=$(symbol dosZeroedEnd)
echo "check.com: $size bytes"
echo "its segment: program segment prefix 256, code $((code_end - 256)), constants and data" \
  "$((file_end - code_end)), zeroed data $((zeroed_end - zeroed_start)) (from $zeroed_start)," \
  "stack and free $((65536 - zeroed_end)) bytes"
if [ "$size" -gt 16384 ]; then
  echo "check.com is larger than 16 KiB" >&2
  exit 1
fi

# The Linux program that each case is compared with, built here from the same sources.
cmake -S . -B build-dos-linux -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-dos-linux -j 4 --target check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tests/dos/cases.py build-dos build-dos-linux/check "$work"
echo "DOS stage took $((SECONDS - started)) s"
