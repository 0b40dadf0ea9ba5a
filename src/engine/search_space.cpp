// Which words of a limited space may join a code. Lists of excluded and
// start words may be as large as the space, so nothing here compares every
// word with every start word: nearness is found by walking the cube.

#include "engine/search_space.h"
#include "engine/word_bits.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <utility>

namespace {

bool fits_space(const SearchParams& params, int32_t word) {
  return word >= 0 && word < space_size(params);
}

std::vector<bool> excluded_words(const SearchParams& params) {
  std::vector<bool> excluded(static_cast<std::size_t>(space_size(params)));
  for (int32_t word : params.excluded) {
    if (fits_space(params, word))
      excluded[static_cast<std::size_t>(word)] = true;
  }
  return excluded;
}

// Two words are near, too near to share a code, within this many differing
// bits (every word, when the distance is past the size; none, not even the
// word itself, at -1, for any distance of 0 or less).
int32_t nearness_radius(const SearchParams& params) {
  return std::clamp(params.distance, 0, params.size + 1) - 1;
}

// The number of words within `radius` of one word.
int64_t ball_volume(int32_t size, int32_t radius) {
  int64_t volume = 0;
  for (int32_t weight = 0; weight <= radius; ++weight) {
    volume += binomial(size, weight);
  }
  return volume;
}

// Calls visit(word ^ pattern) for every pattern of at most `radius` ones
// among `size` bits, until visit returns true.
template <typename Visit>
void visit_ball(int32_t word, int32_t size, int32_t radius, Visit visit) {
  for (int32_t weight = 0; weight <= radius; ++weight) {
    if (each_word_of_weight(size, weight, [&](uint64_t pattern) {
          return visit(word ^ static_cast<int32_t>(pattern));
        })) {
      return;
    }
  }
}

// The first start word before word `i` (in the list's order) that is
// nearer to it than the distance. Compares with each earlier word or walks
// the words near word i, whichever is shorter.
std::optional<int32_t> earlier_near_word(
    const SearchParams& params, std::size_t i,
    const std::vector<int32_t>& first_index) {
  const int32_t word = params.start_words[i];
  const int32_t radius = nearness_radius(params);
  if (static_cast<int64_t>(i) <= ball_volume(params.size, radius)) {
    for (std::size_t j = 0; j < i; ++j) {
      const int32_t other = params.start_words[j];
      if (std::popcount(static_cast<uint32_t>(word ^ other)) <= radius) {
        return other;
      }
    }
    return std::nullopt;
  }
  int32_t first = std::numeric_limits<int32_t>::max();
  visit_ball(word, params.size, radius, [&](int32_t near) {
    const int32_t index = first_index[static_cast<std::size_t>(near)];
    if (index >= 0) first = std::min(first, index);
    return first == 0;
  });
  if (first == std::numeric_limits<int32_t>::max()) return std::nullopt;
  return params.start_words[static_cast<std::size_t>(first)];
}

std::string outside_space_problem(const SearchParams& params, int32_t word) {
  return "start word " + std::to_string(word) + " is not in the space of " +
         std::to_string(params.size) + "-bit words" +
         (params.excluded.empty() ? "" : " not excluded") +
         (params.weight ? " of weight " + std::to_string(*params.weight) : "");
}

// Every word within `radius` of a start word in the space: a walk out from
// all start words at once, one step a round, each word entered once.
std::vector<bool> near_start_words(const SearchParams& params) {
  std::vector<bool> near(static_cast<std::size_t>(space_size(params)));
  const int32_t radius = nearness_radius(params);
  if (radius < 0) return near;
  std::vector<int32_t> frontier;
  for (int32_t word : params.start_words) {
    if (fits_space(params, word) && !near[static_cast<std::size_t>(word)]) {
      near[static_cast<std::size_t>(word)] = true;
      frontier.push_back(word);
    }
  }
  std::vector<int32_t> next;
  for (int32_t step = 0; step < radius && !frontier.empty(); ++step) {
    next.clear();
    for (int32_t word : frontier) {
      for (int32_t bit = 0; bit < params.size; ++bit) {
        const int32_t neighbour = word ^ (int32_t{1} << bit);
        if (!near[static_cast<std::size_t>(neighbour)]) {
          near[static_cast<std::size_t>(neighbour)] = true;
          next.push_back(neighbour);
        }
      }
    }
    frontier.swap(next);
  }
  return near;
}

}  // namespace

