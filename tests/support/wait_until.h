// Waiting in a test for something another process does: the condition is checked
// again and again until it holds or a bound on the time has passed, so that a
// loaded machine makes a test slower, not wrong.
//   ASSERT_TRUE(wait_until([&] { return file_exists(path); }, std::chrono::seconds(5)));
#pragma once

#include <chrono>
#include <thread>

namespace korvel::testing {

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
