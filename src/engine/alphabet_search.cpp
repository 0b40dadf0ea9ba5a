#include "engine/alphabet_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/worker_threads.h"

namespace {

// Ascending values (none of them 0) split by their highest bit: value ^ x
// lies above x just where x has a 0 at that bit, so the values that move x
// up are the ranges of x's 0 bits, visited without a test per bit.
class TopBitRanges {
 public:
  TopBitRanges() = default;
  explicit TopBitRanges(const std::vector<int32_t>& values, std::size_t from) {
    for (std::size_t i = from; i < values.size(); ++i) {
      const int bit =
          static_cast<int>(std::bit_width(static_cast<uint32_t>(values[i]))) -
          1;
      if ((bits_ >> bit & 1) == 0)
        ranges_[static_cast<std::size_t>(bit)].first = i;
      bits_ |= uint32_t{1} << bit;
      ranges_[static_cast<std::size_t>(bit)].second = i + 1;
    }
  }

  // Calls `visit` with the index of every value whose top bit is 0 in x.
  template <typename Visit>
  void each_above(uint32_t x, Visit visit) const {
    for (uint32_t open = ~x & bits_; open != 0; open &= open - 1) {
      const auto [first, end] =
          ranges_[static_cast<std::size_t>(std::countr_zero(open))];
      for (std::size_t i = first; i < end; ++i) visit(i);
    }
  }

 private:
  uint32_t bits_ = 0;
  std::array<std::pair<std::size_t, std::size_t>, 32> ranges_{};
};

// The words after `word` in its 64-word block, as bits of the block.
uint64_t after_in_block(int32_t word) {
  return ~((uint64_t{2} << (word & 63)) - 1);
}

// The ball of a word of q symbols numbered with k bits a symbol (q below
// 2^k), marked one 64-bit block at a time: its positions wholly within a
// block's low six bits change by one pattern per block, XOR-moved by the
// word's low part; every other change is made symbol by symbol, to the q - 1
// other symbols only, so that no block outside the space is touched.
class PaddedBallMarks {
 public:
  // Where the ball's own block is marked: whole, only above the word, or
  // not at all (the pass has left it behind).
  enum class OwnBlock { whole, above_word, none };

  PaddedBallMarks(int32_t symbols, int32_t bits, int32_t length, int32_t radius)
      : bits_(bits),
        low_positions_(std::min(6 / bits, length)),
        length_(length),
        radius_(radius),
        changes_(static_cast<std::size_t>(symbols)) {
    // The other symbols of each symbol as XORs, those below it first.
    for (int32_t from = 0; from < symbols; ++from) {
      for (int32_t to = 0; to < symbols; ++to) {
        if (to != from) {
          changes_[static_cast<std::size_t>(from)].push_back(from ^ to);
        }
      }
    }
    // Low parts within j changes of the low positions, for j up to the
    // radius, each moved by every low part.
    std::vector<uint64_t> within(static_cast<std::size_t>(radius) + 1, 0);
    const int32_t field = (1 << bits) - 1;
    for (int32_t low = 0; low < 1 << (bits * low_positions_); ++low) {
      int32_t changed = 0;
      for (int32_t p = 0; p < low_positions_; ++p) {
        changed += (low >> (bits * p) & field) != 0 ? 1 : 0;
      }
      for (int32_t j = changed; j <= radius; ++j) {
        within[static_cast<std::size_t>(j)] |= uint64_t{1} << low;
      }
    }
    moved_.resize(64 * within.size());
    for (std::size_t low = 0; low < 64; ++low) {
      for (std::size_t j = 0; j < within.size(); ++j) {
        uint64_t bits_moved = 0;
        for (uint64_t at = within[j]; at != 0; at &= at - 1) {
          bits_moved |= uint64_t{1}
                        << (static_cast<std::size_t>(std::countr_zero(at)) ^
                            low);
        }
        moved_[low * within.size() + j] = bits_moved;
      }
    }
  }

  // Marks the words within the radius of `word` in `marked`, or, with
  // `own` not whole, those above it (the pass's words yet to come, and
  // some behind it).
  void mark(std::vector<uint64_t>& marked, int32_t word, OwnBlock own) const {
    const auto block = static_cast<std::size_t>(word >> 6);
    if (own == OwnBlock::whole) {
      marked[block] |= pattern(word, radius_);
    } else if (own == OwnBlock::above_word) {
      marked[block] |= pattern(word, radius_) & after_in_block(word);
    }
    if (radius_ == 0) return;
    // The first (most significant) change up only, where only words above
    // are wanted: a change down leads below the word.
    for (int32_t p = length_ - 1; p >= low_positions_; --p) {
      const int32_t shift = bits_ * p;
      const auto symbol = static_cast<std::size_t>(word >> shift & field());
      const std::vector<int32_t>& to = changes_[symbol];
      for (std::size_t i = own == OwnBlock::whole ? 0 : symbol; i < to.size();
           ++i) {
        mark_from(marked, word ^ (to[i] << shift), p, radius_ - 1);
      }
    }
  }

