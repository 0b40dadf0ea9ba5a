#include "dialog/console_dialog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "support/read_error.h"

namespace {

using traits = std::streambuf::traits_type;

constexpr std::string_view size_question = "Codeword size (3-16bits) ? : ";
constexpr std::string_view distance_question = "Minimum Hamming distance ? : ";
constexpr std::string_view not_a_number = "Please type a whole number.";
constexpr std::string_view size_out_of_range =
    "The codeword size must be 0 to 16 bits.";

void end_line(std::ostream& out) { out << '\n' << std::flush; }

bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Value of c as a digit of base, or -1 when c cannot continue the number.
int digit_value(int c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

int32_t saturate(int64_t value) {
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  if (value > highest) return static_cast<int32_t>(highest);
  if (value < lowest) return static_cast<int32_t>(lowest);
  return static_cast<int32_t>(value);
}

// Asks until the answer holds a number; nothing at end of input.
Answer ask_number(std::streambuf& in, std::ostream& out,
                  std::string_view question) {
  for (;;) {
    out << question << std::flush;
    const Answer answer = read_answer(in);
    if (answer.kind != AnswerKind::no_digit) return answer;
    discard_line(in);
    out << not_a_number;
    end_line(out);
  }
}

// Why output failed: a stream stops writing once it has failed, so errno
// still tells the cause when this runs right after the failing write.
int write_error_of() { return errno != 0 ? errno : EIO; }

// Writes the report of a cycle.
void write_report(std::ostream& out, const SearchParams& params,
                  const BestCode& best) {
  out << "\nComplete";
  end_line(out);
  out << "codeword size :  " << params.size
      << "  Min distance : " << params.distance;
  end_line(out);
  out << "MaxMember size  : " << best.member_count;
  out << " Min codeword : " << best.seed.value();  // every space has a seed
  end_line(out);
}

}  // namespace

Answer read_answer(std::streambuf& in) {
  int c = in.sgetc();
  while (is_blank(c)) c = in.snextc();
  if (traits::eq_int_type(c, traits::eof()))
    return {AnswerKind::end_of_input, 0};

  int width = 0;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = in.snextc();
    ++width;
  }

  int base = 10;
  int digits = 0;
  if (c == '0') {
    base = 8;
    digits = 1;
    c = in.snextc();
    ++width;
    if (c == 'x' || c == 'X') {
      // "0x" is a prefix, not a digit: it needs a hexadecimal digit after it.
      base = 16;
      digits = 0;
      c = in.snextc();
      ++width;
    }
  }

  // At most 15 characters fit, so the magnitude stays far inside 64 bits.
  int64_t magnitude = 0;
  for (int digit = digit_value(c, base); digit >= 0 && width < answer_width;
       digit = digit_value(c, base)) {
    magnitude = magnitude * base + digit;
    ++digits;
    ++width;
    c = in.snextc();
  }
  if (digits == 0) return {AnswerKind::no_digit, 0};
  return {AnswerKind::number, saturate(negative ? -magnitude : magnitude)};
}

void discard_line(std::streambuf& in) {
  for (int c = in.sbumpc(); !traits::eq_int_type(c, traits::eof()) && c != '\n';
       c = in.sbumpc()) {
  }
}

std::optional<SearchParams> ask_parameters(std::streambuf& in,
                                           std::ostream& out) {
  SearchParams params{};
  for (;;) {
    const Answer size = ask_number(in, out, size_question);
    if (size.kind == AnswerKind::end_of_input) return std::nullopt;
    if (size.value >= 0 && size.value <= largest_codeword_size) {
      params.size = size.value;
      break;
    }
    discard_line(in);
    out << size_out_of_range;
    end_line(out);
  }
  const Answer distance = ask_number(in, out, distance_question);
  if (distance.kind == AnswerKind::end_of_input) return std::nullopt;
  params.distance = distance.value;
  return params;
}

namespace {

// The input as the dialog reads it: it ends at the first read of nothing.
// On a terminal Ctrl-D after a partial answer is such a read; the terminal
// would let a later read wait for more, and the user would have to end the
// input twice.
class InputToItsEnd : public std::streambuf {
 public:
  explicit InputToItsEnd(std::streambuf& source) : source_(source) {}

 protected:
  int_type underflow() override {
    if (ended_) return traits::eof();
    const int_type first = source_.sbumpc();
    if (traits::eq_int_type(first, traits::eof())) {
      ended_ = true;
      return traits::eof();
    }
    buffer_[0] = traits::to_char_type(first);
    // What the source already holds comes along without waiting for more.
    const std::streamsize held =
        std::clamp<std::streamsize>(source_.in_avail(), 0, sizeof buffer_ - 1);
    const std::streamsize taken =
        held > 0 ? source_.sgetn(buffer_ + 1, held) : 0;
    setg(buffer_, buffer_, buffer_ + 1 + taken);
    return first;
  }

 private:
  std::streambuf& source_;
  bool ended_ = false;
  char buffer_[4096];
};

}  // namespace

int run_dialog(std::istream& in, std::ostream& out, std::ostream& err,
               const Sweep& sweep) {
  constexpr std::string_view program = "hamming-assistant: ";
  out << "Error detecting code base on the principle of minimum Hamming "
         "distance";
  end_line(out);
  out << "*Assistance program";
  end_line(out);
  bool search_failed = false;
  try {
    InputToItsEnd input(*in.rdbuf());
    // Output that cannot be written ends the conversation at once: nothing
    // later could reach the user either.
    while (out) {
      const std::optional<SearchParams> params = ask_parameters(input, out);
      if (!params || !out) break;
      BestCode best{};
      try {
        best = sweep(*params);
      } catch (const std::bad_alloc&) {
        err << program << "not enough memory for size " << params->size
            << ", distance " << params->distance << std::endl;
        search_failed = true;
        continue;
      }
      write_report(out, *params, best);
    }
    // Leave the shell prompt on a fresh line.
    if (out) end_line(out);
  } catch (const std::ios_base::failure& failure) {
    err << program << "read error: " << read_error_text(failure) << std::endl;
    return 1;
  }
  if (!out) {
    err << program << "write error: " << std::strerror(write_error_of())
        << std::endl;
    return 1;
  }
  return search_failed ? 1 : 0;
}
