// The help screens of the colour commands: CL and SB with the eight background
// colours, SF with the sixteen foreground colours and their blinking forms.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

// The eight background colours, each with a swatch of blanks in its own colour
// except black.
constexpr HelpLine kBackgroundColourBody[] = {
    grey(3, 5, "Available colors are :"),
    grey(10, 7, "0  = Black    "),
    grey(10, 8, "1  = Blue     "),
    grey(10, 9, "2  = Green    "),
    grey(10, 10, "3  = Cyan     "),
    grey(10, 11, "4  = Red      "),
    grey(10, 12, "5  = Magenta  "),
    grey(10, 13, "6  = Brown    "),
    grey(10, 14, "7  = LightGray"),
    {30, 8, 1, 1, "            "},
    {30, 9, 2, 2, "            "},
    {30, 10, 3, 3, "            "},
    {30, 11, 4, 4, "            "},
    {30, 12, 5, 5, "            "},
    {30, 13, 6, 6, "            "},
    {30, 14, 7, 7, "            "},
};

// The sixteen colours and their blinking forms 16 to 31, each with a swatch of two
// full blocks in its colour; black blinking stands on light grey so that it shows.
constexpr HelpLine kForegroundColourBody[] = {
    grey(3, 5, "Available colors are :"),
    grey(1, 7, "0  = Black    "),
    grey(1, 8, "1  = Blue      "),
    grey(1, 9, "2  = Green     "),
    grey(1, 10, "3  = Cyan      "),
    grey(1, 11, "4  = Red       "),
    grey(1, 12, "5  = Magenta   "),
    grey(1, 13, "6  = Brown     "),
    grey(1, 14, "7  = LightGray "),
    grey(1, 15, "8  = DarkGray  "),
    grey(1, 16, "9  = LightBlue "),
    grey(1, 17, "10 = LightGreen"),
    grey(1, 18, "11 = LightCyan "),
    grey(1, 19, "12 = LightRed  "),
    grey(1, 20, "13 = LightMagenta"),
    grey(1, 21, "14 = Yellow    "),
    grey(1, 22, "15 = LightWhite"),
    grey(40, 7, "16 = Black    "),
    grey(40, 8, "17 = Blue      "),
    grey(40, 9, "18 = Green     "),
    grey(40, 10, "19 = Cyan      "),
    grey(40, 11, "20 = Red       "),
    grey(40, 12, "21 = Magenta   "),
    grey(40, 13, "22 = Brown     "),
    grey(40, 14, "23 = LightGray "),
    grey(40, 15, "24 = DarkGray  "),
    grey(40, 16, "25 = LightBlue "),
    grey(40, 17, "26 = LightGreen"),
    grey(40, 18, "27 = LightCyan "),
    grey(40, 19, "28 = LightRed  "),
    grey(40, 20, "29 = LightMagenta"),
    grey(40, 21, "30 = Yellow    "),
    grey(40, 22, "31 = LightWhite"),
    {20, 8, kBlack, 1, "\xDB\xDB"},
    {20, 9, kBlack, 2, "\xDB\xDB"},
    {20, 10, kBlack, 3, "\xDB\xDB"},
    {20, 11, kBlack, 4, "\xDB\xDB"},
    {20, 12, kBlack, 5, "\xDB\xDB"},
    {20, 13, kBlack, 6, "\xDB\xDB"},
    {20, 14, kBlack, 7, "\xDB\xDB"},
    {20, 15, kBlack, 8, "\xDB\xDB"},
    {20, 16, kBlack, 9, "\xDB\xDB"},
    {20, 17, kBlack, 10, "\xDB\xDB"},
    {20, 18, kBlack, 11, "\xDB\xDB"},
    {20, 19, kBlack, 12, "\xDB\xDB"},
    {20, 20, kBlack, 13, "\xDB\xDB"},
    {20, 21, kBlack, 14, "\xDB\xDB"},
    {20, 22, kBlack, 15, "\xDB\xDB"},
    {60, 7, kLightGrey, 16, "\xDB\xDB"},
    {60, 8, kBlack, 17, "\xDB\xDB"},
    {60, 9, kBlack, 18, "\xDB\xDB"},
    {60, 10, kBlack, 19, "\xDB\xDB"},
    {60, 11, kBlack, 20, "\xDB\xDB"},
    {60, 12, kBlack, 21, "\xDB\xDB"},
    {60, 13, kBlack, 22, "\xDB\xDB"},
    {60, 14, kBlack, 23, "\xDB\xDB"},
    {60, 15, kBlack, 24, "\xDB\xDB"},
    {60, 16, kBlack, 25, "\xDB\xDB"},
    {60, 17, kBlack, 26, "\xDB\xDB"},
    {60, 18, kBlack, 27, "\xDB\xDB"},
    {60, 19, kBlack, 28, "\xDB\xDB"},
    {60, 20, kBlack, 29, "\xDB\xDB"},
    {60, 21, kBlack, 30, "\xDB\xDB"},
    {60, 22, kBlack, 31, "\xDB\xDB"},
};

}  // namespace

constinit const CommandScreen kClearScreen = {"CL = Clear screen with color", "COMMAND FORMAT = CL(0)",
                                              kBackgroundColourBody};
constinit const CommandScreen kBackgroundScreen = {"SB = Set Background Color", "COMMAND FORMAT = SB(0)",
                                                   kBackgroundColourBody};
constinit const CommandScreen kForegroundScreen = {"SF = Set Foreground Color", "COMMAND FORMAT = SF(0)",
                                                   kForegroundColourBody};

}  // namespace korvel