 private:
  // `word` and the words within `left` more changes below position `below`.
  void mark_from(std::vector<uint64_t>& marked, int32_t word, int32_t below,
                 int32_t left) const {
    marked[static_cast<std::size_t>(word >> 6)] |= pattern(word, left);
    if (left == 0) return;
    for (int32_t p = below - 1; p >= low_positions_; --p) {
      const int32_t shift = bits_ * p;
      const std::vector<int32_t>& to =
          changes_[static_cast<std::size_t>(word >> shift & field())];
      if (left > 1) {
        for (const int32_t change : to) {
          mark_from(marked, word ^ (change << shift), p, left - 1);
        }
        continue;
      }
      // (The last change, the most frequent, without a call; above the
      // low six bits it moves the block alone, the pattern staying.)
      if (shift >= 6) {
        const uint64_t same = pattern(word, 0);
        const auto block = static_cast<std::size_t>(word >> 6);
        for (const int32_t change : to) {
          marked[block ^ static_cast<std::size_t>(change << (shift - 6))] |=
              same;
        }
        continue;
      }
      for (const int32_t change : to) {
        const int32_t moved = word ^ (change << shift);
        marked[static_cast<std::size_t>(moved >> 6)] |= pattern(moved, 0);
      }
    }
  }

  uint64_t pattern(int32_t word, int32_t changes) const {
    return moved_[static_cast<std::size_t>(word & 63) *
                      (static_cast<std::size_t>(radius_) + 1) +
                  static_cast<std::size_t>(changes)];
  }
  int32_t field() const { return (1 << bits_) - 1; }

  int32_t bits_;
  int32_t low_positions_;  // positions wholly within a block's low six bits
  int32_t length_;
  int32_t radius_;
  std::vector<std::vector<int32_t>> changes_;  // [symbol]: XORs to the others
  std::vector<uint64_t> moved_;                // [low * (radius + 1) + changes]
};

// A code grows by marking, for each new member, every word nearer than the
// distance (its ball) in a bitmap of the space, and taking the next
// unmarked word. Where balls are a large part of the space, the few members
// a code can have are checked word by word instead.
class Grower {
 public:
  // `letters`: the symbols of the words, fewer than the space's own where
  // it numbers them padded.
  Grower(const AlphabetSpace& space, int32_t letters)
      : space_(space),
        params_(space.params()),
        radius_(std::clamp(params_.distance - 1, -1, params_.length)),
        marked_((static_cast<std::size_t>(space.word_count()) + 63) / 64),
        outside_(space.constrained() ? marked_ : std::vector<uint64_t>{}) {
    // Words no code of a limited space may take start marked.
    for (std::size_t word = 0; word < space.classes().size(); ++word) {
      if (space.classes()[word] != WordClass::allowed) {
        outside_[word / 64] |= uint64_t{1} << (word % 64);
      }
    }
    // (Padded, a ball costs at most an OR for each block of the space: less
    // than checking each word against one member.)
    if (radius_ >= 0 && letters < params_.symbols && space.word_count() >= 64) {
      by_balls_ = true;
      padded_marks_.emplace(
          letters, std::countr_zero(static_cast<uint32_t>(params_.symbols)),
          params_.length, radius_);
      return;
    }
    by_balls_ = ball_size() * 8 <= space.word_count();
    if (by_balls_ && radius_ > 0) ball_ = AlphabetBall(space, radius_);
    // With 2^k symbols a ball is the member XOR a fixed set of masks, here
    // sorted to be visited by their top bits.
    masks_ = ball_.masks();
    std::sort(masks_.begin(), masks_.end());
    masks_above_ = TopBitRanges(masks_, 0);
    make_block_patterns();
  }

  // Calls `join` for each member of the seed's code, in the order they join.
  template <typename Join>
  void grow(std::optional<int32_t> seed, Join join) {
    // The start words first (a word given twice is one member), then the
    // seed unless it is one of them; their balls are outside the space.
    starts_.clear();
    for (const int32_t word : space_.start_words()) {
      if (std::find(starts_.begin(), starts_.end(), word) != starts_.end()) {
        continue;
      }
      starts_.push_back(word);
      join(word);
    }
    const bool seed_joins = seed && std::find(starts_.begin(), starts_.end(),
                                              *seed) == starts_.end();
    if (by_balls_) {
      if (outside_.empty()) {
        std::fill(marked_.begin(), marked_.end(), 0);
      } else {
        std::copy(outside_.begin(), outside_.end(), marked_.begin());
      }
      if (seed_joins) add(*seed, join, false);
      const auto words = static_cast<std::size_t>(space_.word_count());
      for (std::size_t block = 0; block < marked_.size(); ++block) {
        // Each unmarked word of the block, lowest first; a member marks
        // words after it in the same block too.
        while (true) {
          uint64_t open = ~marked_[block];
          if (block * 64 + 64 > words) {
            open &= (uint64_t{1} << (words - block * 64)) - 1;
          }
          if (open == 0) break;
          const auto word =
              static_cast<int32_t>(block * 64 + std::countr_zero(open));
          add(word, join, true);
        }
      }
      return;
    }
    members_ = starts_;
    if (seed_joins) {
      members_.push_back(*seed);
      join(*seed);
    }
    const std::vector<WordClass>& classes = space_.classes();
    for (int32_t word = 0; word < space_.word_count(); ++word) {
      if (!classes.empty() &&
          classes[static_cast<std::size_t>(word)] != WordClass::allowed) {
        continue;
      }
      if (seed && word == *seed) continue;
      const bool far = std::all_of(
          members_.begin(), members_.end(),
          [&](int32_t member) { return space_.keeps_distance(word, member); });
      if (far) {
        members_.push_back(word);
        join(word);
      }
    }
  }

