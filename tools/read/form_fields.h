// The fields of a form: a line field for each, which one is current, and how keys
// move between them. Inside the current field keys edit as in a line of its own.
// Drawing the fields is the caller's.
#pragma once

#include <string>
#include <vector>

#include "tools/read/line_field.h"

namespace korvel {

class FormFields {
 public:
  // One field a text of `texts`, each `width` cells for at most `max`
  // characters, shown as stars where `hidden` says; the first is current.
  FormFields(int width, int max, const std::vector<std::u32string>& texts, const std::vector<bool>& hidden);

  enum class Outcome { kEditing, kAnswered, kCancelled };
  // Tab, Down and Enter go to the next field, Shift-Tab and Up to the one before
  // (both wrapping at the ends); Enter on the last field answers; Escape cancels;
  // every other key edits the current field.
  Outcome press(const TypedKey& key);

  // A key of a paste goes into the current field as text (see
  // LineField::take_pasted); at a line end the paste goes on in the next field, as
  // Enter goes there. True at a line end on the last field, where the paste's text
  // for the form ends: a paste never answers the form.
  bool take_pasted(const TypedKey& key);

  int current() const { return current_; }  // 0-based
  const LineField& field(int number) const { return fields_[static_cast<std::size_t>(number)]; }
  int count() const { return static_cast<int>(fields_.size()); }
  // Every field's text as typed, one a line, each with its line end.
  std::string answer() const;

 private:
  std::vector<LineField> fields_;
  int current_ = 0;
};

}  // namespace korvel
