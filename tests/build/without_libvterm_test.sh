#!/usr/bin/env bash
# Configuring without libvterm, as on a machine that has only what scripts/demo
# installs: korvel, korvel-screen and korvel-read are still built and installed,
# korvel-session is left out with one notice, and asking for the tests fails with
# a clear message. pkg-config is given every library of this machine but libvterm.
#   without_libvterm_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source_dir/tests/support/shell_checks.sh"

mkdir "$work/pkgconfig"
IFS=: read -ra pc_dirs <<<"$(pkg-config --variable pc_path pkg-config)"
for dir in "${pc_dirs[@]}"; do
  for pc in "$dir"/*.pc; do
    [[ -e "$pc" && "${pc##*/}" != vterm.pc && ! -e "$work/pkgconfig/${pc##*/}" ]] && ln -s "$pc" "$work/pkgconfig/"
  done
done
export PKG_CONFIG_LIBDIR="$work/pkgconfig" PKG_CONFIG_PATH=

if ! output=$(cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release 2>&1); then
  echo "$output" >&2
  fail "configuring without libvterm failed"
else
  notices=$(grep -c 'libvterm not found: korvel-session is not built' <<<"$output" || true)
  [[ "$notices" == 1 ]] || fail "expected one notice that korvel-session is left out, got $notices: $output"
  targets=$(cd "$work/build" && ninja -t targets all | sed 's/:.*//')
  for program in korvel korvel-screen korvel-read; do
    grep -qx "$program" <<<"$targets" || fail "$program is not built"
    grep -q "/$program\"" "$work/build/cmake_install.cmake" || fail "$program is not installed"
  done
  ! grep -qx korvel-session <<<"$targets" || fail "korvel-session is built without libvterm"
fi

if output=$(cmake -S "$source_dir" -B "$work/tests" -G Ninja -DKORVEL_TESTS=ON 2>&1); then
  fail "the tests were configured without libvterm"
else
  grep -q 'the tests need libvterm' <<<"$output" || fail "no clear message when the tests lack libvterm: $output"
fi

end_checks
echo "configured without libvterm: korvel, korvel-screen and korvel-read, no korvel-session"