 private:
  // A member joins: it and every word nearer than the distance are marked;
  // in the pass, words below it are passed already, and the ball's part
  // there is left unmarked where that is cheap to tell.
  template <typename Join>
  void add(int32_t member, Join join, bool in_pass) {
    join(member);
    if (padded_marks_) {
      add_padded(member, in_pass);
      return;
    }
    if (in_pass && !masks_.empty() && radius_ >= 0) {
      mark_ball_above(member);
    } else {
      mark_ball(member);
    }
    // (A member marks itself even where nothing is near, so that it joins
    // once; its mirror only where there is a ball to mark.)
    if (space_.mirrored() && radius_ >= 0) {
      const int32_t mirror = space_.mirror_of(member);
      if (in_pass && !group_highs_.empty() && mirror >> 6 < member >> 6) {
        mark_blocks_above(mirror);
      } else {
        mark_ball(mirror);
      }
    }
  }

  void add_padded(int32_t member, bool in_pass) {
    using Own = PaddedBallMarks::OwnBlock;
    mark(member);
    padded_marks_->mark(marked_, member,
                        in_pass ? Own::above_word : Own::whole);
    if (space_.mirrored()) {
      const int32_t mirror = space_.mirror_of(member);
      padded_marks_->mark(
          marked_, mirror,
          in_pass && mirror >> 6 < member >> 6 ? Own::none : Own::whole);
    }
  }

  // The part of a word's ball in the blocks above its own, which hold every
  // block the pass has yet to reach where the word's block lies behind it.
  void mark_blocks_above(int32_t word) {
    const auto block = static_cast<std::size_t>(word >> 6);
    const uint64_t* patterns = permuted_for(word);
    groups_above_.each_above(static_cast<uint32_t>(block), [&](std::size_t g) {
      marked_[block ^ static_cast<std::size_t>(group_highs_[g])] |= patterns[g];
    });
  }

  void mark_ball_above(int32_t member) {
    mark(member);
    if (!group_highs_.empty()) {
      if (group_highs_[0] == 0) {
        // The member's own block: the words after it.
        marked_[static_cast<std::size_t>(member >> 6)] |=
            permuted_for(member)[0] & after_in_block(member);
      }
      mark_blocks_above(member);
      return;
    }
    masks_above_.each_above(static_cast<uint32_t>(member),
                            [&](std::size_t i) { mark(member ^ masks_[i]); });
  }

  // The ball of a word. (Blocks the pass has left behind are marked too:
  // a store there costs less than telling them apart, a branch the CPU
  // cannot foresee.)
  void mark_ball(int32_t member) {
    mark(member);
    if (radius_ < 0) return;
    if (!group_highs_.empty()) {
      const auto block = static_cast<std::size_t>(member >> 6);
      const uint64_t* patterns = permuted_for(member);
      for (std::size_t group = 0; group < group_highs_.size(); ++group) {
        marked_[block ^ static_cast<std::size_t>(group_highs_[group])] |=
            patterns[group];
      }
      return;
    }
    ball_.each(member, [&](int32_t word) { mark(word); });
  }

  // Where a space has 64 words or more, the masks grouped by their bits
  // above the low six, each group one 64-bit pattern of its low parts: a
  // ball is one OR a group. XOR with a member's low part moves pattern bit
  // i to i ^ low; the moved patterns are made once for each low part, where
  // they take little memory.
  void make_block_patterns() {
    if (space_.word_count() < 64 || masks_.empty()) return;
    std::vector<std::pair<int32_t, uint64_t>> groups;
    for (const int32_t mask : masks_) {
      const int32_t high = mask >> 6;
      const auto found =
          std::find_if(groups.begin(), groups.end(),
                       [&](const auto& group) { return group.first == high; });
      const uint64_t bit = uint64_t{1} << (mask & 63);
      if (found == groups.end()) {
        groups.emplace_back(high, bit);
      } else {
        found->second |= bit;
      }
    }
    constexpr std::size_t most_patterns = std::size_t{1} << 17;  // 1 MiB
    if (groups.size() * 64 > most_patterns) return;
    std::sort(groups.begin(), groups.end());
    for (const auto& group : groups) group_highs_.push_back(group.first);
    groups_above_ = TopBitRanges(group_highs_, group_highs_[0] == 0 ? 1 : 0);
    permuted_.assign(64 * groups.size(), 0);
    for (std::size_t low = 0; low < 64; ++low) {
      for (std::size_t group = 0; group < groups.size(); ++group) {
        uint64_t moved = 0;
        for (uint64_t bits = groups[group].second; bits != 0;
             bits &= bits - 1) {
          moved |= uint64_t{1}
                   << (static_cast<std::size_t>(std::countr_zero(bits)) ^ low);
        }
        permuted_[low * groups.size() + group] = moved;
      }
    }
  }

