#include "engine/near_pairs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/word_bits.h"
#include "engine/worker_threads.h"

namespace {

// The list as its distinct words, each with the places where it stands:
// pairs of places are then counted by products, and a word that stands a
// million times costs no more than one that stands once.
struct DistinctWords {
  std::vector<uint64_t> values;  // ascending
  // values[u] stands at places[starts[u]] .. places[starts[u + 1] - 1],
  // ascending.
  std::vector<uint32_t> starts;
  std::vector<uint32_t> places;

  std::size_t size() const { return values.size(); }
  uint64_t count(std::size_t u) const { return starts[u + 1] - starts[u]; }
  const uint32_t* begin(std::size_t u) const {
    return places.data() + starts[u];
  }
  const uint32_t* end(std::size_t u) const {
    return places.data() + starts[u + 1];
  }
};

DistinctWords distinct_words(const std::vector<uint64_t>& words) {
  std::vector<std::pair<uint64_t, uint32_t>> sorted(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    sorted[i] = {words[i], static_cast<uint32_t>(i)};
  }
  std::sort(sorted.begin(), sorted.end());
  DistinctWords distinct;
  distinct.places.reserve(words.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i == 0 || sorted[i].first != sorted[i - 1].first) {
      distinct.values.push_back(sorted[i].first);
      distinct.starts.push_back(static_cast<uint32_t>(i));
    }
    distinct.places.push_back(sorted[i].second);
  }
  distinct.starts.push_back(static_cast<uint32_t>(sorted.size()));
  return distinct;
}

// A near pair of distinct words u and v (u = v: two places of one word),
// named by its first pair of places.
struct NearWords {
  WordPair first;
  uint32_t u;
  uint32_t v;
};

bool earlier(const NearWords& a, const NearWords& b) {
  return std::pair(a.first.first, a.first.second) <
         std::pair(b.first.first, b.first.second);
}

bool closer(const NearWords& a, const NearWords& b) {
  return a.first.distance != b.first.distance
             ? a.first.distance < b.first.distance
             : earlier(a, b);
}

NearWords near_words(const DistinctWords& words, uint32_t u, uint32_t v,
                     int32_t distance) {
  const uint32_t* places_u = words.begin(u);
  if (u == v) return {{places_u[0], places_u[1], distance}, u, v};
  const uint32_t* places_v = words.begin(v);
  return {{std::min(*places_u, *places_v), std::max(*places_u, *places_v),
           distance},
          u,
          v};
}

// What one worker finds: pairs counted by distance, the closest pair of
// words, and the earliest pairs of words nearer than close_below. Whatever
// pairs of places come first, they come from the earliest `limit` pairs of
// words: each of those pairs of words has its first pair of places among
// them.
struct Notes {
  std::vector<uint64_t> histogram;
  std::optional<NearWords> closest;
  std::vector<NearWords> close;

  void note(const NearWords& pair, uint64_t pairs, int32_t close_below,
            std::size_t limit) {
    histogram[static_cast<std::size_t>(pair.first.distance)] += pairs;
    if (!closest || closer(pair, *closest)) closest = pair;
    if (pair.first.distance >= close_below || limit == 0) return;
    close.push_back(pair);
    if (close.size() >= 2 * limit) keep_earliest(limit);
  }

  void keep_earliest(std::size_t limit) {
    if (close.size() <= limit) return;
    std::nth_element(close.begin(),
                     close.begin() + static_cast<std::ptrdiff_t>(limit),
                     close.end(), earlier);
    close.resize(limit);
  }

  void merge(const Notes& other, std::size_t limit) {
    for (std::size_t d = 0; d < histogram.size(); ++d) {
      histogram[d] += other.histogram[d];
    }
    if (other.closest && (!closest || closer(*other.closest, *closest))) {
      closest = other.closest;
    }
    close.insert(close.end(), other.close.begin(), other.close.end());
    keep_earliest(limit);
  }
};

void note_repeats(const DistinctWords& words, int32_t close_below,
                  std::size_t limit, Notes& notes) {
  for (uint32_t u = 0; u < words.size(); ++u) {
    const uint64_t count = words.count(u);
    if (count < 2) continue;
    notes.note(near_words(words, u, u, 0), count * (count - 1) / 2, close_below,
               limit);
  }
}

// The words split into `blocks` blocks of nearly equal width; two words
// within distance r agree on at least blocks - r of them, so on every block
// of at least one choice of `agreeing` = blocks - r blocks. A pair is
// counted under the first choice it agrees on, so only once.
struct BlockPlan {
  std::vector<uint64_t> block_masks;
  std::vector<uint32_t> choices;  // sets of blocks, as bits
  int32_t agreeing = 0;
  double cost = std::numeric_limits<double>::infinity();
};

uint64_t choice_mask(const BlockPlan& plan, uint32_t choice) {
  uint64_t mask = 0;
  for (std::size_t b = 0; b < plan.block_masks.size(); ++b) {
    if (((choice >> b) & 1) != 0) mask |= plan.block_masks[b];
  }
  return mask;
}

