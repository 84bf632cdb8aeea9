// A fresh directory for a test's files, under $TMPDIR (or /tmp when that is unset
// or empty), so that a build that points its temporary files elsewhere keeps the
// tests' there too. Whoever makes one removes it.
#pragma once

#include <string>
#include <string_view>

namespace korvel::testing {

// Creates "<$TMPDIR>/<prefix>-XXXXXX" and returns its path. A test cannot run
// without it: when it cannot be made, the tests end with the reason.
std::string make_temporary_directory(std::string_view prefix);

}  // namespace korvel::testing
