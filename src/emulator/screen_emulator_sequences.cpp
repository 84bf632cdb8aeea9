// The escape and control sequences the emulator acts on itself, as two tables of
// {private marker, intermediate, final byte, handler}, looked up by the final
// byte once a sequence ends; a sequence in neither table goes to libvterm as it
// came. See screen_emulator.h.
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "emulator/screen_emulator.h"

namespace korvel {
namespace {

using Handler = void (*)(ScreenEmulator&, const Sequence&);

struct SequenceEntry {
  char leader;        // the private marker, or 0
  char intermediate;  // the one intermediate byte, or 0 for none
  char final;
  Handler handle;
};

// Where each final byte's entries lie in a table kept in the order of final
// bytes: [begin, end).
struct FinalRange {
  std::uint8_t begin = 0, end = 0;
};

template <std::size_t N>
constexpr std::array<FinalRange, 0x80> ranges_by_final(const std::array<SequenceEntry, N>& table) {
  std::array<FinalRange, 0x80> ranges{};
  for (std::size_t i = 0; i < N; ++i) {
    FinalRange& range = ranges[static_cast<std::size_t>(table[i].final)];
    if (range.begin == range.end) range.begin = static_cast<std::uint8_t>(i);
    range.end = static_cast<std::uint8_t>(i + 1);
  }
  return ranges;
}

template <std::size_t N>
constexpr bool in_order_of_finals(const std::array<SequenceEntry, N>& table) {
  for (std::size_t i = 1; i < N; ++i) {
    if (table[i - 1].final > table[i].final) return false;
  }
  return true;
}

template <std::size_t N>
Handler find(const std::array<SequenceEntry, N>& table, const std::array<FinalRange, 0x80>& ranges,
             const Sequence& sequence) {
  if (sequence.intermediate_count > 1) return nullptr;
  const char intermediate = sequence.intermediate_count == 1 ? sequence.intermediates[0] : 0;
  const FinalRange range = ranges[static_cast<std::size_t>(sequence.final) & 0x7f];
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const SequenceEntry& entry = table[i];
    if (entry.final == sequence.final && entry.leader == sequence.leader && entry.intermediate == intermediate) {
      return entry.handle;
    }
  }
  return nullptr;
}

}  // namespace

struct ScreenEmulator::Sequences {
  static void forward(ScreenEmulator& e, const Sequence& s) { e.feed_control_sequence(s); }

  // ESC 7, ESC 8 (DECSC, DECRC) and CSI s, CSI u (SCOSC, SCORC, which libvterm
  // does not know: the DEC ones, as in xterm).
  static void save(ScreenEmulator& e, const Sequence&) { e.save_cursor(); }
  static void restore(ScreenEmulator& e, const Sequence&) { e.restore_cursor(); }
  static void save_or_set_margins(ScreenEmulator& e, const Sequence& s) {
    if (!e.left_right_margins_ && s.parameter_count == 0) {
      e.save_cursor();
    } else if (!e.place_in_origin_mode(s)) {
      forward(e, s);  // DECSLRM
    }
  }
  static void restore_unless_parameters(ScreenEmulator& e, const Sequence& s) {
    if (s.parameter_count > 0) {
      forward(e, s);
    } else {
      e.restore_cursor();
    }
  }
  static void reset(ScreenEmulator& e, const Sequence& s) { e.reset_terminal(s); }
  // IND and RI.
  static void move_line(ScreenEmulator& e, const Sequence& s) {
    std::string bytes;
    s.append_escape(bytes);
    e.feed_line_move(bytes);
  }
  // CBT: xterm moves back to the tab stop and keeps a wrap pending at the right
  // edge; libvterm ends it.
  static void back_tab(ScreenEmulator& e, const Sequence& s) {
    e.flush();
    const bool pending = e.at_right_edge_ && !e.left_right_margins_;
    forward(e, s);
    if (pending) e.hold_wrap_pending();
  }
  // CHT: from the last column it goes nowhere and keeps the wrap pending.
  static void tab(ScreenEmulator& e, const Sequence& s) {
    if (!e.on_wide_edge_glyph()) forward(e, s);
  }
  static void align(ScreenEmulator& e, const Sequence& s) { e.align_screen(s); }

