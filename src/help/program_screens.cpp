// The help screens of the commands that run programs, CEX and DOS, and of the
// script route ("I"), which is no command.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

// These constant tables hold three help screens: each array lists a screen's body lines, and the
// CommandScreen objects below join it to a title and a format line. Those two take rows 1 and 3,
// so the bodies start at row 5. The screens only view the arrays, whose static storage keeps the
// views valid. The row 10 note has 79 characters from column 2 and so ends in column 80, the last
// of the screen.
constexpr HelpLine kExecuteBody[] = {
    grey(2, 5, "C:\\PATH =  Disk and Directory where the program resides"),
    grey(2, 6, "           (Not necessary if in the same directory)"),
    grey(2, 7, "PROGRAM =  Name of the EXE file to be executed"),
    grey(2, 10, "NOTE - You may want to save the screen prior to executing any foreign programs."),
    grey(2, 11, "       Using the SC1-SC3 commands, and CL command will allow you to maintain"),
    grey(2, 12, "       a clean looking screen.  Example:"),
    grey(22, 14, "Korvel SC1           * Save Screen"),
    grey(22, 15, "Korvel CL(0)         * Clear Screen"),
    grey(22, 16, "Korvel CEX(MYPROG)   * Execute my Program"),
    grey(22, 17, "Korvel RC1           * Restore Screen"),
};

constexpr HelpLine kDosBody[] = {
    grey(2, 5, "NOTE - If using this command from a Korvel file, you cannot execute"),
    grey(2, 6, "       a batch file."),
};

constexpr HelpLine kScriptBody[] = {
    grey(3, 5, "Use this parameter execute a KORVEL batch file.  This file may not contain"),
    grey(3, 6, "any DOS \"BAT\" files and it must include KORVEL command functions only.    "),
};

}  // namespace

// The sample commands on rows 14 to 17 are ordinary body lines, so the examples stay empty and
// examples_row stays 0.
constinit const CommandScreen kExecuteScreen = {"CEX = Execute .EXE File", "COMMAND FORMAT = CEX(C:\\PATH\\PROGRAM)",
                                                kExecuteBody};
constinit const CommandScreen kDosScreen = {"DOS = Execute DOS Command", "COMMAND FORMAT = DOS(Command)", kDosBody};
constinit const CommandScreen kScriptScreen = {"I = Execute KORVEL Batch File", "COMMAND FORMAT = I Filename.Ext",
                                               kScriptBody};

}  // namespace korvel
