#pragma once

// What both benchmarks read from their command line and environment.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine.h"

// A whole decimal number, and nothing else.
inline std::optional<int64_t> whole_number(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Every path this CPU runs, slowest first, or HAMMING_ISA's alone; each on
// HAMMING_THREADS workers. Throws EngineError for unusable settings.
inline std::vector<Engine> engines_to_time() {
  const Engine chosen = engine_from_environment();
  if (std::getenv("HAMMING_ISA") != nullptr) return {chosen};
  std::vector<Engine> engines;
  for (Isa isa : runnable_isas()) engines.push_back({isa, chosen.workers});
  return engines;
}
