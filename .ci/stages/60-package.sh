#!/usr/bin/env bash
# Stage: Debian packages: built with CPack, their contents checked, a new checker built from the unpacked -dev package
set -euo pipefail
. .ci/lib.sh
need_packages cmake g++ make dpkg-dev file binutils gzip python3 python3-yaml
build=build-package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DBUILD_TESTING=OFF
cmake --build "$build" -j 4
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)

# The version is the one CPack gave the packages, read off the programs' package.
arch=$(dpkg --print-architecture)
programs=$(find "$build" -maxdepth 1 -name "answer-checker_*_${arch}.deb")
[ -n "$programs" ] || { echo "no answer-checker package was made" >&2; exit 1; }
version=$(dpkg-deb -f "$programs" Version)
development=$build/answer-checker-dev_${version}_${arch}.deb

# Each package's files (not its folders), exactly.
contents() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sort
}
expect_contents() {
  local package=$1
  shift
  printf '%s\n' "$@" | sort >"$work/want"
  contents "$package" >"$work/got"
  if ! diff -u "$work/want" "$work/got"; then
    echo "$(basename "$package") holds other files than these" >&2
    exit 1
  fi
}
expect_contents "$programs" \
  ./usr/bin/check ./usr/bin/check-cms ./usr/bin/check-kattis ./usr/share/man/man1/check.1.gz \
  ./usr/bin/check-tokens ./usr/bin/check-tokens-kattis ./usr/bin/check-tokens-cms \
  ./usr/bin/check-lines ./usr/bin/check-lines-kattis ./usr/bin/check-lines-cms \
  ./usr/share/man/man1/check-tokens.1.gz ./usr/share/man/man1/check-lines.1.gz \
  ./usr/share/answer-checker/kattis/check/check.cpp ./usr/share/answer-checker/kattis/check-tokens/check-tokens.cpp \
  ./usr/share/answer-checker/kattis/check-lines/check-lines.cpp \
  ./usr/share/answer-checker/domjudge/check.zip ./usr/share/answer-checker/domjudge/check-tokens.zip \
  ./usr/share/answer-checker/domjudge/check-lines.zip \
  ./usr/bin/run-interactor ./usr/share/man/man1/run-interactor.1.gz ./usr/bin/validate-report \
  ./usr/share/answer-checker/sources/check.cpp ./usr/share/answer-checker/sources/check-kattis.cpp \
  ./usr/share/answer-checker/sources/check-cms.cpp ./usr/share/answer-checker/sources/check-tokens.cpp \
  ./usr/share/answer-checker/sources/check-tokens-kattis.cpp ./usr/share/answer-checker/sources/check-tokens-cms.cpp \
  ./usr/share/answer-checker/sources/check-lines.cpp ./usr/share/answer-checker/sources/check-lines-kattis.cpp \
  ./usr/share/answer-checker/sources/check-lines-cms.cpp
expect_contents "$development" \
  ./usr/include/checker/adapters/cms.h ./usr/include/checker/adapters/kattis.h \
  ./usr/include/checker/adapters/protocol.h \
  ./usr/include/checker/checker/interact.h ./usr/include/checker/checker/language.h \
  ./usr/include/checker/checker/passes.h \
  ./usr/include/checker/checker/checker.h ./usr/include/checker/checker/readers.h \
  ./usr/include/checker/checker/startup.h ./usr/include/checker/checker/stream.h \
  ./usr/include/checker/checker/text.h ./usr/include/checker/checker/verdict.h ./usr/include/checker/checker/validate.h \
  ./usr/include/checker/platform/platform.h \
  ./usr/include/checker/checker/compare.h ./usr/include/checker/checker/real.h ./usr/include/checker/ready/ready.h \
  ./usr/include/checker/checker/bytes.h \
  ./usr/include/checker/checker/detail/buffer.h ./usr/include/checker/checker/detail/build.h \
  ./usr/include/checker/checker/detail/digits.h ./usr/include/checker/checker/detail/steps.h \
  ./usr/include/checker/checker/detail/readers_inline.h ./usr/include/checker/checker/plain/steps.h \
  ./usr/include/checker/checker/x86/decimals.h ./usr/include/checker/checker/x86/sse2.h \
  ./usr/include/checker/checker/x86/steps.h \
  ./usr/include/checker/platform/read_block.h \
  ./usr/lib/cmake/checker/ready/routines.cpp ./usr/lib/cmake/checker/ready/describe.cpp \
  ./usr/lib/cmake/checker/ready/flags.cpp \
  ./usr/lib/cmake/checker/checker-functions.cmake ./usr/lib/cmake/checker/validator-functions.cmake ./usr/lib/cmake/checker/checkerConfig.cmake \
  ./usr/lib/cmake/checker/single-source.cmake ./usr/lib/cmake/checker/single-source-write.cmake \
  ./usr/lib/cmake/checker/validator-case.cmake \
  ./usr/lib/cmake/checker/checkerConfigVersion.cmake ./usr/lib/cmake/checker/checkerTargets-release.cmake \
  ./usr/lib/cmake/checker/checkerTargets.cmake \
  ./usr/lib/libchecker.a ./usr/lib/libchecker_adapters.a ./usr/lib/libchecker_platform.a

for package in "$programs" "$development"; do
  echo "== $(basename "$package")"
  dpkg-deb -f "$package" Package Version Architecture Depends
done
[ -z "$(dpkg-deb -f "$programs" Depends)" ] || { echo "the programs are static: no dependency expected" >&2; exit 1; }

# Unpacked, the programs run with nothing beside them and the -dev package builds a new
# checker with its adapters.
root=$work/root
dpkg-deb -x "$programs" "$root"
dpkg-deb -x "$development" "$root"
for program in check check-kattis check-cms check-tokens check-tokens-kattis check-tokens-cms check-lines \
  check-lines-kattis check-lines-cms run-interactor validate-report; do
  file "$root/usr/bin/$program" | grep -q 'statically linked' || { echo "$program is not static" >&2; exit 1; }
done
# The registration folders and zips as installed, used as the README says.
python3 tests/scripts/registration.py "$root/usr/share/answer-checker" check check-tokens check-lines
code=0
"$root/usr/bin/check" examples/accepted/input.txt examples/accepted/output.txt examples/accepted/answer.txt \
  2>/dev/null || code=$?
[ "$code" = 0 ] || { echo "the packaged check did not accept the accepted sample" >&2; exit 1; }
CHECKER_PREFIX=$root/usr sh tests/scripts/installed_checker.sh cmake - "$PWD/tests/installed" "$work/new" g++ "" ""
