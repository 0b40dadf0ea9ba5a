#include "library/code_check.h"

#include <algorithm>
#include <bit>
#include <map>

namespace {

// The rank of the words over GF(2): Gaussian elimination on a basis kept by
// leading bit.
int32_t rank_of(const std::vector<uint64_t>& words) {
  uint64_t basis[64] = {};
  int32_t rank = 0;
  for (uint64_t word : words) {
    for (int bit = 63; bit >= 0 && word != 0; --bit) {
      if (((word >> bit) & 1) == 0) continue;
      if (basis[bit] == 0) {
        basis[bit] = word;
        ++rank;
        word = 0;
      } else {
        word ^= basis[bit];
      }
    }
  }
  return rank;
}

std::vector<std::vector<int64_t>> duplicates_of(const WordList& list) {
  std::map<uint64_t, std::vector<int64_t>> at;
  for (std::size_t i = 0; i < list.words.size(); ++i) {
    at[list.words[i]].push_back(static_cast<int64_t>(i));
  }
  std::vector<std::vector<int64_t>> repeated;
  for (auto& [word, indices] : at) {
    if (indices.size() > 1) repeated.push_back(std::move(indices));
  }
  std::sort(repeated.begin(), repeated.end());  // by first appearance
  return repeated;
}

}  // namespace

CodeCheck check_code(const WordList& list,
                     std::optional<int32_t> required_distance,
                     const Engine& engine) {
  CodeCheck check{};
  check.list = &list;
  check.required_distance = required_distance;
  check.pairs = scan_pairs(list.words, required_distance.value_or(0),
                           listed_pairs, engine);
  check.weight_histogram.assign(most_word_bits + 1, 0);
  for (uint64_t word : list.words)
    ++check.weight_histogram[std::popcount(word)];
  check.duplicates = duplicates_of(list);
  check.contains_zero =
      std::find(list.words.begin(), list.words.end(), 0) != list.words.end();
  // A set of words containing 0 is closed under XOR exactly when it fills
  // the space its words span: 2^rank distinct words.
  const int32_t rank = rank_of(list.words);
  const uint64_t distinct = list.words.size() - [&] {
    uint64_t extra = 0;
    for (const auto& indices : check.duplicates) extra += indices.size() - 1;
    return extra;
  }();
  if (check.contains_zero && check.duplicates.empty() && rank < 64 &&
      distinct == uint64_t{1} << rank) {
    check.dimension = rank;
  }
  if (const auto d = minimum_distance(check); d && *d > 0) {
    check.best_known = KnownCodes::built_in().size_of(list.size, *d);
  }
  check.too_close_count = 0;
  for (int32_t d = 0; d < required_distance.value_or(0) && d <= most_word_bits;
       ++d) {
    check.too_close_count += check.pairs.histogram[d];
  }
  return check;
}

std::optional<int32_t> minimum_distance(const CodeCheck& check) {
  if (!check.pairs.closest) return std::nullopt;
  return check.pairs.closest->distance;
}

bool keeps_required_distance(const CodeCheck& check) {
  return check.too_close_count == 0;
}
