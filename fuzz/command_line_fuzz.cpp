// Fuzz target: the command line. The input is the argument words, split at NUL
// bytes, handed to one pass of the front end on a display in memory, and the
// command line they make to the check, whose every note must say something.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/run_state.h"
#include "front/dispatcher.h"
#include "front/front_end.h"
#include "fuzz_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back().push_back(static_cast<char>(data[i]));
    }
  }
  // A script is read from a file or standard input: the script reader's target
  // covers that, and standard input here would wait for ever.
  if (words[0] == "I" || words[0] == "i") return 0;
  korvel::CheckState state;
  korvel::Notes notes;
  korvel::check_command(korvel::joined_command_line(korvel::argument_texts(words)), state, notes);
  for (const std::string& note : notes) {
    if (note.empty()) std::abort();
  }

  korvel::Display display;
  korvel::fuzzing::FuzzConsole console(display);
  korvel::RunState run(console);
  korvel::run_program_pass(run, words);
  korvel::fuzzing::check_display(display);
  return 0;
}
