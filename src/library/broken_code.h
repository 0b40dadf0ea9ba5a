#pragma once

#include <stdexcept>

// A code or a bound that fails its own check: a bug, never an answer.
struct BrokenCode : std::logic_error {
  using std::logic_error::logic_error;
};
