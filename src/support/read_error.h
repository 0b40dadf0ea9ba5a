#pragma once

// A failed read of a standard stream: the library reports it by throwing
// std::ios_base::failure, whose code holds the system's cause.

#include <ios>
#include <string>
#include <system_error>

inline std::string read_error_text(const std::ios_base::failure& failure) {
  const std::error_code code = failure.code();
  if (code.category() == std::system_category() ||
      code.category() == std::generic_category()) {
    return code.message();
  }
  return failure.what();
}
