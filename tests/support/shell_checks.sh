# The checks of the shell tests, for a test to source: `fail MESSAGE` tells a
# failed check on standard error and counts it, and the test goes on to its other
# checks; `end_checks` then ends the test with status 1, saying how many failed,
# when any did.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

end_checks() {
  ((failures == 0)) || { echo "$failures failures" >&2; exit 1; }
}
