#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/search.h"

// hamming-codes: the greedy codes themselves, and tables of sweep results,
// for scripts and pipes. Returns the process exit status: 0 on success, 1
// when output could not be written, 2 for a bad command line.
struct CommandSetup {
  Engine engine;                 // what the searches run on
  std::istream* standard_input;  // read for --check -
  // Where progress goes, and the width of that terminal; 0 columns when
  // there is no terminal there, and then no progress.
  std::ostream& terminal;
  int progress_columns;
  // Sizes above this are refused (a harness may keep searches small).
  int32_t largest_size = largest_search_size;
};

int run_codes_command(const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err, const CommandSetup& setup);
