// Every vector path this build has: its name, its kernel build and the CPU
// check that guards it.
#include "engine/isa.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cpu_features.h"
#include "engine/kernels/kernel_set.h"
#include "support/printable.h"

// Every build of the kernels, each defined by its file in kernels/; the x86
// ones exist on x86-64 only.
extern const KernelSet baseline_kernels;
#if defined(HAMMING_X86_KERNELS)
extern const KernelSet avx2_kernels;
extern const KernelSet avx512_kernels;
#endif

namespace {

// Every vector path, slowest first: its name in HAMMING_ISA and the kernels
// it runs (none where this architecture has no build for it), which also
// tell the CPU features it needs. A new path is a line here, its Isa value
// and its kernel file.
struct KernelPath {
  Isa isa;
  std::string_view name;
  std::optional<KernelSet> kernels;
};

#if defined(HAMMING_X86_KERNELS)
// The AVX-512 path runs the 512-bit build's scans and the AVX2 build's
// dilation. The dilation's arrays hold one bit per seed of a group at every
// codeword and radius; at 512 bits they are twice as large for the same
// bytes per seed, so merges that stay in cache at 256 bits spill out of it.
// Measured on an AVX-512 machine (sweep-bench as a process, alternated):
// 256-bit groups take 0.86x to 0.91x the time at 16/5, 19/3, 19/5 and 20/5,
// with half the memory, and 1.1x where the arrays are small (16/3, 16/4).
KernelSet with_dilation_of(const KernelSet& path_own,
                           const KernelSet& dilation) {
  KernelSet kernels = path_own;
  kernels.seeds_per_group = dilation.seeds_per_group;
  kernels.required_features |= dilation.required_features;
  kernels.count_dilation_groups = dilation.count_dilation_groups;
  return kernels;
}
#endif

// Built on first use, after every kernel build's own initialisation.
const std::vector<KernelPath>& kernel_paths() {
  static const std::vector<KernelPath> paths = {
    {Isa::baseline, "baseline", baseline_kernels},
#if defined(HAMMING_X86_KERNELS)
    {Isa::avx2, "avx2", avx2_kernels},
    {Isa::avx512, "avx512", with_dilation_of(avx512_kernels, avx2_kernels)},
#else
    {Isa::avx2, "avx2", std::nullopt},
    {Isa::avx512, "avx512", std::nullopt},
#endif
  };
  return paths;
}

const KernelPath& path_of(Isa isa) {
  for (const KernelPath& path : kernel_paths()) {
    if (path.isa == isa) return path;
  }
  throw std::logic_error("an Isa without a kernel path");
}

// The extensions the path's build uses that this CPU lacks.
CpuFeatures missing_features(const KernelSet& kernels) {
  // Asked once: CPUID is slow in a virtual machine, and its answer is fixed.
  static const CpuFeatures this_cpu = detect_cpu_features();
  return kernels.required_features & ~this_cpu;
}

std::string why_not_runnable(Isa isa) {
  const KernelSet* kernels = kernel_build_of(isa);
  if (kernels == nullptr) {
    return "HAMMING_ISA=" + std::string(isa_name(isa)) +
           ": this build has no such path (x86-64 only)";
  }
  const CpuFeatures missing = missing_features(*kernels);
  if (missing != 0) {
    return "HAMMING_ISA=" + std::string(isa_name(isa)) + ": this CPU lacks " +
           feature_names(missing);
  }
  return {};
}

}  // namespace

std::string_view isa_name(Isa isa) { return path_of(isa).name; }

const KernelSet* kernel_build_of(Isa isa) {
  const std::optional<KernelSet>& kernels = path_of(isa).kernels;
  return kernels ? &*kernels : nullptr;
}

std::vector<Isa> runnable_isas() {
  std::vector<Isa> isas;
  for (const KernelPath& path : kernel_paths()) {
    if (why_not_runnable(path.isa).empty()) isas.push_back(path.isa);
  }
  return isas;
}

const KernelSet& kernels_for(Isa isa) {
  const std::string reason = why_not_runnable(isa);
  if (!reason.empty()) throw EngineError(reason);
  return *kernel_build_of(isa);
}

Isa isa_named(std::string_view name) {
  for (const KernelPath& path : kernel_paths()) {
    if (name == path.name) {
      kernels_for(path.isa);  // throws where this CPU cannot run it
      return path.isa;
    }
  }
  throw EngineError("HAMMING_ISA='" + printable(name) +
                    "' is not a path: baseline, avx2 or avx512");
}
