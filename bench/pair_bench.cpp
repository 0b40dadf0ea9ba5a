// Times the pair scan behind `hamming-codes --check` on every vector path
// this CPU runs (HAMMING_ISA keeps one; HAMMING_THREADS sets the workers).
//
//   pair-bench                 100000 random words of 32 bits
//   pair-bench WORDS BITS      that many random words of BITS bits (1-64)
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "engine/engine.h"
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
  if (argc == 3) {
    count = whole_number(argv[1]);
    bits = whole_number(argv[2]);
  }
  if (argc != 1 && argc != 3) count.reset();
  if (!count || !bits || *count < 2 || *count > 10000000 || *bits < 1 ||
      *bits > 64) {
    (void)std::fprintf(stderr,
                       "pair-bench: usage: pair-bench [WORDS BITS], WORDS 2 "
                       "to 10000000, BITS 1 to 64\n");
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
  for (const Engine& engine : engines) {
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
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %.1f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024);
}
