#!/usr/bin/env bash
# Stage: AddressSanitizer and UndefinedBehaviorSanitizer build, the whole suite and the corpora
set -euo pipefail
. .ci/lib.sh
need_packages cmake clang libclang-rt-14-dev make libgtest-dev
# Any report ends the program with a failure; leaks count too.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
