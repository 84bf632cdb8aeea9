// Waiting in a test for something another process does: the condition is checked
// again and again until it holds or a bound on the time has passed, so that a
// loaded machine makes a test slower, not wrong.
//   ASSERT_TRUE(wait_until([&] { return file_exists(path); }, std::chrono::seconds(5)));
#pragma once

#include <chrono>
#include <thread>

namespace korvel::testing {

// The bound of a wait for what another process should soon do: start, take the
// terminal, draw, write a file. Generous, because on a loaded machine one check
// (a tmux capture, a program run) takes 100 ms and more and a program's start
// under the sanitizers some seconds; a wait ends as soon as its condition holds,
// so the bound costs nothing where things work.
inline constexpr std::chrono::milliseconds kWaitBound = std::chrono::seconds(30);

// True as soon as `predicate()` holds; false when it still does not once `bound`
// has passed. Checks every `step`, and once more at the bound.
template <typename Predicate>
bool wait_until(Predicate predicate, std::chrono::milliseconds bound,
                std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!predicate()) {
    if (std::chrono::steady_clock::now() >= end) return predicate();
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace korvel::testing
