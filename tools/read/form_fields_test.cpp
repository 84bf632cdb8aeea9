// A form's fields: keys move between them and edit the current one.
#include "tools/read/form_fields.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Presses keys on small forms and checks which field is current, what a field shows and what the
// form answers. The forms come ready filled, so the tests cover both moving and editing text that
// was already there.
constexpr PcKey kTab{9, 0}, kShiftTab{0, 15}, kUp{0, 72}, kDown{0, 80}, kEnter{13, 0}, kEscape{27, 0};

// The middle field starts with text and the last is hidden, so one form serves both tests.
FormFields three_fields() {
  return FormFields(10, 255, {U"", U"b", U""}, {false, false, true});
}

void type(FormFields& form, std::string_view text) {
  for (const char c : text) form.press(typed_key({static_cast<std::uint8_t>(c), 0}));
}

TEST(FormFields, KeysMoveBetweenTheFields) {
  const struct {
    std::vector<PcKey> keys;
    int current;
  } cases[] = {
      {{}, 0},
      {{kTab}, 1},
      {{kDown, kDown}, 2},
      {{kEnter}, 1},               // Enter before the last field goes on
      {{kTab, kTab, kTab}, 0},     // wrapping at the end
      {{kShiftTab}, 2},            // and at the start
      {{kUp, kUp}, 1},
      {{kTab, kShiftTab}, 0},
  };
  // A new form for each case makes its keys count from field 0; the key count printed on failure
  // helps to find the case.
  for (const auto& c : cases) {
    FormFields form = three_fields();
    for (const PcKey key : c.keys) EXPECT_EQ(form.press(typed_key(key)), FormFields::Outcome::kEditing);
    EXPECT_EQ(form.current(), c.current) << c.keys.size();
  }
}

TEST(FormFields, EnterOnTheLastFieldAnswersEveryField) {
  FormFields form = three_fields();
  type(form, "a");
  form.press(typed_key(kTab));
  // Typed after the default "b", giving "bc": the cursor starts behind the default text.
  type(form, "c");
  form.press(typed_key(kTab));
  type(form, "pw");
  EXPECT_EQ(form.field(2).shown(), "**        ") << "a hidden field";
  EXPECT_EQ(form.press(typed_key(kEnter)), FormFields::Outcome::kAnswered);
  EXPECT_EQ(form.answer(), "a\nbc\npw\n");
  EXPECT_EQ(form.press(typed_key(kEscape)), FormFields::Outcome::kCancelled);
  // Field 0 is also the last, so Enter answers at once instead of moving on.
  FormFields one(5, 255, {U"x"}, {false});
  EXPECT_EQ(one.press(typed_key(kEnter)), FormFields::Outcome::kAnswered) << "a form of one field";
  EXPECT_EQ(one.answer(), "x\n");
}

}  // namespace
}  // namespace korvel
