#pragma once

// Text from outside (arguments, settings, file names) shown inside a
// one-line message: control characters become escapes, so the message stays
// one line whatever the text holds.

#include <string>
#include <string_view>

// With `ascii_only`, bytes past ASCII become escapes too: text that must be
// ASCII shown as it is, not as a terminal would draw it.
inline std::string printable(std::string_view text, bool ascii_only = false) {
  constexpr const char* hex = "0123456789abcdef";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (byte < 0x20 || byte == 0x7f || (ascii_only && byte > 0x7f)) {
      shown += "\\x";
      shown += hex[byte >> 4];
      shown += hex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}
