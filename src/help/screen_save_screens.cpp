// The help screens of the saved screens: RC1 to RC3 share one, SC1 to SC3 another.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

// Each body array here is joined to its title and format line by a CommandScreen below. The first
// line's 78 characters from column 3 reach column 80, which leaves no room for longer wording.
constexpr HelpLine kRestoreBody[] = {
    grey(3, 5, "The RC1, RC2 and RC3 functions, restore previously saved screens to the video."),
    grey(3, 6, "These functions will issue an error message if the respective  screen was not"),
    grey(3, 7, "saved."),
    grey(3, 9, "NOTE - Use the Korvel DONE function when using the RCx or SCx functions."),
};

// The DONE note on row 9 repeats the one in kRestoreBody, so a change to its wording has to be
// made in both.
constexpr HelpLine kSaveBody[] = {
    grey(3, 5, "Use the SC1, SC2 and SC3 function to save up to three screens. The screens"),
    grey(3, 6, "can be re-displayed by using RC1, RC2 and RC3 functions."),
    grey(3, 9, "NOTE - Use the Korvel DONE function when using the RCx or SCx functions."),
};

}  // namespace

constinit const CommandScreen kRestoreScreen = {"RC1/2/3 = Restore Screen", "COMMAND FORMAT = RC1", kRestoreBody};
constinit const CommandScreen kSaveScreen = {"SC1/2/3 = Save Screen", "COMMAND FORMAT = SC1", kSaveBody};

}  // namespace korvel
