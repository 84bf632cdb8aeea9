// Fuzz target: the script reader and interpreter. The input is a script file's
// bytes; it is read line by line and every line runs on a display in memory.
// Checked: every line is read once, so no more lines run than the file has line
// ends (plus a last line without one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "console/run_state.h"
#include "front/script_interpreter.h"
#include "fuzz_console.h"
#include "system/script_file.h"

namespace {

// The bytes as a file of their own, named through /proc.
class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("script", MFD_CLOEXEC)) {
    if (fd_ < 0 || write(fd_, data, size) != static_cast<ssize_t>(size)) std::abort();
    name_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  const std::string& name() const { return name_; }

 private:
  int fd_;
  std::string name_;
};

std::size_t most_lines(const std::uint8_t* data, std::size_t size) {
  std::size_t ends = 1;
  for (std::size_t i = 0; i < size; ++i) ends += data[i] == '\n' || data[i] == '\r';
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const MemoryFile file(data, size);

  korvel::ScriptFile reader;
  if (!reader.open(file.name(), nullptr)) std::abort();
  std::size_t lines = 0;
  bool failed = false;
  while (!reader.at_end(failed)) {
    korvel::TextString line;
    if (!reader.read_line(line)) std::abort();
    if (++lines > most_lines(data, size)) std::abort();
  }
  if (failed) std::abort();

  korvel::Display display;
  korvel::fuzzing::FuzzConsole console(display);
  korvel::RunState run(console);
  run_script(run, "fuzzed", file.name());
  korvel::fuzzing::check_display(display);
  return 0;
}
