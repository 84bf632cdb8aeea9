// Prints what loops of calls cost over a slow link: a pseudo-terminal whose
// answers to cursor reports come 50 ms late, as over ssh. 50 calls of WRC and 50
// of BX (which place their output and so ask nothing) against 50 calls of
// `tput cup 5 10` on the same link; 50 calls of WR, which writes at the cursor and
// so asks, show what one round trip a call costs. Medians of 5 rounds.
// Target: the WRC and BX loops each at most 2 times the tput loop.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pty_run.h"

namespace {

constexpr int kDelayMs = 50;
constexpr int kRounds = 5;
constexpr double kTarget = 2.0;

struct Loop {
  double seconds;
  int queries;
};

Loop run_loop(const std::string& command, const std::string& display) {
  const std::string loop = "i=0; while [ $i -lt 50 ]; do " + command + " >/dev/null; i=$((i+1)); done";
  std::vector<double> times;
  int queries = 0;
  for (int round = 0; round < kRounds; ++round) {
    const bench::PtyResult r = bench::run_on_pty(
        {"/bin/sh", "-c", loop}, {{{"TERM", "xterm-256color"}, {"KORVEL_SCREEN", display}}, kDelayMs, 0});
    times.push_back(r.seconds);
    queries = r.queries;
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], queries};
}

}  // namespace

int main() {
  char pattern[] = "/tmp/korvel-link-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string display = dir + "/display";
  const std::string k = std::string("'") + KORVEL_BINARY + "'";
  const Loop tput = run_loop("tput cup 5 10", display);
  const Loop wrc = run_loop(k + " 'WRC(1,1,07,15) x'", display);
  const Loop bx = run_loop(k + " 'BX(5,5,30,12,1,14,1)'", display);
  const Loop wr = run_loop(k + " 'WR(x)'", display);
  std::remove(display.c_str());
  rmdir(dir.c_str());
  std::printf("50 calls over a link that answers %d ms late (median of %d rounds):\n", kDelayMs, kRounds);
  std::printf("  tput cup 5 10        %6.3f s, %2d cursor reports\n", tput.seconds, tput.queries);
  std::printf("  korvel WRC(..) x     %6.3f s, %2d cursor reports, %.2f times tput\n", wrc.seconds, wrc.queries,
              wrc.seconds / tput.seconds);
  std::printf("  korvel BX(..)        %6.3f s, %2d cursor reports, %.2f times tput\n", bx.seconds, bx.queries,
              bx.seconds / tput.seconds);
  std::printf("  korvel WR(x)         %6.3f s, %2d cursor reports (one round trip a call)\n", wr.seconds, wr.queries);
  const bool met = wrc.seconds <= kTarget * tput.seconds && bx.seconds <= kTarget * tput.seconds;
  std::printf("target (WRC and BX loops <= %.1f times the tput loop): %s\n", kTarget, met ? "met" : "NOT MET");
  return met ? 0 : 1;
}
