#!/bin/sh
# A checker compiled by hand against the installed library, without the options its build
# hands on: without the vector steps it must judge as the library does, and with another
# read block it must not link, the linker naming the block it asked for. Never a checker
# that links and misjudges.
#
# Arguments: cmake, this build's folder, a work folder, the C++ compiler.
set -eu
cmake=$1 build=$2 work=$3 compiler=$4

rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$work/stage" >"$work/install.log"
include=$work/stage/include/checker
lib=$work/stage/lib
[ -d "$lib" ] || lib=$(dirname "$(find "$work/stage" -name libchecker.a | head -n 1)")

cat >"$work/reals.cpp" <<'CPP'
// Three reals of the output against the answer's, each within 10^-6.
#include <checker/checker.h>

constexpr checker::Cp866 differs{"Неверное число"};

void compareReals() {
    using namespace checker;
    for (int k = 0; k < 3; ++k) {
        double got = readReal(outputStream), expected = readReal(answerStream);
        if (!withinTolerance(expected, got, 1e-6, 1e-6)) quit(wrongAnswer, differs);
    }
    quit(ok, "");
}

int main(int argc, char** argv) { checker::runChecker(argc, argv, compareReals); }
CPP
printf '0.5 1.5 2.5\n' >"$work/out"
printf '0.5\n1.5\n2.5\n' >"$work/ans"
: >"$work/in"

failures=0
# The options of a hand-made build: none at all, or the definitions the package hands on
# besides the read block (the vector steps' switch, in a vector build) alone.
targets=$(find "$work/stage" -name checkerTargets.cmake | head -n 1)
handed=$(sed -n 's/^ *INTERFACE_COMPILE_DEFINITIONS "\([^"]*\)"$/\1/p' "$targets" | tr ';' '\n' |
  grep -v '^CHECKER_READ_BLOCK=' | sed 's/^/-D/' | tr '\n' ' ')
for options in "" "$handed"; do
  if ! "$compiler" -std=c++20 -O2 $options -I"$include" "$work/reals.cpp" -L"$lib" -lchecker -lchecker_platform \
      -o "$work/reals" 2>"$work/compile.log"; then
    echo "built with '$options': does not build" >&2
    cat "$work/compile.log" >&2
    failures=$((failures + 1))
    continue
  fi
  code=0
  "$work/reals" "$work/in" "$work/out" "$work/ans" 2>"$work/console" || code=$?
  if [ "$code" != 0 ]; then
    echo "built with '$options': a right output judged with exit code $code:" >&2
    cat "$work/console" >&2
    failures=$((failures + 1))
  fi
done

# Another read block: the link fails and says which block the checker was compiled with.
if "$compiler" -std=c++20 -O2 -DCHECKER_READ_BLOCK=4096 -I"$include" "$work/reals.cpp" -L"$lib" -lchecker \
    -lchecker_platform -o "$work/reals-4096" 2>"$work/link.log"; then
  echo "built with a read block of 4096: linked against the library's other block" >&2
  failures=$((failures + 1))
elif ! grep -q 'checker_library_built_with_read_block_4096' "$work/link.log"; then
  echo "built with a read block of 4096: the failure does not name the block:" >&2
  cat "$work/link.log" >&2
  failures=$((failures + 1))
fi
exit "$failures"
