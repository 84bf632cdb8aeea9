// How much of korvel's code a headless call maps: the kernel maps a program's file
// in 64 KB windows around each page a call first touches, and the link places the
// functions such a call runs together, so that it maps a few windows of the code
// instead of nearly all of it. The call is stopped as it ends, under ptrace, and
// its map of pages read from /proc; when the list of a call's functions the link
// follows has gone stale (scripts/call-order lists them again), this fails.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/program.h"
#include "support/traced_call.h"

namespace korvel::testing {
namespace {

struct MappedCode {
  long size_kib = 0;      // korvel's executable mapping
  long resident_kib = 0;  // of it, the pages the call has mapped
};

// The executable mapping of `path` in process `pid`, from its smaps.
MappedCode mapped_code(pid_t pid, const std::string& path) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  MappedCode code;
  bool in_code = false;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream words(line);
    std::string first, second, third, fourth, fifth, sixth;
    words >> first >> second;
    if (first.find('-') != std::string::npos && second.size() == 4) {
      words >> third >> fourth >> fifth >> sixth;
      in_code = second[2] == 'x' && sixth == path;
    } else if (in_code && first == "Size:") {
      code.size_kib += std::stol(second);
    } else if (in_code && first == "Rss:") {
      code.resident_kib += std::stol(second);
    }
  }
  return code;
}

// Runs korvel with `command` and no terminal (TERM=dumb), stops it as it ends,
// and gives what of its code it had mapped by then.
MappedCode code_mapped_by_a_call(const std::string& display, const std::string& command) {
  const pid_t pid = start_traced_call(display, command, false);
  if (pid < 0) {
    ADD_FAILURE() << "korvel did not stop at its start under ptrace";
    return {};
  }
  int status = 0;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  const bool at_exit = WIFSTOPPED(status) && status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
  const MappedCode code = at_exit ? mapped_code(pid, KORVEL_BINARY) : MappedCode{};
  if (WIFSTOPPED(status)) {
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(at_exit) << "korvel did not stop at its end (status " << status << ")";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return code;
}

TEST(CallPages, AHeadlessCallMapsLessThanHalfItsCode) {
  if (!KORVEL_CALL_ORDERED) GTEST_SKIP() << "this build links the programs without the order of a call's functions";
  ProgramFixture fixture;
  ASSERT_EQ(fixture.korvel({"XY(1,1)"}).exit_status, 0);
  const MappedCode code = code_mapped_by_a_call(fixture.display_path(), "XY(1,1)");
  // The programs' code is some 1.1 MB linked statically, 350 kB against the
  // system's shared libraries (-DKORVEL_STATIC=OFF, as distributions build it).
  ASSERT_GT(code.size_kib, 256);
  // Linked without the order, a call maps nearly all of its code; with it, 3
  // windows (192 kB) of the static program's on the processor the list was made
  // on. Half leaves room for what another processor runs instead (the C
  // library's other variants of its string functions, another maker's cache
  // tables), a window each.
  EXPECT_LE(code.resident_kib, code.size_kib / 2)
      << "kB of " << code.size_kib << " kB of code; scripts/call-order lists a call's functions again";
}

}  // namespace
}  // namespace korvel::testing
