// Times the fast sweep over whole cycles, on every vector path this CPU can
// run, and compares it with the step-by-step reference where that finishes
// in reasonable time. HAMMING_ISA keeps one path; HAMMING_THREADS sets the
// workers.
//
//   sweep-bench                          size 16, distances 2-15, per path;
//                                        then ratios to the reference
//   sweep-bench SIZE                     one size, every distance, per path
//   sweep-bench SIZE DISTANCE            one cycle, per path
//   sweep-bench SIZE DISTANCE METHOD     one cycle by dilation or scan
//   (above size 16 both methods and the sweep timed are then compared on
//   sampled seeds; the exit status is 1 if they differ)
//   sweep-bench constrained              size 16, distances 2-15, fastest
//                                        path: a few excluded words, a start
//                                        word, or a weight, against none
//   sweep-bench answers [SIZE]           the dialog's answers, size 16 (or
//                                        SIZE), distances 2 to SIZE - 1 in
//                                        turn, per path; exit status 1 if
//                                        the paths' answers differ
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "engine/engine.h"
#include "engine/sweep.h"
#include "library/bounds/best_count.h"
#include "library/queries/queries.h"
#include "reference/code_search.h"

namespace {

struct Timed {
  double seconds;
  BestCode best;
};

Timed time_of(const std::function<BestCode()>& sweep) {
  const auto start = std::chrono::steady_clock::now();
  const BestCode best = sweep();
  return {
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count(),
      best};
}

// Every seed's count, as the programs sweep: given the proven bound on the
// space's codes.
SeedSweep sweep_of(const SearchParams& params, const Engine& engine,
                   std::optional<SweepMethod> method = std::nullopt) {
  const SearchSpace space(params);
  return sweep_all_seeds(
      space, engine, {.method = method, .member_bound = member_bound(space)});
}

struct Bench {
  std::vector<Engine> engines;  // one per path
  std::optional<SweepMethod> method;
  // The counts of the last sweep timed, for checking them after.
  mutable std::vector<int32_t> last_counts;

