// libFuzzer target for the answer reader and the whole dialog. Besides
// crashes it checks properties: the reader agrees with a simple model of the
// reading rules on every answer (kind, value, and exactly where it stops),
// and the dialog always ends at end of input with bounded output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/console_dialog.h"
#include "engine/sweep.h"
#include "reference/code_search.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

struct ModelAnswer {
  AnswerKind kind;
  int64_t value;
  std::size_t end;  // index just past the last character consumed
};

int model_digit(int c, int base) {
  const char* digits = "0123456789abcdef";
  if (c >= 'A' && c <= 'F') c += 'a' - 'A';
  const char* found = c > 0 ? std::strchr(digits, c) : nullptr;
  const int value = found != nullptr ? static_cast<int>(found - digits) : -1;
  return value < base ? value : -1;
}

// The reading rules, written as plainly as possible over a string.
ModelAnswer model_read(const std::string& s, std::size_t pos) {
  const std::string blanks = " \t\n\v\f\r";
  while (pos < s.size() && blanks.find(s[pos]) != std::string::npos) ++pos;
  if (pos == s.size()) return {AnswerKind::end_of_input, 0, pos};
  const std::size_t limit = std::min<std::size_t>(s.size(), pos + 15);
  auto at = [&](std::size_t i) {
    return i < limit ? static_cast<unsigned char>(s[i]) : -1;
  };
  std::size_t i = pos;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
  int base = 10;
  bool has_digit = false;
  if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
    base = 16;
    i += 2;
  } else if (at(i) == '0') {
    base = 8;
    has_digit = true;
    ++i;
  }
  int64_t value = 0;  // 15 characters at most: far inside 64 bits
  for (; model_digit(at(i), base) >= 0; ++i) {
    value = value * base + model_digit(at(i), base);
    has_digit = true;
  }
  if (!has_digit) return {AnswerKind::no_digit, 0, i};
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return {AnswerKind::number, value, i};
}

std::size_t position(std::stringbuf& in) {
  return static_cast<std::size_t>(
      in.pubseekoff(0, std::ios_base::cur, std::ios_base::in));
}

void check_reader(const std::string& input) {
  std::stringbuf in(input, std::ios_base::in);
  std::size_t pos = 0;
  for (;;) {
    const ModelAnswer expected = model_read(input, pos);
    const Answer answer = read_answer(in);
    require(answer.kind == expected.kind);
    if (answer.kind == AnswerKind::number)
      require(answer.value == expected.value);
    require(position(in) == expected.end);
    if (answer.kind == AnswerKind::end_of_input) return;
    pos = expected.end;
    if (answer.kind == AnswerKind::no_digit) {
      discard_line(in);
      const std::size_t line_end = input.find('\n', pos);
      pos = line_end == std::string::npos ? input.size() : line_end + 1;
      require(position(in) == pos);
    }
  }
}

// Keeps each cycle cheap: small sizes are searched for real on every path,
// and checked against the step-by-step search; larger ones get a
// placeholder result.
BestCode small_sweep(const SearchParams& params) {
  if (params.size > 8) return {0, 0};
  const SearchSpace space(params);
  const SeedSweep fast = sweep_all_seeds(space, best_engine());
  if (params.size <= 6) {
    const SeedSweep plain = reference_sweep(params);
    require(fast.counts == plain.counts);
    require(fast.best.member_count == plain.best.member_count);
    require(fast.best.seed == plain.best.seed);
    for (Isa isa : runnable_isas()) {
      require(sweep_all_seeds(space, {isa, 3}).counts == plain.counts);
    }
  }
  return fast.best;
}

void check_dialog(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  require(run_dialog(in, out, err, small_sweep) == 0);
  require(err.str().empty());
  const std::string text = out.str();
  require(text.rfind("Error detecting code", 0) == 0);
  require(!text.empty() && text.back() == '\n');
  // Every question consumes input or ends the dialog, and nothing a round
  // writes comes near 400 bytes.
  require(text.size() <= 400 * (input.size() + 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  check_reader(input);
  check_dialog(input);
  return 0;
}
