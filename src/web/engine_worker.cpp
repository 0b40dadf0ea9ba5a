// The web page's engine: hamming-codes' own command, compiled to
// WebAssembly and run in the page's Web Worker on the arguments the page
// builds from its form, so that the page answers, refuses and writes
// exactly as the command does. Its progress line goes to the page as it
// changes.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "command/codes_command.h"

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace {

// The page's sizes: those a browser answers in seconds within its memory.
constexpr int32_t largest_page_size = 16;
// Wide enough that the progress text is never cut.
constexpr int progress_columns = 1000;

// Takes the command's progress line, rewritten in place on a terminal
// ("\r" text, then erase-to-end), and posts each new text to the page.
class ProgressToPage : public std::streambuf {
 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    line_ += static_cast<char>(c);
    constexpr std::string_view erase_rest = "\x1b[K";
    if (line_.ends_with(erase_rest)) {
      std::string text = line_.substr(0, line_.size() - erase_rest.size());
      if (!text.empty() && text.front() == '\r') text.erase(0, 1);
      EM_ASM({ postMessage({progress : UTF8ToString($0)}); }, text.c_str());
      line_.clear();
    }
    return c;
  }

 private:
  std::string line_;
};

// The arguments as the page joins them: separated by the unit separator,
// which no field of the page can hold.
std::vector<std::string> arguments_of(const std::string& joined) {
  std::vector<std::string> args;
  if (joined.empty()) return args;
  std::size_t start = 0;
  for (std::size_t end; (end = joined.find('\x1f', start)) != std::string::npos;
       start = end + 1) {
    args.push_back(joined.substr(start, end - start));
  }
  args.push_back(joined.substr(start));
  return args;
}

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command as `hamming-codes ARGS < input`, on one thread.
CommandRun run(const std::string& joined_args, const std::string& input) {
  std::istringstream standard_input(input);
  std::ostringstream out;
  std::ostringstream err;
  ProgressToPage page;
  std::ostream terminal(&page);
  const CommandSetup setup{{Isa::baseline, 1},
                           &standard_input,
                           terminal,
                           progress_columns,
                           largest_page_size};
  const int status =
      run_codes_command(arguments_of(joined_args), out, err, setup);
  return {status, out.str(), err.str()};
}

}  // namespace

EMSCRIPTEN_BINDINGS(hamming_codes) {
  emscripten::value_object<CommandRun>("CommandRun")
      .field("status", &CommandRun::status)
      .field("out", &CommandRun::out)
      .field("err", &CommandRun::err);
  emscripten::function("run", &run);
}
