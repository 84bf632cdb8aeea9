// Writes a bash completion from its template: korvel's with the command keywords
// taken from the keyword table, korvel-read's with the key names taken from the
// key table, so that a completion offers exactly the words the program takes.
//   korvel_completion TEMPLATE OUTPUT
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "commands/keyword_table.h"
#include "terminal/key_names.h"
#include "terminal/pc_keys.h"

namespace {

std::string keywords() {
  std::string words;
  for (const korvel::KeywordEntry& entry : korvel::keyword_table()) {
    if (!words.empty()) words += ' ';
    words += entry.keyword;
  }
  return words;
}

// The names of the keys a script waits for most: Enter, Escape, Tab, Backspace and
// the plain extended keys.
std::string key_names() {
  std::string words;
  for (const std::uint8_t code : std::initializer_list<std::uint8_t>{13, 27, 9, 8}) words += korvel::key_name({code, 0}) + ' ';
  for (const korvel::ExtendedKeyCodes& key : korvel::kExtendedKeys) {
    words += key.name;
    words += ' ';
  }
  words.pop_back();
  return words;
}

bool read_file(const char* path, std::string& text) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

bool write_file(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: korvel_completion TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::string text;
  if (!read_file(argv[1], text)) {
    std::fprintf(stderr, "korvel_completion: cannot read %s\n", argv[1]);
    return 1;
  }
  bool filled = false;
  for (const auto& [placeholder, words] : {std::pair<std::string_view, std::string>{"@KORVEL_KEYWORDS@", keywords()},
                                           {"@KORVEL_KEY_NAMES@", key_names()}}) {
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos) continue;
    text.replace(at, placeholder.size(), words);
    filled = true;
  }
  if (!filled) {
    std::fprintf(stderr, "korvel_completion: %s holds no placeholder\n", argv[1]);
    return 1;
  }
  if (!write_file(argv[2], text)) {
    std::fprintf(stderr, "korvel_completion: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
