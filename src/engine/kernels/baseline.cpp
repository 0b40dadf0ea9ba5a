// The kernels for any CPU of the target architecture, built without extra
// flags: 128-bit vectors, which are SSE2 on x86-64 and NEON on 64-bit ARM.
#define SWEEP_LANE_BITS 128
#include "engine/kernels/kernel_body.h"

// (extern: named by the table of paths in isa.cpp)
extern const KernelSet baseline_kernels = make_kernel_set();
