// The CP437 code a character printed inside a session takes in its cell: its own
// form, or else the nearest one a reader recognises (◆ as ♦, ▽ as ▼, the hyphens
// and dashes as -, curly quotes as straight ones, heavy and rounded box lines as
// CP437's single ones), or else "?". Only the session and korvel-read's typed
// text stand in; korvel's arguments and scripts keep "no form: ?".
#pragma once

#include <cstdint>

namespace korvel {

std::uint8_t session_cell_code(char32_t character);

}  // namespace korvel
