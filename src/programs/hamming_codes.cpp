// hamming-codes: the command for scripts, on the process's arguments and
// standard streams.
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cluster/cluster_run.h"
#include "command/codes_command.h"
#include "command/request.h"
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

// Ctrl-C (or a kill) while the progress line shows erases it before the
// program ends as the signal asks.
extern "C" void erase_progress_and_end(int signal_number) {
  constexpr char erase[] = "\r\x1b[K";
  (void)!write(STDERR_FILENO, erase, sizeof erase - 1);
  (void)std::signal(signal_number, SIG_DFL);
  (void)std::raise(signal_number);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // --help and --version answer even where the settings are unusable.
  std::optional<Engine> engine;
  if (asks_help_or_version(args)) {
    engine = Engine{Isa::baseline, 1};
  } else {
    engine = engine_for_program("hamming-codes", std::cerr);
    if (!engine) return 2;
  }
  // A write past the file size limit (the answer's or a checkpoint's) then
  // fails, and is reported, instead of the signal ending the process
  // without a word.
  (void)std::signal(SIGXFSZ, SIG_IGN);
  const int columns = terminal_columns();
  if (columns > 0) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
      (void)std::signal(signal_number, erase_progress_and_end);
    }
  }
  return run_on_cluster(*engine, [&](ShareDealer* dealer) {
    Engine dealt = *engine;
    dealt.dealer = dealer;
    return run_codes_command(args, std::cout, std::cerr,
                             {dealt, &std::cin, std::cerr, columns});
  });
}
