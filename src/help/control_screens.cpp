// The help screens of the commands that control the run: CON and COFF, DC and EC,
// SO, WAI, WFK, ECH and HALT.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

// The screens below hold spans onto these tables, not copies, so a table has to last as long as
// its screen; namespace scope gives it that.
constexpr HelpLine kWaitBody[] = {
    grey(3, 5, "Pause the batch execution for the number of seconds specified"),
};

// Rows 6 and 10 need no entry, because the screen is cleared first and the gap simply stays black.
// The padding puts the equals signs in column 13 and the opening brackets in column 29.
constexpr HelpLine kKeyWaitBody[] = {
    grey(3, 5, "These values are preset for WFK :"),
    grey(3, 7, "WFK(-)    =  Wait for the [ESC]   Key"),
    grey(3, 8, "WFK(+)    =  Wait for the [ENTER] Key"),
    grey(3, 9, "WFK( )    =  Wait for     [ANY]   Key"),
    grey(3, 11, "The WFK function will understand any other letter or number passed to it"),
    grey(3, 12, "and it will stop execution until the passed key is pressed"),
};

}  // namespace

// Two initialisers are enough here: the spans stay empty and examples_row stays 0, so
// show_command_help draws the title and format line and skips the examples.
constinit const CommandScreen kCursorOnScreen = {"CON = Turn cursor on", "COMMAND FORMAT = CON"};
constinit const CommandScreen kCursorOffScreen = {"COFF = Hide cursor from screen", "COMMAND FORMAT = COFF"};
constinit const CommandScreen kDisableBreakScreen = {"DC = Disable Control Break", "COMMAND FORMAT = DC"};
constinit const CommandScreen kEnableBreakScreen = {"EC = Enable Control Break", "COMMAND FORMAT = EC"};
constinit const CommandScreen kSoundScreen = {"SO = Sound the alarm", "COMMAND FORMAT = SO"};
constinit const CommandScreen kWaitScreen = {"WAI = Pause for ? Seconds", "COMMAND FORMAT = WAI(1)", kWaitBody};
constinit const CommandScreen kKeyWaitScreen = {"WFK = Wait For Key Pressed", "COMMAND FORMAT = WFK(Key)",
                                                kKeyWaitBody};
constinit const CommandScreen kEchoScreen = {"ECH = Echo all Korvel Commands to the screen", "COMMAND FORMAT = ECH"};
constinit const CommandScreen kHaltScreen = {"HALT = Terminate Korvel Execution Now", "COMMAND FORMAT = HALT"};

}  // namespace korvel
