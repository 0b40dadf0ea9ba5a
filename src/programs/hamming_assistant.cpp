// hamming-assistant: the interactive dialog on standard input and output.
#include <iostream>

#include "console_dialog.h"
#include "fast_sweep.h"
#include "program_engine.h"

int main() {
  std::ios::sync_with_stdio(false);
  const std::optional<Engine> engine =
      engine_for_program("hamming-assistant", std::cerr);
  if (!engine) return 2;
  return run_dialog(std::cin, std::cout, std::cerr,
                    [&engine](const SearchParams& params) {
                      return sweep_all_seeds(params, *engine).best;
                    });
}
