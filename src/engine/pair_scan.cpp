#include "engine/pair_scan.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/kernels/kernel_set.h"
#include "engine/word_bits.h"
#include "engine/worker_threads.h"

namespace {

// Rows are handed out in blocks; each block keeps its own notes, and the
// blocks are merged in row order, so the result never depends on timing.
constexpr int64_t blocks_wanted = 4096;

void merge_in_order(const PairStats& block, std::size_t close_limit,
                    PairStats& total) {
  for (std::size_t d = 0; d < total.histogram.size(); ++d) {
    total.histogram[d] += block.histogram[d];
  }
  if (block.closest &&
      (!total.closest || block.closest->distance < total.closest->distance)) {
    total.closest = block.closest;
  }
  for (const WordPair& pair : block.close) {
    if (total.close.size() == close_limit) break;
    total.close.push_back(pair);
  }
}

// Every row's pairs, against the later words or against the partners.
PairStats scan_rows(const std::vector<uint64_t>& words,
                    const std::vector<uint64_t>* partners, int32_t close_below,
                    std::size_t close_limit, const Engine& engine,
                    const PairProgress& progress) {
  const KernelSet& kernels = kernels_for(engine.isa);
  const int64_t count = static_cast<int64_t>(words.size());
  const int64_t rows_per_block = std::max<int64_t>(1, count / blocks_wanted);
  const int64_t blocks = (count + rows_per_block - 1) / rows_per_block;
  std::vector<PairStats> block_stats(static_cast<std::size_t>(blocks));
  std::atomic<int64_t> next_block{0};
  // Pairs done, told by the caller's thread (worker 0). (Rows below 2^32:
  // the pairs of the rows from r on, (count - r) (count - r - 1) / 2, fit
  // 64 bits.)
  std::atomic<uint64_t> pairs_done{0};
  const uint64_t itself = partners != nullptr ? 1 : 0;
  const auto pairs_from = [count, itself](int64_t row) {
    const auto rest = static_cast<uint64_t>(count - row);
    return rest * (rest + itself - (rest > 0 ? 1 : 0)) / 2;
  };
  const auto pairs = static_cast<double>(pairs_from(0));
  StoppingProgress told(progress);
  auto work = [&](std::size_t worker) {
    for (int64_t b = next_block.fetch_add(1); b < blocks && !told.stopped();
         b = next_block.fetch_add(1)) {
      const PairRows rows{words.data(),
                          count,
                          b * rows_per_block,
                          std::min(count, (b + 1) * rows_per_block),
                          close_below,
                          close_limit,
                          partners != nullptr ? partners->data() : nullptr};
      kernels.scan_pair_rows(rows, block_stats[static_cast<std::size_t>(b)]);
      pairs_done.fetch_add(pairs_from(rows.first_row) -
                           pairs_from(rows.end_row));
      if (worker == 0 && pairs > 0) {
        told.tell(static_cast<double>(pairs_done.load()) / pairs);
      }
    }
  };
  run_on_threads(
      static_cast<std::size_t>(std::clamp<int64_t>(engine.workers, 1, blocks)),
      work);
  told.rethrow();
  PairStats total;
  for (const PairStats& block : block_stats) {
    merge_in_order(block, close_limit, total);
  }
  return total;
}

}  // namespace

PairStats scan_pairs(const std::vector<uint64_t>& words, int32_t close_below,
                     std::size_t close_limit, const Engine& engine,
                     const PairProgress& progress) {
  return scan_rows(words, nullptr, close_below, close_limit, engine, progress);
}

PairStats scan_partner_pairs(const std::vector<uint64_t>& words,
                             const std::vector<uint64_t>& partners,
                             const Engine& engine,
                             const PairProgress& progress) {
  return scan_rows(words, &partners, 0, 0, engine, progress);
}

PairStats scan_pairs_until(const std::vector<uint64_t>& words,
                           int32_t close_below, std::size_t close_limit,
                           const Engine& engine,
                           const std::function<bool(const PairStats&)>& enough,
                           const std::vector<uint64_t>* partners) {
  const KernelSet& kernels = kernels_for(engine.isa);
  const int64_t count = static_cast<int64_t>(words.size());
  const auto workers =
      static_cast<std::size_t>(std::clamp<int64_t>(engine.workers, 1, count));
  // Blocks of rows double from one row: what is early is found early.
  const int64_t largest_block = std::max<int64_t>(1, count / blocks_wanted);
  PairStats total;
  for (int64_t first = 0, rows = 1; first < count && !enough(total);) {
    std::vector<PairStats> block_stats(workers);
    run_on_threads(workers, [&](std::size_t w) {
      const int64_t start = first + static_cast<int64_t>(w) * rows;
      if (start >= count) return;
      kernels.scan_pair_rows(
          {words.data(), count, start, std::min(count, start + rows),
           close_below, close_limit,
           partners != nullptr ? partners->data() : nullptr},
          block_stats[w]);
    });
    for (const PairStats& block : block_stats) {
      merge_in_order(block, close_limit, total);
    }
    first += static_cast<int64_t>(workers) * rows;
    rows = std::min(rows * 2, largest_block);
  }
  return total;
}

