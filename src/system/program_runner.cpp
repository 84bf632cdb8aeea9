// Finding and running child programs; see program_runner.h.
#include "system/program_runner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/signals.h"
#include "text/cp437.h"

extern char** environ;

namespace korvel {
namespace {

bool exists(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a link whose target is missing still exists here; it is
  // `runnable` that then turns it down.
  return lstat(path.c_str(), &status) == 0;
}

// Only the letters a to z change, whatever the locale, so the bytes of other UTF-8 characters must
// match exactly.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// The entry of `directory` whose name matches `name` ignoring case.
std::optional<std::string> entry_ignoring_case(const std::string& directory, const std::string& name) {
  // An empty directory is the start of a relative path, hence the current directory.
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    // Keeping the smallest name makes the choice independent of the order in which readdir lists
    // them: "TWIN.EXE" wins over "twin.exe".
    if (same_ignoring_case(candidate, name) && (!found || candidate < *found)) found = std::string(candidate);
  }
  closedir(dir);
  return found;
}

std::string system_text(std::string_view cp437) { return cp437_to_system_text(cp437); }

// A regular file (after links) that this process may execute.
bool runnable(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// The path without the ".EXE" that CEX appended, when the name it was given had no
// extension of its own (a dot after the first character of its last component).
std::optional<std::string> without_appended_exe(const std::string& path) {
  constexpr std::string_view kSuffix = ".EXE";
  if (!path.ends_with(kSuffix)) return std::nullopt;
  const std::string bare = path.substr(0, path.size() - kSuffix.size());
  const std::size_t slash = bare.rfind('/');
  const std::string_view name = std::string_view(bare).substr(slash == std::string::npos ? 0 : slash + 1);
  // The search starts at the second character, so "/.hidden.EXE" yields "/.hidden", while
  // "/run.sh.EXE" yields nothing because "run.sh" has a dot of its own.
  if (name.empty() || name.find('.', 1) != std::string_view::npos) return std::nullopt;
  return bare;
}

}  // namespace

std::optional<std::string> find_program_file(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (path.size() >= 2 && path[1] == ':' && fold(path[0]) >= 'A' && fold(path[0]) <= 'Z') return std::nullopt;
  // A path that exists as written settles the matter: if it may not run, no other spelling is
  // tried.
  if (exists(path)) return runnable(path) ? std::optional<std::string>(path) : std::nullopt;

  // `found` holds the part resolved so far, with its slash at the end, so that a name can be
  // appended directly. "/UTIL/LIST.EXE" goes through "/" and "/Util/" to "/Util/List.Exe".
  std::string found = path.front() == '/' ? "/" : "";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    // Doubled slashes and one at the end give empty names, which are skipped.
    if (name.empty()) continue;
    std::string candidate = found + name;
    if (!exists(candidate)) {
      // These have no letters that could be spelled otherwise, so a search of the directory could
      // not help.
      if (name == "." || name == "..") return std::nullopt;
      const std::optional<std::string> entry = entry_ignoring_case(found, name);
      if (!entry) return std::nullopt;
      candidate = found + *entry;
    }
    // A slash at the end of the path is kept, so a regular file named with one fails the check
    // below.
    found = end < path.size() ? candidate + "/" : candidate;
  }
  if (!runnable(found)) return std::nullopt;
  return found;
}

std::optional<ProgramLaunch> prepare_program(const TextString& path, const TextString& tail, ProgramPath kind,
                                             bool interpreter) {
  std::string dos_path(path.view());
  std::replace(dos_path.begin(), dos_path.end(), '\\', '/');
  std::optional<std::string> file = find_program_file(system_text(dos_path));
  // Reached also when the ".EXE" entry is a directory or may not be executed, since
  // `find_program_file` gives nullopt for those too.
  if (!file && kind == ProgramPath::kExeAppended) {
    if (const std::optional<std::string> bare = without_appended_exe(dos_path)) file = find_program_file(system_text(*bare));
  }
  if (!file) return std::nullopt;

  ProgramLaunch launch{*file, {*file}};
  // The match is exact: "/c echo" or a blank before "/C" falls through to the splitting below. The
  // rest stays one argument, even an empty one, so that the interpreter sees its quotes and blanks
  // unchanged.
  if (interpreter && tail.view().starts_with("/C ")) {
    launch.arguments.push_back("-c");
    launch.arguments.push_back(system_text(tail.view().substr(3)));
    return launch;
  }
  const std::string_view words = tail.view();
  std::size_t start = 0;
  while (start < words.size()) {
    std::size_t end = words.find(' ', start);
    if (end == std::string_view::npos) end = words.size();
    // Runs of blanks give empty words, which are dropped: " /S  two " becomes "/S" and "two".
    if (end > start) launch.arguments.push_back(system_text(words.substr(start, end - start)));
    start = end + 1;
  }
  return launch;
}

bool run_and_wait(const ProgramLaunch& launch) {
  std::vector<char*> argv;
  argv.reserve(launch.arguments.size() + 1);
  // The pointers refer to the strings inside `launch`, which must stay unchanged until the spawn.
  for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The child starts with the signals let through and the call's handlers in place.
  take_signal_handlers();
  // Writes out buffered output first, so that it appears ahead of what the child prints.
  std::fflush(nullptr);
  pid_t child = 0;
  // The file is used as a path, with no search along PATH, and the result is an error number,
  // nonzero on failure.
  if (posix_spawn(&child, launch.file.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // A signal can end the wait early; without the repeat the caller would go on while the child
  // still runs.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace korvel
