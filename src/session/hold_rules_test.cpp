// The hold rules, driven as the session host drives them: scripts of marks,
// output, facts and times go in, and the decisions come out as text, so that
// each case reads as what happens in a session.
#include "session/hold_rules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace korvel {
namespace {

// Runs a script of steps "MS WHAT [ARGUMENT]" split by ';', MS the time in
// milliseconds from the start:
//   answer P   a barrier of process P was answered
//   release P  a release of P
//   out TEXT   output (out *N: N bytes of it)
//   tick       the host's timers: the holders looked at, the hold's time bound,
//              a take-back tried again
//   lock P     P holds the display's lock from now on (0: nobody)
//   ended P    process P has ended
//   busy/free  a take-back or a write finds the display's lock held elsewhere,
//              or free
//   write      the session writes the display file, if the rules let it
//   deadline   the rules' next deadline, in milliseconds from the start
// The decisions: "pass TEXT" (output goes into the display as it comes), "held"
// (kept back), "through TEXT" (kept output let through), "taken" (the display
// taken back), "retry" (a take-back found the lock held elsewhere), "written" and
// "unwritten" (a write went through, or found the lock held elsewhere), and the
// deadline as "deadline MS" or "deadline none".
class Driver {
 public:
  std::string run(const std::string& script) {
    std::stringstream steps(script);
    std::string step;
    while (std::getline(steps, step, ';')) {
      std::stringstream words(step);
      int ms = 0;
      std::string what, argument;
      words >> ms >> what >> argument;
      do_step(zero_ + std::chrono::milliseconds(ms), what, argument);
    }
    return trace_;
  }

 private:
  void do_step(HoldRules::Time now, const std::string& what, const std::string& argument) {
    if (what == "answer") rules_.answered(std::stol(argument), now);
    if (what == "release" && rules_.released(std::stol(argument), now)) take_back(now);
    if (what == "out") output(argument[0] == '*' ? std::string(std::stoul(argument.substr(1)), 'x') : argument, now);
    if (what == "tick") tick(now);
    if (what == "lock") lock_ = std::stol(argument);
    if (what == "ended") ended_.push_back(std::stol(argument));
    if (what == "busy" || what == "free") busy_ = what == "busy";
    if (what == "write" && rules_.write_due(now)) write(now);
    if (what == "deadline") {
      const HoldRules::Time until = rules_.deadline();
      note(until == HoldRules::Time::max()
               ? "deadline none"
               : "deadline " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(until - zero_).count()));
    }
  }

  void output(const std::string& bytes, HoldRules::Time now) {
    if (rules_.lock_look_due(now)) rules_.lock_held_by(lock_, now);
    const bool holding = rules_.holding(now);
    let_through();
    if (!holding) {
      note("pass " + bytes);
      return;
    }
    rules_.keep(bytes, now);
    note("held");
    let_through();
  }

  void tick(HoldRules::Time now) {
    if (rules_.holder_look_due(now) && rules_.look_at_holders(now, ended_, rules_.given_up() ? lock_ : 0)) {
      take_back(now);
    }
    rules_.tick(now);
    let_through();
    if (rules_.take_back_due() && now >= rules_.next_take_back()) take_back(now);
    if (rules_.write_owed() && rules_.write_due(now)) write(now);
  }

  void write(HoldRules::Time now) {
    if (busy_) {
      rules_.write_busy(now);
      note("unwritten");
      return;
    }
    rules_.written();
    note("written");
  }

  void take_back(HoldRules::Time now) {
    if (busy_) {
      rules_.take_back_busy(now);
      note("retry");
      return;
    }
    rules_.taken_back();
    note("taken");
    let_through();
  }

  void let_through() {
    std::string& released = rules_.released_output();
    if (released.empty()) return;
    note("through " + (released.size() > 16 ? std::to_string(released.size()) + " bytes" : released));
    released.clear();
  }

  void note(const std::string& decision) { trace_ += (trace_.empty() ? "" : ", ") + decision; }

  HoldRules rules_;
  const HoldRules::Time zero_ = HoldRules::Clock::now();
  long lock_ = 0;
  std::vector<long> ended_;
  bool busy_ = false;
  std::string trace_;
};

