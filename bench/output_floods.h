// The kinds of output a terminal's speed is measured on, made in memory: plain
// ASCII text, colour-heavy text (an SGR before every word, as `ls --color`, grep
// and syntax-coloured sources write it), box drawing (three UTF-8 bytes a
// character) and the recordings of full-screen programs in tests/data/recordings
// one after the other. Shared by the benchmarks of the session's output.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

struct Flood {
  const char* name;  // as the figures name it
  std::string bytes;
  long characters;  // printable characters in it (for the recordings: bytes)
};

// Lines of 72 characters from `alphabet` and a newline, until `characters`.
inline std::string text_lines(const std::vector<std::string>& alphabet, long characters) {
  constexpr int kLine = 72;
  std::string line;
  for (int i = 0; i < kLine; ++i) line += alphabet[static_cast<std::size_t>(i * 7) % alphabet.size()];
  line += '\n';
  std::string out;
  for (long written = 0; written < characters; written += kLine + 1) out += line;
  return out;
}

inline Flood ascii_flood(long characters) {
  std::vector<std::string> alphabet;
  for (int i = 0; i < 90; ++i) alphabet.emplace_back(1, static_cast<char>('!' + i));
  return {"ASCII", text_lines(alphabet, characters), characters};
}

inline Flood box_flood(long characters) {
  std::vector<std::string> alphabet;
  for (const char* c : {"─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "═", "║", "╔", "╗", "╚", "╝", "░",
                        "▒", "█"}) {
    alphabet.emplace_back(c);
  }
  return {"box-drawing", text_lines(alphabet, characters), characters};
}

// Words of two to nine letters, each after an SGR of its own (the 16 colours,
// bold, 256 colours, 24-bit, a reset), until `bytes` bytes.
inline Flood colour_flood(long bytes) {
  const char* const colours[] = {"\x1b[31m", "\x1b[1;32m", "\x1b[0m",          "\x1b[34m",
                                 "\x1b[38;5;208m", "\x1b[1;33;44m", "\x1b[36m", "\x1b[38;2;200;120;40m",
                                 "\x1b[m",   "\x1b[35m",    "\x1b[90m",         "\x1b[01;34m"};
  std::string out;
  long characters = 0;
  int column = 0;
  for (unsigned i = 0; static_cast<long>(out.size()) < bytes; ++i) {
    const int length = 2 + static_cast<int>((i * 5) % 8);
    if (column + length + 1 > 79) {
      out += "\x1b[m\n";
      column = 0;
    }
    out += colours[i % (sizeof colours / sizeof colours[0])];
    for (int k = 0; k < length; ++k) out.push_back(static_cast<char>('a' + (i + static_cast<unsigned>(k)) % 26));
    out.push_back(' ');
    column += length + 1;
    characters += length + 1;
  }
  return {"colour-heavy", out, characters};
}

// The recordings of vim, less, man, htop, dialog and mc, over and over, until
// `bytes` bytes.
inline Flood recordings_flood(const std::string& directory, long bytes) {
  std::string all;
  for (const char* name : {"vim", "less", "man", "htop", "dialog", "mc"}) {
    std::ifstream in(directory + "/" + name + ".typescript", std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string out;
  while (!all.empty() && static_cast<long>(out.size()) < bytes) out += all;
  return {"recordings", out, static_cast<long>(out.size())};
}

}  // namespace bench
