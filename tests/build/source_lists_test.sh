#!/usr/bin/env bash
# The libraries that the CMakeLists.txt of src/ and tools/ name agree with the
# sources: every source and unit test of a folder is listed in its folder's file
# (a test left out would never run), each library's files (its tests aside)
# include only their own folder and the folders of the libraries it links, it
# links no library whose folder none of them includes, and the links go one way
# only, so no library reaches back to one that builds on it.
#   source_lists_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
cd "$source_dir"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The folder an include names: "text/cp437.h" is text, "tools/read/asking.h" is
# tools/read.
include_folder() { # include path
  local folder=${1%/*}
  [[ "$folder" == "$1" ]] && folder=
  echo "$folder"
}

declare -A library_folder folder_library links
for list in src/*/CMakeLists.txt tools/CMakeLists.txt tools/*/CMakeLists.txt; do
  [[ -e "$list" ]] || continue
  dir=${list%/CMakeLists.txt}
  for source in "$dir"/*.cpp; do
    [[ -e "$source" ]] || continue
    grep -qw "${source##*/}" "$list" || fail "$source is not listed in $list"
  done
  library=$(sed -n 's/^korvel_library(\([a-z_]*\).*/\1/p' "$list")
  [[ -n "$library" ]] || continue
  folder=${dir#src/}
  library_folder[$library]=$folder
  folder_library[$folder]=$library
  # The libraries of ours it links: the words of its target_link_libraries, which
  # may run over several lines.
  links[$library]=$(awk -v target="$library" '
    $0 ~ "^target_link_libraries\\(" target " " { on = 1 }
    on { print; if ($0 ~ /\)/) on = 0 }' "$list" | { grep -o 'korvel_[a-z_]*' || true; } | { grep -vx "$library" || true; } |
    sort -u | tr '\n' ' ')
done

for library in "${!library_folder[@]}"; do
  folder=${library_folder[$library]}
  dir=src/$folder
  [[ "$folder" == tools* ]] && dir=$folder
  included=$(cat $(ls "$dir"/*.h "$dir"/*.cpp 2>/dev/null | grep -v '_test\.cpp$') |
    sed -n 's/^#include "\([^"]*\)".*/\1/p' | while read -r path; do include_folder "$path"; done | sort -u)
  wanted=
  for other in $included; do
    [[ "$other" == "$folder" ]] && continue
    linked=${folder_library[$other]:-}
    if [[ -z "$linked" ]]; then
      fail "$library includes $other/, which is no library's folder"
    elif [[ " ${links[$library]} " != *" $linked "* ]]; then
      fail "$library includes $other/ but does not link $linked"
    fi
    wanted+=" $linked"
  done
  for linked in ${links[$library]}; do
    [[ "$wanted " == *" $linked "* ]] || fail "$library links $linked, whose folder none of its files includes"
  done
done

# The links in one direction: take away, round by round, the libraries that link
# only libraries already taken away; those left over link in a circle or build on
# one that does.
declare -A placed
progress=1
while ((progress)); do
  progress=0
  for library in "${!links[@]}"; do
    [[ -n "${placed[$library]:-}" ]] && continue
    ready=1
    for linked in ${links[$library]}; do
      [[ -n "${placed[$linked]:-}" || -z "${library_folder[$linked]:-}" ]] || ready=0
    done
    if ((ready)); then
      placed[$library]=1
      progress=1
    fi
  done
done
left=
for library in "${!links[@]}"; do
  [[ -n "${placed[$library]:-}" ]] || left+=" $library"
done
[[ -z "$left" ]] || fail "these libraries link in a circle or build on one that does:$left"

((failures == 0)) || { echo "$failures failures" >&2; exit 1; }
echo "the ${#library_folder[@]} libraries list their sources and link the folders they include, one way only"
