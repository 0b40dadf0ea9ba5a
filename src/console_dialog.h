#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "code_search.h"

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

// Asks both questions and stores the answers in codeword_size and
// min_distance, asking again after an unusable answer. False at end of input.
bool ask_parameters(std::streambuf& in, std::ostream& out);

// The whole conversation: banner, then cycles until the input ends, each
// cycle searching with `sweep`. Returns the process exit status: 1, with a
// message on standard error, when some output could not be written.
using Sweep = SearchResult (*)();
int run_dialog(std::istream& in, std::ostream& out, Sweep sweep);

// The conversation on standard input and output.
int run_dialog();
