// Fuzz target: the display-file loader. The input is a display file's bytes.
// Checked: a file that is refused is left as it was; a display that is read and
// written back loads again as the same display.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "display_file/display_file.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// One file for the whole run, in the temporary directory.
const std::string& file_path() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/korvel-fuzz-display-XXXXXX";
    const int fd = mkstemp(pattern.data());
    require(fd >= 0);
    close(fd);
    return pattern;
  }();
  return path;
}

std::string contents(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  require(fd >= 0);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = file_path();
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  require(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size));
  close(fd);

  korvel::DisplayState state;
  {
    korvel::DisplayFile file(path);
    const korvel::DisplayFile::Taken taken = file.lock_and_read(state);
    require(taken != korvel::DisplayFile::Taken::kInterrupted);
    if (taken == korvel::DisplayFile::Taken::kRefused) {
      require(!file.write_back(state));
      require(contents(path) == std::string(reinterpret_cast<const char*>(data), size));
      return 0;
    }
    require(file.write_back(state));
  }
  korvel::DisplayFile again(path);
  korvel::DisplayState loaded;
  require(again.lock_and_read(loaded) == korvel::DisplayFile::Taken::kRead);
  require(loaded == state);
  return 0;
}
