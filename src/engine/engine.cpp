// Choosing the kernel build and the number of workers: every path the build
// has, the CPU check that guards it, and the environment settings.
#include "engine/engine.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/cpu_features.h"
#include "engine/kernels/kernel_set.h"
#include "support/printable.h"

namespace {

// Enough for any machine; a larger number is surely a typo.
constexpr int32_t most_workers = 1024;

}  // namespace

// Every build of the kernels, each defined by its file in kernels/; the x86
// ones exist on x86-64 only.
extern const KernelSet baseline_kernels;
#if defined(HAMMING_X86_KERNELS)
extern const KernelSet avx2_kernels;
extern const KernelSet avx512_kernels;
#endif

namespace {

// Every vector path, slowest first: its name in HAMMING_ISA and its kernel
// build (nullptr where this architecture has none), which also tells the
// CPU features it needs. A new path is a line here, its Isa value and its
// kernel file.
struct KernelPath {
  Isa isa;
  std::string_view name;
  const KernelSet* kernels;
};

const KernelPath kernel_paths[] = {
    {Isa::baseline, "baseline", &baseline_kernels},
#if defined(HAMMING_X86_KERNELS)
    {Isa::avx2, "avx2", &avx2_kernels},
    {Isa::avx512, "avx512", &avx512_kernels},
#else
    {Isa::avx2, "avx2", nullptr},
    {Isa::avx512, "avx512", nullptr},
#endif
};

const KernelPath& path_of(Isa isa) {
  for (const KernelPath& path : kernel_paths) {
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

// The cgroup v2 CPU limit ("max 100000" or "150000 100000"), rounded up.
int32_t cgroup_cpu_limit() {
  std::ifstream file("/sys/fs/cgroup/cpu.max");
  std::string quota;
  long long period = 0;
  if (!(file >> quota >> period) || quota == "max" || period <= 0) {
    return most_workers;
  }
  const long long cores = (std::atoll(quota.c_str()) + period - 1) / period;
  return static_cast<int32_t>(std::clamp<long long>(cores, 1, most_workers));
}

int32_t affinity_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

Isa fastest_isa() {
  const std::vector<Isa> isas = runnable_isas();
  // Only a build for a newer CPU than this one can leave none.
  if (isas.empty()) throw EngineError("this CPU cannot run this build");
  return isas.back();
}

Isa isa_or_fail(std::string_view name) {
  for (const KernelPath& path : kernel_paths) {
    if (name == path.name) {
      const std::string reason = why_not_runnable(path.isa);
      if (!reason.empty()) throw EngineError(reason);
      return path.isa;
    }
  }
  throw EngineError("HAMMING_ISA='" + printable(name) +
                    "' is not a path: baseline, avx2 or avx512");
}

int32_t workers_or_fail(std::string_view text) {
  int32_t workers = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), workers);
  if (error != std::errc{} || end != text.data() + text.size() || workers < 1 ||
      workers > most_workers) {
    throw EngineError("HAMMING_THREADS='" + printable(text) +
                      "' is not a number of workers from 1 to " +
                      std::to_string(most_workers));
  }
  return workers;
}

}  // namespace

std::string_view isa_name(Isa isa) { return path_of(isa).name; }

const KernelSet* kernel_build_of(Isa isa) { return path_of(isa).kernels; }

std::vector<Isa> runnable_isas() {
  std::vector<Isa> isas;
  for (const KernelPath& path : kernel_paths) {
    if (why_not_runnable(path.isa).empty()) isas.push_back(path.isa);
  }
  return isas;
}

int32_t usable_cores() {
  return std::min(affinity_cores(), cgroup_cpu_limit());
}

Engine best_engine() { return {fastest_isa(), usable_cores()}; }

Engine engine_from_settings(const char* isa, const char* threads) {
  Engine engine{};
  engine.isa = isa != nullptr ? isa_or_fail(isa) : fastest_isa();
  engine.workers =
      threads != nullptr ? workers_or_fail(threads) : usable_cores();
  return engine;
}

Engine engine_from_environment() {
  return engine_from_settings(std::getenv("HAMMING_ISA"),
                              std::getenv("HAMMING_THREADS"));
}

const KernelSet& kernels_for(Isa isa) {
  const std::string reason = why_not_runnable(isa);
  if (!reason.empty()) throw EngineError(reason);
  return *kernel_build_of(isa);
}
