// Built with AVX-512 enabled; called only after a CPU check.
#include "sweep_kernels.h"

void count_groups_avx512(const KernelJob& job, int32_t* counts) {
  count_groups(job, counts);
}
