#pragma once

// Codes over an alphabet of q symbols (2 to 16). A word of `length` symbols
// is numbered in the alphabet's order, first symbol most significant: word
// i is i written in base q. The distance of two words counts the positions
// where they differ. The code grown from a seed is the seed, then one
// ascending pass over every word adding each at `distance` or more from
// every member so far, the same rule as for bits; every word is a seed.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/search.h"
#include "engine/shares.h"
#include "engine/sweep.h"

struct AlphabetParams {
  int32_t symbols;  // q
  int32_t length;   // n
  int32_t distance;
};

inline constexpr int32_t fewest_symbols = 2;
inline constexpr int32_t most_symbols = 16;
// The engine's limit, as for bits: q^n at most 2^24 words.
inline constexpr int64_t most_alphabet_words = int64_t{1} << 24;

// A limited space: the words that may join a code, the start words every
// code begins with, and a mirror (a word reversed, each symbol replaced by
// its image, as DNA's reverse complement) whose distance every member keeps
// from every member, itself included.
struct AlphabetLimits {
  // Whether a word, by its symbols, is in the space; empty: every word.
  std::function<bool(std::span<const int32_t> digits)> allows = {};
  std::vector<int32_t> start_words = {};  // in the order given
  // The image of each symbol; empty: no mirror.
  std::vector<int32_t> mirror_symbols = {};
  // How a word is written in messages; empty: its number.
  std::function<std::string(int32_t word)> name = {};
};

// q^n, the words of `length` symbols of `symbols`: SearchError (size) for
// q outside 2..16, a negative length, or more than 2^24 words.
int32_t alphabet_word_count(int32_t symbols, int32_t length);

class AlphabetSpace {
 public:
  // Throws SearchError (size) for q outside 2..16, a negative length, or
  // more than 2^24 words; SearchError (start_words) for start words outside
  // the space or nearer than the distance to one another or their mirrors.
  explicit AlphabetSpace(AlphabetParams params, AlphabetLimits limits = {});

  const AlphabetParams& params() const { return params_; }
  int32_t word_count() const { return word_count_; }
  bool constrained() const { return !classes_.empty(); }

  // The class of every word of a limited space; empty for a plain one.
  const std::vector<WordClass>& classes() const { return classes_; }
  const std::vector<int32_t>& start_words() const { return start_words_; }
  bool mirrored() const { return !mirror_symbols_.empty(); }
  // The image of each symbol; empty without a mirror.
  const std::vector<int32_t>& mirror_symbols() const { return mirror_symbols_; }
  // Words a code may hold: the allowed words and the start words.
  int32_t space_words() const { return space_words_; }

  // For q not a power of two: the same space with each position numbered as
  // one of 2^k symbols (k the bits q - 1 needs), the symbols from q up
  // outside it, so that near words differ by XOR masks; its words are
  // padded_number() of this one's, in the same order. Nothing for 2^k
  // symbols, or where that numbering passes the engine's limit.
  std::optional<AlphabetSpace> padded() const;
  // A word's number in padded(): each symbol k bits.
  int32_t padded_number(int32_t word) const;
  // The word whose number in padded() this is.
  int32_t unpadded_number(int32_t padded_word) const;

  // The symbols of a word, first (most significant) first.
  std::vector<int32_t> digits_of(int32_t word) const;
  int32_t distance_between(int32_t a, int32_t b) const;
  // The word reversed with each symbol replaced by its image (the word
  // itself without a mirror).
  int32_t mirror_of(int32_t word) const;
  // Whether a word is at the distance from another and from its mirror.
  bool keeps_distance(int32_t word, int32_t member) const;

  // A seed is an allowed word, or at a distance of 0 or less any word a
  // code may hold.
  bool is_seed(int32_t word) const;

 private:
  void classify(const AlphabetLimits& limits);
  void set_symbol_bits();

  AlphabetSpace() = default;

  AlphabetParams params_;
  int32_t word_count_ = 0;
  // The bits a symbol takes where q is 2^k, 0 otherwise; a mask of each
  // symbol's lowest bit.
  int32_t symbol_bits_ = 0;
  uint32_t symbol_low_bits_ = 0;
  std::vector<WordClass> classes_;
  std::vector<int32_t> start_words_;
  std::vector<int32_t> mirror_symbols_;
  int32_t space_words_ = 0;
};

