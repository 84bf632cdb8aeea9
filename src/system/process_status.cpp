// Reading /proc/PID/stat; see process_status.h.
#include "system/process_status.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvel {

bool read_process_status(long pid, ProcessStatus& status) {
  // Zero and negative numbers name no single process, so no path is built from them.
  if (pid <= 0) return false;
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  // Leaves one byte for the terminator that the string searches below rely on.
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return false;
  text[n] = '\0';
  // "PID (NAME) STATE PARENT ...": the name may hold anything, so the fields are
  // read from after its last ')'.
  const char* name_start = std::strchr(text, '(');
  // For "7 (a) b) S 1" this gives the name "a) b", the state 'S' and the parent 1.
  const char* name_end = std::strrchr(text, ')');
  // The tests run left to right, so no byte beyond the terminator is looked at.
  if (name_start == nullptr || name_end == nullptr || name_end < name_start || name_end[1] != ' ' ||
      name_end[2] == '\0' || name_end[3] != ' ') {
    return false;
  }
  char* parsed_end = nullptr;
  const long parent = std::strtol(name_end + 4, &parsed_end, 10);
  if (parsed_end == name_end + 4) return false;
  // `status` is filled in only once every field has parsed; on false it is as the caller left it.
  status.name.assign(name_start + 1, name_end);
  status.state = name_end[2];
  status.parent = parent;
  return true;
}

const char* process_state_words(char state) {
  switch (state) {
    case 'T':
    case 't': return "stopped";
    case 'R': return "running";
    case 'S':
    case 'D':
    case 'I': return "asleep";
    case 'Z':
    case 'X': return "ended";
    default: return "";
  }
}

}  // namespace korvel
