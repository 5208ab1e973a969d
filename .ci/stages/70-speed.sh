#!/usr/bin/env bash
# Stage: Speed: the plain paths alone through the whole suite, and the benchmark's scripts
set -euo pipefail
. .ci/lib.sh
need_packages cmake g++ make libgtest-dev valgrind python3
# Without the vector scans and the readers' vector steps, as a processor without them runs
# the checker: every test must pass the same, the benchmark's programs' included.
cmake -B build-plain -DCMAKE_BUILD_TYPE=Release -DCHECKER_VECTOR=OFF
cmake --build build-plain -j 4
ctest --test-dir build-plain --output-on-failure --no-tests=error -j 4
# The benchmark itself is run by hand (bench/run.sh); here only its scripts must parse.
bash -n bench/run.sh
bash -n bench/interaction.sh
bash -n bench/validators.sh
python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read(), sys.argv[1])' bench/report.py
