#include "library/constructions/designs.h"
#include "engine/word_bits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

namespace {

// Exact-cover searches stop after this many choices: every design the
// constructions ask for is found in far fewer.
constexpr int64_t search_budget = 2'000'000;
// Without a cyclic solution, search all sets only where there are few.
constexpr int64_t most_plain_sets = 5000;

// The group acting on the points: the rotations i -> i + s mod v, or only
// the identity.
class Rotations {
 public:
  Rotations(int32_t v, bool cyclic) : v_(v), order_(cyclic ? v : 1) {}

  uint32_t rotate(uint32_t set, int32_t by) const {
    if (by == 0) return set;
    const uint32_t all = (uint32_t{1} << v_) - 1;
    return ((set << by) | (set >> (v_ - by))) & all;
  }
  // The smallest set of the orbit names it.
  uint32_t orbit_name(uint32_t set) const {
    uint32_t name = set;
    for (int32_t s = 1; s < order_; ++s) name = std::min(name, rotate(set, s));
    return name;
  }
  int32_t orbit_size(uint32_t set) const {
    for (int32_t s = 1; s < order_; ++s) {
      if (rotate(set, s) == set) return s;
    }
    return order_;
  }

 private:
  int32_t v_;
  int32_t order_;
};

// Algorithm X with the fewest-choices column first: rows are orbits of
// k-sets, columns orbits of t-sets, each covered once.
class ExactCover {
 public:
  ExactCover(std::vector<std::vector<int32_t>> rows, int32_t columns)
      : rows_(std::move(rows)),
        rows_of_(static_cast<std::size_t>(columns)),
        covered_(static_cast<std::size_t>(columns), 0),
        removed_(rows_.size(), 0) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      for (int32_t column : rows_[r]) {
        rows_of_[static_cast<std::size_t>(column)].push_back(
            static_cast<int32_t>(r));
      }
    }
    for (const std::vector<int32_t>& rows : rows_of_) {
      open_.push_back(static_cast<int64_t>(rows.size()));
    }
  }

  std::optional<std::vector<int32_t>> solve() {
    if (search()) return chosen_;
    return std::nullopt;
  }

 private:
  bool search() {
    if (++choices_ > search_budget) return false;
    int32_t column = -1;
    for (std::size_t c = 0; c < open_.size(); ++c) {
      if (covered_[c] == 0 &&
          (column < 0 || open_[c] < open_[static_cast<std::size_t>(column)])) {
        column = static_cast<int32_t>(c);
      }
    }
    if (column < 0) return true;
    for (int32_t row : rows_of_[static_cast<std::size_t>(column)]) {
      if (removed_[static_cast<std::size_t>(row)] != 0) continue;
      std::vector<int32_t> dropped;
      for (int32_t c : rows_[static_cast<std::size_t>(row)]) {
        covered_[static_cast<std::size_t>(c)] = 1;
        for (int32_t other : rows_of_[static_cast<std::size_t>(c)]) {
          if (removed_[static_cast<std::size_t>(other)] == 0) {
            remove(other, true);
            dropped.push_back(other);
          }
        }
      }
      chosen_.push_back(row);
      if (search()) return true;
      chosen_.pop_back();
      for (int32_t other : dropped) remove(other, false);
      for (int32_t c : rows_[static_cast<std::size_t>(row)]) {
        covered_[static_cast<std::size_t>(c)] = 0;
      }
      if (choices_ > search_budget) return false;
    }
    return false;
  }

  // Takes a row out of (or back into) the choices, keeping each column's
  // count of open rows.
  void remove(int32_t row, bool out) {
    removed_[static_cast<std::size_t>(row)] = out ? 1 : 0;
    for (int32_t c : rows_[static_cast<std::size_t>(row)]) {
      open_[static_cast<std::size_t>(c)] += out ? -1 : 1;
    }
  }

  std::vector<std::vector<int32_t>> rows_;
  std::vector<std::vector<int32_t>> rows_of_;
  std::vector<uint8_t> covered_;
  std::vector<uint8_t> removed_;
  std::vector<int64_t> open_;  // rows still open, per column
  std::vector<int32_t> chosen_;
  int64_t choices_ = 0;
};

