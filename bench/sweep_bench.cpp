// Times the fast sweep over whole cycles and compares it with the plain
// step-by-step search where that finishes in reasonable time.
//
//   sweep-bench                 sizes 10 to 16, every distance, plus ratios
//   sweep-bench 16              one size, every distance
//   sweep-bench 16 5            one cycle
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "code_search.h"
#include "codeword_tables.h"

namespace {

double seconds_of(const std::function<SearchResult()>& sweep, int32_t size,
                  int32_t distance, SearchResult& result) {
  codeword_size = size;
  min_distance = distance;
  build_tables();
  const auto start = std::chrono::steady_clock::now();
  result = sweep();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

double fast_seconds(int32_t size, int32_t distance, SearchResult& result) {
  return seconds_of([] { return sweep_seeds_fast(); }, size, distance, result);
}

void time_size(int32_t size, int32_t first_distance, int32_t last_distance) {
  double total = 0;
  double worst = 0;
  for (int32_t distance = first_distance; distance <= last_distance;
       ++distance) {
    SearchResult result{};
    const double t = fast_seconds(size, distance, result);
    total += t;
    if (t > worst) worst = t;
    std::printf("size %2d distance %2d  %9.4f s  members %5d seed %5d\n", size,
                distance, t, result.max_member_size, result.min_codeword);
    (void)std::fflush(stdout);
  }
  std::printf("size %2d distances %d-%d  total %.3f s  worst %.3f s\n", size,
              first_distance, last_distance, total, worst);
}

void compare_with_plain(int32_t size, int32_t distance) {
  SearchResult plain{};
  SearchResult fast{};
  const double plain_t =
      seconds_of([] { return sweep_seeds(); }, size, distance, plain);
  // The first fast cycle of a run also builds tables it keeps; time a later
  // one, as a user meets it from the second cycle on.
  fast_seconds(size, distance, fast);
  const double fast_t = fast_seconds(size, distance, fast);
  std::printf(
      "size %2d distance %d  plain %8.3f s  fast %8.5f s  ratio %8.0fx  %s\n",
      size, distance, plain_t, fast_t, plain_t / fast_t,
      plain.max_member_size == fast.max_member_size &&
              plain.min_codeword == fast.min_codeword
          ? "same result"
          : "RESULTS DIFFER");
}

void print_peak_memory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %.1f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("vector path: %s\n", avx512_available() ? "avx512" : "portable");
  if (argc == 4) {  // size distance method: time one method alone
    SearchResult result{};
    const SweepMethod method =
        std::atoi(argv[3]) == 0 ? SweepMethod::dilation : SweepMethod::scan;
    const double t = seconds_of(
        [method] { return sweep_seeds_fast(VectorPath::avx512, method); },
        std::atoi(argv[1]), std::atoi(argv[2]), result);
    std::printf("%.4f s members %d seed %d\n", t, result.max_member_size,
                result.min_codeword);
  } else if (argc == 3) {
    time_size(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[2]));
  } else if (argc == 2) {
    const int32_t size = std::atoi(argv[1]);
    time_size(size, 0, size + 1);
  } else {
    for (int32_t size = 10; size <= 16; ++size) time_size(size, 0, size + 1);
    for (int32_t distance : {2, 3, 5, 7}) compare_with_plain(10, distance);
    compare_with_plain(11, 3);
    compare_with_plain(12, 5);
  }
  print_peak_memory();
}
