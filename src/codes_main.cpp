/*
 * Hands the arguments after the program's name to run_codes_command, telling it whether standard
 * error is a terminal.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "codes_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_codes_command(args, std::cout, std::cerr,
                           isatty(STDERR_FILENO) == 1);
}
