#pragma once

// The vector paths (instruction sets) the kernels are built for, and which
// of them this CPU runs. The table of paths is in isa.cpp.

#include <stdexcept>
#include <string_view>
#include <vector>

enum class Isa { baseline, avx2, avx512 };

// A path or setting that cannot be used; the message is one line.
struct EngineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string_view isa_name(Isa isa);

// The paths this build has and this CPU can run, slowest first.
std::vector<Isa> runnable_isas();

// The path HAMMING_ISA names; throws EngineError for an unknown name or a
// path this CPU cannot run.
Isa isa_named(std::string_view name);

// The kernels a path runs (engine/kernels/kernel_set.h).
struct KernelSet;

// The kernels of a path; throws EngineError when it cannot run here.
const KernelSet& kernels_for(Isa isa);

// The kernels of a path whether or not this CPU runs them; nullptr where this
// architecture has none.
const KernelSet* kernel_build_of(Isa isa);
