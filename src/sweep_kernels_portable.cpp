/*
 * Forwards both calls to the kernels of sweep_kernels.h, giving them their portable names.
 */
#include "sweep_kernels.h"

void count_groups_portable(const KernelJob& job, int32_t* counts) {
  count_groups(job, counts);
}

void grow_members_portable(int32_t size, int32_t distance, int32_t seed,
                           std::vector<int32_t>& members) {
  grow_members(size, distance, seed, members);
}
