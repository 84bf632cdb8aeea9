// The 31 keywords in their order of comparison. ECH and HALT act on the front end
// itself and are carried out by the dispatcher.
#include "front/keyword_table.h"

#include <array>

#include "front/dispatcher.h"

namespace korvel {
namespace {

constexpr std::array<KeywordEntry, 31> kKeywordTable = {{
    {"BX", nullptr},
    {"CEX", nullptr},
    {"CL", nullptr},
    {"CON", nullptr},
    {"COFF", nullptr},
    {"DC", nullptr},
    {"DOS", nullptr},
    {"EC", nullptr},
    {"ECH", switch_echo},
    {"RC1", nullptr},
    {"RC2", nullptr},
    {"RC3", nullptr},
    {"SB", nullptr},
    {"SC1", nullptr},
    {"SC2", nullptr},
    {"SC3", nullptr},
    {"SDA", nullptr},
    {"SF", nullptr},
    {"SO", nullptr},
    {"STI", nullptr},
    {"WAI", nullptr},
    {"WC", nullptr},
    {"WFK", nullptr},
    {"WS", nullptr},
    {"WR", nullptr},
    {"WRC", nullptr},
    {"WRCL", nullptr},
    {"WNS", nullptr},
    {"HALT", halt_program},
    {"XY", nullptr},
    {"DONE", nullptr},
}};

}  // namespace

std::span<const KeywordEntry> keyword_table() { return kKeywordTable; }

}  // namespace korvel
