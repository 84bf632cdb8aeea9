// Finding the display file; see display_location.h.
#include "platform/display_location.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace korvel {
namespace {

// The private directory: made with mode 0700 when missing, and refused when it is
// a symbolic link, not a directory, or another user's.
bool private_directory(const std::string& dir, std::string& error) {
  // A directory that already exists is no failure here; the checks below apply to it just as to a
  // new one. Only the last path component is created, so a missing parent is an error.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create the display directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // lstat does not follow a final link; with stat the link test below could not succeed.
  if (lstat(dir.c_str(), &info) != 0) {
    error = "cannot use the display directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    error = "refusing the display directory " + dir + ": it is a symbolic link";
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "refusing the display directory " + dir + ": it is not a directory";
    return false;
  }
  if (info.st_uid != geteuid()) {
    error = "refusing the display directory " + dir + ": it belongs to another user";
    return false;
  }
  return true;
}

// The controlling terminal and its session, as a file name: "pts-3.4711".
std::string session_name(int tty_fd) {
  if (tty_fd < 0) return "detached";
  std::string name;
  for (int fd = 0; fd <= 2 && name.empty(); ++fd) {
    struct stat a {}, b {};
    // Comparing device numbers keeps a standard stream that is on some other terminal from giving
    // its name.
    if (isatty(fd) && fstat(fd, &a) == 0 && fstat(tty_fd, &b) == 0 && a.st_rdev == b.st_rdev) {
      if (const char* tty = ttyname(fd)) name = tty;
    }
  }
  if (name.rfind("/dev/", 0) == 0) name.erase(0, 5);
  // No standard stream led to a name, so the terminal's device number makes one.
  if (name.empty()) {
    struct stat info {};
    fstat(tty_fd, &info);
    name = "tty" + std::to_string(static_cast<unsigned long long>(info.st_rdev));
  }
  // "/dev/pts/3" has become "pts/3" by now; replacing the slash gives "pts-3", a single file name
  // inside the directory.
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  const pid_t session = tcgetsid(tty_fd);
  // When the terminal's session cannot be had, the process's own session id stands in.
  return name + "." + std::to_string(session < 0 ? getsid(0) : session);
}

}  // namespace

bool find_display_path(int tty_fd, std::string& path, std::string& error) {
  // KORVEL_SCREEN is taken as it stands, and no directory is made or checked for it. Set but
  // empty, it counts as unset.
  if (const char* named = std::getenv("KORVEL_SCREEN"); named != nullptr && *named != '\0') {
    path = named;
    return true;
  }
  std::string dir;
  if (!private_display_directory(dir, error)) return false;
  path = dir + "/" + session_name(tty_fd);
  return true;
}

bool private_display_directory(std::string& dir, std::string& error) {
  // Only absolute paths are accepted from the environment. With neither variable usable, effective
  // user 1000 gets "/tmp/korvel-1000"; the id keeps users apart in a shared directory.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    dir = std::string(runtime) + "/korvel";
  } else {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/korvel-" + std::to_string(geteuid());
  }
  return private_directory(dir, error);
}

}  // namespace korvel
