#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>

#include "engine/search.h"

// The codeword sizes the dialog asks for: 0 to 16 bits.
inline constexpr int32_t largest_codeword_size = 16;

enum class AnswerKind { number, no_digit, end_of_input };

struct Answer {
  AnswerKind kind;
  int32_t value;  // meaningful for AnswerKind::number only
};

// Longest answer in characters, sign and "0x" included; the rest of a longer
// digit string starts the next answer.
inline constexpr int answer_width = 15;

// Reads one answer: leading white space skipped across lines, an optional
// sign, then hexadecimal ("0x"), octal (leading 0) or decimal digits. The
// character that ends the answer stays unread. Out-of-range values saturate.
Answer read_answer(std::streambuf& in);

// Consumes input up to and including the next line feed.
void discard_line(std::streambuf& in);

// Asks both questions, asking again after an unusable answer, and returns
// the size and distance answered; nothing at end of input.
std::optional<SearchParams> ask_parameters(std::streambuf& in,
                                           std::ostream& out);

// The search a cycle runs on the answers.
using Sweep = std::function<BestCode(const SearchParams&)>;

// The whole conversation: banner, then cycles until the input ends, each
// cycle searching with `sweep`. Returns the process exit status: 1, with a
// message on `err`, when some output could not be written.
int run_dialog(std::istream& in, std::ostream& out, std::ostream& err,
               const Sweep& sweep);
