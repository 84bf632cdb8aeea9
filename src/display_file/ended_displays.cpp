// Removing the display files of ended sessions; see ended_displays.h.
#include "display_file/ended_displays.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/process_gone.h"

namespace korvel {
namespace {

// The number after the last "." of a name, with the part before it.
bool split_name(std::string_view name, std::string_view& stem, pid_t& number) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
  const std::string_view digits = name.substr(dot + 1);
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (failure != std::errc() || end != digits.data() + digits.size() || number <= 0) return false;
  stem = name.substr(0, dot);
  return true;
}

// Only a process that is gone counts as gone: one that cannot be asked about
// (another user's, say) is taken to be alive.
bool session_ended(pid_t session) {
  const pid_t found = getsid(session);
  if (found < 0) return errno == ESRCH;
  return found != session;
}

bool ended(std::string_view name) {
  std::string_view stem;
  pid_t number = 0;
  if (!split_name(name, stem, number)) return false;
  return stem == "session" || stem == "answers" ? process_gone(number) : session_ended(number);
}

// Unlinks the entry while holding its lock, so that a call using the file just
// now keeps it.
void remove_unused(int dir_fd, const char* name) {
  const int fd = openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0) {
    unlinkat(dir_fd, name, 0);
  }
  close(fd);
}

}  // namespace

void remove_ended_displays(const std::string& dir) {
  DIR* entries = opendir(dir.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    if (ended(entry->d_name)) remove_unused(dirfd(entries), entry->d_name);
  }
  closedir(entries);
}

}  // namespace korvel