// The words within `radius` of a word, the word itself left out: every
// change of 1 to `radius` positions, each position by a step of 1 to q - 1
// symbols, in one fixed order. With 2^k symbols each symbol is k bits of
// the word's number, and a change is an XOR with a fixed mask.
class AlphabetBall {
 public:
  AlphabetBall() = default;
  AlphabetBall(const AlphabetSpace& space, int32_t radius);

  // How many words a ball holds besides its centre.
  std::size_t size() const { return ends_.size(); }
  // For 2^k symbols, each change as an XOR mask (in the changes' order);
  // empty otherwise.
  const std::vector<int32_t>& masks() const { return masks_; }

  // Calls `visit` with every word of the ball of `centre` but the centre.
  template <typename Visit>
  void each(int32_t centre, Visit visit) const {
    if (!masks_.empty()) {
      for (const int32_t mask : masks_) visit(centre ^ mask);
      return;
    }
    if (ends_.empty()) return;
    const std::vector<int32_t> digits = space_->digits_of(centre);
    const int32_t q = space_->params().symbols;
    std::size_t first = 0;
    for (const std::size_t end : ends_) {
      int32_t word = centre;
      for (std::size_t i = first; i < end; ++i) {
        const auto at = static_cast<std::size_t>(changes_[i].position);
        int32_t moved = digits[at] + changes_[i].step;
        if (moved >= q) moved -= q;
        word += (moved - digits[at]) * place_value_[at];
      }
      visit(word);
      first = end;
    }
  }

 private:
  struct Change {
    int32_t position;
    int32_t step;
  };
  void collect(std::vector<Change>& pattern, int32_t from, int32_t radius);

  const AlphabetSpace* space_ = nullptr;
  std::vector<int32_t> place_value_;  // q^(n-1-position)
  std::vector<Change> changes_;
  std::vector<std::size_t> ends_;  // where each change's positions end
  std::vector<int32_t> masks_;
};

// The members of the code grown from the seed (the start words, then the
// seed, then the ascending pass), in the order they join; from the start
// words alone without a seed. Throws SearchError (seed) for a word that is
// no seed.
std::vector<int32_t> alphabet_members_from(
    const AlphabetSpace& space, std::optional<int32_t> seed,
    LetterPath path = LetterPath::padded);

// The smallest distance between two of the words (distinct words of the
// space); nothing for fewer than two. Many words are measured by looking
// for words around each, nearest first, not pair by pair.
std::optional<int32_t> smallest_distance(const AlphabetSpace& space,
                                         const std::vector<int32_t>& words);

// The member count of the code grown from every seed (0 for a word that is
// no seed), and the best of them (the largest count, first reached from the
// smallest seed; without a seed, the start words' own), the seeds shared
// among the engine's workers.
// `progress` is told the share of seeds dealt out, on the caller's thread;
// a callback that throws stops the sweep, which throws it.
SeedSweep alphabet_seed_sweep(const AlphabetSpace& space, const Engine& engine,
                              const SweepProgress& progress = {});

// What the seeds of one share find: the largest count, its first seed and
// the first seed reaching `goal` (0: none sought).
ShareResult count_alphabet_share(const AlphabetSpace& space,
                                 const Engine& engine, int32_t goal,
                                 SeedRange share,
                                 const SweepProgress& progress = {});

// A space as numbers, to build it again in another process: q, the length,
// the distance, the mirror, the start words and, for a limited space, a bit
// for each word a code may hold. Built again, it holds the same words, as
// the same classes.
std::vector<int32_t> alphabet_space_message(const AlphabetSpace& space);
// Throws std::invalid_argument for a damaged message.
AlphabetSpace alphabet_space_of(const std::vector<int32_t>& message);

// The shares an alphabet's sweep is dealt in, of consecutive seeds.
std::vector<SeedRange> alphabet_sweep_shares(const AlphabetSpace& space);

// The best of alphabet_seed_sweep, and the first seed whose code has
// `aim.goal` members or more (0: none sought), counted in shares by the
// engine's dealer where it has one (a checkpoint records them), else here.
// The sweep ends where the best reaches `aim.member_bound` (a proven bound
// on every code of the space), or where a seed reaches the goal and that is
// enough: the answer is the whole sweep's.
SweepSummary alphabet_sweep_summary(const AlphabetSpace& space,
                                    const Engine& engine,
                                    const SweepAim& aim = {},
                                    const SweepProgress& progress = {});
