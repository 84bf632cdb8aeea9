#!/usr/bin/env bash
# The includes of every source stay in the order .clang-format sorts them: within
# each group of consecutive includes, the <> headers before the project's "" ones,
# each in byte order, none written twice. `clang-format -i FILE` puts a file named
# here in order.
#   include_order_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
unsorted=$(find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c' | LC_ALL=C sort |
  LC_ALL=C xargs awk '
    FNR == 1 { previous = "" }
    /^#include/ {
      key = ($2 ~ /^</ ? "0" : "1") $2
      if (previous != "" && key <= previous && !(FILENAME in named)) { named[FILENAME] = 1; print FILENAME }
      previous = key
      next
    }
    { previous = "" }')
if [[ -n "$unsorted" ]]; then
  echo "FAIL: these files have includes out of order or written twice:" >&2
  echo "$unsorted" >&2
  exit 1
fi
echo "every group of includes is in order"
