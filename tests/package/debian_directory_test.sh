#!/usr/bin/env bash
# packaging/debian/ agrees with the rest of the source: every package its control
# file asks to build with is one of scripts/packages.txt, every package the build
# itself needs there (those marked demo, but for build-essential, which Debian's
# builds always have, and Ninja, for which debhelper has make) is asked for, and
# its changelog's newest entry is of this version of korvel.
#   debian_directory_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$(cd "$1" && pwd)
version=$2
debian="$source_dir/packaging/debian"
source "$source_dir/tests/support/shell_checks.sh"

# The Build-Depends field, its continuation lines joined, as names one a line.
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/{s/^Build-Depends://;p;d};/^ /p}' "$debian/control" |
  tr ',' '\n' | sed 's/[(<].*//; s/^ *//; s/ *$//' | grep -v '^$')
listed=$(grep -v '^#' "$source_dir/scripts/packages.txt" | awk 'NF {print $1}')
needed=$(grep -v '^#' "$source_dir/scripts/packages.txt" | awk '$2 == "demo" && $1 != "build-essential" && $1 != "ninja-build" {print $1}')
for package in $build_depends; do
  [[ $package == debhelper-compat ]] && continue
  grep -qx "$package" <<<"$listed" || fail "control builds with $package, which scripts/packages.txt lacks"
done
for package in $needed; do
  grep -qx "$package" <<<"$build_depends" || fail "control does not build with $package"
done

newest=$(sed -n '1s/^korvel (\([^)]*\)).*/\1/p' "$debian/changelog")
[[ "${newest%-*}" == "$version" ]] || fail "the changelog's newest entry is of $newest, korvel is $version"

end_checks
echo "packaging/debian: $(wc -w <<<"$build_depends") packages to build with, version $newest"
