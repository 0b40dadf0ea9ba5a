#pragma once

// Names listed as a message says them: "text, csv, json".

#include <string>
#include <string_view>

// The name of each item (name_of(item)), comma-separated.
template <typename Items, typename NameOf>
std::string listed(const Items& items, NameOf name_of) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += ", ";
    text += std::string_view(name_of(item));
  }
  return text;
}

template <typename Names>
std::string listed(const Names& names) {
  return listed(names, [](std::string_view name) { return name; });
}
