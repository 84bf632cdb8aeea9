// Programs some tests need beyond what building korvel needs (tmux, xterm, Xvfb,
// dialog, less): a test that lacks one is skipped with the reason, as in a
// distribution's clean build chroot, and runs as usual where they are installed.
//   KORVEL_SKIP_WITHOUT("tmux");            in a test's body or its fixture's SetUp
//   KORVEL_SKIP_WITHOUT("xterm", "Xvfb");
#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace korvel::testing {

// True when `name` is an executable file in one of the folders of PATH.
bool tool_installed(const std::string& name);
// "" when every tool is installed, else the reason to skip: "tmux is not
// installed", "xterm and Xvfb are not installed".
std::string missing_tools(std::initializer_list<const char*> names);

}  // namespace korvel::testing

#define KORVEL_SKIP_WITHOUT(...)                                                                   \
  do {                                                                                             \
    if (const std::string korvel_missing = ::korvel::testing::missing_tools({__VA_ARGS__});        \
        !korvel_missing.empty())                                                                   \
      GTEST_SKIP() << korvel_missing;                                                              \
  } while (false)
