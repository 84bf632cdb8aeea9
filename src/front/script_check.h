// `korvel --check`: scripts, or the command of a call, read as the run reads them,
// with nothing run: no display is opened, nothing painted, no program started and
// no time waited. Every line that would not do what it seems to is told on
// standard error as FILE:LINE: message, the way compilers tell theirs.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// Checks the words after --check: script files ("-" is standard input) when the
// first names a file or is "-", else the call those words make. The exit status:
// 0 when nothing was found, 1 when something was, 2 when a file cannot be read.
int check_call(const std::vector<std::string>& words);

}  // namespace korvel
