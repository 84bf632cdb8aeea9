// The editing of a line of input in a field of a fixed width: the text as typed
// (characters as typed_text keeps them, so that the answer is what was typed),
// the cursor in it, insert or overwrite, and the part of the text the field shows
// when the text is longer than the field. Keys go in, the field's cells (CP437)
// come out; drawing them is the caller's.
#pragma once

#include <string>

#include "tools/read/typed_text.h"

namespace korvel {

class LineField {
 public:
  // A field `width` cells wide for at most `max` characters, holding `text` with
  // the cursor after it; `hidden` shows each character as "*".
  LineField(int width, int max, std::u32string text, bool hidden);

  enum class Outcome { kEditing, kAnswered, kCancelled };
  // Printable characters insert (or overwrite) at the cursor; Left, Right, Home
  // and End move; Backspace and Delete erase; Insert switches overwriting on and
  // off; Ctrl-U clears; Enter answers; Escape cancels. Other keys do nothing.
  Outcome press(const TypedKey& key);

  // A key of a paste goes in as text, and answers or cancels nothing: a character
  // is typed, a Tab is typed as a blank, other control and extended keys are left
  // out. True at a line end (Enter), where the paste's text for this field ends.
  bool take_pasted(const TypedKey& key);

  const std::u32string& text() const { return text_; }
  // The `width` cells the field shows, blanks after the text.
  std::string shown() const;
  // The cell of the cursor, 0-based from the field's left edge.
  int cursor_cell() const { return cursor_ - first_shown_; }
  bool overwriting() const { return overwrite_; }

 private:
  void insert(char32_t c);
  // Keeps the cursor's cell inside the field.
  void follow_cursor();

  int width_;
  std::size_t max_;
  std::u32string text_;
  bool hidden_;
  int cursor_;  // 0 to the text's length
  int first_shown_ = 0;
  bool overwrite_ = false;
};

}  // namespace korvel
