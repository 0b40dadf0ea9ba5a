// hamming-codes: the command for scripts, on the process's arguments and
// standard streams.
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "command/codes_command.h"
#include "programs/program_engine.h"

namespace {

// The width of the terminal on standard error; 0 when it is no terminal.
int terminal_columns() {
  if (isatty(STDERR_FILENO) != 1) return 0;
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    return 80;  // a terminal that will not say
  }
  return size.ws_col;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::optional<Engine> engine =
      engine_for_program("hamming-codes", std::cerr);
  if (!engine) return 2;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_codes_command(args, std::cout, std::cerr,
                           {*engine, &std::cin, std::cerr, terminal_columns()});
}
