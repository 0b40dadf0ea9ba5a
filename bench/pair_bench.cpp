// Times the pair scan behind `hamming-codes --check` on every vector path
// this CPU runs (HAMMING_ISA keeps one; HAMMING_THREADS sets the workers),
// and the search by blocks for the pairs nearer than a distance (3 unless
// told) that takes its place for long lists of long words.
//
//   pair-bench                        100000 random words of 32 bits
//   pair-bench WORDS BITS [DISTANCE]  that many random words of BITS bits
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "engine/engine.h"
#include "engine/near_pairs.h"
#include "engine/pair_scan.h"

int main(int argc, char** argv) {
  std::vector<Engine> engines;
  try {
    engines = engines_to_time();
  } catch (const EngineError& e) {
    (void)std::fprintf(stderr, "pair-bench: %s\n", e.what());
    return 2;
  }
  std::optional<int64_t> count = 100000;
  std::optional<int64_t> bits = 32;
  std::optional<int64_t> distance = 3;
  if (argc >= 3) {
    count = whole_number(argv[1]);
    bits = whole_number(argv[2]);
  }
  if (argc == 4) distance = whole_number(argv[3]);
  if (argc != 1 && argc != 3 && argc != 4) count.reset();
  if (!count || !bits || !distance || *count < 2 || *count > 10000000 ||
      *bits < 1 || *bits > 64 || *distance > 64) {
    (void)std::fprintf(stderr,
                       "pair-bench: usage: pair-bench [WORDS BITS [DISTANCE]], "
                       "WORDS 2 to 10000000, BITS 1 to 64, DISTANCE 0 to 64\n");
    return 2;
  }
  std::mt19937_64 random(1);
  std::vector<uint64_t> words(static_cast<std::size_t>(*count));
  const uint64_t mask = *bits == 64 ? ~uint64_t{0} : (uint64_t{1} << *bits) - 1;
  for (uint64_t& word : words) word = random() & mask;
  const double pairs =
      static_cast<double>(*count) * static_cast<double>(*count - 1) / 2;
  std::printf("%lld words of %lld bits, %.3g pairs, %d workers\n",
              static_cast<long long>(*count), static_cast<long long>(*bits),
              pairs, engines.front().workers);
  // Beyond this many pairs a scan takes minutes: only the blocks are timed.
  constexpr double most_scanned_pairs = 1e11;
  for (const Engine& engine : engines) {
    if (pairs > most_scanned_pairs) break;
    const auto start = std::chrono::steady_clock::now();
    const PairStats stats = scan_pairs(words, 0, 20, engine);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf("%10s  %7.3f s  %6.2f ns per pair  minimum distance %d\n",
                std::string(isa_name(engine.isa)).c_str(), seconds,
                seconds * 1e9 / pairs,
                stats.closest ? stats.closest->distance : -1);
  }
  const auto start = std::chrono::steady_clock::now();
  const std::optional<PairStats> near =
      near_pairs(words, static_cast<int32_t>(*bits),
                 static_cast<int32_t>(*distance), 20, engines.front());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  if (near) {
    std::printf(
        "    blocks  %7.3f s  pairs nearer than %d: %llu  minimum "
        "distance %d\n",
        seconds, near->counted_below,
        static_cast<unsigned long long>(std::accumulate(
            near->histogram.begin(),
            near->histogram.begin() + near->counted_below, uint64_t{0})),
        near->closest->distance);
  } else {
    std::printf("    blocks  %7.3f s  no gain over the scan\n", seconds);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %.1f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024);
}
