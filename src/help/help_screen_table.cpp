// The texts of the 27 per-command help screens, one table row a line of a screen.
// Body lines are light grey on black from column 3, from column 2 on the CEX and
// DOS screens.
#include "help/command_screens.h"

namespace korvel {
namespace {

// A light grey body line.
constexpr HelpLine grey(std::uint8_t column, std::uint8_t row, std::string_view text) {
  // The members left out take their defaults, centred_in 0 and the text drawing, so the line
  // starts exactly at the given column. Being constexpr, the helper lets the tables be built at
  // compile time, and the text only points at its literal, which lasts for the whole run.
  return {column, row, kBlack, kLightGrey, text};
}
// A light cyan example caption.
constexpr HelpLine caption(std::uint8_t column, std::uint8_t row, std::string_view text) {
  // The same shape as grey, with colour 11 in place of 7. Captions that stand on a light grey
  // panel are written out in full instead, since this helper fixes the background at black.
  return {column, row, kBlack, kLightCyan, text};
}

// Leading blanks bring the equals signs to column 10, and row 10 starts with ten of them so that
// its bracket falls under the one on row 9, in column 13. A label added here needs the same
// padding.
constexpr HelpLine kBoxBody[] = {
    grey(3, 5, "X1,Y1  =  Top Left Coordinates"),
    grey(3, 6, "X2,Y2  =  Bottom Right Coordinates"),
    grey(3, 7, "   BG  =  BackGround Color"),
    grey(3, 8, "   FG  =  ForeGround Color"),
    grey(3, 9, " MODE  =  [1  = Single Line]  [2 = Double Line]"),
    grey(3, 10, "          [3-? = ASCII Character Equivalent]"),
};
// Each box is drawn with the numbers its caption shows, so the two must be changed together. The
// captions are 23 characters long and start 25 columns apart: the first fills columns 5 to 27 and
// the next begins at 30, which leaves two blanks between them. box takes the background before the
// foreground, as the BX format line does, so 4, 15 is white on red.
constexpr HelpLine kBoxExamples[] = {
    caption(5, 14, "BX(05,16,15,19,00,15,1)"),
    caption(30, 14, "BX(30,16,40,19,04,15,2)"),
    caption(55, 14, "BX(55,16,65,19,01,11,6)"),
    box(5, 16, 15, 19, 0, 15, 1),
    box(30, 16, 40, 19, 4, 15, 2),
    box(55, 16, 65, 19, 1, 11, 6),
};

// These lines start at column 2 because the one on row 10 is 79 characters long and so ends
// exactly at column 80; from column 3 it would pass the edge of the row. The doubled backslash is
// one character on the screen, which counts when the equals signs are lined up.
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

// The seven blanks that open row 6 set its text under the words that follow the dash on row 5.
constexpr HelpLine kDosBody[] = {
    grey(2, 5, "NOTE - If using this command from a Korvel file, you cannot execute"),
    grey(2, 6, "       a batch file."),
};

// The four blanks that end row 6 bring it to the 74 characters of row 5, so both lines end at
// column 76.
constexpr HelpLine kScriptBody[] = {
    grey(3, 5, "Use this parameter execute a KORVEL batch file.  This file may not contain"),
    grey(3, 6, "any DOS \"BAT\" files and it must include KORVEL command functions only.    "),
};

// Row 5 holds 78 characters and, from column 3, ends exactly at column 80, so it has no room for a
// longer wording.
constexpr HelpLine kRestoreBody[] = {
    grey(3, 5, "The RC1, RC2 and RC3 functions, restore previously saved screens to the video."),
    grey(3, 6, "These functions will issue an error message if the respective  screen was not"),
    grey(3, 7, "saved."),
    grey(3, 9, "NOTE - Use the Korvel DONE function when using the RCx or SCx functions."),
};

// The last line also closes the restore screen, on the same row 9, so a change of its wording
// belongs in both tables.
constexpr HelpLine kSaveBody[] = {
    grey(3, 5, "Use the SC1, SC2 and SC3 function to save up to three screens. The screens"),
    grey(3, 6, "can be re-displayed by using RC1, RC2 and RC3 functions."),
    grey(3, 9, "NOTE - Use the Korvel DONE function when using the RCx or SCx functions."),
};

// One table serves the SDA and STI screens, so a wording that fits only one of them cannot go
// here.
constexpr HelpLine kDateTimeBody[] = {
    grey(3, 5, "  X,Y  =  Screen Column and Row"),
    grey(3, 6, "   BG  =  BackGround Color"),
    grey(3, 7, "   FG  =  ForeGround Color"),
};
// Read as X, Y, BG, FG, the numbers mean column 5, row 16, white (15) on red (4). The table has no
// entry that draws the date itself.
constexpr HelpLine kDateExamples[] = {caption(5, 14, "SDA(05,16,04,15)")};
constexpr HelpLine kTimeExamples[] = {caption(5, 14, "STI(05,16,04,15)")};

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

// A single line still needs an array, because body is a span of lines.
constexpr HelpLine kWaitBody[] = {
    grey(3, 5, "Pause the batch execution for the number of seconds specified"),
};

// Shared by the WC, WRC and WRCL screens.
constexpr HelpLine kWriteBody[] = {
    grey(3, 5, "  X,Y     =  Screen Column and Row"),
    grey(3, 6, "   BG     =  BackGround Color"),
    grey(3, 7, "   FG     =  ForeGround Color"),
    grey(3, 8, "Text Line =  Line to be written"),
};
// These rows follow the shared write lines, which end at row 8, and stop at row 13 so that the
// heading on row 15 stays clear of them.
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
// Without a centring width only the text itself is coloured: nine characters, columns 41 to 49,
// while the rest of row 19 stays black. The WC sample on the same row covers all 80 columns.
constexpr HelpLine kCoordinatesExamples[] = {
    caption(5, 17, "WRC(41,19,01,11) Text Line"),
    {41, 19, kBlue, kLightCyan, "Text Line"},
};
// Kept apart from kWriteBody, which the WC and WRC screens also draw, so that these two lines
// appear on the WRCL screen alone.
constexpr HelpLine kClearWriteNotes[] = {
    grey(3, 11, "The WC function will first clear the space to be occupied by the text"),
    grey(3, 12, "and then write the text at the coordinates passed to the function"),
};

// Row 9 has blanks where the rows above have an article, and the shorter key names are padded
// after their brackets, so that the brackets and the word Key keep their columns on all three
// rows.
constexpr HelpLine kKeyWaitBody[] = {
    grey(3, 5, "These values are preset for WFK :"),
    grey(3, 7, "WFK(-)    =  Wait for the [ESC]   Key"),
    grey(3, 8, "WFK(+)    =  Wait for the [ENTER] Key"),
    grey(3, 9, "WFK( )    =  Wait for     [ANY]   Key"),
    grey(3, 11, "The WFK function will understand any other letter or number passed to it"),
    grey(3, 12, "and it will stop execution until the passed key is pressed"),
};

// Ends at row 8 while the shadow lines start at row 9, so on the WS screen the two tables read as
// one list. A line added here on row 9 would be overwritten there, because notes are drawn after
// the body.
constexpr HelpLine kWindowBody[] = {
    grey(3, 5, "X1,Y1  =  Top Left Coordinates"),
    grey(3, 6, "X2,Y2  =  Bottom Right Coordinates"),
    grey(3, 7, "   BG  =  Window BackGround Color"),
    grey(3, 8, "   FG  =  Window ForeGround Color"),
};
// Drawn on the WS screen alone, as the WNS format has no shadow fields. The last line is on row
// 11, directly above the heading on row 12, so there is no free row for another.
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
// The panel comes first because later lines overwrite earlier ones: moved to the end, it would
// cover both windows and their captions. window takes the foreground before the background, the
// reverse of box, so 7, 4 gives light grey on red. The captions are black on light grey to match
// the panel.
constexpr HelpLine kPlainWindowExamples[] = {
    window(1, 14, 80, 24, kLightGrey, kLightGrey),
    window(5, 16, 25, 19, 7, 4),
    window(45, 16, 65, 19, 7, 4),
    {5, 22, kLightGrey, kBlack, "WNS(05,16,25,19,07,04)"},
    {45, 22, kLightGrey, kBlack, "WNS(45,16,65,19,07,04)"},
};

constexpr HelpLine kWriteHereBody[] = {grey(3, 5, "The Text Line can be up to 80 characters")};
constexpr HelpLine kMoveBody[] = {grey(3, 5, "  X,Y  =  Screen Column and Row")};

}  // namespace

// The {} keeps the place of notes, so that 12 lands on examples_row and not on a span. The heading
// then stands between the last body line on row 10 and the captions on row 14. constinit makes the
// build fail if the screen could not be set up before any code runs, so start-up code elsewhere
// can rely on it being filled.
constinit const CommandScreen kBoxScreen = {
    "BX = Box Generator", "COMMAND FORMAT = BX(X1,Y1,X2,Y2,BG,FG,MODE)", kBoxBody, {}, 12, kBoxExamples};
constinit const CommandScreen kExecuteScreen = {"CEX = Execute .EXE File", "COMMAND FORMAT = CEX(C:\\PATH\\PROGRAM)",
                                                kExecuteBody};
// This screen and kBackgroundScreen hold spans onto the same array, so an edit to it shows on
// both.
constinit const CommandScreen kClearScreen = {"CL = Clear screen with color", "COMMAND FORMAT = CL(0)",
                                              kBackgroundColourBody};
// With no body and examples_row at 0, show_command_help draws only two lines of text. The
// 20-character title, centred in 80, gets 30 blanks on each side and stands at columns 31 to 50.
constinit const CommandScreen kCursorOnScreen = {"CON = Turn cursor on", "COMMAND FORMAT = CON"};
constinit const CommandScreen kCursorOffScreen = {"COFF = Hide cursor from screen", "COMMAND FORMAT = COFF"};
constinit const CommandScreen kDisableBreakScreen = {"DC = Disable Control Break", "COMMAND FORMAT = DC"};
constinit const CommandScreen kDosScreen = {"DOS = Execute DOS Command", "COMMAND FORMAT = DOS(Command)", kDosBody};
constinit const CommandScreen kEnableBreakScreen = {"EC = Enable Control Break", "COMMAND FORMAT = EC"};
constinit const CommandScreen kEchoScreen = {"ECH = Echo all Korvel Commands to the screen", "COMMAND FORMAT = ECH"};
constinit const CommandScreen kHaltScreen = {"HALT = Terminate Korvel Execution Now", "COMMAND FORMAT = HALT"};
constinit const CommandScreen kScriptScreen = {"I = Execute KORVEL Batch File", "COMMAND FORMAT = I Filename.Ext",
                                               kScriptBody};
// One screen answers for three commands, so the title names them all while the format line shows
// RC1 as the sample.
constinit const CommandScreen kRestoreScreen = {"RC1/2/3 = Restore Screen", "COMMAND FORMAT = RC1", kRestoreBody};
constinit const CommandScreen kBackgroundScreen = {"SB = Set Background Color", "COMMAND FORMAT = SB(0)",
                                                   kBackgroundColourBody};
constinit const CommandScreen kSaveScreen = {"SC1/2/3 = Save Screen", "COMMAND FORMAT = SC1", kSaveBody};
constinit const CommandScreen kDateScreen = {
    "SDA = Display System Date", "COMMAND FORMAT = SDA(X,Y,BG,FG)", kDateTimeBody, {}, 12, kDateExamples};
// The swatches are part of the body, so no examples heading is needed. The table reaches row 22
// and finish_help_screen puts the cursor on row 24, which leaves row 23 free.
constinit const CommandScreen kForegroundScreen = {"SF = Set Foreground Color", "COMMAND FORMAT = SF(0)",
                                                   kForegroundColourBody};
constinit const CommandScreen kSoundScreen = {"SO = Sound the alarm", "COMMAND FORMAT = SO"};
constinit const CommandScreen kTimeScreen = {
    "STI = Display System Time", "COMMAND FORMAT = STI(X,Y,BG,FG)", kDateTimeBody, {}, 12, kTimeExamples};
constinit const CommandScreen kWaitScreen = {"WAI = Pause for ? Seconds", "COMMAND FORMAT = WAI(1)", kWaitBody};
// The parts are drawn in the order body, notes, heading, examples; here they fall on rows 5 to 8,
// 11 to 13, 15, and 17 to 19, so none overwrites another.
constinit const CommandScreen kCentredScreen = {
    "WC = Write Text centered",
    "COMMAND FORMAT = WC(X,Y,BG,FG) Text Line", kWriteBody, kCentredNotes, 15, kCentredExamples};
constinit const CommandScreen kKeyWaitScreen = {"WFK = Wait For Key Pressed", "COMMAND FORMAT = WFK(Key)",
                                                kKeyWaitBody};
constinit const CommandScreen kShadowedScreen = {
    "WS = Create Shadowed Window",
    "COMMAND FORMAT = WS(X1,Y1,X2,Y2,BG,FG,SBG,SFG,SIDE)", kWindowBody, kShadowNotes, 12, kShadowedExamples};
constinit const CommandScreen kWriteHereScreen = {"WR = Write at present cursor coordinates",
                                                  "COMMAND FORMAT = WR(Text Line)", kWriteHereBody};
// Uses 15 like the WC screen, though it has no notes, so that heading, caption and sample stand on
// rows 15, 17 and 19 on both.
constinit const CommandScreen kCoordinatesScreen = {
    "WRC = Write Text at coordinates",
    "COMMAND FORMAT = WRC(X,Y,BG,FG) Text Line", kWriteBody, {}, 15, kCoordinatesExamples};
// examples_row is left at 0, so the screen ends with its notes; a table passed as examples would
// not be drawn until a row is given as well.
constinit const CommandScreen kClearWriteScreen = {
    "WRCL = Clear and write Text ", "COMMAND FORMAT = WRCL(X,Y,BG,FG) Text Line", kWriteBody, kClearWriteNotes};
constinit const CommandScreen kPlainWindowScreen = {
    "WNS = Create a Window", "COMMAND FORMAT = WNS(X1,Y1,X2,Y2,BG,FG)", kWindowBody, {}, 12, kPlainWindowExamples};
constinit const CommandScreen kMoveScreen = {"XY = Move cursor to coordinates", "COMMAND FORMAT = XY(X,Y)", kMoveBody};

}  // namespace korvel
