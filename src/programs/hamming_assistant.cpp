// hamming-assistant: the interactive dialog on standard input and output.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string_view>

#include "dialog/console_dialog.h"
#include "engine/sweep.h"
#include "library/queries/queries.h"
#include "library/version.h"
#include "programs/program_engine.h"

namespace {

constexpr std::string_view usage_text =
    R"(Usage: hamming-assistant [--help | --version]

Asks for a codeword size (0 to 16 bits) and a minimum Hamming distance, grows
a code from every codeword of that size taken as a seed by one greedy pass in
ascending order, and reports the largest code found and the smallest seed
reaching it; then asks again, until the end of its input (Ctrl-D).

Answers are decimal, octal with a leading 0 or hexadecimal with 0x, with an
optional sign. Other arguments are ignored.

Environment:
  HAMMING_ISA       force a vector path: baseline, avx2 or avx512
  HAMMING_THREADS   number of worker threads

Exit status: 0 at the end of the input; 1 when reading, writing or a search
failed; 2 for an unusable setting.
)";

// --help and --version answer alone; the dialog ignores other arguments.
int answer_option(std::string_view option) {
  if (option == "--help") {
    std::cout << usage_text;
  } else {
    std::cout << "hamming-assistant " << hamming_version << '\n';
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "hamming-assistant: write error: " << std::strerror(errno)
              << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 1) {
    const std::string_view first = argv[1];
    if (first == "--help" || first == "--version") return answer_option(first);
  }
  std::optional<Engine> engine =
      engine_for_program("hamming-assistant", std::cerr);
  if (!engine) return 2;
  // The workers' memory stays from one question to the next.
  SweepBuffers buffers;
  engine->buffers = &buffers;
  return run_dialog(std::cin, std::cout, std::cerr,
                    [&](const SearchParams& params) {
                      try {
                        return find_best_count(SearchSpace(params), *engine);
                      } catch (const std::bad_alloc&) {
                        // The memory kept from the last question goes first.
                        buffers.release();
                        return find_best_count(SearchSpace(params), *engine);
                      }
                    });
}
