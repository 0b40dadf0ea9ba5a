/*
 * Checks how typed answers are read, from single numbers up to a whole dialog. A table of inputs
 * drives read_answer on a bare stream buffer, and each row states the kind, the value and the
 * characters that must remain, so reading too far fails as surely as a wrong number. Two further
 * tests cover skipping a line and a dialog whose input ends between pieces.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog/console_dialog.h"

namespace {

struct ReaderCase {
  std::string input;
  AnswerKind kind;
  int32_t value;
  std::string left_unread;
};

// googletest finds this by argument-dependent lookup, so a failing case shows its input quoted,
// with control characters escaped.
void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.input);
}

class AnswerReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(AnswerReader, ReadsOneAnswerAndLeavesTheRest) {
  const ReaderCase& c = GetParam();
  std::stringbuf in(c.input);
  const Answer answer = read_answer(in);
  EXPECT_EQ(answer.kind, c.kind) << c.input;
  // Rows of the other kinds carry 0 as a filler, so their value is not compared.
  if (c.kind == AnswerKind::number) {
    EXPECT_EQ(answer.value, c.value) << c.input;
  }
  std::string rest;
  // ch stays an int until it is compared: as a char, byte 0xFF could pass for EOF.
  for (int ch = in.sbumpc(); ch != EOF; ch = in.sbumpc()) {
    rest.push_back(static_cast<char>(ch));
  }
  EXPECT_EQ(rest, c.left_unread) << c.input;
}

// At most 15 characters after the blanks are taken, sign and prefix included: "+" and 14 zeros
// leave "077". Values outside int32_t clamp to its ends. A sign or "0x" without a digit is still
// consumed, whereas "abc" is left whole.
INSTANTIATE_TEST_SUITE_P(
    Rules, AnswerReader,
    testing::Values(
        ReaderCase{"42\n", AnswerKind::number, 42, "\n"},
        ReaderCase{" \t\r\n\v\f\n 7 8", AnswerKind::number, 7, " 8"},
        ReaderCase{"-12x", AnswerKind::number, -12, "x"},
        ReaderCase{"+5", AnswerKind::number, 5, ""},
        ReaderCase{"010", AnswerKind::number, 8, ""},
        ReaderCase{"0", AnswerKind::number, 0, ""},
        ReaderCase{"-0", AnswerKind::number, 0, ""},
        ReaderCase{"08", AnswerKind::number, 0, "8"},
        ReaderCase{"0777 ", AnswerKind::number, 511, " "},
        ReaderCase{"0x10", AnswerKind::number, 16, ""},
        ReaderCase{"0XfF.", AnswerKind::number, 255, "."},
        ReaderCase{"-0x1g", AnswerKind::number, -1, "g"},
        ReaderCase{"12a", AnswerKind::number, 12, "a"},
        ReaderCase{"123456789012345678", AnswerKind::number, 2147483647, "678"},
        ReaderCase{"-12345678901234", AnswerKind::number, -2147483648, ""},
        ReaderCase{"+00000000000000077", AnswerKind::number, 0, "077"},
        ReaderCase{"0x0000000000000ff", AnswerKind::number, 0, "ff"},
        ReaderCase{"2147483647", AnswerKind::number, 2147483647, ""},
        ReaderCase{"2147483648", AnswerKind::number, 2147483647, ""},
        ReaderCase{"-2147483648", AnswerKind::number, -2147483648, ""},
        ReaderCase{"-2147483649", AnswerKind::number, -2147483648, ""},
        ReaderCase{"abc\n", AnswerKind::no_digit, 0, "abc\n"},
        ReaderCase{"-\n", AnswerKind::no_digit, 0, "\n"},
        ReaderCase{"+-1", AnswerKind::no_digit, 0, "-1"},
        ReaderCase{"0x\n", AnswerKind::no_digit, 0, "\n"},
        ReaderCase{"0xg", AnswerKind::no_digit, 0, "g"},
        ReaderCase{"", AnswerKind::end_of_input, 0, ""},
        ReaderCase{" \n\r\n", AnswerKind::end_of_input, 0, ""}));

TEST(DiscardLine, StopsAfterTheLineFeed) {
  std::stringbuf in("rest of line\nnext");
  discard_line(in);
  EXPECT_EQ(in.sgetc(), 'n');
  // "next" has no line feed, so this call must stop at the end of input.
  discard_line(in);
  EXPECT_EQ(in.sgetc(), EOF);
}

}  // namespace

namespace {

// A terminal's input: its pieces, each read followed by a read of nothing
// (Ctrl-D after a partial answer), as a terminal gives them.
class TerminalInput : public std::streambuf {
 public:
  explicit TerminalInput(std::vector<std::string> pieces)
      : pieces_(std::move(pieces)) {}

 protected:
  // Alternates between a piece and an end: "8 3", end, "4 2\n", then ends for good. Pieces must
  // not be empty, since current_[0] is returned as a character read.
  int_type underflow() override {
    if (ended_piece_ || next_ == pieces_.size()) {
      ended_piece_ = false;
      if (next_ == pieces_.size()) return traits_type::eof();
      current_ = pieces_[next_++];
      // The get area points into current_, which must stay unchanged until the piece is used up.
      setg(current_.data(), current_.data(), current_.data() + current_.size());
      return traits_type::to_int_type(current_[0]);
    }
    ended_piece_ = true;
    return traits_type::eof();
  }

 private:
  std::vector<std::string> pieces_;
  std::string current_;
  std::size_t next_ = 0;
  // Starts true so that the first read gives a piece, not an end.
  bool ended_piece_ = true;
};

// Ctrl-D after a partial answer ends the input, as at an empty prompt: the
// dialog reads nothing after the first end, though a terminal would give
// more.
TEST(Dialog, EndsAtTheFirstEndOfInput) {
  TerminalInput terminal({"8 3", "4 2\n"});
  std::istream in(&terminal);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_dialog(in, out, err,
                       [](const SearchParams& params) {
                         return BestCode{params.size, 0};
                       }),
            0);
  EXPECT_NE(out.str().find("codeword size :  8  Min distance : 3"),
            std::string::npos)
      << out.str();
  // Distance 2 could come only from the second piece, so finding it would mean the dialog read
  // past the first end.
  EXPECT_EQ(out.str().find("Min distance : 2"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
}

}  // namespace
