// Finding the display file; see display_location.h.
#include "display_file/display_location.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include "display_file/ended_displays.h"

namespace korvel {
namespace {

// The private directory: made with mode 0700 when missing, and refused when it is
// a symbolic link, not a directory, or another user's.
bool private_directory(const std::string& dir, std::string& error) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create the display directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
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

// The terminal's own device. /dev/tty stands for whichever terminal is the
// controlling one, and its own device numbers are those of /dev/tty itself (5,0);
// the kernel tells which terminal it is.
dev_t terminal_device(int tty_fd) {
  if (unsigned int device = 0; ioctl(tty_fd, TIOCGDEV, &device) == 0) return static_cast<dev_t>(device);
  struct stat info {};
  fstat(tty_fd, &info);
  return info.st_rdev;
}

// The terminal's name below /dev: that of a standard stream open on the same
// terminal, else the pseudo-terminal of that number, else its device numbers.
std::string terminal_name(dev_t device) {
  for (int fd = 0; fd <= 2; ++fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || info.st_rdev != device) continue;
    if (const char* tty = ttyname(fd); tty != nullptr && std::strncmp(tty, "/dev/", 5) == 0) return tty + 5;
  }
  const std::string pts = "pts/" + std::to_string(minor(device));
  if (struct stat info {}; stat(("/dev/" + pts).c_str(), &info) == 0 && S_ISCHR(info.st_mode) &&
                           info.st_rdev == device) {
    return pts;
  }
  return "tty-" + std::to_string(major(device)) + "-" + std::to_string(minor(device));
}

// The controlling terminal and its session, as a file name: "pts-3.4711".
std::string session_name(int tty_fd) {
  if (tty_fd < 0) return "detached";
  std::string name = terminal_name(terminal_device(tty_fd));
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  const pid_t session = tcgetsid(tty_fd);
  return name + "." + std::to_string(session < 0 ? getsid(0) : session);
}

}  // namespace

bool find_display_path(int tty_fd, std::string& path, std::string& error) {
  if (const char* named = std::getenv("KORVEL_SCREEN"); named != nullptr && *named != '\0') {
    path = named;
    return true;
  }
  std::string dir;
  if (!private_display_directory(dir, error)) return false;
  path = dir + "/" + session_name(tty_fd);
  if (struct stat info {}; lstat(path.c_str(), &info) != 0 && errno == ENOENT) remove_ended_displays(dir);
  return true;
}

bool private_display_directory(std::string& dir, std::string& error) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    dir = std::string(runtime) + "/korvel";
  } else {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/korvel-" + std::to_string(geteuid());
  }
  return private_directory(dir, error);
}

}  // namespace korvel
