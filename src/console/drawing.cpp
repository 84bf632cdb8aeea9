// Transitional: box and window drawing is being built.
#include "console/drawing.h"

namespace korvel {

void draw_box(Console&, VideoRegisters&, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
              std::uint16_t, std::uint16_t) {}
void draw_window(Console&, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                 std::uint16_t) {}
void draw_shadowed_window(Console&, VideoRegisters&, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                          std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) {}
std::uint8_t read_screen_char(Console&, VideoRegisters&, std::uint16_t, std::uint16_t) { return 0; }

}  // namespace korvel
