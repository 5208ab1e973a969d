#!/usr/bin/env bash
# Stage: Clang build, every warning an error, and the whole suite
set -euo pipefail
. .ci/lib.sh
need_packages cmake clang make libgtest-dev valgrind
cmake --preset clang
cmake --build --preset clang
ctest --preset clang