  const uint64_t* permuted_for(int32_t member) const {
    return permuted_.data() +
           static_cast<std::size_t>(member & 63) * group_highs_.size();
  }

  void mark(int32_t word) {
    marked_[static_cast<std::size_t>(word) / 64] |= uint64_t{1} << (word % 64);
  }

  // Words within the radius of a word, itself included.
  int64_t ball_size() const {
    int64_t total = 0;
    int64_t ways = 1;  // C(n, i) (q - 1)^i
    for (int32_t i = 0; i <= radius_; ++i) {
      total += ways;
      ways = ways * (params_.length - i) / (i + 1) * (params_.symbols - 1);
    }
    return total;
  }

  const AlphabetSpace& space_;
  AlphabetParams params_;
  int32_t radius_;
  bool by_balls_ = false;
  std::optional<PaddedBallMarks> padded_marks_;  // where words are padded
  AlphabetBall ball_;           // where balls are marked otherwise
  std::vector<int32_t> masks_;  // for 2^k symbols: the ball's, ascending
  TopBitRanges masks_above_;
  std::vector<int32_t> group_highs_;  // ascending
  TopBitRanges groups_above_;         // the groups but the member's own block
  std::vector<uint64_t> permuted_;    // [low * groups + group]
  std::vector<uint64_t> marked_;
  std::vector<uint64_t> outside_;  // for a limited space: what starts marked
  std::vector<int32_t> starts_;    // the start words, each once
  std::vector<int32_t> members_;
};

// The space a code is grown in: the padded one where the path asks for it
// and there is one, else the space itself; words are told apart by their
// numbers in it.
class MarkedSpace {
 public:
  MarkedSpace(const AlphabetSpace& space, LetterPath path)
      : space_(space),
        padded_(path == LetterPath::padded ? space.padded() : std::nullopt) {}

  const AlphabetSpace& space() const { return padded_ ? *padded_ : space_; }
  int32_t number(int32_t word) const {
    return padded_ ? space_.padded_number(word) : word;
  }
  std::optional<int32_t> number(std::optional<int32_t> word) const {
    return word ? std::optional(number(*word)) : std::nullopt;
  }
  int32_t word(int32_t number) const {
    return padded_ ? space_.unpadded_number(number) : number;
  }

 private:
  const AlphabetSpace& space_;
  std::optional<AlphabetSpace> padded_;
};

}  // namespace

int32_t alphabet_word_count(int32_t symbols, int32_t length) {
  if (symbols < fewest_symbols || symbols > most_symbols) {
    throw SearchError(
        SearchError::Kind::size,
        "an alphabet has 2 to 16 symbols, not " + std::to_string(symbols));
  }
  int64_t words = 1;
  for (int32_t i = 0; i < length; ++i) {
    words *= symbols;
    if (words > most_alphabet_words) break;
  }
  if (length < 0 || words > most_alphabet_words) {
    int32_t longest = 0;
    for (int64_t fit = symbols; fit <= most_alphabet_words; fit *= symbols) {
      ++longest;
    }
    throw SearchError(SearchError::Kind::size,
                      "size must be 0 to " + std::to_string(longest) +
                          " with " + std::to_string(symbols) +
                          " symbols: " + std::to_string(length));
  }
  return static_cast<int32_t>(words);
}

AlphabetSpace::AlphabetSpace(AlphabetParams params, AlphabetLimits limits)
    : params_(params),
      word_count_(alphabet_word_count(params.symbols, params.length)),
      start_words_(std::move(limits.start_words)),
      mirror_symbols_(std::move(limits.mirror_symbols)),
      space_words_(word_count_) {
  set_symbol_bits();
  // (The start words and the mirror are already moved here.)
  if (limits.allows || !start_words_.empty() || mirrored()) classify(limits);
}

void AlphabetSpace::set_symbol_bits() {
  const auto q = static_cast<uint32_t>(params_.symbols);
  symbol_bits_ = std::has_single_bit(q) ? std::countr_zero(q) : 0;
  symbol_low_bits_ = 0;
  for (int32_t i = 0; i < params_.length && symbol_bits_ > 0; ++i) {
    symbol_low_bits_ |= uint32_t{1} << (i * symbol_bits_);
  }
}

