#include "engine/pair_scan.h"

#include <algorithm>
#include <atomic>

#include "engine/kernels/kernel_set.h"
#include "engine/worker_threads.h"

namespace {

// Rows are handed out in blocks; each block keeps its own notes, and the
// blocks are merged in row order, so the result never depends on timing.
constexpr int64_t blocks_wanted = 256;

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

}  // namespace

PairStats scan_pairs(const std::vector<uint64_t>& words, int32_t close_below,
                     std::size_t close_limit, const Engine& engine) {
  const KernelSet& kernels = kernels_for(engine.isa);
  const int64_t count = static_cast<int64_t>(words.size());
  const int64_t rows_per_block = std::max<int64_t>(1, count / blocks_wanted);
  const int64_t blocks = (count + rows_per_block - 1) / rows_per_block;
  std::vector<PairStats> block_stats(static_cast<std::size_t>(blocks));
  std::atomic<int64_t> next_block{0};
  auto work = [&](std::size_t) {
    for (int64_t b = next_block.fetch_add(1); b < blocks;
         b = next_block.fetch_add(1)) {
      const PairRows rows{
          words.data(),       count,
          b * rows_per_block, std::min(count, (b + 1) * rows_per_block),
          close_below,        close_limit};
      kernels.scan_pair_rows(rows, block_stats[static_cast<std::size_t>(b)]);
    }
  };
  run_on_threads(
      static_cast<std::size_t>(std::clamp<int64_t>(engine.workers, 1, blocks)),
      work);
  PairStats total;
  for (const PairStats& block : block_stats) {
    merge_in_order(block, close_limit, total);
  }
  return total;
}
