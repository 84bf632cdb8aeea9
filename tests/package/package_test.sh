#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, unpacked
# with dpkg-deb into a temporary folder, and its programs run from there on a
# display of their own (the tone helper found from the unpacked korvel); its
# control fields, manual pages and bash completion checked; lintian run on it; and
# `cmake --install` shown to install the same files.
#   package_test.sh BUILD_DIR SOURCE_DIR PROGRAM...
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shift 2
programs=("$@")
source "$source_dir/tests/support/required_tools.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source_dir/tests/support/shell_checks.sh"
expect_equal() { # what, expected, actual
  [[ "$2" == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb_name="korvel_${version}_$(dpkg --print-architecture).deb"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/out/$deb_name"
[[ -f "$deb" ]] || { echo "FAIL: no $deb_name: $(ls "$work/out")" >&2; exit 1; }

echo "== control fields"
expect_equal Package korvel "$(dpkg-deb -f "$deb" Package)"
expect_equal Recommends "libasound2, unifont" "$(dpkg-deb -f "$deb" Recommends)"
# The sources of the libraries linked in whole, at the versions installed here.
built_using=$(dpkg-deb -f "$deb" Built-Using)
for package in libc6-dev libstdc++-12-dev libpng-dev zlib1g-dev libvterm-dev; do
  source=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$package")
  [[ ", $built_using, " == *", $source, "* ]] || fail "Built-Using [$built_using] lacks $source"
done
# Only the tone helper links shared libraries: the C library and libasound.
[[ "$(dpkg-deb -f "$deb" Depends)" =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] || fail "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== contents"
root="$work/root"
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/package-files"
# The programs of the build, the tone helper, a gzipped page for every manual page
# and every example of the source, and the fixed rest.
{
  printf 'usr/bin/%s\n' "${programs[@]}"
  for page in "$source_dir"/man/*.1; do echo "usr/share/man/man1/${page##*/}.gz"; done
  for example in "$source_dir"/examples/*; do echo "usr/share/doc/korvel/examples/${example##*/}"; done
  echo usr/libexec/korvel/korvel-tone
  echo usr/share/bash-completion/completions/korvel
  echo usr/share/bash-completion/completions/korvel-screen
  echo usr/share/bash-completion/completions/korvel-session
  echo usr/share/bash-completion/completions/korvel-read
  echo usr/share/doc/korvel/README.md
  echo usr/share/doc/korvel/docs/screen.png
  echo usr/share/doc/korvel/changelog.gz
  echo usr/share/doc/korvel/copyright
  echo usr/share/lintian/overrides/korvel
} | LC_ALL=C sort >"$work/expected-files"
expect_equal "files" "$(cat "$work/expected-files")" "$(cat "$work/package-files")"
for program in "$root"/usr/bin/*; do
  expect_equal "ldd ${program##*/}" "not a dynamic executable" "$(ldd "$program" 2>&1 | sed 's/^[[:space:]]*//')"
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
  gzip -dc "$page" | head -1 | grep -q '^\.TH ' || fail "${page##*/} is no gzipped manual page"
done

echo "== the unpacked programs on a display"
bin="$root/usr/bin"
export KORVEL_SCREEN="$work/display" TERM=dumb
unset KORVEL_SOUND DISPLAY
# korvel's usage points to every manual page the package holds.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=${page##*/}
  [[ "$("$bin/korvel" --help)" == *"${name%.1.gz}(1)"* ]] || fail "korvel --help does not name ${name%.gz}"
done
"$bin/korvel" 'CL(1)' </dev/null
"$bin/korvel" 'WRC(10,5,01,15)' Hello from the package </dev/null
printf 'BX(1,1,80,3,01,14,2)\nWC(1,2,01,15) Title\n' >"$work/script.krv"
"$bin/korvel" I "$work/script.krv" </dev/null
"$bin/korvel-screen" dump >"$work/dump"
expect_equal "row 5" "          Hello from the package" "$(sed -n 5p "$work/dump" | sed 's/ *$//')"
expect_equal "row 1" "╔$(printf '═%.0s' $(seq 78))╗" "$(sed -n 1p "$work/dump")"
grep -q '^video-mode 3$' <("$bin/korvel-screen" info) || fail "info: $("$bin/korvel-screen" info | tr '\n' ' ')"
# korvel-read without a terminal takes its keys from standard input.
expect_equal "korvel-read menu" Restore \
  "$(printf '\033[B\r' | setsid -w "$bin/korvel-read" menu 30 10 01 15 03 00 Backup Restore Quit)"
expect_equal "the menu in the display" "                             Restore" \
  "$("$bin/korvel-screen" dump | sed -n 11p | sed 's/ *$//')"

# The unpacked korvel finds its tone helper under libexec: the tones reach an ALSA
# device that writes what it plays to a file.
cat >"$work/asound.conf" <<CONF
pcm.!default {
  type file
  slave.pcm { type null }
  file "$work/tones.raw"
  format "raw"
}
CONF
ALSA_CONFIG_PATH="$work/asound.conf" KORVEL_SOUND=tone "$bin/korvel" SO </dev/null 2>"$work/tone.err"
expect_equal "tone errors" "" "$(cat "$work/tone.err")"
if [[ -e /usr/lib/x86_64-linux-gnu/libasound.so.2 || -e /usr/lib/libasound.so.2 ]]; then
  expect_equal "bytes of 60 ms of tones" 5760 "$(stat -c %s "$work/tones.raw" 2>/dev/null || echo none)"
fi

echo "== bash completion"
completions="$root/usr/share/bash-completion/completions"
mkdir "$work/files" && touch "$work/files/example.krv" "$work/files/other.krv"
# The candidates the completion function offers for the words of a command line,
# the last word being the one completed, one a line, sorted. The function is
# called as bash calls it: the command, the word begun as readline hands it over
# (inside its opening quote) and the word before. With bash-completion installed,
# its functions are there too, as in a user's shell.
candidates() { # words...
  local cur=${!#}
  [[ $cur == [\"\']* ]] && cur=${cur:1}
  (cd "$work/files" && bash --norc --noprofile -c '
    [[ -r /usr/share/bash-completion/bash_completion ]] && source /usr/share/bash-completion/bash_completion
    for file in "$1"/*; do source "$file"; done
    cur=$2
    shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")" "$1" "$cur" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completions" "$cur" "$@" | LC_ALL=C sort)
}
while IFS='|' read -r words expected; do
  read -ra line <<<"$words"
  [[ "$words" == *"''" ]] && line[${#line[@]} - 1]=""
  expect_equal "completion of [$words]" "$expected" "$(candidates "${line[@]}" | tr '\n' ' ' | sed 's/ $//')"
done <<'CASES'
korvel W|WAI WC WFK WNS WR WRC WRCL WS
korvel 'WR|WR WRC WRCL
korvel "wrc|wrc wrcl
korvel --|--check --help --version
korvel --v|--version
korvel --c|--check
korvel --check ex|example.krv
korvel --check example.krv ''|example.krv other.krv
korvel '?' 'sc|sc1 sc2 sc3
korvel wr|wr wrc wrcl
korvel R|RC1 RC2 RC3
korvel \|\*  \? 
korvel I ex|example.krv
korvel i ''|example.krv other.krv
korvel \? HA|HALT
korvel ? HA|HALT
korvel '?' sc|sc1 sc2 sc3
korvel \? I|I
korvel XY(1,1) W|
korvel-screen ''|dump info load reset show
korvel-screen d|dump
korvel-screen dump -|--font --format --output --scale -o
korvel-screen dump --format ''|ansi html png raw text
korvel-screen dump --format = a|ansi
korvel-screen load o|other.krv
korvel-screen --h|--help
korvel-session --|-- --help --version
korvel-session korvel 'HA|HALT
korvel-session -- korvel I ex|example.krv
korvel-session korvel-screen d|dump
korvel-read ''|--help --index --timeout --version checklist form gauge key line menu view
korvel-read key --|--default --index --timeout
korvel-read key --timeout 1 --default F1|F1 F10 F11 F12
korvel-read --timeout 1 key --default F1|F1 F10 F11 F12
korvel-read line 1 1 9 7 0 --h|--hidden
korvel-read menu -|--default --index --timeout
korvel-read --index m|menu
korvel-read checklist 1 1 0 7 7 0 a --|--default --index --on --timeout
korvel-read --on a c|checklist
korvel-read --timeout menu m|menu
korvel-read --index menu 1 1 0 7 7 0 a -|--default --index --timeout
korvel-read form 1 1 9 7 0 1 15 Name --|--default --hidden --timeout
korvel-read gauge 1 1 9 7 0 -|--timeout
korvel-read view 1 1 80 25 1 15 ex|example.krv
CASES
expect_equal "keywords offered" 34 "$(candidates korvel '' | wc -l)"
# Every format the completion offers is one korvel-screen dumps.
for format in $(candidates korvel-screen dump --format ''); do
  "$bin/korvel-screen" dump --format "$format" >/dev/null || fail "korvel-screen dump --format $format"
done

# A real bash on a terminal lists the keywords for a word begun inside its quote.
if ! tool_installed tmux; then
  echo "tmux is not installed: bash's listing of the keywords on a terminal is not checked"
else
  socket="$work/tmux.sock"
  tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 10 \
    "env -i PATH=/usr/bin:/bin TERM=xterm HOME='$work' PS1='$ ' bash --norc --noprofile"
  tmux -S "$socket" send-keys "source '$completions/korvel'; clear" Enter "korvel 'WR" Tab Tab
  pane=
  for _ in $(seq 100); do
    pane=$(tmux -S "$socket" capture-pane -p)
    grep -q WRCL <<<"$pane" && break
    sleep 0.1
  done
  tmux -S "$socket" kill-server
  [[ "$pane" =~ WR\ +WRC\ +WRCL ]] || fail "bash lists no keywords for korvel 'WR: $pane"
fi

if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian_status=0
  lintian_output=$(lintian --no-cfg --pedantic --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
  grep -v '^running with root privileges' <<<"$lintian_output" || true
  ((lintian_status == 0)) || fail "lintian reports errors or warnings"
fi

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
expect_equal "files installed" "$(sed 's|^usr/||' "$work/package-files")" \
  "$(cd "$work/prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"

end_checks
echo "package $deb_name: all checks passed"
