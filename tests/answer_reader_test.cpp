#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dialog/console_dialog.h"

namespace {

struct ReaderCase {
  std::string input;
  AnswerKind kind;
  int32_t value;
  std::string left_unread;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.input);
}

class AnswerReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(AnswerReader, ReadsOneAnswerAndLeavesTheRest) {
  const ReaderCase& c = GetParam();
  std::stringbuf in(c.input);
  const Answer answer = read_answer(in);
  EXPECT_EQ(answer.kind, c.kind) << c.input;
  if (c.kind == AnswerKind::number) {
    EXPECT_EQ(answer.value, c.value) << c.input;
  }
  std::string rest;
  for (int ch = in.sbumpc(); ch != EOF; ch = in.sbumpc()) {
    rest.push_back(static_cast<char>(ch));
  }
  EXPECT_EQ(rest, c.left_unread) << c.input;
}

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
  discard_line(in);
  EXPECT_EQ(in.sgetc(), EOF);
}

}  // namespace