namespace {

// The bits a symbol takes in a padded numbering.
int32_t padded_symbol_bits(int32_t symbols) {
  return static_cast<int32_t>(
      std::bit_width(static_cast<uint32_t>(symbols - 1)));
}

}  // namespace

std::optional<AlphabetSpace> AlphabetSpace::padded() const {
  const int32_t bits = padded_symbol_bits(params_.symbols);
  if (symbol_bits_ > 0 ||
      int64_t{1} << (int64_t{bits} * params_.length) > most_alphabet_words) {
    return std::nullopt;
  }
  AlphabetSpace space;
  space.params_ = {int32_t{1} << bits, params_.length, params_.distance};
  space.word_count_ = int32_t{1} << (bits * params_.length);
  space.set_symbol_bits();
  space.space_words_ = space_words_;
  for (const int32_t word : start_words_) {
    space.start_words_.push_back(padded_number(word));
  }
  if (mirrored()) {
    // (Symbols past q are never in the space; they map to themselves.)
    space.mirror_symbols_ = mirror_symbols_;
    for (int32_t symbol = params_.symbols; symbol < space.params_.symbols;
         ++symbol) {
      space.mirror_symbols_.push_back(symbol);
    }
  }
  space.classes_.assign(static_cast<std::size_t>(space.word_count_),
                        WordClass::outside);
  // Words counted up in both numberings at once, last symbol fastest.
  const int32_t top = bits * params_.length;
  const int32_t field = (int32_t{1} << bits) - 1;
  int32_t padded_word = 0;
  for (int32_t word = 0; word < word_count_; ++word) {
    space.classes_[static_cast<std::size_t>(padded_word)] =
        classes_.empty() ? WordClass::allowed
                         : classes_[static_cast<std::size_t>(word)];
    for (int32_t shift = 0; shift < top; shift += bits) {
      const int32_t symbol = padded_word >> shift & field;
      if (symbol + 1 < params_.symbols) {
        padded_word += int32_t{1} << shift;
        break;
      }
      padded_word -= symbol << shift;
    }
  }
  return space;
}

int32_t AlphabetSpace::padded_number(int32_t word) const {
  const int32_t bits = padded_symbol_bits(params_.symbols);
  int32_t padded_word = 0;
  for (int32_t i = 0; i < params_.length; ++i) {
    padded_word |= (word % params_.symbols) << (bits * i);
    word /= params_.symbols;
  }
  return padded_word;
}

int32_t AlphabetSpace::unpadded_number(int32_t padded_word) const {
  const int32_t bits = padded_symbol_bits(params_.symbols);
  const int32_t field = (int32_t{1} << bits) - 1;
  int32_t word = 0;
  for (int32_t i = params_.length - 1; i >= 0; --i) {
    word = word * params_.symbols + (padded_word >> (bits * i) & field);
  }
  return word;
}

void AlphabetSpace::classify(const AlphabetLimits& limits) {
  const auto name = [&](int32_t word) {
    return limits.name ? limits.name(word) : std::to_string(word);
  };
  classes_.assign(static_cast<std::size_t>(word_count_), WordClass::outside);
  // The words' symbols counted up as the words are, last symbol fastest.
  std::vector<int32_t> digits(static_cast<std::size_t>(params_.length), 0);
  for (int32_t word = 0; word < word_count_; ++word) {
    const bool in = (!limits.allows || limits.allows(digits)) &&
                    (!mirrored() || distance_between(word, mirror_of(word)) >=
                                        params_.distance);
    if (in) classes_[static_cast<std::size_t>(word)] = WordClass::allowed;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      if (++*digit < params_.symbols) break;
      *digit = 0;
    }
  }
  for (std::size_t i = 0; i < start_words_.size(); ++i) {
    const int32_t word = start_words_[i];
    if (word < 0 || word >= word_count_ ||
        classes_[static_cast<std::size_t>(word)] == WordClass::outside) {
      throw SearchError(SearchError::Kind::start_words,
                        "start word " + name(word) + " is not in the space");
    }
    // (At a distance of 0 or less nothing is near anything.)
    for (std::size_t j = 0; j < i && params_.distance > 0; ++j) {
      if (!keeps_distance(word, start_words_[j])) {
        throw SearchError(
            SearchError::Kind::start_words,
            "start words " + name(start_words_[j]) + " and " + name(word) +
                " lie nearer than " + std::to_string(params_.distance) +
                (mirrored() ? ", or one to the other's mirror" : ""));
      }
    }
    classes_[static_cast<std::size_t>(word)] = WordClass::start;
  }
  space_words_ = 0;
  for (int32_t word = 0; word < word_count_; ++word) {
    WordClass& word_class = classes_[static_cast<std::size_t>(word)];
    if (word_class == WordClass::allowed &&
        !std::all_of(
            start_words_.begin(), start_words_.end(),
            [&](int32_t start) { return keeps_distance(word, start); })) {
      word_class = WordClass::outside;
    }
    if (word_class != WordClass::outside) ++space_words_;
  }
}

