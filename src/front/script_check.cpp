// The check of scripts and command lines; see script_check.h. The notes quote the
// lines in CP437, as the commands read them, and are told as a person reads them,
// control codes in their PC forms: a line of a script never sends the terminal a
// control sequence.
#include "front/script_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "console/pc_console.h"
#include "front/dispatcher.h"
#include "front/front_end.h"
#include "system/script_file.h"
#include "text/cp437.h"

namespace korvel {
namespace {

constexpr int kClean = 0;
constexpr int kFound = 1;
constexpr int kUnreadable = 2;

constexpr const char* kLineCut =
    "the line is longer than 255 characters: only its first 255 are read, the rest is skipped";

// Written whole, as one write.
void tell(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// A script read line by line as `korvel I` reads it: each line is read before the
// end of the file is looked for, so an empty file is one empty line.
int check_script(const std::string& system_name, const std::string& shown_name) {
  ScriptFile file;
  if (!file.open(system_name, nullptr)) {
    tell("korvel: cannot read " + shown_name + ": " + std::strerror(errno) + "\n");
    return kUnreadable;
  }
  std::string report;
  int status = kClean;
  CheckState state;
  state.in_script = true;
  TextString line;
  for (long number = 1;; ++number) {
    if (!file.read_line(line)) {
      tell(report + "korvel: cannot read " + shown_name + ": " + file.error() + "\n");
      return kUnreadable;
    }
    Notes notes;
    // A first line "#!..." makes the file run itself through korvel I: it matches
    // no keyword, on purpose.
    if (number > 1 || line.view().substr(0, 2) != "#!") {
      if (file.line_cut()) notes.push_back(kLineCut);
      check_command(line, state, notes);
    }
    for (const std::string& note : notes) {
      report += shown_name + ":" + std::to_string(number) + ": " + cp437_to_display_utf8(note) + "\n";
    }
    if (!notes.empty()) status = kFound;
    bool failed = false;
    if (file.at_end(failed)) {
      if (failed) {
        tell(report + "korvel: cannot read " + shown_name + ": " + file.error() + "\n");
        return kUnreadable;
      }
      break;
    }
  }
  tell(report);
  return status;
}

// The characters of the command line the words make before it is cut to 255, as
// the run joins them: a blank before each word, the blanks at its start dropped
// only after the cut.
std::size_t joined_length(const std::vector<std::string>& words) {
  std::size_t length = 0;
  for (const std::string& word : words) length += 1 + system_text_to_cp437(word).size();
  return length;
}

// The call the words make, as its route takes it: a script, a command line, or a
// help screen (which has nothing to check).
int check_words(const std::vector<std::string>& words) {
  const std::vector<TextString> arguments = argument_texts(words);
  switch (route_of(arguments)) {
    case Route::kFunctionList:
    case Route::kCommandFormat:
    case Route::kCommandHelp:
      return kClean;
    case Route::kScript: {
      const std::string name = words.size() >= 2 ? words[1] : std::string();
      return check_script(name, name.empty() ? "-" : name);
    }
    case Route::kCommand:
      break;
  }
  const TextString line = joined_command_line(arguments);
  CheckState state;
  Notes notes;
  if (joined_length(words) > TextString::capacity) {
    notes.push_back("the command line is longer than 255 characters: only its first 255 are run");
  }
  check_command(line, state, notes);
  // A lone word that is no command was perhaps meant as a file.
  if (words.size() == 1 && line.find('(') == 0 && !notes.empty() && read_keyword(line).entry == nullptr) {
    notes.front() += " (nor a file)";
  }
  std::string report;
  for (const std::string& note : notes) report += "korvel: " + cp437_to_display_utf8(note) + "\n";
  tell(report);
  return notes.empty() ? kClean : kFound;
}

bool names_a_file(const std::string& word) {
  struct stat status {};
  return word == "-" || stat(word.c_str(), &status) == 0;
}

// Whether the words are script files: the first names one (or is "-"), or,
// though it names none, they are several and the call they make would do
// nothing: its first word holds no "(", it names no route and no command. Those
// were meant as files, the first one missing.
bool are_script_files(const std::vector<std::string>& words) {
  if (names_a_file(words.front())) return true;
  if (words.size() < 2 || words.front().find('(') != std::string::npos) return false;
  const std::vector<TextString> arguments = argument_texts(words);
  return route_of(arguments) == Route::kCommand && read_keyword(joined_command_line(arguments)).entry == nullptr;
}

}  // namespace

int check_call(const std::vector<std::string>& words) {
  if (words.empty()) {
    tell("korvel: --check needs script files (- for standard input) or a command\n");
    return kUnreadable;
  }
  // Set but empty, COMSPEC stops every call before its first command.
  if (PcConsole::environment_value("COMSPEC").empty()) {
    tell("korvel: COMSPEC is empty: every call shows \"Unable to locate COMMAND.COM - Please Set COMSPEC Value\" "
         "and runs nothing\n");
    return kFound;
  }
  if (!are_script_files(words)) return check_words(words);
  int status = kClean;
  for (const std::string& word : words) {
    // An empty name would open standard input, which only "-" names here.
    if (word.empty()) {
      tell("korvel: cannot read \"\": No such file or directory\n");
      status = kUnreadable;
      continue;
    }
    const int file_status = word == "-" ? check_script("", "-") : check_script(word, word);
    status = std::max(status, file_status);
  }
  return status;
}

}  // namespace korvel