  Timed fast(const Engine& engine, const SearchParams& params) const {
    return time_of([&] {
      SeedSweep sweep = sweep_of(params, engine, method);
      last_counts = std::move(sweep.counts);
      return sweep.best;
    });
  }
};

// Seconds per distance on every path, the paths side by side, and each
// path's total as a multiple of the fastest total.
// Returns the fastest path's counts, distance by distance.
std::vector<std::vector<int32_t>> time_distances(const Bench& bench,
                                                 int32_t size, int32_t first,
                                                 int32_t last) {
  std::vector<std::vector<int32_t>> counts;
  std::printf("size %d, %d workers\ndistance", size, bench.engines[0].workers);
  for (const Engine& e : bench.engines) {
    std::printf("  %10s", std::string(isa_name(e.isa)).c_str());
  }
  std::printf("  members   seed\n");
  std::vector<double> totals(bench.engines.size(), 0.0);
  for (int32_t distance = first; distance <= last; ++distance) {
    std::printf("%8d", distance);
    BestCode best{};
    for (std::size_t i = 0; i < bench.engines.size(); ++i) {
      const Timed t = bench.fast(bench.engines[i], {size, distance});
      totals[i] += t.seconds;
      best = t.best;
      std::printf("  %10.4f", t.seconds);
    }
    std::printf("  %7d  %5d\n", best.member_count, best.seed.value_or(-1));
    (void)std::fflush(stdout);
    counts.push_back(std::move(bench.last_counts));
  }
  std::printf("   total");
  double fastest = totals[0];
  for (double t : totals) {
    std::printf("  %10.3f", t);
    fastest = std::min(fastest, t);
  }
  std::printf("\n   ratio");
  for (double t : totals) std::printf("  %9.2fx", t / fastest);
  std::printf("\n");
  return counts;
}

void compare_with_reference(const Engine& engine, const SearchParams& params) {
  const Timed plain = time_of([&] { return reference_sweep(params).best; });
  // The first fast cycle also builds tables it keeps; time a later one, as
  // a user meets it from the second cycle on.
  sweep_of(params, engine);
  const Timed fast = time_of([&] { return sweep_of(params, engine).best; });
  const bool same = plain.best.member_count == fast.best.member_count &&
                    plain.best.seed == fast.best.seed;
  std::printf(
      "size %2d distance %d  step by step %8.3f s  %s %8.5f s  ratio %8.0fx  "
      "%s\n",
      params.size, params.distance, plain.seconds,
      std::string(isa_name(engine.isa)).c_str(), fast.seconds,
      plain.seconds / fast.seconds, same ? "same result" : "RESULTS DIFFER");
}

// A constrained search takes at most about as long as the plain one.
void time_constraints(const Engine& engine) {
  struct Variant {
    const char* name;
    SearchParams extra;
  };
  const std::vector<Variant> variants = {
      {"excluded 0,255,0xffff", {0, 0, {0, 255, 0xffff}, {}, {}}},
      {"start word 0x0f0f", {0, 0, {}, {}, {0x0f0f}}},
      {"weight 8", {0, 0, {}, 8, {}}},
  };
  std::printf("size 16, %s, %d workers: seconds, and ratio to none\n",
              std::string(isa_name(engine.isa)).c_str(), engine.workers);
  std::printf("distance      none");
  for (const Variant& v : variants) std::printf("  %24s", v.name);
  std::printf("\n");
  std::vector<double> totals(variants.size() + 1, 0.0);
  for (int32_t distance = 2; distance <= 15; ++distance) {
    const SearchParams plain{16, distance};
    const double base =
        time_of([&] { return sweep_of(plain, engine).best; }).seconds;
    totals[0] += base;
    std::printf("%8d  %8.4f", distance, base);
    for (std::size_t i = 0; i < variants.size(); ++i) {
      SearchParams params = variants[i].extra;
      params.size = 16;
      params.distance = distance;
      const double t =
          time_of([&] { return sweep_of(params, engine).best; }).seconds;
      totals[i + 1] += t;
      std::printf("  %15.4f (%5.2fx)", t, t / base);
    }
    std::printf("\n");
  }
  std::printf("   total  %8.3f", totals[0]);
  for (std::size_t i = 1; i < totals.size(); ++i) {
    std::printf("  %15.3f (%5.2fx)", totals[i], totals[i] / totals[0]);
  }
  std::printf("\n");
}

// The answers as one dialog session asks them, a distance at a time,
// ascending: the largest count and its smallest seed, each path's workers
// keeping their memory from one question to the next, as the dialog's do.
// Where a code from seed 0 reaches the proven bound, or a round of seeds
// does, the answer comes without the rest of the sweep, unlike the
// per-seed sweeps timed above.
bool time_answers(const std::vector<Engine>& engines, int32_t size) {
  std::printf("answers, size %d, %d workers\ndistance", size,
              engines[0].workers);
  for (const Engine& e : engines) {
    std::printf("  %10s", std::string(isa_name(e.isa)).c_str());
  }
  std::printf("  members   seed\n");
  std::vector<std::unique_ptr<SweepBuffers>> kept;
  std::vector<Engine> asking = engines;
  for (Engine& e : asking) {
    kept.push_back(std::make_unique<SweepBuffers>());
    e.buffers = kept.back().get();
  }
  std::vector<double> totals(asking.size(), 0.0);
  bool same = true;
  for (int32_t distance = 2; distance < std::max(size, 3); ++distance) {
    std::printf("%8d", distance);
    std::optional<BestCode> first;
    for (std::size_t i = 0; i < asking.size(); ++i) {
      const Timed t = time_of([&] {
        return find_best_count(SearchSpace({size, distance}), asking[i]);
      });
      totals[i] += t.seconds;
      std::printf("  %10.4f", t.seconds);
      if (!first) first = t.best;
      same = same && first->member_count == t.best.member_count &&
             first->seed == t.best.seed;
    }
    std::printf("  %7d  %5d\n", first->member_count, first->seed.value_or(-1));
    (void)std::fflush(stdout);
  }
  std::printf("   total");
  for (double t : totals) std::printf("  %10.3f", t);
  std::printf("\n");
  if (!same) std::printf("ANSWERS DIFFER between the paths\n");
  return same;
}

// Beyond the step-by-step search's reach the two methods check each other,
// and the sweep just timed, seed by seed, on a few seeds at the start,
// middle and end of the space.
bool methods_agree_on_samples(
    const Engine& engine, int32_t size, int32_t first,
    const std::vector<std::vector<int32_t>>& timed_counts) {
  constexpr int32_t per_sample = 16;
  const int32_t space = int32_t{1} << size;
  bool all_agree = true;
  for (std::size_t i = 0; i < timed_counts.size(); ++i) {
    const int32_t distance = first + static_cast<int32_t>(i);
    if (distance < 2 || distance >= size) continue;
    const SearchSpace params({size, distance});
    int32_t checked = 0;
    std::optional<int32_t> differing;
    for (int32_t start : {0, space / 2 + 37, space - per_sample}) {
      const auto dilation = counts_of_seeds(params, engine, {start, per_sample},
                                            {.method = SweepMethod::dilation});
      const auto scan = counts_of_seeds(params, engine, {start, per_sample},
                                        {.method = SweepMethod::scan});
      const auto timed = timed_counts[i].begin() + start;
      for (int32_t k = 0; k < per_sample && !differing; ++k) {
        if (dilation[k] != scan[k] || dilation[k] != timed[k]) {
          differing = start + k;
        }
      }
      checked += per_sample;
    }
    if (differing) {
      std::printf("size %d distance %d: COUNTS DIFFER at seed %d\n", size,
                  distance, *differing);
      all_agree = false;
    } else {
      std::printf(
          "size %d distance %d: the methods and the sweep agree on %d "
          "sampled seeds\n",
          size, distance, checked);
    }
    (void)std::fflush(stdout);
  }
  return all_agree;
}

void print_peak_memory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %.1f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024);
}

