// The help screens of SDA and STI, which share their body lines.
#include "help/command_screens.h"

#include "help/screen_body_lines.h"

namespace korvel {
namespace {

constexpr HelpLine kDateTimeBody[] = {
    grey(3, 5, "  X,Y  =  Screen Column and Row"),
    grey(3, 6, "   BG  =  BackGround Color"),
    grey(3, 7, "   FG  =  ForeGround Color"),
};

// The sample numbers mean column 5, row 16, white (15) on red (4); this table holds only the
// caption, two rows above that place.
constexpr HelpLine kDateExamples[] = {caption(5, 14, "SDA(05,16,04,15)")};

constexpr HelpLine kTimeExamples[] = {caption(5, 14, "STI(05,16,04,15)")};

}  // namespace

// The {} keeps the place of notes, so that 12 lands on examples_row.
constinit const CommandScreen kDateScreen = {
    "SDA = Display System Date", "COMMAND FORMAT = SDA(X,Y,BG,FG)", kDateTimeBody, {}, 12, kDateExamples};
constinit const CommandScreen kTimeScreen = {
    "STI = Display System Time", "COMMAND FORMAT = STI(X,Y,BG,FG)", kDateTimeBody, {}, 12, kTimeExamples};

}  // namespace korvel