std::vector<int32_t> AlphabetSpace::digits_of(int32_t word) const {
  std::vector<int32_t> digits(static_cast<std::size_t>(params_.length));
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    *digit = word % params_.symbols;
    word /= params_.symbols;
  }
  return digits;
}

int32_t AlphabetSpace::distance_between(int32_t a, int32_t b) const {
  if (symbol_bits_ > 0) {
    // Each differing symbol's bits folded onto its lowest bit, counted.
    const auto differ = static_cast<uint32_t>(a ^ b);
    uint32_t any = differ;
    for (int32_t bit = 1; bit < symbol_bits_; ++bit) any |= differ >> bit;
    return std::popcount(any & symbol_low_bits_);
  }
  int32_t apart = 0;
  for (int32_t i = 0; i < params_.length; ++i) {
    apart += (a % params_.symbols != b % params_.symbols) ? 1 : 0;
    a /= params_.symbols;
    b /= params_.symbols;
  }
  return apart;
}

int32_t AlphabetSpace::mirror_of(int32_t word) const {
  if (!mirrored()) return word;
  int32_t image = 0;
  if (std::has_single_bit(static_cast<uint32_t>(params_.symbols))) {
    // (Shifts, not divisions: this runs for every member.)
    const int bits = std::countr_zero(static_cast<uint32_t>(params_.symbols));
    for (int32_t i = 0; i < params_.length; ++i) {
      image = (image << bits) | mirror_symbols_[static_cast<std::size_t>(
                                    word & (params_.symbols - 1))];
      word >>= bits;
    }
    return image;
  }
  for (int32_t i = 0; i < params_.length; ++i) {
    image = image * params_.symbols +
            mirror_symbols_[static_cast<std::size_t>(word % params_.symbols)];
    word /= params_.symbols;
  }
  return image;
}

bool AlphabetSpace::keeps_distance(int32_t word, int32_t member) const {
  return distance_between(word, member) >= params_.distance &&
         (!mirrored() ||
          distance_between(word, mirror_of(member)) >= params_.distance);
}

bool AlphabetSpace::is_seed(int32_t word) const {
  if (word < 0 || word >= word_count_) return false;
  if (classes_.empty()) return true;
  const WordClass word_class = classes_[static_cast<std::size_t>(word)];
  return word_class == WordClass::allowed ||
         (word_class == WordClass::start && params_.distance <= 0);
}

AlphabetBall::AlphabetBall(const AlphabetSpace& space, int32_t radius)
    : space_(&space) {
  const AlphabetParams& params = space.params();
  place_value_.assign(static_cast<std::size_t>(params.length), 1);
  for (int32_t i = params.length - 2; i >= 0; --i) {
    place_value_[static_cast<std::size_t>(i)] =
        place_value_[static_cast<std::size_t>(i) + 1] * params.symbols;
  }
  std::vector<Change> pattern;
  if (radius > 0) collect(pattern, 0, radius);
  if (std::has_single_bit(static_cast<uint32_t>(params.symbols))) {
    std::size_t first = 0;
    for (const std::size_t end : ends_) {
      int32_t mask = 0;
      for (std::size_t i = first; i < end; ++i) {
        mask |= changes_[i].step *
                place_value_[static_cast<std::size_t>(changes_[i].position)];
      }
      masks_.push_back(mask);
      first = end;
    }
  }
}

void AlphabetBall::collect(std::vector<Change>& pattern, int32_t from,
                           int32_t radius) {
  if (!pattern.empty()) {
    changes_.insert(changes_.end(), pattern.begin(), pattern.end());
    ends_.push_back(changes_.size());
  }
  if (static_cast<int32_t>(pattern.size()) == radius) return;
  const AlphabetParams& params = space_->params();
  for (int32_t position = from; position < params.length; ++position) {
    for (int32_t step = 1; step < params.symbols; ++step) {
      pattern.push_back({position, step});
      collect(pattern, position + 1, radius);
      pattern.pop_back();
    }
  }
}

std::vector<int32_t> alphabet_members_from(const AlphabetSpace& space,
                                           std::optional<int32_t> seed,
                                           LetterPath path) {
  if (seed && !space.is_seed(*seed)) {
    throw SearchError(SearchError::Kind::seed,
                      "seed " + std::to_string(*seed) +
                          " is no seed of this space (outside it, or nearer "
                          "than the distance to a start word)");
  }
  std::vector<int32_t> members;
  const MarkedSpace marked(space, path);
  Grower grower(marked.space(), space.params().symbols);
  grower.grow(marked.number(seed),
              [&](int32_t member) { members.push_back(marked.word(member)); });
  return members;
}

