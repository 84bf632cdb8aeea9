// Moving between a form's fields; see form_fields.h.
#include "tools/read/form_fields.h"

#include "terminal/pc_keys.h"

namespace korvel {
namespace {

// Routes each key either to a move between fields or to the current `LineField`, whose outcome is
// passed on as the form's. Typed keys and pasted keys come in separately but share the current
// field. Typed moves wrap round, while a paste only goes forward.
constexpr std::uint8_t kTab = 9, kEnter = 13;

}  // namespace

FormFields::FormFields(int width, int max, const std::vector<std::u32string>& texts, const std::vector<bool>& hidden) {
  // `hidden` is read by the index of `texts`, so it needs at least as many entries.
  for (std::size_t i = 0; i < texts.size(); ++i) fields_.emplace_back(width, max, texts[i], hidden[i]);
}

FormFields::Outcome FormFields::press(const TypedKey& typed) {
  const PcKey key = typed.key;
  const int last = count() - 1;
  // With three fields, Enter moves on from 0 and 1; on 2 it reaches the field itself, which can
  // answer.
  const bool next = key == PcKey{kTab, 0} || key == PcKey{0, plain_scan_code(kDown)} ||
                    (key == PcKey{kEnter, 0} && current_ < last);
  const bool previous = key == PcKey{0, kShiftTabScanCode} || key == PcKey{0, plain_scan_code(kUp)};
  if (next) {
    current_ = current_ == last ? 0 : current_ + 1;
  } else if (previous) {
    current_ = current_ == 0 ? last : current_ - 1;
  } else {
    switch (fields_[static_cast<std::size_t>(current_)].press(typed)) {
      case LineField::Outcome::kEditing: break;
      case LineField::Outcome::kAnswered: return Outcome::kAnswered;
      case LineField::Outcome::kCancelled: return Outcome::kCancelled;
    }
  }
  return Outcome::kEditing;
}

bool FormFields::take_pasted(const TypedKey& key) {
  if (!fields_[static_cast<std::size_t>(current_)].take_pasted(key)) return false;
  // Stays on the last field instead of wrapping, so a paste cannot run over the first.
  if (current_ == count() - 1) return true;
  ++current_;
  return false;
}

std::string FormFields::answer() const {
  std::string lines;
  for (const LineField& field : fields_) lines += typed_utf8(field.text()) + "\n";
  return lines;
}

}  // namespace korvel
