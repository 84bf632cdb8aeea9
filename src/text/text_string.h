// The counted string every text value of the program is made of: up to a fixed
// number of code page 437 characters. The capacity is part of the type, so a
// value stored into a smaller field is cut to that field's capacity by the type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace korvel {

template <std::size_t Capacity>
class BoundedText {
  static_assert(Capacity > 0 && Capacity <= 255, "a counted string holds at most 255 characters");

 public:
  static constexpr std::size_t capacity = Capacity;

  constexpr BoundedText() = default;
  // Texts from C++ literals and byte strings: anything past the capacity is cut.
  BoundedText(const char* text) : BoundedText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  BoundedText(std::string_view text) { assign(text); }                  // NOLINT(google-explicit-constructor)
  BoundedText(const std::string& text) : BoundedText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  template <std::size_t Other>
  BoundedText(const BoundedText<Other>& other) {  // NOLINT(google-explicit-constructor)
    assign(other.view());
  }

  void assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
    // An empty view may have no characters at all to point at.
    if (length_ != 0) std::memcpy(chars_, text.data(), length_);
  }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {chars_, length_}; }
  std::string str() const { return std::string(view()); }

  // Character at a 1-based position; the caller keeps the position in range.
  std::uint8_t at(std::size_t position) const { return static_cast<std::uint8_t>(chars_[position - 1]); }
  std::uint8_t first() const { return at(1); }
  std::uint8_t last() const { return at(length_); }

  // Position (from 1) of the first occurrence of a character, or 0 when there is none.
  std::size_t find(char c) const {
    const void* hit = std::memchr(chars_, c, length_);
    return hit == nullptr ? 0 : static_cast<const char*>(hit) - chars_ + 1;
  }

  // Up to `count` characters from the 1-based `start`: a start below 1 counts as 1,
  // a negative count as 0, and the result stops at the end of the text.
  BoundedText substr(long start, long count) const {
    if (start < 1) start = 1;
    if (count <= 0 || start > static_cast<long>(length_)) return {};
    const long available = static_cast<long>(length_) - start + 1;
    return BoundedText(std::string_view(chars_ + start - 1, static_cast<std::size_t>(std::min(count, available))));
  }

  // Appends what still fits; the rest is cut.
  BoundedText& append(std::string_view text) {
    const std::size_t room = Capacity - length_;
    const std::size_t taken = std::min(room, text.size());
    if (taken != 0) std::memcpy(chars_ + length_, text.data(), taken);
    length_ = static_cast<std::uint8_t>(length_ + taken);
    return *this;
  }
  BoundedText& append(char c) { return append(std::string_view(&c, 1)); }
  template <std::size_t Other>
  BoundedText& append(const BoundedText<Other>& other) {
    return append(other.view());
  }

  void remove_prefix(std::size_t n) {
    n = std::min<std::size_t>(n, length_);
    std::memmove(chars_, chars_ + n, length_ - n);
    length_ = static_cast<std::uint8_t>(length_ - n);
  }
  void remove_suffix(std::size_t n) { length_ = static_cast<std::uint8_t>(length_ - std::min<std::size_t>(n, length_)); }

  template <std::size_t Other>
  bool operator==(const BoundedText<Other>& other) const {
    return view() == other.view();
  }
  bool operator==(std::string_view other) const { return view() == other; }
  bool operator==(const char* other) const { return view() == std::string_view(other); }

 private:
  std::uint8_t length_ = 0;
  // Only the first length_ characters are ever read: the rest is left as it is, so
  // that making and copying a short text costs no clearing of the whole field.
  char chars_[Capacity];
};

template <std::size_t Capacity>
std::ostream& operator<<(std::ostream& out, const BoundedText<Capacity>& text) {
  return out << '"' << text.view() << '"';
}

using TextString = BoundedText<255>;

}  // namespace korvel
