// Choosing the vector path and the number of workers: the environment
// settings, the cores this process may use.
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

#include "support/printable.h"

namespace {

// Enough for any machine; a larger number is surely a typo.
constexpr int32_t most_workers = 1024;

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

int32_t usable_cores() {
  return std::min(affinity_cores(), cgroup_cpu_limit());
}

Engine best_engine() { return {fastest_isa(), usable_cores()}; }

Engine engine_from_settings(const char* isa, const char* threads) {
  Engine engine{};
  engine.isa = isa != nullptr ? isa_named(isa) : fastest_isa();
  engine.workers =
      threads != nullptr ? workers_or_fail(threads) : usable_cores();
  return engine;
}

Engine engine_from_environment() {
  return engine_from_settings(std::getenv("HAMMING_ISA"),
                              std::getenv("HAMMING_THREADS"));
}
