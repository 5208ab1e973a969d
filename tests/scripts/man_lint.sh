#!/bin/sh
# Renders a manual page and fails on any message: mandoc's lint down to style notes, or
# groff with every warning (groff itself exits 0 after warnings, so its output decides).
# Arguments: mandoc or groff (the program's path), the page.
set -eu
tool=$1 page=$2
case "$(basename "$tool")" in
  mandoc) messages=$("$tool" -T lint -W style "$page" 2>&1) || { printf '%s\n' "$messages"; exit 1; } ;;
  groff) messages=$("$tool" -k -T utf8 -man -ww -z "$page" 2>&1) ;;
  *) echo "no lint with $tool" >&2; exit 2 ;;
esac
if [ -n "$messages" ]; then
  printf '%s\n' "$messages"
  exit 1
fi
