#include "library/words/balanced_selection.h"

#include <algorithm>
#include <optional>

namespace {

// Swaps tried before the choice is taken as it stands: each pass over the
// pairs is cheap, and loads reach their even spread within a few passes.
constexpr int64_t most_swap_passes = 200;

// Each word's uses, listed once: a swap weighs two words many times.
class UseTable {
 public:
  UseTable(const std::vector<int32_t>& words, const WordUses& uses) {
    std::vector<int32_t> one;
    starts_.push_back(0);
    for (const int32_t word : words) {
      one.clear();
      uses.of(word, one);
      flat_.insert(flat_.end(), one.begin(), one.end());
      starts_.push_back(flat_.size());
    }
  }

  template <typename Visit>
  void each(std::size_t word, Visit visit) const {
    for (std::size_t i = starts_[word]; i < starts_[word + 1]; ++i) {
      visit(static_cast<std::size_t>(flat_[i]));
    }
  }

 private:
  std::vector<int32_t> flat_;
  std::vector<std::size_t> starts_;
};

// The change in the sum of squared loads (lowest where the loads are most
// even) from taking word `out` away (none: nothing) and putting word `in`;
// the loads are as they were afterwards.
int64_t swap_change(std::vector<int64_t>& loads, const UseTable& table,
                    std::optional<std::size_t> out, std::size_t in) {
  int64_t change = 0;
  if (out) {
    table.each(*out, [&](std::size_t use) {
      change += 1 - 2 * loads[use];
      --loads[use];
    });
  }
  table.each(in, [&](std::size_t use) {
    change += 2 * loads[use] + 1;
    ++loads[use];
  });
  table.each(in, [&](std::size_t use) { --loads[use]; });
  if (out) table.each(*out, [&](std::size_t use) { ++loads[use]; });
  return change;
}

void move_loads(std::vector<int64_t>& loads, const UseTable& table,
                std::optional<std::size_t> out, std::size_t in) {
  if (out) table.each(*out, [&](std::size_t use) { --loads[use]; });
  table.each(in, [&](std::size_t use) { ++loads[use]; });
}

}  // namespace

BitUse use_range(const std::vector<int32_t>& loads) {
  if (loads.empty()) return {0, 0};
  const auto [fewest, most] = std::minmax_element(loads.begin(), loads.end());
  return {*fewest, *most};
}

WordUses bit_uses(int32_t size) {
  return {size, [size](int32_t word, std::vector<int32_t>& uses) {
            for (int32_t bit = 0; bit < size; ++bit) {
              if (((word >> bit) & 1) != 0) uses.push_back(bit);
            }
          }};
}

WordUses letter_uses(int32_t symbols, int32_t length) {
  return {symbols * length,
          [symbols, length](int32_t word, std::vector<int32_t>& uses) {
            for (int32_t position = length - 1; position >= 0; --position) {
              uses.push_back(position * symbols + word % symbols);
              word /= symbols;
            }
          }};
}

std::vector<int32_t> loads_of(const std::vector<int32_t>& words,
                              const WordUses& uses) {
  std::vector<int32_t> loads(static_cast<std::size_t>(uses.count), 0);
  std::vector<int32_t> one;
  for (const int32_t word : words) {
    one.clear();
    uses.of(word, one);
    for (const int32_t use : one) ++loads[static_cast<std::size_t>(use)];
  }
  return loads;
}

BalancedWords balanced_words(const std::vector<int32_t>& members,
                             const std::vector<int32_t>& start_words,
                             std::size_t k, const WordUses& uses) {
  const UseTable table(members, uses);
  // Indexes of members: chosen ones (the start words fixed) and those left.
  std::vector<std::size_t> chosen;
  std::vector<uint8_t> fixed;
  std::vector<std::size_t> left;
  std::vector<int64_t> loads(static_cast<std::size_t>(uses.count), 0);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const bool start = std::find(start_words.begin(), start_words.end(),
                                 members[i]) != start_words.end();
    if (start && chosen.size() < k) {
      chosen.push_back(i);
      fixed.push_back(1);
      move_loads(loads, table, std::nullopt, i);
    } else {
      left.push_back(i);
    }
  }
  // Greedy: each next word the one adding least to the unevenness.
  while (chosen.size() < k && !left.empty()) {
    std::size_t pick = 0;
    int64_t least = INT64_MAX;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const int64_t change = swap_change(loads, table, std::nullopt, left[i]);
      if (change < least) {
        least = change;
        pick = i;
      }
    }
    move_loads(loads, table, std::nullopt, left[pick]);
    chosen.push_back(left[pick]);
    fixed.push_back(0);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // Swaps: a chosen word for a word left, while the loads grow more even.
  for (int64_t pass = 0; pass < most_swap_passes; ++pass) {
    bool improved = false;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      if (fixed[i] != 0) continue;
      for (std::size_t& other : left) {
        if (swap_change(loads, table, chosen[i], other) >= 0) continue;
        move_loads(loads, table, chosen[i], other);
        std::swap(chosen[i], other);
        improved = true;
      }
    }
    if (!improved) break;
  }
  std::vector<int32_t> words;
  words.reserve(chosen.size());
  for (const std::size_t i : chosen) words.push_back(members[i]);
  std::sort(words.begin(), words.end());
  return {words, use_range(loads_of(words, uses))};
}

std::vector<int32_t> first_words(const std::vector<int32_t>& members,
                                 const std::vector<int32_t>& start_words,
                                 std::size_t k) {
  std::vector<int32_t> chosen(
      start_words.begin(),
      start_words.begin() +
          static_cast<std::ptrdiff_t>(std::min(k, start_words.size())));
  std::vector<int32_t> starts = start_words;
  std::sort(starts.begin(), starts.end());
  for (const int32_t member : members) {
    if (chosen.size() == k) break;
    if (!std::binary_search(starts.begin(), starts.end(), member)) {
      chosen.push_back(member);
    }
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

std::vector<int32_t> with_spares(std::vector<int32_t> chosen,
                                 const std::vector<int32_t>& members) {
  std::vector<int32_t> taken = chosen;
  std::sort(taken.begin(), taken.end());
  std::vector<int32_t> rest = members;
  std::sort(rest.begin(), rest.end());
  for (const int32_t member : rest) {
    if (!std::binary_search(taken.begin(), taken.end(), member)) {
      chosen.push_back(member);
    }
  }
  return chosen;
}
