// Where the sound output finds the tone helper: beside the program in a build
// tree, or in its place under libexec.
#include "sound/sound_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temporary_directory.h"

namespace korvel {
namespace {

// The tone helper is found beside the program, as in a build tree, or in its
// installed place under libexec, relative to the program's own directory; a file
// that cannot be run does not count.
TEST(SoundOutput, TheToneHelperBesideTheProgramOrUnderLibexec) {
  const std::string root = testing::make_temporary_directory("korvel-sound");
  const auto make = [](const std::string& path, mode_t mode) {
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), mode);
  };
  const std::string installed = root + "/usr/bin/" KORVEL_TONE_HELPER_FROM_BIN;
  ASSERT_EQ(std::system(("mkdir -p '" + root + "/build' '" + root + "/usr/bin' '" + installed + "' '" + root +
                         "/lone'")
                            .c_str()),
            0);
  make(root + "/build/" KORVEL_TONE_HELPER, 0755);
  make(installed + "/" KORVEL_TONE_HELPER, 0755);
  make(root + "/lone/" KORVEL_TONE_HELPER, 0644);

  EXPECT_EQ(tone_helper_path(root + "/build/korvel"), root + "/build/" KORVEL_TONE_HELPER);
  EXPECT_EQ(tone_helper_path(root + "/usr/bin/korvel"), installed + "/" KORVEL_TONE_HELPER);
  EXPECT_EQ(tone_helper_path(root + "/lone/korvel"), "");
  EXPECT_EQ(tone_helper_path("korvel"), "");
  ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

}  // namespace
}  // namespace korvel
