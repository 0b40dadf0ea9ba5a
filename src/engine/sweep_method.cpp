// Which sweep method runs: measured crossings for a whole space, an
// estimate of each method's work for a limited one.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/kernels/kernel_set.h"
#include "engine/sweep.h"

namespace {

// The first distance at which the scan beats the dilation, by size: below
// it the codes are large and the scan's work per member dominates, from it
// on the dilation's radii do. The dilation's work grows 4 times a size, the
// scan's up to 8 times (seeds, members and words ahead all double), so the
// crossing moves up with the size. Measured with `sweep-bench SIZE DISTANCE
// METHOD`, AVX-512, two workers, one cycle each, sizes 11 to 19; size 20
// follows from those growth rates.
int32_t first_scan_distance(int32_t size) {
  if (size <= 12) return 4;
  if (size <= 14) return 5;
  if (size <= 16) return 6;
  return size <= 19 ? 7 : 8;
}

SweepMethod quickest_for_whole_space(const SearchParams& params) {
  // At an even distance both sweeps run one bit shorter at the odd distance
  // below (sweep.cpp).
  if (params.distance >= 2 && params.distance % 2 == 0) {
    return quickest_for_whole_space({params.size - 1, params.distance - 1});
  }
  return params.distance >= first_scan_distance(params.size)
             ? SweepMethod::scan
             : SweepMethod::dilation;
}

// A limited space often has few seeds and small codes, where the scan's
// work (per seed, a pass over the words ahead for each member) is far less
// than the dilation's (per group of seeds that holds one, every radius over
// the whole space). Measured on constant-weight spaces (weights 3 to 8,
// distances 2 to 8) at sizes 16 and 18, AVX-512: a lane operation of the
// dilation costs 7 to 10 of the scan's; by this estimate the method chosen
// took at most 1.4 times the other's time (AVX2, sizes 12 and 16: 1.3),
// where the wrong one takes up to 290 times.
constexpr double dilation_cost_per_scan_cost = 8.0;

SweepMethod quickest_for_limited_space(const SearchSpace& space,
                                       const Engine& engine) {
  const std::vector<WordClass>& classes = space.classes();
  const auto first_seed =
      std::find(classes.begin(), classes.end(), WordClass::allowed);
  if (first_seed == classes.end()) return SweepMethod::scan;
  const auto group_seeds =
      static_cast<std::ptrdiff_t>(kernels_for(engine.isa).seeds_per_group);
  int64_t seeds = 0;
  int64_t groups_with_seeds = 0;
  for (std::ptrdiff_t first = 0; first < std::ssize(classes);
       first += group_seeds) {
    const auto group = classes.begin() + first;
    const auto in_group = std::count(
        group, group + std::min(group_seeds, std::ssize(classes) - first),
        WordClass::allowed);
    seeds += in_group;
    groups_with_seeds += in_group > 0 ? 1 : 0;
  }
  // Lane operations: the scan's from its first seed's code (and the fill of
  // its candidates, worth about two members); the dilation's per radius.
  const double lanes_per_word = 1.0 / static_cast<double>(group_seeds);
  const auto words = static_cast<double>(space.word_count());
  const auto members = static_cast<double>(
      members_from(space, static_cast<int32_t>(first_seed - classes.begin()),
                   engine)
          .size());
  const double scan_work =
      static_cast<double>(seeds) * (members + 2) * words * lanes_per_word / 2;
  const double dilation_work = static_cast<double>(groups_with_seeds) * words *
                               std::max(space.distance() - 1, 1);
  return scan_work < dilation_cost_per_scan_cost * dilation_work
             ? SweepMethod::scan
             : SweepMethod::dilation;
}

}  // namespace

SweepMethod quickest_method(const SearchSpace& space, const Engine& engine) {
  return space.constrained() && space.distance() > 1
             ? quickest_for_limited_space(space, engine)
             : quickest_for_whole_space(space.params());
}
