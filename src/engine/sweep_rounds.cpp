// A sweep in shares and rounds: the shares a sweep is dealt out in, what
// one share finds, and the summary of a sweep settled round by round,
// ended early where the rest cannot change its answer.
#include <algorithm>
#include <stdexcept>

#include "engine/sweep_parts.h"

std::vector<SeedRange> sweep_shares(const SearchParams& params) {
  // 2^15 seeds at least: a share costs a setup of the kernels' buffers
  // (tens of megabytes for the dilation at size 18), and every path's
  // groups (of 128, 256 or 512 seeds) fit it whole.
  const int32_t space = space_size(params);
  const int32_t share = std::max(int32_t{1} << 15, space / 1024);
  std::vector<SeedRange> shares;
  for (int32_t first = 0; first < space; first += share) {
    shares.push_back({first, std::min(share, space - first)});
  }
  return shares;
}

ShareResult share_result_of(const std::vector<int32_t>& counts,
                            int32_t first_seed, int32_t goal) {
  const BestCode best = best_of(counts);
  ShareResult result{best.member_count, std::nullopt, std::nullopt};
  if (best.seed) result.best_seed = first_seed + *best.seed;
  if (goal > 0) {
    const auto reaching = std::find_if(counts.begin(), counts.end(),
                                       [goal](int32_t c) { return c >= goal; });
    if (reaching != counts.end()) {
      result.first_reaching =
          first_seed + static_cast<int32_t>(reaching - counts.begin());
    }
  }
  return result;
}

std::vector<ShareResult> dealt_results(ShareDealer& dealer,
                                       const ShareTask& task,
                                       const std::vector<SeedRange>& shares,
                                       const std::vector<int32_t>& wanted,
                                       const CountShare& count_here,
                                       const SweepProgress& progress) {
  std::vector<std::optional<ShareResult>> told(wanted.size());
  dealer.deal(
      task, shares, wanted, count_here,
      [&](int32_t share, const ShareResult& result) {
        told[static_cast<std::size_t>(share - wanted.front())] = result;
      },
      progress);
  std::vector<ShareResult> results;
  for (const std::optional<ShareResult>& result : told) {
    if (!result) {
      throw std::logic_error("a dealer left shares of a sweep uncounted");
    }
    results.push_back(*result);
  }
  return results;
}

void add_share(SweepSummary& summary, const ShareResult& result) {
  if (result.best_count > summary.best.member_count) {
    summary.best = {result.best_count, result.best_seed};
  }
  if (!summary.first_reaching) summary.first_reaching = result.first_reaching;
}

bool sweep_settled(const SweepSummary& summary, const SweepAim& aim) {
  return (aim.member_bound > 0 &&
          summary.best.member_count >= aim.member_bound) ||
         (aim.enough_at_goal && summary.first_reaching);
}

ShareResult count_share(const SearchSpace& space, const Engine& engine,
                        int32_t goal, SeedRange share,
                        const SweepOptions& options) {
  return share_result_of(counts_of_seeds(space, engine, share, options),
                         share.first_seed, goal);
}

namespace {

// A sweep is summed up in rounds of consecutive seeds, ascending, each
// settled whole before the next begins: an eighth of the space each, in
// whole groups of the path.
constexpr int32_t summary_rounds = 8;

// The results of a round's seeds, ascending: counted here (by `here`, an
// engine without a dealer) as one run of seeds, or by `dealer`, where there
// is one, in the shares that begin in the round.
std::vector<ShareResult> round_results(const SearchSpace& space,
                                       const Engine& here, ShareDealer* dealer,
                                       const std::vector<SeedRange>& shares,
                                       const ShareTask& task, SeedRange round,
                                       SweepBuffers& buffers,
                                       const SweepProgress& progress) {
  const auto count = [&](SeedRange seeds, const SweepProgress& told) {
    return count_share(space, here, task.aim.goal, seeds,
                       {.method = task.method,
                        .progress = told,
                        .member_bound = task.aim.member_bound,
                        .buffers = &buffers});
  };
  if (dealer == nullptr) return {count(round, progress)};
  std::vector<int32_t> wanted;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const int32_t first = shares[i].first_seed;
    if (first >= round.first_seed &&
        first - round.first_seed < round.seed_count) {
      wanted.push_back(static_cast<int32_t>(i));
    }
  }
  if (wanted.empty()) return {};
  return dealt_results(
      *dealer, task, shares, wanted,
      [&](int32_t share, const SweepProgress& share_progress) {
        return count(shares[static_cast<std::size_t>(share)], share_progress);
      },
      progress);
}

}  // namespace

// Where the best so far reaches the member bound once a round is settled,
// the sweep ends there, and its answer is the whole sweep's: no later seed
// grows a larger code (none of the space is larger) nor an equal one from
// a smaller seed; and the first seed reaching the goal, where the goal is
// at most the bound, is among the seeds settled (one above the bound is
// reached by none). Where the first seed reaching the goal is enough, the
// sweep ends at the round that holds one: rounds ascend, and a round's
// first reaching seed is its smallest.
SweepSummary summarize_sweep(const SearchSpace& space, const Engine& engine,
                             const SweepAim& aim,
                             const SweepProgress& progress) {
  Engine here = engine;
  here.dealer = nullptr;
  const ShareTask task{space.params(), aim, quickest_method(space, here)};
  const std::vector<SeedRange> shares = engine.dealer != nullptr
                                            ? sweep_shares(space.params())
                                            : std::vector<SeedRange>{};
  const int32_t seeds = space.word_count();
  int32_t round_size =
      std::max(seeds / summary_rounds, kernels_for(here.isa).seeds_per_group);
  // Shares are alike and start at multiples of their size: rounds of whole
  // shares, two for each that counts at once, keep every process busy while
  // the round's last shares are counted.
  if (!shares.empty()) {
    round_size = static_cast<int32_t>(std::min<int64_t>(
        seeds,
        std::max<int64_t>(round_size, int64_t{shares.front().seed_count} *
                                          engine.dealer->takers() * 2)));
  }
  SweepBuffers own_buffers;
  SweepBuffers& buffers =
      engine.buffers != nullptr ? *engine.buffers : own_buffers;
  buffers.new_space();
  SweepSummary summary{{0, std::nullopt}, std::nullopt};
  for (int32_t first = 0; first < seeds; first += round_size) {
    const SeedRange round{first, std::min(round_size, seeds - first)};
    const double whole = seeds;
    const std::vector<ShareResult> results = round_results(
        space, here, engine.dealer, shares, task, round, buffers,
        part_of(progress, first / whole, round.seed_count / whole));
    // (Rounds and shares ascend.)
    for (const ShareResult& result : results) add_share(summary, result);
    if (sweep_settled(summary, aim)) break;
  }
  summary.best = with_seedless_count(summary.best, space, engine);
  return summary;
}