  // CUP, HVP, VPA, CHA, HPA, HPR and DECSTBM: relative to the margins in origin
  // mode.
  static void place(ScreenEmulator& e, const Sequence& s) {
    if (!e.place_in_origin_mode(s)) forward(e, s);
    e.end_wrap_after_move();
  }
  // CUF and VPR.
  static void move(ScreenEmulator& e, const Sequence& s) {
    forward(e, s);
    e.end_wrap_after_move();
  }
  static void move_vertically(ScreenEmulator& e, const Sequence& s) { e.move_vertically(s); }
  static void repeat(ScreenEmulator& e, const Sequence& s) { e.repeat(std::max(s.value(0, 1), 1)); }
  static void set_graphic_rendition(ScreenEmulator& e, const Sequence& s) { e.set_graphic_rendition(s); }
  static void set_modes(ScreenEmulator& e, const Sequence& s) { e.set_modes(s); }
  static void edit(ScreenEmulator& e, const Sequence& s) { e.edit(s); }
  // DSR 6 and DECXCPR: the cursor's position.
  static void report_status(ScreenEmulator& e, const Sequence& s) {
    if (s.parameter_count == 1 && s.value(0, 0) == 6) {
      e.report_cursor(s);
    } else {
      forward(e, s);
    }
  }
  // DECRQM: origin mode is the emulator's own.
  static void report_mode(ScreenEmulator& e, const Sequence& s) {
    if (s.value(0, 0) != 6) {
      forward(e, s);
      return;
    }
    e.flush();
    e.answers_ += e.origin_ ? "\x1b[?6;1$y" : "\x1b[?6;2$y";
  }
  // DECSTR: libvterm resets its own state; the emulator's modes and pen go with
  // it, and what libvterm leaves is reset as xterm resets it.
  static void soft_reset(ScreenEmulator& e, const Sequence& s) {
    e.set_pen(GraphicRendition{});
    forward(e, s);
    e.input_modes_changed_ = true;
    e.origin_ = false;
    e.finish_soft_reset();
  }

  static constexpr std::array<SequenceEntry, 6> kEscapes = {{
      {0, 0, '7', save},
      {0, 0, '8', restore},
      {0, '#', '8', align},  // DECALN
      {0, 0, 'D', move_line},
      {0, 0, 'M', move_line},
      {0, 0, 'c', reset},  // RIS
  }};

  static constexpr std::array<SequenceEntry, 34> kControlSequences = {{
      {0, 0, '@', edit},  // ICH
      {0, 0, 'A', move_vertically},
      {0, 0, 'B', move_vertically},
      {0, 0, 'C', move},
      {0, 0, 'E', move_vertically},  // CNL
      {0, 0, 'F', move_vertically},  // CPL
      {0, 0, 'G', place},
      {0, 0, 'H', place},
      {0, 0, 'I', tab},
      {0, 0, 'J', edit},  // ED
      {0, 0, 'K', edit},  // EL
      {0, 0, 'L', edit},  // IL
      {0, 0, 'M', edit},  // DL
      {0, 0, 'P', edit},  // DCH
      {0, 0, 'X', edit},  // ECH
      {0, 0, 'Z', back_tab},
      {0, 0, '`', place},
      {0, 0, 'a', place},
      {0, 0, 'b', repeat},  // REP
      {0, 0, 'd', place},
      {0, 0, 'e', move},
      {0, 0, 'f', place},
      {0, 0, 'h', set_modes},
      {'?', 0, 'h', set_modes},
      {0, 0, 'l', set_modes},
      {'?', 0, 'l', set_modes},
      {0, 0, 'm', set_graphic_rendition},
      {0, 0, 'n', report_status},
      {'?', 0, 'n', report_status},
      {0, '!', 'p', soft_reset},
      {'?', '$', 'p', report_mode},
      {0, 0, 'r', place},
      {0, 0, 's', save_or_set_margins},
      {0, 0, 'u', restore_unless_parameters},
  }};
};

void ScreenEmulator::escape(const Sequence& sequence) {
  static constexpr auto kEscapes = Sequences::kEscapes;
  static_assert(in_order_of_finals(kEscapes));
  static constexpr auto kRanges = ranges_by_final(kEscapes);
  const std::string_view intermediates = sequence.intermediate_text();
  if (intermediates.empty() && sequence.final == '\\') return;  // an ST that ended nothing
  // libvterm would start a string or a control sequence at such a final byte
  // even after intermediates; no terminal knows these sequences.
  if (!intermediates.empty() && std::string_view("PX[]^_").find(sequence.final) != std::string_view::npos) return;
  // Programs designate ASCII again with every reset of the pen (ESC ( B ESC [ m):
  // libvterm has nothing to do for it.
  if (character_sets_.designated_already(sequence)) return;
  character_sets_.follow_escape(sequence);
  if (const Handler handle = find(kEscapes, kRanges, sequence)) {
    handle(*this, sequence);
    return;
  }
  std::string bytes;
  sequence.append_escape(bytes);
  feed(bytes);
}

void ScreenEmulator::control_sequence(const Sequence& sequence) {
  static constexpr auto kControlSequences = Sequences::kControlSequences;
  static_assert(in_order_of_finals(kControlSequences));
  static constexpr auto kRanges = ranges_by_final(kControlSequences);
  if (const Handler handle = find(kControlSequences, kRanges, sequence)) {
    handle(*this, sequence);
  } else {
    feed_control_sequence(sequence);
  }
}

}  // namespace korvel
