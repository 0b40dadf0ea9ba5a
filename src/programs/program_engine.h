#pragma once

// The engine settings of a program's environment, shared by both programs.

#include <optional>
#include <ostream>
#include <string_view>

#include "engine/engine.h"

// The engine HAMMING_ISA and HAMMING_THREADS ask for; nothing, after one
// line on `err`, when they cannot be used (the program then exits with
// status 2, as for any bad usage).
inline std::optional<Engine> engine_for_program(std::string_view program,
                                                std::ostream& err) {
  try {
    return engine_from_environment();
  } catch (const EngineError& e) {
    err << program << ": " << e.what() << std::endl;
    return std::nullopt;
  }
}
