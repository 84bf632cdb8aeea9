// Where the display file lives: the file named by KORVEL_SCREEN, else one file per
// terminal session in a private per-user directory ($XDG_RUNTIME_DIR/korvel, else a
// directory of the user's own with mode 0700). A call that is the first of its
// session there also clears away the files of sessions that have ended.
#pragma once

#include <string>

namespace korvel {

// The display file's path, creating the private directory when needed. `tty_fd` is
// the controlling terminal, or -1 when there is none. False, with `error` set, when
// the directory belongs to another user, is a symbolic link or cannot be made.
bool find_display_path(int tty_fd, std::string& path, std::string& error);

// The private per-user directory itself, made when needed; refused as above.
bool private_display_directory(std::string& dir, std::string& error);

}  // namespace korvel
