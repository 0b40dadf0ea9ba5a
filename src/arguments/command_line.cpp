#include "arguments/command_line.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const OptionRule* find_rule(const std::vector<OptionRule>& rules,
                            std::string_view name) {
  for (const OptionRule& rule : rules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

bool looks_like_option(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
}

NumberError not_a_number(std::string_view text, std::string_view what) {
  return {what, "is not a whole number", std::string(text)};
}

// The number text holds, or nothing when it holds no number; throws when
// the number lies outside the 32-bit range (quoting `whole`).
std::optional<int32_t> parse_number(std::string_view text,
                                    std::string_view whole,
                                    std::string_view what) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // A sign is taken once: "+-3" is no number.
  const Magnitude magnitude = read_magnitude(text);
  if (magnitude.reading == Magnitude::Reading::not_a_number) {
    return std::nullopt;
  }
  const uint64_t limit =
      uint64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
  if (magnitude.reading == Magnitude::Reading::beyond_64_bits ||
      magnitude.value > limit) {
    throw NumberError(what, "is outside the 32-bit range", std::string(whole));
  }
  const int64_t value = negative ? -static_cast<int64_t>(magnitude.value)
                                 : static_cast<int64_t>(magnitude.value);
  return static_cast<int32_t>(value);
}

// Where a range's dash stands: the first '-' after the first character
// (which may be the first end's sign).
std::size_t range_dash(std::string_view text) { return text.find('-', 1); }

// Edits (insertions, deletions, substitutions, swaps of neighbours) from
// one name to another.
std::size_t edits_between(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> cost(
      a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 0; i <= a.size(); ++i) cost[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) cost[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      cost[i][j] = std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1,
                             cost[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
      }
    }
  }
  return cost[a.size()][b.size()];
}

// The option a mistyped name most likely meant: the only one it begins, or
// the nearest within two edits (one for a short name); of names equally
// near, the only one that shares its first letter. Nothing otherwise.
std::optional<std::string_view> meant_option(
    std::string_view name, const std::vector<OptionRule>& rules) {
  std::vector<std::string_view> found;
  for (const OptionRule& rule : rules) {
    if (name.size() > 3 && rule.name.starts_with(name)) {
      found.push_back(rule.name);
    }
  }
  if (found.size() == 1) return found.front();
  found.clear();
  const std::size_t letters = name.size() > 2 ? name.size() - 2 : 0;
  const std::size_t most = std::min<std::size_t>(2, letters / 2);
  std::size_t nearest = most;
  for (const OptionRule& rule : rules) {
    const std::size_t edits = edits_between(name, rule.name);
    if (edits > most) continue;
    if (edits < nearest) {
      nearest = edits;
      found.clear();
    }
    if (edits == nearest) found.push_back(rule.name);
  }
  if (found.size() > 1) {
    std::erase_if(found, [&](std::string_view option) {
      return option.size() < 3 || name.size() < 3 || option[2] != name[2];
    });
  }
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

}  // namespace

NumberError::NumberError(std::string_view what, std::string problem,
                         std::string text)
    : UsageError(std::string(what) + " " + problem + ": " + quoted(text)),
      problem(std::move(problem)),
      text(std::move(text)) {}

std::string quoted(std::string_view text) {
  constexpr std::size_t longest = 60;
  constexpr std::size_t kept = longest - 3;
  std::string shown = "'";
  if (text.size() <= longest) {
    shown.append(text);
  } else {
    shown.append(text.substr(0, kept)).append("...");
  }
  return shown.append("'");
}

bool ParsedArgs::has(std::string_view name) const {
  return std::any_of(
      options.begin(), options.end(),
      [name](const auto& option) { return option.first == name; });
}

std::optional<std::string> ParsedArgs::value(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [option, value] : options) {
    if (option == name) found = value;
  }
  return found;
}

ParsedArgs parse_args(const std::vector<std::string>& args,
                      const std::vector<OptionRule>& rules) {
  ParsedArgs parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || !looks_like_option(arg)) {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    if (name == "-h") name = "--help";
    const OptionRule* rule = find_rule(rules, name);
    if (rule == nullptr) {
      std::string message = "unknown option: " + quoted(name);
      if (const auto meant = meant_option(name, rules)) {
        message.append(" (did you mean ").append(*meant).append("?)");
      }
      throw UsageError(message);
    }
    if (!rule->takes_value) {
      if (equals != std::string::npos) {
        throw UsageError("option " + name + " takes no value: " + quoted(arg));
      }
      parsed.options.emplace_back(name, "");
    } else if (equals != std::string::npos) {
      parsed.options.emplace_back(name, arg.substr(equals + 1));
    } else {
      if (i + 1 == args.size()) throw UsageError("missing value for " + name);
      parsed.options.emplace_back(name, args[++i]);
    }
  }
  return parsed;
}

int32_t whole_number(std::string_view text, std::string_view what) {
  const std::optional<int32_t> value = parse_number(text, text, what);
  if (!value) throw not_a_number(text, what);
  return *value;
}

bool is_range(std::string_view text) {
  const std::size_t dash = range_dash(text);
  if (dash == std::string_view::npos) return false;
  try {
    return parse_number(text.substr(0, dash), text, "") &&
           parse_number(text.substr(dash + 1), text, "");
  } catch (const UsageError&) {
    return true;  // numbers, if too large ones
  }
}

Range number_range(std::string_view text, std::string_view what) {
  const std::size_t dash = range_dash(text);
  if (dash == std::string_view::npos) {
    const int32_t value = whole_number(text, what);
    return {value, value};
  }
  const std::optional<int32_t> first =
      parse_number(text.substr(0, dash), text, what);
  const std::optional<int32_t> last =
      parse_number(text.substr(dash + 1), text, what);
  if (!first || !last) throw not_a_number(text, what);
  if (*last < *first) {
    throw NumberError(what, "range runs backwards", std::string(text));
  }
  return {*first, *last};
}

ShareRange share_range(std::string_view text, std::string_view what) {
  const bool percent = !text.empty() && text.back() == '%';
  std::string numbers(text.substr(0, text.size() - (percent ? 1 : 0)));
  // A share's sign ends the range, and may end its first number too.
  const std::size_t inner = numbers.find("%-");
  if (percent && inner != std::string::npos) numbers.erase(inner, 1);
  if (numbers.find('%') != std::string::npos) {
    throw NumberError(what, "must be counts or shares, such as 3-5 or 40-60%",
                      std::string(text));
  }
  return {number_range(numbers, what), percent};
}

double seconds_number(std::string_view text, std::string_view what) {
  std::size_t digits = 0;
  std::size_t points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') ++digits;
    if (c == '.') ++points;
  }
  if (digits == 0 || points > 1 || digits + points != text.size()) {
    throw NumberError(what, "must be seconds, such as 2 or 0.5",
                      std::string(text));
  }
  return std::stod(std::string(text));
}

std::vector<std::string_view> comma_items(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    items.push_back(text.substr(start, comma - start));
    if (comma == text.size()) return items;
    start = comma + 1;
  }
}
