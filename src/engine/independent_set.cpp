#include "engine/independent_set.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <deque>

namespace {

// Parts past this many vertices are not searched: their bitsets would take
// n^2 bits, and the search's depth (the set's size) the stack.
constexpr std::size_t largest_searched_part = 4096;

using Bits = std::vector<uint64_t>;

bool any(const Bits& bits) {
  return std::any_of(bits.begin(), bits.end(),
                     [](uint64_t word) { return word != 0; });
}

int32_t first_of(const Bits& bits) {
  for (std::size_t w = 0; w < bits.size(); ++w) {
    if (bits[w] != 0) {
      return static_cast<int32_t>(w * 64) + std::countr_zero(bits[w]);
    }
  }
  return -1;
}

void clear(Bits& bits, int32_t i) {
  bits[static_cast<std::size_t>(i) / 64] &= ~(uint64_t{1} << (i % 64));
}

// Branch and bound over one part, as the search for a largest clique of
// its complement (two vertices "free" of each other where no edge joins
// them), bounded by a greedy colouring: vertices of one colour are joined
// pairwise, so a set holds one of each colour at most.
class PartSearch {
 public:
  PartSearch(const std::vector<std::vector<int32_t>>& neighbours,
             std::vector<int32_t> part, std::vector<int32_t>& local_of,
             uint64_t& steps, uint64_t budget)
      : vertices_(std::move(part)),
        words_((vertices_.size() + 63) / 64),
        steps_(steps),
        budget_(budget) {
    // The fewest neighbours first: the colouring then finds larger colours
    // late, where the branches are.
    std::stable_sort(vertices_.begin(), vertices_.end(),
                     [&](int32_t a, int32_t b) {
                       return neighbours[static_cast<std::size_t>(a)].size() <
                              neighbours[static_cast<std::size_t>(b)].size();
                     });
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      local_of[static_cast<std::size_t>(vertices_[i])] =
          static_cast<int32_t>(i);
    }
    free_of_.assign(vertices_.size(), Bits(words_, 0));
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      Bits& free = free_of_[i];
      for (std::size_t j = 0; j < vertices_.size(); ++j) {
        if (j != i) free[j / 64] |= uint64_t{1} << (j % 64);
      }
      for (const int32_t v :
           neighbours[static_cast<std::size_t>(vertices_[i])]) {
        const int32_t j = local_of[static_cast<std::size_t>(v)];
        if (j >= 0) clear(free, j);
      }
      steps_ += words_;
    }
    for (const int32_t v : vertices_)
      local_of[static_cast<std::size_t>(v)] = -1;
  }

  // Whether the part was searched through within the budget.
  bool run() {
    Bits all(words_, 0);
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      all[i / 64] |= uint64_t{1} << (i % 64);
    }
    return expand(all);
  }

  // The largest set found, as the graph's vertices; where the search was
  // cut short, with every vertex free of it added, in order.
  std::vector<int32_t> best() const {
    std::vector<int32_t> chosen = best_;
    Bits left(words_, 0);
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      left[i / 64] |= uint64_t{1} << (i % 64);
    }
    const auto take = [&](int32_t i) {
      const Bits& free = free_of_[static_cast<std::size_t>(i)];
      for (std::size_t w = 0; w < words_; ++w) left[w] &= free[w];
    };
    for (const int32_t i : chosen) take(i);
    for (int32_t i = first_of(left); i >= 0; i = first_of(left)) {
      chosen.push_back(i);
      take(i);
    }
    std::vector<int32_t> found(chosen.size());
    std::transform(chosen.begin(), chosen.end(), found.begin(), [&](int32_t i) {
      return vertices_[static_cast<std::size_t>(i)];
    });
    return found;
  }

 private:
  bool expand(Bits candidates) {
    std::vector<int32_t> order;
    std::vector<int32_t> colour;
    Bits uncoloured = candidates;
    for (int32_t k = 1; any(uncoloured); ++k) {
      Bits left = uncoloured;
      for (int32_t v = first_of(left); v >= 0; v = first_of(left)) {
        clear(left, v);
        clear(uncoloured, v);
        const Bits& free = free_of_[static_cast<std::size_t>(v)];
        for (std::size_t w = 0; w < words_; ++w) left[w] &= ~free[w];
        steps_ += words_;
        order.push_back(v);
        colour.push_back(k);
      }
    }
    for (std::size_t i = order.size(); i-- > 0;) {
      if (current_.size() + static_cast<std::size_t>(colour[i]) <=
          best_.size()) {
        return true;
      }
      if (steps_ > budget_) return false;
      const int32_t v = order[i];
      current_.push_back(v);
      Bits next = candidates;
      const Bits& free = free_of_[static_cast<std::size_t>(v)];
      for (std::size_t w = 0; w < words_; ++w) next[w] &= free[w];
      steps_ += words_;
      if (!any(next)) {
        if (current_.size() > best_.size()) best_ = current_;
      } else if (!expand(std::move(next))) {
        current_.pop_back();
        return false;
      }
      current_.pop_back();
      clear(candidates, v);
    }
    return true;
  }

  std::vector<int32_t> vertices_;  // by local index
  std::size_t words_;
  std::vector<Bits> free_of_;
  std::vector<int32_t> current_;
  std::vector<int32_t> best_;
  uint64_t& steps_;
  uint64_t budget_;
};

}  // namespace

