#!/bin/sh
# A solution of "count on": reads `k n x` and writes x + 1; with the argument `wrong`,
# it writes x + 2 in the second pass.
set -eu
read -r pass count value
if [ "${1-}" = wrong ] && [ "$pass" = 2 ]; then
  echo $((value + 2))
else
  echo $((value + 1))
fi