namespace {

// Sums of squared counts pass 64 bits; GCC and Clang have 128-bit integers
// on every target this builds for.
__extension__ typedef __int128 Wide;

// The Krawtchouk polynomial K_k(w) for words of n bits: how the words at
// distance k from a word of weight w split by the sign of their inner
// product, sum over j of (-1)^j C(w, j) C(n - w, k - j).
int64_t krawtchouk(int32_t n, int32_t k, int32_t w) {
  int64_t value = 0;
  for (int32_t j = 0; j <= k; ++j) {
    const int64_t term = binomial(w, j) * binomial(n - w, k - j);
    value += j % 2 == 0 ? term : -term;
  }
  return value;
}

// The Krawtchouk polynomial over Q symbols: the sum of (-1)^(u.z) over the
// words z of n letters at letter distance k from 0, for u of letter weight
// w, sum over j of (-1)^j C(w, j) C(n - w, k - j) (Q - 1)^(k - j): a letter
// of z under a zero letter of u adds Q - 1, under another one -1.
Wide letter_krawtchouk(int32_t n, int32_t k, int32_t w, int32_t symbols) {
  Wide value = 0;
  for (int32_t j = 0; j <= k; ++j) {
    Wide term = Wide{binomial(w, j)} * binomial(n - w, k - j);
    for (int32_t i = 0; i < k - j; ++i) term *= symbols - 1;
    value += j % 2 == 0 ? term : -term;
  }
  return value;
}

}  // namespace

namespace {

template <typename Value>
void transform_in_place(std::vector<Value>& values) {
  for (std::size_t half = 1; half < values.size(); half *= 2) {
    for (std::size_t start = 0; start < values.size(); start += 2 * half) {
      for (std::size_t i = start; i < start + half; ++i) {
        const Value a = values[i];
        const Value b = values[i + half];
        values[i] = a + b;
        values[i + half] = a - b;
      }
    }
  }
}

}  // namespace

void walsh_hadamard_transform(std::vector<int64_t>& values) {
  transform_in_place(values);
}

std::vector<uint64_t> pair_histogram_by_counts(
    const std::vector<uint64_t>& words, int32_t size) {
  // With c the count of each word and F its Walsh-Hadamard transform, the
  // ordered pairs (x, y) at distance k, x = y included, number
  // P(k) = 2^-n * sum over u of F(u)^2 K_k(weight(u)): the transform turns
  // the correlation of c with itself into F^2, and summing a correlation
  // over the words of weight k is the Krawtchouk sum. |F| <= the number of
  // words, so F fits 64 bits; its squares are summed by weight in 128.
  const std::size_t space = std::size_t{1} << size;
  std::vector<int64_t> transform(space, 0);
  for (uint64_t word : words) ++transform[word];
  walsh_hadamard_transform(transform);
  std::vector<Wide> squares_by_weight(static_cast<std::size_t>(size) + 1, 0);
  for (std::size_t u = 0; u < space; ++u) {
    squares_by_weight[static_cast<std::size_t>(std::popcount(u))] +=
        static_cast<Wide>(transform[u]) * transform[u];
  }
  std::vector<uint64_t> histogram(most_word_bits + 1, 0);
  const auto n = static_cast<Wide>(words.size());
  for (int32_t k = 0; k <= size; ++k) {
    Wide ordered = 0;
    for (int32_t w = 0; w <= size; ++w) {
      ordered += krawtchouk(size, k, w) *
                 squares_by_weight[static_cast<std::size_t>(w)];
    }
    ordered /= static_cast<Wide>(space);
    // Unordered pairs of two places in the list.
    histogram[static_cast<std::size_t>(k)] =
        static_cast<uint64_t>(k == 0 ? (ordered - n) / 2 : ordered / 2);
  }
  return histogram;
}

LetterCounts::LetterCounts(const std::vector<uint64_t>& words, int32_t letters,
                           int32_t letter_bits)
    : letters_(letters),
      letter_bits_(letter_bits),
      words_(words.size()),
      transform_(std::size_t{1} << (letters * letter_bits), 0) {
  for (uint64_t word : words) ++transform_[word];
  transform_in_place(transform_);
}

std::vector<uint64_t> LetterCounts::pair_histogram() const {
  std::vector<uint64_t> histogram = ordered_with(transform_);
  // Unordered pairs of two places in the list.
  histogram[0] -= words_;
  for (uint64_t& pairs : histogram) pairs /= 2;
  return histogram;
}

std::vector<uint64_t> LetterCounts::cross_histogram(
    const LetterCounts& other) const {
  return ordered_with(other.transform_);
}

std::vector<uint64_t> LetterCounts::ordered_with(
    const std::vector<int32_t>& other) const {
  // As pair_histogram_by_counts, with letters for bits: the products of
  // the transforms summed by the letter weight of u, then the Krawtchouk
  // sums over 2^letter_bits symbols.
  uint64_t low_bits = 0;
  for (int32_t i = 0; i < letters_; ++i) {
    low_bits |= uint64_t{1} << (i * letter_bits_);
  }
  std::vector<Wide> by_weight(static_cast<std::size_t>(letters_) + 1, 0);
  for (std::size_t u = 0; u < transform_.size(); ++u) {
    uint64_t any = u;
    for (int32_t i = 1; i < letter_bits_; ++i) any |= u >> i;
    by_weight[static_cast<std::size_t>(std::popcount(any & low_bits))] +=
        static_cast<Wide>(transform_[u]) * other[u];
  }
  std::vector<uint64_t> histogram(static_cast<std::size_t>(letters_) + 1, 0);
  for (int32_t k = 0; k <= letters_; ++k) {
    Wide ordered = 0;
    for (int32_t w = 0; w <= letters_; ++w) {
      ordered += letter_krawtchouk(letters_, k, w, 1 << letter_bits_) *
                 by_weight[static_cast<std::size_t>(w)];
    }
    histogram[static_cast<std::size_t>(k)] =
        static_cast<uint64_t>(ordered / static_cast<Wide>(transform_.size()));
  }
  return histogram;
}
