#!/bin/sh
# Installs this build into a staging folder, builds the second checker of tests/installed
# against it as a separate project (its adapters from the package's function), and runs
# the checker and both adapters on a few cases, checking every byte they leave.
#
# Arguments: cmake, this build's folder, the second checker's sources, a work folder,
# the C++ compiler, its flags and the linker's flags (a sanitized library needs them).
# With CHECKER_PREFIX set, the library is taken from there (an unpacked package) and
# this build's folder is not used.
set -eu
cmake=$1 build=$2 source=$3 work=$4 compiler=$5 cxxflags=$6 ldflags=$7
scripts=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/run"
prefix=${CHECKER_PREFIX:-$work/stage}
[ -n "${CHECKER_PREFIX:-}" ] || "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"
"$cmake" -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  >"$work/configure.log"
"$cmake" --build "$work/build" >"$work/build.log"

run=$work/run
failures=0

# expect <case> <file> <bytes with backslash escapes, UTF-8> [cp866]
expect() {
  if [ "${4:-}" = cp866 ]; then
    printf '%b' "$3" | iconv -f UTF-8 -t CP866 >"$run/want"
  else
    printf '%b' "$3" >"$run/want"
  fi
  if ! cmp -s "$run/want" "$2"; then
    echo "$1: $(basename "$2") differs; wanted, then got:" >&2
    od -c "$run/want" >&2
    if [ -e "$2" ]; then od -c "$2" >&2; else echo "(no file)" >&2; fi
    failures=$((failures + 1))
  fi
}

# expect_code <case> <program> <code> <got>
expect_code() {
  if [ "$3" != "$4" ]; then
    echo "$1: $2 exited with $4, not $3" >&2
    failures=$((failures + 1))
  fi
}

# One case: the output and answer bytes, then what each program must leave:
# the checker's exit code and console (with the generated main and with its own); the Kattis exit code, judgemessage.txt and score.txt
# ("-" for none); the CMS exit code, standard output and standard error (the contestant's
# line, then the admins').
case_() {
  name=$1 output=$2 answer=$3
  rm -rf "$run/files" && mkdir -p "$run/files/feedback"
  printf '%b' "$output" >"$run/files/out"
  printf '%b' "$answer" >"$run/files/ans"
  cd "$run/files"

  for program in equal equal-own-main; do
    code=0
    "$work/build/$program" in out ans 2>"$run/err" >"$run/std" || code=$?
    expect_code "$name" "$program" "$4" "$code"
    expect "$name" "$run/err" "$5" cp866
    expect "$name" "$run/std" ""
  done

  code=0
  "$work/build/equal-kattis" in ans feedback/ <out >"$run/std" 2>"$run/err" || code=$?
  expect_code "$name" equal-kattis "$6" "$code"
  expect "$name" feedback/judgemessage.txt "$7"
  if [ "$8" = - ]; then
    [ ! -e feedback/score.txt ] || { echo "$name: score.txt left" >&2; failures=$((failures + 1)); }
  else
    expect "$name" feedback/score.txt "$8"
  fi
  expect "$name" "$run/std" ""
  left=$(ls -A feedback | grep -v -x -e judgemessage.txt -e score.txt || true)
  [ -z "$left" ] || { echo "$name: equal-kattis left $left" >&2; failures=$((failures + 1)); }

  code=0
  "$work/build/equal-cms" in ans out >"$run/std" 2>"$run/err" || code=$?
  expect_code "$name" equal-cms "$9" "$code"
  expect "$name" "$run/std" "${10}"
  expect "$name" "$run/err" "${11}"

  left=$(ls -A . | grep -v -x -e out -e ans -e feedback || true)
  [ -z "$left" ] || { echo "$name: a program left $left" >&2; failures=$((failures + 1)); }
  cd "$work"
}

case_ accepted '1 2 3\n' '1 2 3\n' \
  0 'ok  \r\n' \
  42 'ok\n' - \
  0 '1.0\n' 'translate:success\nADMIN_MESSAGE: ok\n'
case_ wrong-answer '1 5 3\n' '1 2 3\n' \
  1 'WA Неверный ответ 5 вместо 2 \r\n' \
  43 'WA Неверный ответ 5 вместо 2\n' - \
  0 '0.0\n' 'translate:wrong\nADMIN_MESSAGE: WA Неверный ответ 5 вместо 2\n'
case_ extra-output '1 2 3 4\n' '1 2 3\n' \
  2 'PE Неверный формат вывода Лишняя информация в выходном файле \r\n' \
  43 'PE Неверный формат вывода Лишняя информация в выходном файле\n' - \
  0 '0.0\n' 'translate:wrong\nADMIN_MESSAGE: PE Неверный формат вывода Лишняя информация в выходном файле\n'
