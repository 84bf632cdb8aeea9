// Making a test's temporary directory; see temporary_directory.h.
#include "support/temporary_directory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvel::testing {

// Builds a name pattern whose six X's mkdtemp replaces in place, so the string returned is already
// the path of the new directory; on failure it prints the reason and exits with status 1.
std::string make_temporary_directory(std::string_view prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = base != nullptr && *base != '\0' ? base : "/tmp";
  pattern += "/";
  pattern += prefix;
  pattern += "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a temporary directory %s: %s\n", pattern.c_str(), std::strerror(errno));
    std::exit(1);
  }
  return pattern;
}

}  // namespace korvel::testing
