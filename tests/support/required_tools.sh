# Programs some shell tests need beyond what building korvel needs, for a test to
# source: `skip_without tmux xterm` ends the test with status 77, which ctest counts
# as skipped (tests/CMakeLists.txt's korvel_shell_test sets it as the test's
# SKIP_RETURN_CODE), saying which of them are missing; `tool_installed tmux` is
# true when tmux is an executable file in a folder of PATH.
tool_installed() {
  type -P "$1" >/dev/null
}

skip_without() {
  local missing=() tool
  for tool; do tool_installed "$tool" || missing+=("$tool"); done
  ((${#missing[@]} == 0)) && return 0
  if ((${#missing[@]} == 1)); then
    echo "SKIP: ${missing[0]} is not installed"
  else
    echo "SKIP: ${missing[*]} are not installed"
  fi
  exit 77
}
