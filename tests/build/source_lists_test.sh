#!/usr/bin/env bash
# The CMakeLists.txt files name every source by hand, and agree with the sources:
# every source, unit test, whole-program test, test script, benchmark and fuzz
# target of src/, tools/, tests/, bench/ and fuzz/ is listed, by its path from
# there, in the CMakeLists.txt of its folder or of the nearest folder above it
# that has one (a test left out would never run), and none collects its files by
# a pattern. The libraries that those of src/ and tools/ name agree with the
# includes: each library's files (its tests aside) include only their own folder
# and the folders of the libraries it links, it links no library whose folder none
# of them includes, and the links go one way only, so no library reaches back to
# one that builds on it.
#   source_lists_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
cd "$source_dir"
source "$source_dir/tests/support/shell_checks.sh"

# The folder an include names: "text/cp437.h" is text, "tools/read/asking.h" is
# tools/read.
include_folder() { # include path
  local folder=${1%/*}
  [[ "$folder" == "$1" ]] && folder=
  echo "$folder"
}

# The CMakeLists.txt that lists a file: its folder's, or the nearest one above.
owning_list() { # file
  local dir=${1%/*}
  until [[ -e "$dir/CMakeLists.txt" ]]; do dir=${dir%/*}; done
  echo "$dir/CMakeLists.txt"
}
# The files a CMakeLists.txt names: its words that end in .c, .cpp or .sh.
listed_files() { # list
  grep -oE '[A-Za-z0-9_./-]+\.(cpp|c|sh)\b' "$1" | sort -u
}

declare -A listed
while IFS= read -r source; do
  list=$(owning_list "$source")
  [[ -n "${listed[$list]:-}" ]] || listed[$list]=$(listed_files "$list")
  grep -qxF "${source#"${list%/CMakeLists.txt}"/}" <<<"${listed[$list]}" || fail "$source is not listed in $list"
done < <(find src tools tests bench fuzz -type f \( -name '*.c' -o -name '*.cpp' -o -name '*_test.sh' \) | sort)
for list in "${!listed[@]}"; do
  ! grep -qi 'file(glob' "$list" || fail "$list collects files by a pattern: list them instead"
done

declare -A library_folder folder_library links
for list in src/*/CMakeLists.txt tools/CMakeLists.txt tools/*/CMakeLists.txt; do
  [[ -e "$list" ]] || continue
  dir=${list%/CMakeLists.txt}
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

end_checks
echo "every source and test is listed; the ${#library_folder[@]} libraries link the folders they include, one way only"