// The blocks of a system closed under the group, found as an exact cover of
// the orbits of t-sets by orbits of k-sets.
std::optional<Blocks> search_system(int32_t t, int32_t k, int32_t v,
                                    const Rotations& group) {
  std::unordered_map<uint32_t, int32_t> column_of;
  std::unordered_map<uint32_t, int32_t> orbit_of_column;
  for (uint32_t set : words_of_weight(v, t)) {
    const uint32_t name = group.orbit_name(set);
    if (column_of.emplace(name, static_cast<int32_t>(column_of.size()))
            .second) {
      orbit_of_column[name] = group.orbit_size(name);
    }
  }
  std::vector<std::vector<int32_t>> rows;
  std::vector<uint32_t> row_block;
  for (uint32_t set : words_of_weight(v, k)) {
    if (group.orbit_name(set) != set) continue;
    // The orbit of the block covers a t-set of orbit O (orbit size) times
    // (the block's t-sets in O) / |O|: it must be once.
    std::unordered_map<uint32_t, int32_t> meets;
    for (uint32_t part : words_of_weight(k, t)) {
      uint32_t subset = 0;
      uint32_t rest = set;
      for (int32_t i = 0; i < k; ++i, rest &= rest - 1) {
        if ((part >> i & 1U) != 0) subset |= rest & (~rest + 1);
      }
      ++meets[group.orbit_name(subset)];
    }
    const int32_t size = group.orbit_size(set);
    std::vector<int32_t> columns;
    bool once = true;
    for (const auto& [name, times] : meets) {
      once = once && size * times == orbit_of_column[name];
      columns.push_back(column_of[name]);
    }
    if (!once) continue;
    std::sort(columns.begin(), columns.end());
    rows.push_back(std::move(columns));
    row_block.push_back(set);
  }
  const auto solution =
      ExactCover(std::move(rows), static_cast<int32_t>(column_of.size()))
          .solve();
  if (!solution) return std::nullopt;
  Blocks blocks;
  for (int32_t row : *solution) {
    const uint32_t base = row_block[static_cast<std::size_t>(row)];
    for (int32_t s = 0; s < group.orbit_size(base); ++s) {
      blocks.push_back(group.rotate(base, s));
    }
  }
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

// Hanani's doubling: from a quadruple system on v points, one on 2v: the
// points (x, i) for i in {0, 1}; each block {a, b, c, d} gives the eight
// blocks {(a, i), (b, j), (c, k), (d, l)} with i + j + k + l even, and each
// pair {x, y} the block {(x, 0), (y, 0), (x, 1), (y, 1)}. Point (x, i) is
// bit x + i v.
Blocks doubled(const Blocks& system, int32_t v) {
  Blocks blocks;
  for (uint32_t block : system) {
    std::array<int32_t, 4> points{};
    uint32_t rest = block;
    for (int32_t& point : points) {
      point = std::countr_zero(rest);
      rest &= rest - 1;
    }
    for (uint32_t sides = 0; sides < 16; ++sides) {
      if (std::popcount(sides) % 2 != 0) continue;
      uint32_t lifted = 0;
      for (int32_t i = 0; i < 4; ++i) {
        lifted |= uint32_t{1} << (points[static_cast<std::size_t>(i)] +
                                  static_cast<int32_t>((sides >> i) & 1U) * v);
      }
      blocks.push_back(lifted);
    }
  }
  for (uint32_t pair : words_of_weight(v, 2))
    blocks.push_back(pair | pair << v);
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

}  // namespace

std::optional<Blocks> steiner_system(int32_t t, int32_t k, int32_t v) {
  if (t < 1 || k <= t || v < k || v > 31) return std::nullopt;
  if (t == 3 && k == 4 && std::has_single_bit(static_cast<uint32_t>(v))) {
    Blocks blocks;
    for (uint32_t set : words_of_weight(v, 4)) {
      uint32_t sum = 0;
      for (uint32_t rest = set; rest != 0; rest &= rest - 1) {
        sum ^= static_cast<uint32_t>(std::countr_zero(rest));
      }
      if (sum == 0) blocks.push_back(set);
    }
    return blocks;
  }
  if (t == 3 && k == 4 && v % 4 == 0) {
    // v / 2 is 2 or 4 modulo 6 too.
    if (auto half = steiner_system(3, 4, v / 2)) return doubled(*half, v / 2);
  }
  if (auto cyclic = search_system(t, k, v, Rotations(v, true))) return cyclic;
  if (binomial(v, k) > most_plain_sets) return std::nullopt;
  return search_system(t, k, v, Rotations(v, false));
}
