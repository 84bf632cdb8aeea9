// The standard descriptors made safe before a program opens anything: a closed
// standard input, output or error gets /dev/null, so that no file the program
// opens (the display file above all) takes its number and receives what was meant
// for it. What was closed is remembered: an answer for a closed output cannot be
// given, and the program says so.
#pragma once

namespace korvel {

struct ClosedDescriptors {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each of 0, 1 and 2 that is closed; the first thing every
// program does. Ends the program with status 1 when /dev/null cannot be opened.
ClosedDescriptors open_closed_standard_descriptors();

}  // namespace korvel
