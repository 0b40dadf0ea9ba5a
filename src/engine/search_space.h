#pragma once

// A search's space, checked and classified once: every sweep and every code
// grown in it reads the same classes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/search.h"

class SearchSpace {
 public:
  // Throws SearchError for a size outside 0..largest_search_size or
  // unsound start words.
  explicit SearchSpace(SearchParams params);

  const SearchParams& params() const { return params_; }
  int32_t size() const { return params_.size; }
  int32_t distance() const { return params_.distance; }
  bool constrained() const { return params_.constrained(); }
  int32_t word_count() const { return space_size(params_); }

  // The class of every word of a limited space; empty for a plain one,
  // where every word is allowed.
  const std::vector<WordClass>& classes() const { return classes_; }

  // Whether word is a seed: an allowed word, or at a distance of 0 or less
  // (where nothing is near) any word of the space.
  bool is_seed(int32_t word) const;

  // Throws SearchError (a seed) unless seed is a seed of the space.
  void check_seed(int32_t seed) const;

 private:
  SearchParams params_;
  std::vector<WordClass> classes_;
};

// What is wrong with the start words, in one line: one outside the space,
// or two nearer than the distance. Nothing when they are sound.
std::optional<std::string> start_word_problem(const SearchParams& params);

// The class of every word of size bits: start words; words of the space at
// `distance` or more from every start word; the rest. The seeds are the
// allowed words.
std::vector<WordClass> classify_words(const SearchParams& params);
