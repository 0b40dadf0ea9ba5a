#pragma once

// The one reader of number digits, for arguments and word lists alike.

#include <charconv>
#include <cstdint>
#include <string_view>

// The digits of a whole number without a sign: decimal, "0x" hexadecimal
// or "0b" binary; a leading 0 is decimal.
struct Magnitude {
  enum class Reading { number, not_a_number, beyond_64_bits } reading;
  uint64_t value;
};

inline Magnitude read_magnitude(std::string_view text) {
  int base = 10;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0' &&
             (text[1] == 'b' || text[1] == 'B')) {
    base = 2;
    text.remove_prefix(2);
  }
  // from_chars takes no sign for an unsigned type.
  uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || end != text.data() + text.size() ||
      error == std::errc::invalid_argument) {
    return {Magnitude::Reading::not_a_number, 0};
  }
  if (error == std::errc::result_out_of_range) {
    return {Magnitude::Reading::beyond_64_bits, 0};
  }
  return {Magnitude::Reading::number, value};
}
