// The help screens of the text commands: XY, WR, and WRC, WRCL and WC, which share
// the lines of their numbers.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

// Shared by the WC, WRC and WRCL screens.
constexpr HelpLine kWriteBody[] = {
    grey(3, 5, "  X,Y     =  Screen Column and Row"),
    grey(3, 6, "   BG     =  BackGround Color"),
    grey(3, 7, "   FG     =  ForeGround Color"),
    grey(3, 8, "Text Line =  Line to be written"),
};

constexpr HelpLine kCentredNotes[] = {
    grey(3, 11, "The WC function will center the text passed to it based on the number of"),
    grey(3, 12, "columns from the X column position.  The maximum length for the text "),
    grey(3, 13, "line is 80 characters"),
};

// The centred line's blanks are written in its colours: a blue bar across the row.
constexpr HelpLine kCentredExamples[] = {
    caption(5, 17, "WC(01,19,01,11) This Text Line Is Centered"),
    {1, 19, kBlue, kLightCyan, "This Text Line Is Centered", 80},
};

constexpr HelpLine kCoordinatesExamples[] = {
    caption(5, 17, "WRC(41,19,01,11) Text Line"),
    {41, 19, kBlue, kLightCyan, "Text Line"},
};

constexpr HelpLine kClearWriteNotes[] = {
    grey(3, 11, "The WC function will first clear the space to be occupied by the text"),
    grey(3, 12, "and then write the text at the coordinates passed to the function"),
};

constexpr HelpLine kWriteHereBody[] = {grey(3, 5, "The Text Line can be up to 80 characters")};

constexpr HelpLine kMoveBody[] = {grey(3, 5, "  X,Y  =  Screen Column and Row")};

}  // namespace

constinit const CommandScreen kMoveScreen = {"XY = Move cursor to coordinates", "COMMAND FORMAT = XY(X,Y)", kMoveBody};
constinit const CommandScreen kWriteHereScreen = {"WR = Write at present cursor coordinates",
                                                  "COMMAND FORMAT = WR(Text Line)", kWriteHereBody};
constinit const CommandScreen kCoordinatesScreen = {
    "WRC = Write Text at coordinates",
    "COMMAND FORMAT = WRC(X,Y,BG,FG) Text Line", kWriteBody, {}, 15, kCoordinatesExamples};
constinit const CommandScreen kClearWriteScreen = {
    "WRCL = Clear and write Text ", "COMMAND FORMAT = WRCL(X,Y,BG,FG) Text Line", kWriteBody, kClearWriteNotes};
constinit const CommandScreen kCentredScreen = {
    "WC = Write Text centered",
    "COMMAND FORMAT = WC(X,Y,BG,FG) Text Line", kWriteBody, kCentredNotes, 15, kCentredExamples};

}  // namespace korvel
