// Writes korvel's bash completion from its template, with the command keywords
// taken from the keyword table, so that the completion offers exactly the keywords
// korvel runs.
//   korvel_completion TEMPLATE OUTPUT
#include <cstdio>
#include <string>

#include "front/keyword_table.h"

namespace {

constexpr std::string_view kPlaceholder = "@KORVEL_KEYWORDS@";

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
  std::string keywords;
  for (const korvel::KeywordEntry& entry : korvel::keyword_table()) {
    if (!keywords.empty()) keywords += ' ';
    keywords += entry.keyword;
  }
  const std::size_t at = text.find(kPlaceholder);
  if (at == std::string::npos) {
    std::fprintf(stderr, "korvel_completion: %s holds no %s\n", argv[1], kPlaceholder.data());
    return 1;
  }
  text.replace(at, kPlaceholder.size(), keywords);
  if (!write_file(argv[2], text)) {
    std::fprintf(stderr, "korvel_completion: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
