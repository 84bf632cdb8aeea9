// What `korvel --help` and `korvel --version` print. The call is decided from its
// words alone, before the machine starts, so neither takes the display's lock,
// paints or asks the terminal anything.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// The usage or the version text when the words are that one option alone; else
// empty, and the words mean what the command syntax says.
std::string program_information(const std::vector<std::string>& words);

}  // namespace korvel