int usage_error(const char* message) {
  (void)std::fprintf(stderr,
                     "sweep-bench: %s (usage: sweep-bench [SIZE [DISTANCE "
                     "[dilation|scan]]] | answers [SIZE] | constrained, SIZE "
                     "0 to 24)\n",
                     message);
  return 2;
}

// A size the sweep can time, 0 to largest_search_size.
std::optional<int32_t> size_argument(std::string_view text) {
  const std::optional<int64_t> size = whole_number(text);
  if (!size || *size < 0 || *size > largest_search_size) return std::nullopt;
  return static_cast<int32_t>(*size);
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  try {
    bench.engines = engines_to_time();
  } catch (const EngineError& e) {
    (void)std::fprintf(stderr, "sweep-bench: %s\n", e.what());
    return 2;
  }
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "constrained") {
    time_constraints(bench.engines.back());
    print_peak_memory();
    return 0;
  }
  if (!args.empty() && args[0] == "answers") {
    if (args.size() > 2) return usage_error("too many arguments");
    const std::optional<int32_t> size =
        args.size() == 2 ? size_argument(args[1]) : 16;
    if (!size) return usage_error("SIZE must be 0 to 24");
    const bool same = time_answers(bench.engines, *size);
    print_peak_memory();
    return same ? 0 : 1;
  }
  if (args.size() > 3) return usage_error("too many arguments");
  std::optional<int32_t> size;
  std::optional<int64_t> distance;
  if (!args.empty()) {
    size = size_argument(args[0]);
    if (!size) return usage_error("SIZE must be 0 to 24");
  }
  if (args.size() >= 2) {
    distance = whole_number(args[1]);
    if (!distance || *distance < INT32_MIN || *distance > INT32_MAX) {
      return usage_error("DISTANCE must be a whole number");
    }
  }
  if (args.size() == 3) {
    if (args[2] == "dilation") {
      bench.method = SweepMethod::dilation;
    } else if (args[2] == "scan") {
      bench.method = SweepMethod::scan;
    } else {
      return usage_error("METHOD must be dilation or scan");
    }
  }

  const int32_t size_value = size.value_or(0);
  // Checked above to lie within 32 bits.
  const auto distance_value = static_cast<int32_t>(distance.value_or(0));
  bool sound = true;
  if (size) {
    const int32_t first = distance ? distance_value : 0;
    const int32_t last = distance ? distance_value : size_value + 1;
    const auto counts = time_distances(bench, size_value, first, last);
    if (size_value > 16) {
      sound = methods_agree_on_samples(bench.engines.back(), size_value, first,
                                       counts);
    }
  } else {
    time_distances(bench, 16, 2, 15);
    const Engine& fastest = bench.engines.back();
    for (const SearchParams& params :
         {SearchParams{10, 2}, SearchParams{10, 3}, SearchParams{10, 5},
          SearchParams{10, 7}, SearchParams{11, 3}, SearchParams{12, 5}}) {
      compare_with_reference(fastest, params);
    }
  }
  print_peak_memory();
  return sound ? 0 : 1;
}
