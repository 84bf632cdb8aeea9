// The help screens of the drawing commands: BX's box, WS's shadowed window and WNS's
// plain one, each with its examples drawn in.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

constexpr HelpLine kBoxBody[] = {
    grey(3, 5, "X1,Y1  =  Top Left Coordinates"),
    grey(3, 6, "X2,Y2  =  Bottom Right Coordinates"),
    grey(3, 7, "   BG  =  BackGround Color"),
    grey(3, 8, "   FG  =  ForeGround Color"),
    grey(3, 9, " MODE  =  [1  = Single Line]  [2 = Double Line]"),
    grey(3, 10, "          [3-? = ASCII Character Equivalent]"),
};

constexpr HelpLine kBoxExamples[] = {
    caption(5, 14, "BX(05,16,15,19,00,15,1)"),
    caption(30, 14, "BX(30,16,40,19,04,15,2)"),
    caption(55, 14, "BX(55,16,65,19,01,11,6)"),
    box(5, 16, 15, 19, 0, 15, 1),
    box(30, 16, 40, 19, 4, 15, 2),
    box(55, 16, 65, 19, 1, 11, 6),
};

// Shared by the WS and WNS screens.
constexpr HelpLine kWindowBody[] = {
    grey(3, 5, "X1,Y1  =  Top Left Coordinates"),
    grey(3, 6, "X2,Y2  =  Bottom Right Coordinates"),
    grey(3, 7, "   BG  =  Window BackGround Color"),
    grey(3, 8, "   FG  =  Window ForeGround Color"),
};

constexpr HelpLine kShadowNotes[] = {
    grey(3, 9, "  SBG  =  Shadow BackGround Color"),
    grey(3, 10, "  SFG  =  Shadow ForeGround Color"),
    grey(3, 11, " SIDE  =  [1  = Left Shadow]  [2 = Right Shadow]"),
};

// Red windows on a light grey panel; the second caption reads 1 though its window
// has the shadow on the right, as the screen has always shown it.
constexpr HelpLine kShadowedExamples[] = {
    window(1, 14, 80, 24, kLightGrey, kLightGrey),
    shadowed_window(5, 16, 25, 19, 7, 4, 0, 0, 1),
    shadowed_window(45, 16, 65, 19, 7, 4, 0, 0, 2),
    {5, 22, kLightGrey, kBlack, "WS(05,16,25,19,07,04,00,00,1)"},
    {45, 22, kLightGrey, kBlack, "WS(45,16,65,19,07,04,00,00,1)"},
};

constexpr HelpLine kPlainWindowExamples[] = {
    window(1, 14, 80, 24, kLightGrey, kLightGrey),
    window(5, 16, 25, 19, 7, 4),
    window(45, 16, 65, 19, 7, 4),
    {5, 22, kLightGrey, kBlack, "WNS(05,16,25,19,07,04)"},
    {45, 22, kLightGrey, kBlack, "WNS(45,16,65,19,07,04)"},
};

}  // namespace

constinit const CommandScreen kBoxScreen = {
    "BX = Box Generator", "COMMAND FORMAT = BX(X1,Y1,X2,Y2,BG,FG,MODE)", kBoxBody, {}, 12, kBoxExamples};
constinit const CommandScreen kShadowedScreen = {
    "WS = Create Shadowed Window",
    "COMMAND FORMAT = WS(X1,Y1,X2,Y2,BG,FG,SBG,SFG,SIDE)", kWindowBody, kShadowNotes, 12, kShadowedExamples};
constinit const CommandScreen kPlainWindowScreen = {
    "WNS = Create a Window", "COMMAND FORMAT = WNS(X1,Y1,X2,Y2,BG,FG)", kWindowBody, {}, 12, kPlainWindowExamples};

}  // namespace korvel