IndependentSet largest_independent_set(
    const std::vector<std::vector<int32_t>>& neighbours, uint64_t step_budget) {
  const std::size_t n = neighbours.size();
  IndependentSet found;
  found.proven = true;
  // A vertex of no neighbour left, or of one, is in some largest set: take
  // it, and drop its neighbour.
  std::vector<bool> alive(n, true);
  std::vector<std::size_t> degree(n);
  std::deque<int32_t> low;
  for (std::size_t v = 0; v < n; ++v) {
    degree[v] = neighbours[v].size();
    if (degree[v] <= 1) low.push_back(static_cast<int32_t>(v));
  }
  const auto drop = [&](int32_t u) {
    alive[static_cast<std::size_t>(u)] = false;
    for (const int32_t w : neighbours[static_cast<std::size_t>(u)]) {
      const auto at = static_cast<std::size_t>(w);
      if (alive[at] && --degree[at] == 1) low.push_back(w);
      ++found.steps;
    }
  };
  while (!low.empty()) {
    const int32_t v = low.front();
    low.pop_front();
    const auto at = static_cast<std::size_t>(v);
    if (!alive[at] || degree[at] > 1) continue;
    found.vertices.push_back(v);
    drop(v);
    for (const int32_t u : neighbours[at]) {
      if (alive[static_cast<std::size_t>(u)]) drop(u);
    }
  }
  // Each part of what is left, apart.
  std::vector<int32_t> local_of(n, -1);
  std::vector<bool> seen(n, false);
  for (std::size_t start = 0; start < n; ++start) {
    if (!alive[start] || seen[start]) continue;
    std::vector<int32_t> part{static_cast<int32_t>(start)};
    seen[start] = true;
    for (std::size_t i = 0; i < part.size(); ++i) {
      for (const int32_t u : neighbours[static_cast<std::size_t>(part[i])]) {
        const auto at = static_cast<std::size_t>(u);
        if (alive[at] && !seen[at]) {
          seen[at] = true;
          part.push_back(u);
        }
      }
    }
    if (part.size() > largest_searched_part) {
      // (Greedily, in the vertices' order.)
      found.proven = false;
      std::sort(part.begin(), part.end());
      std::vector<bool> taken(n, false);
      for (const int32_t v : part) {
        const auto& around = neighbours[static_cast<std::size_t>(v)];
        if (std::none_of(around.begin(), around.end(), [&](int32_t u) {
              return taken[static_cast<std::size_t>(u)];
            })) {
          taken[static_cast<std::size_t>(v)] = true;
          found.vertices.push_back(v);
        }
      }
      continue;
    }
    PartSearch search(neighbours, std::move(part), local_of, found.steps,
                      step_budget);
    if (!search.run()) found.proven = false;
    for (const int32_t v : search.best()) found.vertices.push_back(v);
  }
  std::sort(found.vertices.begin(), found.vertices.end());
  return found;
}
