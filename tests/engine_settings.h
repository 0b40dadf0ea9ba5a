#pragma once

// The engine choices the tests run through: every vector path this CPU can
// run, each with one, two and an odd number of workers.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "run_program.h"

inline std::vector<Engine> every_engine() {
  std::vector<Engine> engines;
  for (Isa isa : runnable_isas()) {
    for (int32_t workers : {1, 2, 3}) engines.push_back({isa, workers});
  }
  return engines;
}

inline std::string name_of(const Engine& engine) {
  return std::string(isa_name(engine.isa)) + " x" +
         std::to_string(engine.workers);
}

// Options that make a program run on `engine`.
inline ProgramOptions options_for(const Engine& engine) {
  ProgramOptions options;
  options.environment = {{"HAMMING_ISA", std::string(isa_name(engine.isa))},
                         {"HAMMING_THREADS", std::to_string(engine.workers)}};
  return options;
}
