#include "library/queries/rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/pair_stats.h"
#include "support/listed.h"

namespace {

std::string message_of(const std::string& subject, const std::string& rule,
                       const std::optional<std::string>& value) {
  return subject + " " + rule + (value ? ": " + *value : "");
}

}  // namespace

RuleError::RuleError(Field field, std::string subject, std::string rule,
                     std::optional<std::string> value)
    : QueryError(message_of(subject, rule, value)),
      field(field),
      subject(std::move(subject)),
      rule(std::move(rule)),
      value(std::move(value)) {}

void check_size(int64_t size, int32_t largest_size) {
  if (size < 0 || size > largest_size) {
    throw RuleError(Field::size, "size",
                    "must be 0 to " + std::to_string(largest_size),
                    std::to_string(size));
  }
}

void check_distance_count(int64_t count) {
  if (count > table_distances) {
    throw RuleError(
        Field::distances, "distances",
        "must be at most " + std::to_string(table_distances) + " values");
  }
}

void check_word_count(int64_t count) {
  if (count < 1) {
    throw RuleError(Field::word_count, "the number of words",
                    "must be 1 or more", std::to_string(count));
  }
}

void check_weight(int64_t weight) {
  if (weight < 0) {
    throw RuleError(Field::weight, "weight", "must not be negative",
                    std::to_string(weight));
  }
}

void check_word(int64_t word, Field field) {
  if (word < 0) {
    throw RuleError(field,
                    field == Field::start_word ? "start word" : "excluded word",
                    "must not be negative", std::to_string(word));
  }
}

void check_start_word_fits(int64_t word) {
  if (word >= int64_t{1} << largest_search_size) {
    throw RuleError(
        Field::start_word, "start word " + std::to_string(word),
        "does not fit in " + std::to_string(largest_search_size) + " bits");
  }
}

void check_start_word_count(int64_t count) {
  const int64_t most = int64_t{1} << largest_search_size;
  if (count > most) {
    throw RuleError(Field::start_word, "more than " + std::to_string(most),
                    "start words");
  }
}

void check_word_size(int64_t bits) {
  if (bits < 1 || bits > most_word_bits) {
    throw RuleError(Field::word_size, "size",
                    "must be 1 to " + std::to_string(most_word_bits),
                    std::to_string(bits));
  }
}

void check_method(bool best, bool seed) {
  if (best && seed) {
    throw RuleError(Field::method, "best and seed", "do not go together");
  }
}

void check_balanced(bool balanced, bool weight) {
  if (balanced && !weight) {
    throw RuleError(Field::balanced, "balanced words", "need a weight");
  }
}

const std::vector<std::pair<std::string_view, WordReading>>& word_readings() {
  static const std::vector<std::pair<std::string_view, WordReading>> readings =
      {{"binary", WordReading::binary}, {"number", WordReading::number}};
  return readings;
}

WordReading reading_named(std::string_view name) {
  for (const auto& [known, reading] : word_readings()) {
    if (name == known) return reading;
  }
  std::string rule = "must be one of ";
  rule +=
      listed(word_readings(), [](const auto& named) { return named.first; });
  throw RuleError(Field::reading, "reading", std::move(rule),
                  "'" + std::string(name) + "'");
}

BestEffort best_effort(double seconds, int64_t seed) {
  if (!(seconds >= 0 && seconds <= most_effort_seconds)) {
    std::ostringstream value;
    value << seconds;
    std::ostringstream rule;
    rule << "must be 0 to " << most_effort_seconds << " seconds";
    throw RuleError(Field::effort, "effort", rule.str(), value.str());
  }
  if (seed < 0) {
    throw RuleError(Field::search_seed, "search seed", "must not be negative",
                    std::to_string(seed));
  }
  if (seed > INT32_MAX) {
    throw RuleError(Field::search_seed, "search seed",
                    "must be at most " + std::to_string(INT32_MAX),
                    std::to_string(seed));
  }
  return {seconds, static_cast<uint64_t>(seed)};
}

void check_word_names(const std::vector<std::string>& names, int64_t k) {
  if (static_cast<int64_t>(names.size()) != k) {
    throw RuleError(Field::names, "names",
                    "gives " + std::to_string(names.size()) +
                        (names.size() == 1 ? " name" : " names") + " for " +
                        std::to_string(k) + (k == 1 ? " word" : " words"));
  }
  std::vector<std::string> seen;
  for (const std::string& name : names) {
    if (name.empty() || name.find_first_of("\t\n\r") != std::string::npos) {
      throw RuleError(Field::names, "names", "needs a name for every word",
                      name);
    }
    std::string folded = name;
    for (char& c : folded) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
      throw RuleError(Field::names, "names", "repeats a name", name);
    }
    seen.push_back(std::move(folded));
  }
}

void check_plate_wells(int64_t wells) {
  if (wells != 96 && wells != 384) {
    throw RuleError(Field::plate, "plate", "must be 96 or 384",
                    std::to_string(wells));
  }
}
