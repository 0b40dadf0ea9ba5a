// The kernels for x86-64 CPUs with AVX2 (flags in CMakeLists.txt): 256-bit
// vectors. Used only when the CPU has every extension this build was
// compiled with.
#define SWEEP_LANE_BITS 256
#include "engine/kernels/kernel_body.h"

// (extern: named by the table of paths in isa.cpp)
extern const KernelSet avx2_kernels = make_kernel_set();
