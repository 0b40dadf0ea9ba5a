#pragma once

// Words over an alphabet placed in CSV and markdown, whose symbols may be
// those formats' own.

#include <string>
#include <string_view>

// A CSV field as RFC 4180 writes it: quoted, its quotes doubled, where it
// holds a quote, a comma or a line break; as it is otherwise.
inline std::string csv_field(const std::string& text) {
  if (text.find_first_of("\",\r\n") == std::string::npos) return text;
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

// Text in a markdown table's cell: the pipe, which ends a cell, and the
// characters that begin emphasis, code or an escape, each escaped.
inline std::string markdown_cell(const std::string& text) {
  std::string cell;
  for (const char c : text) {
    if (std::string_view("|*_`\\[]<>").find(c) != std::string_view::npos) {
      cell += '\\';
    }
    cell += c;
  }
  return cell;
}