namespace {

// Whether some word at exactly `ring` positions from `word` is marked in
// `marked`, changing positions from `from` on.
bool marked_at(const AlphabetSpace& space, const std::vector<bool>& marked,
               const std::vector<int32_t>& place_value,
               const std::vector<int32_t>& digits, int32_t word, int32_t ring,
               int32_t from) {
  if (ring == 0) return marked[static_cast<std::size_t>(word)];
  const AlphabetParams& params = space.params();
  for (int32_t position = from; position + ring <= params.length; ++position) {
    const auto at = static_cast<std::size_t>(position);
    for (int32_t step = 1; step < params.symbols; ++step) {
      const int32_t moved = (digits[at] + step) % params.symbols;
      const int32_t changed = word + (moved - digits[at]) * place_value[at];
      if (marked_at(space, marked, place_value, digits, changed, ring - 1,
                    position + 1)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::optional<int32_t> smallest_distance(const AlphabetSpace& space,
                                         const std::vector<int32_t>& words) {
  if (words.size() < 2) return std::nullopt;
  constexpr std::size_t most_pairwise = 2048;
  if (words.size() <= most_pairwise) {
    int32_t smallest = space.params().length;
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        smallest =
            std::min(smallest, space.distance_between(words[i], words[j]));
      }
    }
    return smallest;
  }
  const AlphabetParams& params = space.params();
  std::vector<bool> marked(static_cast<std::size_t>(space.word_count()));
  for (const int32_t word : words)
    marked[static_cast<std::size_t>(word)] = true;
  std::vector<int32_t> place_value(static_cast<std::size_t>(params.length));
  for (int32_t i = params.length - 1, power = 1; i >= 0;
       --i, power *= params.symbols) {
    place_value[static_cast<std::size_t>(i)] = power;
  }
  // Nearest first: the first ring around some word that holds another.
  for (int32_t ring = 1; ring <= params.length; ++ring) {
    for (const int32_t word : words) {
      if (marked_at(space, marked, place_value, space.digits_of(word), word,
                    ring, 0)) {
        return ring;
      }
    }
  }
  return params.length;
}

namespace {

// The member count of the code grown from each seed of `range` (0 for a
// word that is no seed), counted on the engine's workers.
std::vector<int32_t> counts_in(const AlphabetSpace& space, const Engine& engine,
                               SeedRange range, const SweepProgress& progress) {
  std::vector<int32_t> counts(static_cast<std::size_t>(range.seed_count), 0);
  // Seeds in blocks taken in turn, so that workers stay busy to the end.
  constexpr int32_t seeds_per_block = 64;
  std::atomic<int32_t> next_block{0};
  StoppingProgress told(progress);
  const MarkedSpace marked(space, engine.letters);
  const auto work = [&](std::size_t worker) {
    Grower grower(marked.space(), space.params().symbols);
    while (!told.stopped()) {
      const int32_t first = next_block.fetch_add(1) * seeds_per_block;
      if (first >= range.seed_count) return;
      if (worker == 0) {
        told.tell(static_cast<double>(first) / range.seed_count);
      }
      const int32_t last = std::min(first + seeds_per_block, range.seed_count);
      for (int32_t i = first; i < last; ++i) {
        const int32_t seed = range.first_seed + i;
        if (!space.is_seed(seed)) continue;
        int32_t members = 0;
        grower.grow(marked.number(seed), [&](int32_t) { ++members; });
        counts[static_cast<std::size_t>(i)] = members;
      }
    }
  };
  run_on_threads(static_cast<std::size_t>(std::max(engine.workers, 1)), work);
  told.rethrow();
  return counts;
}

// Without a seed, the start words' own count.
BestCode with_seedless_count(BestCode best, const AlphabetSpace& space) {
  if (!best.seed) {
    best.member_count =
        static_cast<int32_t>(alphabet_members_from(space, std::nullopt).size());
  }
  return best;
}

}  // namespace

ShareResult count_alphabet_share(const AlphabetSpace& space,
                                 const Engine& engine, int32_t goal,
                                 SeedRange share,
                                 const SweepProgress& progress) {
  return share_result_of(counts_in(space, engine, share, progress),
                         share.first_seed, goal);
}

std::vector<int32_t> alphabet_space_message(const AlphabetSpace& space) {
  const AlphabetParams& params = space.params();
  std::vector<int32_t> message = {params.symbols, params.length,
                                  params.distance};
  const auto append = [&](const std::vector<int32_t>& list) {
    message.push_back(static_cast<int32_t>(list.size()));
    message.insert(message.end(), list.begin(), list.end());
  };
  append(space.mirror_symbols());
  append(space.start_words());
  std::vector<int32_t> held;
  const std::vector<WordClass>& classes = space.classes();
  if (!classes.empty()) {
    held.assign((classes.size() + 31) / 32, 0);
    for (std::size_t word = 0; word < classes.size(); ++word) {
      if (classes[word] != WordClass::outside) {
        held[word / 32] |= static_cast<int32_t>(uint32_t{1} << (word % 32));
      }
    }
  }
  append(held);
  return message;
}

AlphabetSpace alphabet_space_of(const std::vector<int32_t>& message) {
  if (message.size() < 3) {
    throw std::invalid_argument("a damaged space of an alphabet");
  }
  std::size_t at = 3;
  const auto list = [&] {
    if (at >= message.size() || message[at] < 0 ||
        static_cast<std::size_t>(message[at]) > message.size() - at - 1) {
      throw std::invalid_argument("a damaged space of an alphabet");
    }
    const auto begin = message.begin() + static_cast<std::ptrdiff_t>(at) + 1;
    std::vector<int32_t> values(begin, begin + message[at]);
    at += values.size() + 1;
    return values;
  };
  const AlphabetParams params{message[0], message[1], message[2]};
  AlphabetLimits limits;
  limits.mirror_symbols = list();
  limits.start_words = list();
  std::vector<int32_t> held = list();
  if (!held.empty()) {
    // The words it held, by their symbols; classified again, the start
    // words and the mirror give every word its class as before.
    limits.allows = [held = std::move(held),
                     q = params.symbols](std::span<const int32_t> digits) {
      int64_t word = 0;
      for (const int32_t digit : digits) word = word * q + digit;
      const auto index = static_cast<std::size_t>(word / 32);
      return index < held.size() &&
             (static_cast<uint32_t>(held[index]) >> (word % 32) & 1) != 0;
    };
  }
  return AlphabetSpace(params, std::move(limits));
}

SeedSweep alphabet_seed_sweep(const AlphabetSpace& space, const Engine& engine,
                              const SweepProgress& progress) {
  std::vector<int32_t> counts =
      counts_in(space, engine, {0, space.word_count()}, progress);
  const BestCode best = best_of(counts);
  return {std::move(counts), with_seedless_count(best, space)};
}

std::vector<SeedRange> alphabet_sweep_shares(const AlphabetSpace& space) {
  // A seed's code over many letters takes up to a second: small shares
  // keep what a stopped run loses to minutes.
  constexpr int32_t seeds_per_share = 256;
  std::vector<SeedRange> shares;
  for (int32_t first = 0; first < space.word_count();
       first += seeds_per_share) {
    shares.push_back(
        {first, std::min(seeds_per_share, space.word_count() - first)});
  }
  return shares;
}

SweepSummary alphabet_sweep_summary(const AlphabetSpace& space,
                                    const Engine& engine, const SweepAim& aim,
                                    const SweepProgress& progress) {
  Engine here = engine;
  here.dealer = nullptr;
  const auto count = [&](SeedRange seeds, const SweepProgress& told) {
    return count_alphabet_share(space, here, aim.goal, seeds, told);
  };
  // No code holds more words than the space.
  const ShareTask task{{space.params().length, space.params().distance},
                       {.goal = aim.goal,
                        .member_bound = std::max(space.space_words(), 1),
                        .enough_at_goal = aim.enough_at_goal},
                       SweepMethod::scan,
                       &space};
  const std::vector<SeedRange> shares = alphabet_sweep_shares(space);
  // Rounds of shares, the first of one (dealt out, of two for each process
  // that counts at once), each twice the last up to an eighth of the sweep:
  // a sweep whose first seeds settle it ends soon.
  const std::size_t fewest_per_round =
      engine.dealer != nullptr
          ? static_cast<std::size_t>(engine.dealer->takers()) * 2
          : 1;
  const std::size_t most_per_round =
      std::max((shares.size() + 7) / 8, fewest_per_round);
  const double whole = space.word_count();
  SweepSummary summary{{0, std::nullopt}, std::nullopt};
  for (std::size_t first = 0, per_round = fewest_per_round;
       first < shares.size(); first += per_round,
                   per_round = std::min(per_round * 2, most_per_round)) {
    const std::size_t end = std::min(first + per_round, shares.size());
    const SeedRange round{shares[first].first_seed,
                          shares[end - 1].first_seed +
                              shares[end - 1].seed_count -
                              shares[first].first_seed};
    const SweepProgress told =
        part_of(progress, round.first_seed / whole, round.seed_count / whole);
    std::vector<ShareResult> results;
    if (engine.dealer == nullptr) {
      results.push_back(count(round, told));
    } else {
      std::vector<int32_t> wanted(end - first);
      std::iota(wanted.begin(), wanted.end(), static_cast<int32_t>(first));
      results = dealt_results(
          *engine.dealer, task, shares, wanted,
          [&](int32_t share, const SweepProgress& share_progress) {
            return count(shares[static_cast<std::size_t>(share)],
                         share_progress);
          },
          told);
    }
    // (Rounds and shares ascend.)
    for (const ShareResult& result : results) add_share(summary, result);
    if (sweep_settled(summary, aim)) break;
  }
  summary.best = with_seedless_count(summary.best, space);
  return summary;
}
