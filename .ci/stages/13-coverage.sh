#!/usr/bin/env bash
# Stage: Coverage of checker/, app/ and platform/ over the whole suite
set -euo pipefail
. .ci/lib.sh
need_packages cmake g++ make libgtest-dev gcovr
cmake --preset coverage
cmake --build --preset coverage
find build-coverage -name '*.gcda' -delete
ctest --preset coverage
# Branches of calls that may throw are left out: only the fake platform's exit throws. The
# figure is that of the build with the vector steps: the plain twins' copies of the same
# sources hold other lines, which gcovr cannot merge with these.
gcovr --root . --filter 'checker/' --filter 'app/' --filter 'platform/' \
  --exclude-directories '.*_plain\.dir' \
  --exclude-unreachable-branches --exclude-throw-branches --print-summary build-coverage
