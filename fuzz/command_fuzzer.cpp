// libFuzzer target for hamming-codes' command line: the input is split into
// arguments at NUL bytes and run through the whole command. Besides crashes
// it checks the command's promises: exit status 0, 1 or 2; after a usage
// error, one line on standard error and nothing on standard output; after a
// success, output and no message. Sizes stop at 10 so every search is quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "codes_command.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> arguments_of(const std::string& input) {
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\0', start)) != std::string::npos;
       start = end + 1) {
    args.push_back(input.substr(start, end - start));
  }
  if (start < input.size()) args.push_back(input.substr(start));
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  std::ostringstream err;
  std::ostringstream terminal;
  std::istringstream no_input;
  const CommandSetup setup{{Isa::baseline, 1}, &no_input, terminal, 0, 10};
  const int status = run_codes_command(arguments_of(input), out, err, setup);
  const std::string message = err.str();
  require(status == 0 || status == 1 || status == 2);
  require(terminal.str().empty());
  if (status == 0) {
    require(message.empty());
    require(!out.str().empty() && out.str().back() == '\n');
  } else {
    require(out.str().empty());
    require(message.rfind("hamming-codes: ", 0) == 0);
    require(message.find('\n') == message.size() - 1);
  }
  return 0;
}
