// hamming-codes: the command for scripts, on the process's arguments and
// standard streams.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "codes_command.h"
#include "program_engine.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::optional<Engine> engine =
      engine_for_program("hamming-codes", std::cerr);
  if (!engine) return 2;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_codes_command(args, std::cout, std::cerr,
                           isatty(STDERR_FILENO) == 1, *engine);
}
