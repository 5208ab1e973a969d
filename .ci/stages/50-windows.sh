#!/usr/bin/env bash
# Stage: Windows: cross-built with MinGW-w64, every test run under Wine
set -euo pipefail
. .ci/lib.sh
need_packages cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 bsdutils
started=$SECONDS

cmake --preset windows
cmake --build --preset windows

# check.exe is linked statically: it may need nothing beyond the system's own DLLs.
dlls=$(x86_64-w64-mingw32-objdump -p build-windows/check.exe | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "check.exe imports:" $dlls
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll) ;;
    *) echo "check.exe needs $dll, which Windows does not ship" >&2; exit 1 ;;
  esac
done

# A fresh prefix, and the server started and the prefix made before the tests: Wine's
# background services would otherwise inherit CTest's output pipes and hang it.
export WINEDEBUG=-all
# Wine turns the program's names into the system's through the locale: without a UTF-8
# one (a fresh machine sets no LANG) it garbles every name outside ASCII.
export LANG=C.UTF-8
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineserver -p
wine wineboot </dev/null >/dev/null 2>&1
echo "Wine prefix ready after $((SECONDS - started)) s"

ctest --preset windows --timeout 300
echo "Windows stage took $((SECONDS - started)) s"