std::optional<std::string> start_word_problem(const SearchParams& params) {
  if (params.start_words.empty()) return std::nullopt;
  const std::vector<bool> excluded = excluded_words(params);
  const auto lies_in_space = [&](int32_t word) {
    return fits_space(params, word) &&
           !excluded[static_cast<std::size_t>(word)] &&
           (!params.weight ||
            std::popcount(static_cast<uint32_t>(word)) == *params.weight);
  };
  // Where each start word first stands in the list, -1 for other words.
  std::vector<int32_t> first_index(static_cast<std::size_t>(space_size(params)),
                                   -1);
  for (std::size_t i = 0; i < params.start_words.size(); ++i) {
    const int32_t word = params.start_words[i];
    if (!lies_in_space(word)) return outside_space_problem(params, word);
    // At a distance of 0 or less nothing is near anything.
    if (params.distance <= 0) continue;
    if (const auto other = earlier_near_word(params, i, first_index)) {
      const int distance = std::popcount(static_cast<uint32_t>(word ^ *other));
      return "start words " + std::to_string(*other) + " and " +
             std::to_string(word) + " lie at distance " +
             std::to_string(distance) + ", nearer than " +
             std::to_string(params.distance);
    }
    first_index[static_cast<std::size_t>(word)] = static_cast<int32_t>(i);
  }
  return std::nullopt;
}

std::vector<WordClass> classify_words(const SearchParams& params) {
  const std::vector<bool> excluded = excluded_words(params);
  const std::vector<bool> near_start = near_start_words(params);
  std::vector<WordClass> classes(static_cast<std::size_t>(space_size(params)));
  for (int32_t word = 0; word < space_size(params); ++word) {
    const auto w = static_cast<std::size_t>(word);
    const bool wrong_weight =
        params.weight &&
        std::popcount(static_cast<uint32_t>(word)) != *params.weight;
    classes[w] = excluded[w] || wrong_weight || near_start[w]
                     ? WordClass::outside
                     : WordClass::allowed;
  }
  // Marked last: a start word is near itself. (Start words outside the
  // space are refused before any search.)
  for (int32_t word : params.start_words) {
    if (fits_space(params, word)) {
      classes[static_cast<std::size_t>(word)] = WordClass::start;
    }
  }
  return classes;
}

namespace {

void check_size(int32_t size) {
  if (size < 0 || size > largest_search_size) {
    throw SearchError(SearchError::Kind::size,
                      "codeword size must be 0 to " +
                          std::to_string(largest_search_size) + ", not " +
                          std::to_string(size));
  }
}

SearchParams checked(SearchParams params) {
  check_size(params.size);
  if (const auto problem = start_word_problem(params)) {
    throw SearchError(SearchError::Kind::start_words, *problem);
  }
  return params;
}

}  // namespace

SearchSpace::SearchSpace(SearchParams params)
    : params_(checked(std::move(params))) {
  if (params_.constrained()) classes_ = classify_words(params_);
}

bool SearchSpace::is_seed(int32_t word) const {
  if (word < 0 || word >= word_count()) return false;
  if (classes_.empty()) return true;
  const WordClass word_class = classes_[static_cast<std::size_t>(word)];
  return word_class == WordClass::allowed ||
         (word_class == WordClass::start && distance() <= 0);
}

void SearchSpace::check_seed(int32_t seed) const {
  if (is_seed(seed)) return;
  throw SearchError(
      SearchError::Kind::seed,
      constrained()
          ? "seed " + std::to_string(seed) +
                " is no seed of this space (outside it, or nearer than the "
                "distance to a start word)"
          : "seed must be a codeword of the space, 0 to " +
                std::to_string(word_count() - 1) + ": " + std::to_string(seed));
}