// Relative costs, in pairs compared one by one by the pair scan: a word
// placed in the buckets of one choice, and a pair of words compared in a
// bucket.
constexpr double placing_cost = 6;
constexpr double bucket_pair_cost = 4;
// Choices of blocks are sets of up to this many blocks.
constexpr int32_t most_blocks = 24;
constexpr std::size_t most_choices = 4096;

// The plan expected to cost least for random words; nothing when every
// pair within `radius` must be compared anyway.
std::optional<BlockPlan> plan_blocks(int32_t size, int32_t radius,
                                     double words) {
  std::optional<BlockPlan> best;
  double best_cost = std::numeric_limits<double>::infinity();
  for (int32_t blocks = radius + 1;
       blocks <= std::min(size, std::min(most_blocks, radius + 16)); ++blocks) {
    const int32_t agreeing = blocks - radius;
    const auto choices = static_cast<double>(binomial(blocks, agreeing));
    if (choices > static_cast<double>(most_choices)) continue;
    // The narrowest choice: the `agreeing` narrowest blocks.
    const int32_t key_bits = agreeing * (size / blocks);
    const double cost = choices * (words * placing_cost +
                                   words * words / std::ldexp(2.0, key_bits) *
                                       bucket_pair_cost);
    if (cost >= best_cost) continue;
    best_cost = cost;
    BlockPlan plan;
    plan.agreeing = agreeing;
    plan.cost = cost;
    for (int32_t b = 0, low = 0; b < blocks; ++b) {
      const int32_t width = size / blocks + (b < size % blocks ? 1 : 0);
      plan.block_masks.push_back(
          (width == 64 ? ~uint64_t{0} : ((uint64_t{1} << width) - 1)) << low);
      low += width;
    }
    for (uint32_t choice = 0; choice < (uint32_t{1} << blocks); ++choice) {
      if (std::popcount(choice) == agreeing) plan.choices.push_back(choice);
    }
    best = std::move(plan);
  }
  return best;
}

// The words of one choice of blocks, in buckets by a hash of the bits they
// must agree on: words that agree there share a bucket.
struct Buckets {
  std::vector<uint32_t> starts;  // bucket k: ids[starts[k] .. starts[k + 1])
  std::vector<uint32_t> ids;
  std::vector<uint64_t> values;  // the word of each id, beside it

  void fill(const DistinctWords& words, uint64_t mask, int32_t bucket_bits) {
    const auto hash = [&](uint64_t word) {
      return static_cast<std::size_t>(((word & mask) * 0x9E3779B97F4A7C15U) >>
                                      (64 - bucket_bits));
    };
    starts.assign((std::size_t{1} << bucket_bits) + 1, 0);
    for (uint64_t word : words.values) ++starts[hash(word) + 1];
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    ids.resize(words.size());
    values.resize(words.size());
    for (uint32_t u = 0; u < words.size(); ++u) {
      const uint32_t at = next[hash(words.values[u])]++;
      ids[at] = u;
      values[at] = words.values[u];
    }
  }

  double pairs() const {
    double pairs = 0;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
      const double n = starts[k + 1] - starts[k];
      pairs += n * (n - 1) / 2;
    }
    return pairs;
  }
};

int32_t bucket_bits_for(std::size_t words) {
  return std::clamp(static_cast<int32_t>(std::bit_width(words)) - 1, 1, 24);
}