case_ partial-credit '1 2\n' '1 2 3 4 5\n' \
  8 'PC2 Частично верный ответ Верных чисел: 2 \r\n' \
  42 'PC2 Частично верный ответ Верных чисел: 2\n' '2.0\n' \
  0 '0.4\n' 'translate:partial\nADMIN_MESSAGE: PC2 Частично верный ответ Верных чисел: 2\n'
case_ checker-failure '1 2\n' '1 z\n' \
  5 'ОШИБКА Вместо "z" ожидалось целое число (ans) \r\n' \
  1 'ОШИБКА Вместо "z" ожидалось целое число (ans)\n' - \
  1 '' 'ОШИБКА Вместо "z" ожидалось целое число (ans)\n'

# The ready comparison of the package's function, with its tolerance built in.
cd "$run" && printf '1.005 2\n' >near.out && printf '1 2' >near.ans && printf '1.02 2' >far.out
for output in near far; do
  code=0
  "$work/build/near" in $output.out near.ans 2>/dev/null || code=$?
  [ $output = near ] && want=0 || want=1
  expect_code "near on $output" near $want "$code"
  "$work/build/near-cms" in near.ans $output.out >"$run/std" 2>/dev/null || true
  [ $output = near ] && expect "near-cms on $output" "$run/std" '1.0\n' || expect "near-cms on $output" "$run/std" '0.0\n'
done
# The comments' language: English for the other systems' judges unless chosen.
mkdir -p feedback
"$work/build/near-kattis" in near.ans feedback/ <far.out >/dev/null 2>&1 || true
expect "near-kattis on far" feedback/judgemessage.txt \
  'Wrong answer: line 1, token 1: "1.02" instead of "1", beyond the tolerance\n'
"$work/build/near-russian-kattis" in near.ans feedback/ <far.out >/dev/null 2>&1 || true
expect "near-russian-kattis on far" feedback/judgemessage.txt \
  'WA Неверный ответ Строка 1, слово 1: "1.02" вместо "1", вне допуска\n'
"$work/build/near-russian" in far.out near.ans 2>"$run/err" || true
expect "near-russian on far" "$run/err" 'WA Неверный ответ Строка 1, слово 1: "1.02" вместо "1", вне допуска \r\n' cp866
cd "$work"

# The Kattis forms of both functions are ready to register in the jury's own build.
for name in equal near near-russian guess; do
  for file in kattis/$name/run kattis/$name/build; do
    [ -x "$work/build/$file" ] || { echo "$file is not made, or not executable" >&2; failures=$((failures + 1)); }
  done
  [ -s "$work/build/domjudge/$name.zip" ] || { echo "domjudge/$name.zip is not made" >&2; failures=$((failures + 1)); }
  cmp -s "$work/build/kattis/$name/run" "$work/build/$name-kattis" ||
    { echo "kattis/$name/run is not $name-kattis" >&2; failures=$((failures + 1)); }
done
# ... and each, copied into every package layout and uploaded as its zip, judges as the
# tools judge it (a scoring checker, a comparison, an interactor).
if python3 -c 'import yaml' 2>/dev/null; then
  python3 "$scripts/registration.py" "$work/build" equal near guess ||
    { echo "the jury's registration folders or zips do not judge" >&2; failures=$((failures + 1)); }
else
  echo "python3 with its yaml module not found: the jury's registration folders are not judged" >&2
fi

# The interactor in its own and Kattis forms, its solution's one right guess on standard
# input: the reply on standard output, the verdict as each protocol gives it.
printf '500\n' >"$run/secret"
printf '500\n' >"$run/guesses"
code=0
"$work/build/guess" "$run/secret" /dev/null <"$run/guesses" >"$run/replies" 2>"$run/console" || code=$?
expect_code "guess, own protocol" guess 0 "$code"
expect "guess, own protocol" "$run/replies" 'correct\n'
# A feedback folder of its own: the interactor's judge message is appended to, not emptied.
rm -rf "$run/feedback" && mkdir -p "$run/feedback"
code=0
"$work/build/guess-kattis" "$run/secret" /dev/null "$run/feedback/" <"$run/guesses" >"$run/replies" 2>/dev/null || code=$?
expect_code "guess, Kattis protocol" guess-kattis 42 "$code"
expect "guess, Kattis protocol" "$run/feedback/judgemessage.txt" 'ok guessed in 1\n'
[ -x "$work/build/guess-cms" ] || { echo "guess-cms was not built" >&2; failures=$((failures + 1)); }

# Judging systems run the adapters in sandboxes that hold nothing else: no loader. A
# sanitizer's runtime is a shared library, so a sanitized build is dynamic.
case "$ldflags" in *-fsanitize*) static_programs= ;; *) static_programs="equal equal-kattis equal-cms near near-kattis near-cms guess guess-kattis guess-cms" ;; esac
for program in $static_programs; do
  if readelf -l "$work/build/$program" | grep -q 'Requesting program interpreter'; then
    echo "$program needs a dynamic loader" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "the installed library built equal, equal-own-main, equal-kattis, equal-cms and the guess interactor, and every case passed"
