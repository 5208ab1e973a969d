#!/bin/sh
# Runs a Windows program under Wine with a console of its own. Wine gives a program a
# console only when its standard input is a terminal, so the program runs on a
# pseudo-terminal made by script(1). What the program prints goes to a file, shown after
# the run, so that Wine's drawing of its console does not garble the log.
# Usage: windows_console.sh WINE... PROGRAM [ARGUMENT...], WINE being the words that run
# a program under Wine; exits with the program's code.
set -eu
log=$(mktemp)
trap 'rm -f "$log"' EXIT
command=""
for word in "$@"; do
  case $word in
    *\'*) echo "windows_console.sh: a quote in $word" >&2; exit 2 ;;
  esac
  command="$command '$word'"
done
status=0
script -qec "$command >'$log' 2>&1" /dev/null </dev/null >/dev/null || status=$?
cat "$log"
exit "$status"