// The pairs of distinct words within `radius`, by blocks, their cost taken
// from `budget`; nothing when the buckets of these words would cost more.
std::optional<Notes> near_by_blocks(const DistinctWords& words,
                                    const BlockPlan& plan, int32_t radius,
                                    int32_t close_below, std::size_t limit,
                                    double& budget, const Engine& engine,
                                    const PairProgress& progress) {
  const std::size_t choices = plan.choices.size();
  const auto workers = static_cast<std::size_t>(
      std::clamp<int64_t>(engine.workers, 1, static_cast<int64_t>(choices)));
  const int32_t bucket_bits = bucket_bits_for(words.size());
  // First what the buckets really cost: words alike in the blocks (not
  // random) crowd into few buckets.
  std::vector<double> bucket_pairs(choices);
  std::atomic<std::size_t> next{0};
  run_on_threads(workers, [&](std::size_t) {
    Buckets buckets;
    for (std::size_t c = next++; c < choices; c = next++) {
      buckets.fill(words, choice_mask(plan, plan.choices[c]), bucket_bits);
      bucket_pairs[c] = buckets.pairs();
    }
  });
  double cost = 0;
  for (double pairs : bucket_pairs) {
    cost += static_cast<double>(words.size()) * placing_cost * 2 +
            pairs * bucket_pair_cost;
  }
  if (cost > budget) return std::nullopt;
  budget -= cost;

  std::vector<Notes> notes(workers);
  std::atomic<std::size_t> done{0};
  StoppingProgress told(progress);
  next = 0;
  run_on_threads(workers, [&](std::size_t worker) {
    Notes& mine = notes[worker];
    mine.histogram.assign(static_cast<std::size_t>(radius) + 1, 0);
    Buckets buckets;
    for (std::size_t c = next++; c < choices && !told.stopped(); c = next++) {
      const uint32_t choice = plan.choices[c];
      const uint64_t mask = choice_mask(plan, choice);
      buckets.fill(words, mask, bucket_bits);
      for (std::size_t k = 0; k + 1 < buckets.starts.size(); ++k) {
        for (uint32_t p = buckets.starts[k]; p < buckets.starts[k + 1]; ++p) {
          for (uint32_t q = p + 1; q < buckets.starts[k + 1]; ++q) {
            const uint64_t apart = buckets.values[p] ^ buckets.values[q];
            if ((apart & mask) != 0) continue;
            const int32_t distance = std::popcount(apart);
            if (distance > radius) continue;
            // Counted under the first choice this pair agrees on: its
            // `agreeing` lowest agreeing blocks.
            uint32_t agree = 0;
            for (std::size_t b = 0; b < plan.block_masks.size(); ++b) {
              if ((apart & plan.block_masks[b]) == 0) agree |= 1U << b;
            }
            while (std::popcount(agree) > plan.agreeing) {
              agree &= ~(1U << (31 - std::countl_zero(agree)));
            }
            if (agree != choice) continue;
            const uint32_t u = std::min(buckets.ids[p], buckets.ids[q]);
            const uint32_t v = std::max(buckets.ids[p], buckets.ids[q]);
            mine.note(near_words(words, u, v, distance),
                      words.count(u) * words.count(v), close_below, limit);
          }
        }
      }
      ++done;
      if (worker == 0) {
        told.tell(static_cast<double>(done) / static_cast<double>(choices));
      }
    }
  });
  told.rethrow();
  for (std::size_t w = 1; w < workers; ++w) notes[0].merge(notes[w], limit);
  return std::move(notes[0]);
}

// The first `limit` pairs of places of the near pairs of words, in order.
std::vector<WordPair> first_pairs_of_places(const DistinctWords& words,
                                            const std::vector<NearWords>& near,
                                            std::size_t limit) {
  std::vector<WordPair> pairs;
  // Of a word's places only the first limit + 1 can start one of the first
  // `limit` pairs, and each of those meets the other word's next `limit`
  // places only.
  const auto add = [&](uint32_t from, uint32_t to, int32_t distance) {
    const uint32_t* starts = words.begin(from);
    const uint32_t* starts_end = std::min(
        words.end(from), starts + static_cast<std::ptrdiff_t>(limit) + 1);
    for (const uint32_t* i = starts; i < starts_end; ++i) {
      const uint32_t* j = std::upper_bound(words.begin(to), words.end(to), *i);
      for (std::size_t k = 0; k < limit && j < words.end(to); ++k, ++j) {
        pairs.push_back({*i, *j, distance});
      }
    }
  };
  for (const NearWords& pair : near) {
    add(pair.u, pair.v, pair.first.distance);
    if (pair.u != pair.v) add(pair.v, pair.u, pair.first.distance);
  }
  std::sort(
      pairs.begin(), pairs.end(), [](const WordPair& a, const WordPair& b) {
        return std::pair(a.first, a.second) < std::pair(b.first, b.second);
      });
  if (pairs.size() > limit) pairs.resize(limit);
  return pairs;
}

}  // namespace

std::optional<PairStats> near_pairs(const std::vector<uint64_t>& words,
                                    int32_t size, int32_t close_below,
                                    std::size_t close_limit,
                                    const Engine& engine,
                                    const PairProgress& progress) {
  if (words.size() < 2 || words.size() > UINT32_MAX) return std::nullopt;
  const auto count = static_cast<double>(words.size());
  const DistinctWords distinct = distinct_words(words);
  // What comparing every pair costs; the blocks' work, over every distance
  // tried, must stay below it.
  double budget = count * (count - 1) / 2;
  for (int32_t below = std::max(close_below, 1);; ++below) {
    const int32_t radius = below - 1;
    if (radius >= size) return std::nullopt;
    Notes notes;
    notes.histogram.assign(static_cast<std::size_t>(radius) + 1, 0);
    if (radius > 0) {
      const std::optional<BlockPlan> plan =
          plan_blocks(size, radius, static_cast<double>(distinct.size()));
      if (!plan || plan->cost > budget) return std::nullopt;
      std::optional<Notes> found =
          near_by_blocks(distinct, *plan, radius, close_below, close_limit,
                         budget, engine, progress);
      if (!found) return std::nullopt;
      notes = std::move(*found);
    }
    note_repeats(distinct, close_below, close_limit, notes);
    if (!notes.closest) continue;
    PairStats stats;
    std::copy(notes.histogram.begin(), notes.histogram.end(),
              stats.histogram.begin());
    stats.counted_below = below;
    stats.closest = notes.closest->first;
    notes.keep_earliest(close_limit);
    stats.close = first_pairs_of_places(distinct, notes.close, close_limit);
    return stats;
  }
}
