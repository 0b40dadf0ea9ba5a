#include "sweep_kernels.h"

void count_groups_portable(const KernelJob& job, int32_t* counts) {
  count_groups(job, counts);
}
