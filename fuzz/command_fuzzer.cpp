// libFuzzer target for hamming-codes' command line: the input is split into
// arguments at NUL bytes and run through the whole command. Besides crashes
// it checks the command's promises: exit status 0, 1 or 2; after a usage
// error or a failure, one line on standard error and nothing on standard
// output; after a success, output and no message. Sizes stop at 10 so every
// search is quick, and --best runs only with an --effort of at most a
// millisecond (it searches for seconds by design); --checkpoint, which
// writes a file, is left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "command/codes_command.h"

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

// Whether --best, if asked for, is given an effort of at most 0.001 s.
bool effort_is_small(const std::vector<std::string>& args) {
  bool best = false;
  double effort = 2;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--best", 0) == 0) best = true;
    const std::string& arg = args[i];
    if (arg == "--effort" && i + 1 < args.size()) {
      effort = std::strtod(args[i + 1].c_str(), nullptr);
    } else if (arg.rfind("--effort=", 0) == 0) {
      effort = std::strtod(arg.c_str() + 9, nullptr);
    }
  }
  return !best || effort <= 0.001;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> args = arguments_of(input);
  // --check reads files: keep it to standard input (empty here) and the
  // working folder, away from devices that never end or never answer.
  // --checkpoint writes the file it names: none is written here.
  for (const std::string& arg : args) {
    if (arg.find('/') != std::string::npos) return 0;
    if (arg.rfind("--checkpoint", 0) == 0) return 0;
  }
  if (!effort_is_small(args)) return 0;
  std::ostringstream out;
  std::ostringstream err;
  std::ostringstream terminal;
  std::istringstream no_input;
  const CommandSetup setup{{Isa::baseline, 1}, &no_input, terminal, 0, 10};
  const int status = run_codes_command(args, out, err, setup);
  const std::string message = err.str();
  require(status == 0 || status == 1 || status == 2);
  require(terminal.str().empty());
  const bool one_line_message = message.rfind("hamming-codes: ", 0) == 0 &&
                                message.find('\n') == message.size() - 1;
  const bool answered = !out.str().empty() && out.str().back() == '\n';
  if (status == 0) {
    require(message.empty() && answered);
  } else if (status == 2 || !message.empty()) {
    // A usage error, or a failure: one line, and no partial answer.
    require(one_line_message && out.str().empty());
  } else {
    // A checked list that does not keep --distance: the whole report.
    require(answered);
  }
  return 0;
}
