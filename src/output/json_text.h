#pragma once

// Values as JSON writes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A string in JSON: quotes, backslashes and control characters (which a
// list's names may hold) escaped.
inline std::string json_string(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      // (A control character stands in no JSON string as itself.)
      constexpr std::string_view hex = "0123456789abcdef";
      json += "\\u00";
      json += hex[static_cast<unsigned char>(c) >> 4];
      json += hex[static_cast<unsigned char>(c) & 15];
      continue;
    }
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

inline std::string json_or_null(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}
