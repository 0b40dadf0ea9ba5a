// The program as a user meets it: the built executable is fed standard input
// and its standard output is compared byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "dialog_texts.h"
#include "engine_settings.h"
#include "known_results.h"
#include "run_program.h"

namespace {

// The expected text leaves the banner out, since the test puts it in front of every case.
struct DialogCase {
  const char* name;
  std::string input;
  std::string expected_after_banner;
};

// GoogleTest finds this through the parameter's namespace and calls it to print a case; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class Dialog : public testing::TestWithParam<DialogCase> {};

TEST_P(Dialog, WritesExactlyTheExpectedTextAndEndsCleanly) {
  const DialogCase& c = GetParam();
  ProgramOptions options;
  options.input = c.input;
  const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
  // Checked apart from the exit status, so that a program still waiting for input is told from one
  // that stopped with an error.
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  // Refused answers are part of the conversation: their messages are expected on standard output,
  // and standard error stays empty even then.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, banner + c.expected_after_banner);
}

// Answers are separated by any white space, so line breaks need not match questions. A refused
// answer takes the rest of its line with it: in "17 5" the 5 is never read as a distance, and
// after "0xg 1" the distance is asked again and answered by the 2 on the next line. A refused
// distance repeats only its own question and keeps the size. When input ends at the distance
// question, a bare line end follows instead of another size question. For size 3 and distance 2,
// the 4 members from seed 0 are 0, 3, 5 and 6.
INSTANTIATE_TEST_SUITE_P(
    Conversations, Dialog,
    testing::Values(
        DialogCase{"OneCycle", "3\n2\n", cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"SeveralCycles", "3\n2\n8\n3\n4\n1\n",
                   cycle("3", "2", "4", "0") + cycle("8", "3", "17", "31") +
                       cycle("4", "1", "16", "0") + goodbye},
        DialogCase{"BothAnswersOnOneLine", "5 3\n",
                   cycle("5", "3", "4", "0") + goodbye},
        DialogCase{"CarriageReturnLineEnds", "3\r\n2\r\n",
                   cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"BlankLinesAndSpacesAreSkipped", "\n\n  \t3\n\n\n 2 \n",
                   cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"NoFinalLineEnd", "3\n2",
                   cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"SmallestSizes", "0 0\n1 1\n2 5\n",
                   cycle("0", "0", "1", "0") + cycle("1", "1", "2", "0") +
                       cycle("2", "5", "1", "0") + goodbye},
        DialogCase{"OctalHexAndSign", "010 0x10\n+8 03\n4 0X2\n",
                   cycle("8", "16", "1", "0") + cycle("8", "3", "17", "31") +
                       cycle("4", "2", "8", "0") + goodbye},
        // The 8 cannot continue an octal answer, so it answers the distance.
        DialogCase{"OctalStopsAtEight", "08\n",
                   cycle("0", "8", "1", "0") + goodbye},
        // Fifteen characters make one answer; the sixteenth starts the next.
        DialogCase{"LongAnswerIsSplit",
                   "00000000000000"
                   "32\n",
                   cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"SignCountsTowardTheWidth",
                   "+0000000000000"
                   "310\n",
                   cycle("3", "10", "1", "0") + goodbye},
        DialogCase{"DistanceSaturatesHigh", "3 99999999999\n",
                   cycle("3", "2147483647", "1", "0") + goodbye},
        DialogCase{"DistanceSaturatesLow", "3 -99999999999\n",
                   cycle("3", "-2147483648", "8", "0") + goodbye},
        DialogCase{"NegativeDistance", "4 -1\n",
                   cycle("4", "-1", "16", "0") + goodbye},
        DialogCase{
            "LetterForTheSize", "abc 7\n3\n2\n",
            ask_size + not_a_number + cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"LoneSignAndBarePrefixForTheDistance", "3\n-\n0xg 1\n2\n",
                   ask_size + ask_distance + not_a_number + ask_distance +
                       not_a_number + ask_distance +
                       report("3", "2", "4", "0") + goodbye},
        DialogCase{"SizeOutOfRange", "17 5\n-1\n99999999999\n3\n2\n",
                   ask_size + size_out_of_range + ask_size + size_out_of_range +
                       ask_size + size_out_of_range +
                       cycle("3", "2", "4", "0") + goodbye},
        DialogCase{"EmptyInput", "", goodbye},
        DialogCase{"InputEndsBeforeTheDistance", "3\n",
                   ask_size + ask_distance + "\n"},
        DialogCase{"InputEndsAfterAnUnusableAnswer", "x",
                   ask_size + not_a_number + goodbye}),
    [](const testing::TestParamInfo<DialogCase>& info) {
      // The name becomes the last part of the test's full name, so each must be unique and hold
      // only letters, digits and underscores.
      return std::string(info.param.name);
    });

// The whole table goes through one process per engine, so anything a question left behind that
// changed a later answer would show as well. The expected text is built once because the path and
// the number of workers must not alter a single byte.
TEST(Dialog, ReportsTheKnownResultsTableOnEveryPath) {
  std::string input;
  std::string expected = banner;
  for (const KnownResultsRow& row : known_results) {
    for (int32_t distance = known_first_distance;
         distance <= known_last_distance; ++distance) {
      // The results of a row start at known_first_distance, which therefore has index 0.
      const auto [members, seed] =
          row.by_distance[distance - known_first_distance];
      input +=
          std::to_string(row.size) + "\n" + std::to_string(distance) + "\n";
      expected += cycle(std::to_string(row.size), std::to_string(distance),
                        std::to_string(members), std::to_string(seed));
    }
  }
  for (const Engine& engine : every_engine()) {
    ProgramOptions options = options_for(engine);
    options.input = input;
    const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
    EXPECT_EQ(run.exit_status, 0) << name_of(engine);
    // The closing question is added once here, not in the loop, because the input ends only after
    // the last row.
    EXPECT_EQ(run.out, expected + goodbye) << name_of(engine);
  }
}

// The second question has its best code away from the first seed: 6 members are first reached from
// 16384, so an answer taken from seed 0 alone would fail.
TEST(Dialog, AnswersTheLargestSizeOnEveryPath) {
  const std::string expected = banner + cycle("16", "5", "256", "0") +
                               cycle("16", "9", "6", "16384") + goodbye;
  for (const Engine& engine : every_engine()) {
    ProgramOptions options = options_for(engine);
    options.input = "16\n5\n16 9\n";
    const ProgramRun run = run_program(HAMMING_ASSISTANT, options);
    EXPECT_FALSE(run.timed_out) << name_of(engine);
    EXPECT_EQ(run.out, expected) << name_of(engine);
  }
}

}  // namespace
