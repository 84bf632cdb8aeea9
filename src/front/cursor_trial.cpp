// Trying a call's commands on a copy of the display; see cursor_trial.h.
#include "front/cursor_trial.h"

#include <sys/stat.h>

#include "console/pc_console.h"
#include "console/run_state.h"
#include "front/front_end.h"

namespace korvel {
namespace {

// Hears the console's first use of the cursor; nothing is shown or let go.
class TrialHost final : public DisplayHost {
 public:
  void cursor_read() override { decide(CursorNeed::kReads); }
  void cursor_placed() override { decide(CursorNeed::kPlaces); }
  // A child program moves the terminal's cursor before anything after it runs.
  void before_child() override { decide(CursorNeed::kPlaces); }
  bool decided() const { return need_ != CursorNeed::kUntouched; }
  CursorNeed need() const { return need_; }

 private:
  void decide(CursorNeed need) {
    if (!decided()) need_ = need;
  }
  CursorNeed need_ = CursorNeed::kUntouched;
};

// The console's screen rules on the copy; everything that would reach outside the
// call does nothing, and no key ever comes. The trial ends once it is decided.
class TrialConsole final : public PcConsole {
 public:
  TrialConsole(Display& display, TrialHost& host) : PcConsole(display, &host, nullptr), host_(host) {}
  ~TrialConsole() override = default;

  bool interrupted() const override { return host_.decided() || PcConsole::interrupted(); }
  void delay_ms(std::uint16_t) override {}
  void sound_start(std::uint16_t) override {}
  void sound_stop() override {}
  // A program that would not be found is passed over and places nothing.
  void run_program(const TextString& path, const TextString& tail, ProgramPath kind) override {
    if (program_launch(path, tail, kind)) host_.before_child();
  }
  int file_create(const TextString&) override { return kNoFile; }
  int file_open_existing(const TextString&) override { return kNoFile; }
  int file_write_record(const std::array<std::uint8_t, kCellBytes>&) override { return kNoFile; }
  int file_read_record(std::array<std::uint8_t, kCellBytes>&) override { return kNoFile; }
  int file_close() override { return kNoFile; }
  int file_erase(const TextString&) override { return kNoFile; }

 private:
  static constexpr int kNoFile = 2;
  TrialHost& host_;
};

// A script is read a second time only where reading cannot take anything from
// anyone or wait: a regular file. One that cannot be found gives its message.
bool script_can_be_tried(const std::vector<std::string>& words) {
  if (words.empty() || (words[0] != "I" && words[0] != "i")) return true;
  if (words.size() < 2 || words[1].empty()) return false;
  struct stat status {};
  return stat(words[1].c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

}  // namespace

CursorNeed cursor_need(const std::vector<std::string>& words, const DisplayState& state) {
  if (!script_can_be_tried(words)) return CursorNeed::kUntouched;
  Display copy(state);
  TrialHost host;
  {
    TrialConsole console(copy, host);
    RunState run(console);
    run_program_pass(run, words);
  }
  return host.need();
}

}  // namespace korvel
