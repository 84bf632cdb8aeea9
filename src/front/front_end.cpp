// Start-up, routing and the exit steps; see front_end.h.
#include "front/front_end.h"

#include <algorithm>

#include "commands/keyword_table.h"
#include "console/console_helpers.h"
#include "front/dispatcher.h"
#include "front/script_interpreter.h"
#include "help/help_screens.h"
#include "text/cp437.h"
#include "text/text_utils.h"

namespace korvel {
namespace {

// The first bytes of a word that can matter: 255 characters of at most four bytes
// each, cut where a character begins (at most three bytes earlier) so that a UTF-8
// word stays whole UTF-8.
std::string_view leading_bytes(std::string_view word) {
  std::size_t cut = std::min(word.size(), 4 * TextString::capacity);
  // If a three-byte character fills bytes 1018 to 1020 of a longer word, byte 1020 is a
  // continuation byte and `cut` steps back from 1020 to 1018, which drops that character whole.
  for (int back = 0; back < 3 && cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80;
       ++back) {
    --cut;
  }
  return word.substr(0, cut);
}

// Counts from 1, so `number` must be at least 1; an argument that was not given comes back empty.
TextString argument(const std::vector<TextString>& arguments, std::size_t number) {
  return number <= arguments.size() ? arguments[number - 1] : TextString();
}

}  // namespace

std::vector<TextString> argument_texts(const std::vector<std::string>& words) {
  std::vector<TextString> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) arguments.emplace_back(system_text_to_cp437(leading_bytes(word)));
  return arguments;
}

Route route_of(const std::vector<TextString>& arguments) {
  const TextString first = argument(arguments, 1);
  if (first == "*") return Route::kFunctionList;
  if (first == "?") return argument(arguments, 2).empty() ? Route::kCommandFormat : Route::kCommandHelp;
  if (first == "I" || first == "i") return Route::kScript;
  return Route::kCommand;
}

TextString joined_command_line(const std::vector<TextString>& arguments) {
  TextString joined;
  for (const TextString& word : arguments) joined.append(' ').append(word);
  return trim_left(joined);
}

void run_program_pass(RunState& run, const std::vector<std::string>& words) {
  const std::vector<TextString> arguments = argument_texts(words);

  run.echo_on = false;
  run.screen_saved = {false, false, false};
  run.in_script = false;
  run.cursor_on = true;
  run.cursor_switched = false;
  // The cursor's shape as the call found it, for a call that a signal ends.
  VideoRegisters found_cursor;
  found_cursor.ax = 0x0300;
  run.console.video_bios_call(found_cursor);
  run.comspec_path = run.console.get_env("COMSPEC");
  if (run.comspec_path.empty()) {
    set_background(run.console, 0);
    run.console.console_clear();
    write_at(run.console, 1, 1, 0, 7, "Unable to locate COMMAND.COM - Please Set COMSPEC Value");
    run.ended = true;
    return;
  }
  run.help_topic = upper_case(argument(arguments, 2));

  switch (route_of(arguments)) {
    case Route::kFunctionList:
      show_function_list(run);
      break;
    case Route::kCommandFormat:
      show_command_format(run);
      break;
    case Route::kCommandHelp:
      // A topic that no keyword matches draws nothing at all.
      if (const CommandScreen* screen = find_command_screen(run.help_topic.view())) show_command_help(run, *screen);
      break;
    case Route::kScript:
      run_script(run, argument(arguments, 2), words.size() >= 2 ? words[1] : std::string());
      break;
    case Route::kCommand:
      run.command_line = joined_command_line(arguments);
      dispatch_command(run, run.command_line);
      break;
  }
  if (!run.stopped()) {
    exit_steps(run);
  } else if (run.console.interrupted() && run.cursor_switched) {
    // A signal ends the call before its exit steps: a cursor that it switched (CON,
    // COFF) ends as they would leave it; any other as the call found it, so that a
    // cursor its drawing hid (a box, a help screen) is shown again and one hidden
    // before stays hidden.
    exit_steps(run);
  } else if (run.console.interrupted()) {
    found_cursor.ax = 0x0100;
    run.console.video_bios_call(found_cursor);
  }
}

void exit_steps(RunState& run) {
  if (run.cursor_on) cursor_show(run.console, run.video_registers);
  run.ended = true;
}

}  // namespace korvel
