// The kernels for x86-64 CPUs with AVX-512 (flags in CMakeLists.txt):
// 512-bit vectors. Used only when the CPU has every extension this build was
// compiled with. Its path runs the AVX2 build's dilation (isa.cpp says why),
// so this build has none.
#define SWEEP_LANE_BITS 512
#define SWEEP_DILATION_ELSEWHERE
#include "engine/kernels/kernel_body.h"

// (extern: named by the table of paths in isa.cpp)
extern const KernelSet avx512_kernels = make_kernel_set();
