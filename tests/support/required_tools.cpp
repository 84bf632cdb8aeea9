// The look-up of the programs some tests need; see required_tools.h.
#include "support/required_tools.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::testing {

bool tool_installed(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view folders(path);
  while (true) {
    const std::size_t end = folders.find(':');
    // An empty folder in PATH is the working directory, as for the shell.
    const std::string_view folder = folders.substr(0, end);
    const std::string file = std::string(folder.empty() ? "." : folder) + "/" + name;
    struct stat status {};
    if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0) return true;
    if (end == std::string_view::npos) return false;
    folders.remove_prefix(end + 1);
  }
}

std::string missing_tools(std::initializer_list<const char*> names) {
  std::string missing;
  int count = 0;
  for (const char* name : names) {
    if (tool_installed(name)) continue;
    if (count > 0) missing += " and ";
    missing += name;
    ++count;
  }
  if (count == 0) return missing;
  return missing + (count == 1 ? " is not installed" : " are not installed");
}

}  // namespace korvel::testing
