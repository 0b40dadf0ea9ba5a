// Choosing the kernel build and the number of workers: every path the build
// has, the CPU check that guards it, and the environment settings.
#include "engine.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "cpu_features.h"
#include "kernel_set.h"
#include "printable.h"

namespace {

constexpr Isa every_isa[] = {Isa::baseline, Isa::avx2, Isa::avx512};

// Enough for any machine; a larger number is surely a typo.
constexpr int32_t most_workers = 1024;

// The build of a path, or nullptr where this architecture has none.
const KernelSet* build_of(Isa isa) {
  switch (isa) {
    case Isa::baseline:
      return &baseline_kernels;
#if defined(HAMMING_X86_KERNELS)
    case Isa::avx2:
      return &avx2_kernels;
    case Isa::avx512:
      return &avx512_kernels;
#else
    case Isa::avx2:
    case Isa::avx512:
      return nullptr;
#endif
  }
  return nullptr;
}

// The extensions the path's build uses that this CPU lacks.
CpuFeatures missing_features(const KernelSet& kernels) {
  // Asked once: CPUID is slow in a virtual machine, and its answer is fixed.
  static const CpuFeatures this_cpu = detect_cpu_features();
  return kernels.required_features & ~this_cpu;
}

std::string why_not_runnable(Isa isa) {
  const KernelSet* kernels = build_of(isa);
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
  for (Isa isa : every_isa) {
    if (name == isa_name(isa)) {
      const std::string reason = why_not_runnable(isa);
      if (!reason.empty()) throw EngineError(reason);
      return isa;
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

std::string_view isa_name(Isa isa) {
  switch (isa) {
    case Isa::baseline:
      return "baseline";
    case Isa::avx2:
      return "avx2";
    case Isa::avx512:
      return "avx512";
  }
  return "unknown";
}

std::vector<Isa> runnable_isas() {
  std::vector<Isa> isas;
  for (Isa isa : every_isa) {
    if (why_not_runnable(isa).empty()) isas.push_back(isa);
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
  return *build_of(isa);
}
