// A script file read as bytes, one command line at a time. A line ends at CR (an LF
// right after it belongs to the line end) or at an LF alone; Ctrl-Z ends the file.
// Reading is buffered, so a script of any length runs in constant memory.
#pragma once

#include <string>

#include "display/display_host.h"
#include "text/text_string.h"

namespace korvel {

class ScriptFile {
 public:
  ScriptFile() = default;
  ~ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // Opens the named file for reading; the empty name reads standard input. False
  // when it cannot be opened or is a directory. When a read would wait (a pipe, or
  // lines typed at the terminal), `host` is told: the display is shown and let go
  // meanwhile, and for a terminal the terminal is in its normal modes, so what is
  // typed echoes and can be edited.
  bool open(const std::string& name, DisplayHost* host);
  // The next line, at most 255 characters of it (the rest of a longer line is
  // skipped) and turned into CP437. False, with `error()` set, when reading fails.
  bool read_line(TextString& line);
  // Whether the line read last was longer than 255 characters, its rest skipped.
  bool line_cut() const { return line_cut_; }
  // True when nothing but the end of the file or a Ctrl-Z is left.
  bool at_end(bool& failed);

  const std::string& error() const { return error_; }

 private:
  // The next byte without taking it: -1 at the physical end, -2 on a read failure.
  int peek();

  // Reads into the buffer, letting go of the display when the read would wait.
  ssize_t fill();

  int fd_ = -1;
  bool owns_fd_ = false;
  bool from_terminal_ = false;
  DisplayHost* host_ = nullptr;
  bool ended_ = false;  // a Ctrl-Z or the physical end was reached
  bool line_cut_ = false;
  char buffer_[65536];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::string error_;
};

}  // namespace korvel
