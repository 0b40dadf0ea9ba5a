// Times the constant-weight constructions behind `--best --weight` for one
// cell, in a fresh process, so that the designs it needs are built in its
// time: prints the size, distance, weight, seconds, and the largest code's
// words and recipe. bench/constant_weight_goals.sh runs it for every cell.
//
//   construction-bench SIZE DISTANCE WEIGHT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "library/constructions/weight_constructions.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    (void)std::fprintf(stderr,
                       "usage: construction-bench SIZE DISTANCE WEIGHT\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  const int distance = std::atoi(argv[2]);
  const int weight = std::atoi(argv[3]);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<BuiltCode> codes = weight_codes_for(size, distance, weight);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  std::printf("%d %d %d %.3f %zu %s\n", size, distance, weight, seconds,
              codes.empty() ? std::size_t{0} : codes.front().words.size(),
              codes.empty() ? "-" : codes.front().recipe().c_str());
  return 0;
}
