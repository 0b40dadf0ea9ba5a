// Built with AVX-512 enabled; called only after a CPU check.
#include "sweep_kernels.h"

void count_groups_avx512(const KernelJob& job, int32_t* counts) {
  count_groups(job, counts);
}

void grow_members_avx512(int32_t size, int32_t distance, int32_t seed,
                         std::vector<int32_t>& members) {
  grow_members(size, distance, seed, members);
}
