// Keyword extraction and dispatch; see dispatcher.h.
#include "front/dispatcher.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "commands/keyword_table.h"

namespace korvel {
namespace {

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The keyword in a piece of a command: its blanks at both ends trimmed, in
// capitals, cut to four characters. Worked on in place, since every script line
// passes here.
BoundedText<4> keyword_of(std::string_view text) {
  BoundedText<4> keyword;
  for (const char c : without_blanks(text).substr(0, BoundedText<4>::capacity)) keyword.append(capital(c));
  return keyword;
}

// The word a command text begins with as it was written, in capitals: what stands
// before the "(" when the keyword was read there, else the first word up to a
// blank. What the script writer meant, for the check's sentences.
std::string written_word(const TextString& command_text, const KeywordReading& reading) {
  std::string_view s = without_blanks(command_text.view().substr(0, reading.keyword_end));
  if (!reading.before_parenthesis) {
    s = without_blanks(command_text.view());
    s = s.substr(0, s.find(' '));
  }
  std::string word;
  for (const char c : s) word.push_back(capital(c));
  return word;
}

// The edits (a character added, dropped, changed, or two swapped) that turn one
// word into the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

void note_unknown(const TextString& command_text, const KeywordReading& reading, const std::string& word,
                  Notes& notes) {
  if (word == "I" || word == "?" || word == "*") {
    notes.push_back(quoted(word) + " is korvel's first word on a command line, not a command of a script");
    return;
  }
  if (find_keyword(word) != nullptr) {
    notes.push_back(word + " is not run: without \"(\" the keyword is the line's first four characters, " +
                    quoted(command_text.view().substr(0, reading.keyword_end)));
    return;
  }
  std::string note = word + ": no such command";
  for (const KeywordEntry& entry : keyword_table()) {
    if (edit_distance(word, entry.keyword) <= 1) {
      note += "; " + std::string(entry.keyword) + "?";
      break;
    }
  }
  notes.push_back(note);
}

}  // namespace

KeywordReading read_keyword(const TextString& command_text) {
  const std::string_view s = command_text.view();
  const std::size_t p = command_text.find('(');
  KeywordReading reading;
  reading.keyword = keyword_of(p <= 1 ? std::string_view() : s.substr(0, p - 1));
  reading.keyword_end = p - 1;
  reading.before_parenthesis = !reading.keyword.empty();
  if (reading.keyword.empty()) {
    reading.keyword_end = std::min<std::size_t>(s.size(), 4);
    reading.keyword = keyword_of(s.substr(0, 4));
  }
  reading.entry = find_keyword(reading.keyword.view());
  return reading;
}

BoundedText<4> command_keyword(const TextString& command_text) { return read_keyword(command_text).keyword; }

void dispatch_command(RunState& run, const TextString& command_text) {
  const KeywordReading reading = read_keyword(command_text);
  if (reading.entry != nullptr) reading.entry->run(run);
}

void check_command(const TextString& command_text, CheckState& state, Notes& notes) {
  const KeywordReading reading = read_keyword(command_text);
  if (reading.keyword.empty()) return;
  const std::string word = written_word(command_text, reading);
  if (reading.entry == nullptr) {
    note_unknown(command_text, reading, word, notes);
    return;
  }
  if (word != reading.keyword.view()) {
    notes.push_back(word + " runs as " + std::string(reading.entry->keyword) + ": " +
                    (reading.before_parenthesis
                         ? std::string("a keyword has at most four letters")
                         : "without \"(\" the keyword is the line's first four characters, " +
                               quoted(command_text.view().substr(0, reading.keyword_end))));
    return;
  }
  const std::size_t first = notes.size();
  reading.entry->check({command_text, reading.entry->keyword, reading.keyword_end, state}, notes);
  // Each note names its command, as the run's "Invalid ..." messages do already.
  const std::string invalid = "Invalid " + word;
  for (std::size_t i = first; i < notes.size(); ++i) {
    if (notes[i].rfind(invalid, 0) != 0) notes[i] = word + ": " + notes[i];
  }
}

}  // namespace korvel