const struct {
  const char* name;
  const char* script;
  const char* decisions;
} kCases[] = {
    {"output with no call holding the display", "0 out a", "pass a"},
    {"output between a barrier and its release follows the call's changes",
     "0 out a; 1 answer 7; 5 out b; 6 out c; 30 release 7; 31 out d",
     "pass a, held, held, taken, through bc, pass d"},
    {"a hold lasts a second at most without a release",
     "0 answer 7; 5 lock 7; 5 out b; 999 tick; 1000 tick; 1001 out c", "held, through b, pass c"},
    {"past the grace, output is held only while a holder holds the lock",
     "0 answer 7; 50 out a; 150 out b", "held, through a, pass b"},
    {"a holder at the lock is looked at again only after a while",
     "0 lock 7; 0 answer 7; 150 out a; 151 lock 0; 160 out b; 170 out c", "held, held, through ab, pass c"},
    {"another barrier starts the grace again", "0 answer 7; 90 answer 7; 150 out a", "held"},
    {"the display comes back once the last holder lets go",
     "0 answer 7; 1 answer 8; 2 out a; 3 release 7; 4 out b; 5 release 8", "held, held, taken, through ab"},
    {"a process holds once however many barriers it marks",
     "0 answer 7; 1 answer 7; 2 out a; 3 release 7", "held, taken, through a"},
    {"a release of no holder is ignored while another call holds",
     "0 answer 7; 1 out a; 2 release 9; 3 out b", "held, held"},
    {"a release of no holder still brings its changes back", "0 release 9; 1 out a", "taken, pass a"},
    {"a take-back that finds the lock held is tried again, output waiting for it",
     "0 busy; 0 answer 7; 1 out a; 2 release 7; 3 out b; 5 tick; 12 free; 12 tick; 13 out c",
     "held, retry, held, taken, through ab, pass c"},
    {"output waits for a take-back no longer than the hold's bound",
     "0 busy; 0 answer 7; 2 release 7; 3 out a; 1003 out b; 1004 free; 1004 tick",
     "retry, held, through a, pass b, taken"},
    {"a holder that ended holds nothing", "0 answer 7; 1 out a; 100 ended 7; 249 tick; 250 tick",
     "held, taken, through a"},
    {"once a hold is given up, only the holder at the lock still holds",
     "0 answer 7; 1 answer 8; 2 lock 8; 1001 tick; 1001 out a; 1002 tick; 1003 release 8; 1004 out b",
     "pass a, taken, pass b"},
    {"a hold given up and then released lets the next hold be honoured",
     "0 answer 7; 1 out a; 1000 tick; 1001 release 7; 1002 answer 8; 1003 out b",
     "held, through a, taken, held"},
    {"too much output gives the hold up", "0 answer 7; 1 out *4194304; 2 out z; 3 out q",
     "held, held, through 4194305 bytes, pass q"},
    {"the deadlines: the holders' look and the hold's bound",
     "0 deadline; 0 answer 7; 0 deadline; 10 out a; 10 deadline; 300 lock 7; 300 tick; 300 deadline",
     "deadline none, deadline 250, held, deadline 250, deadline 550"},
    {"a write that finds the lock held is tried again on the timer, not sooner",
     "0 busy; 0 write; 0 deadline; 10 write; 10 tick; 25 tick; 30 free; 40 write; 49 tick; 50 tick; 50 deadline",
     "unwritten, deadline 25, unwritten, written, deadline none"},
    {"a write owed waits while a call holds the display and until it is taken back",
     "0 busy; 0 write; 1 answer 7; 30 tick; 30 deadline; 31 release 7; 40 tick; 41 free; 41 tick; 42 tick",
     "unwritten, deadline 251, retry, taken, written"},
};

TEST(HoldRules, DecideWhatHappensToTheOutput) {
  for (const auto& c : kCases) {
    Driver driver;
    EXPECT_EQ(driver.run(c.script), c.decisions) << c.name;
  }
}

}  // namespace
}  // namespace korvel
