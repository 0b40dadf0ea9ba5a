// hamming-codes' command line read into a request, in-process: which
// request each command line makes, and the one-line message of each rule
// it breaks (checked before any search starts).
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "arguments/command_line.h"
#include "command/request.h"

namespace {

using Args = std::vector<std::string>;

// The message of the rule args break; "" when they make a request.
std::string error_of(const Args& args, int32_t largest_size = 24) {
  try {
    parse_request(args, largest_size);
  } catch (const UsageError& e) {
    return e.what();
  } catch (const QueryError& e) {
    return e.what();
  } catch (const SearchError& e) {
    return std::string("search: ") + e.what();
  }
  return "";
}

TEST(ParseRequest, ReadsEachKindOfRequest) {
  EXPECT_TRUE(std::holds_alternative<HelpRequest>(parse_request({"-h"})));
  EXPECT_TRUE(std::holds_alternative<VersionRequest>(
      parse_request({"--help", "--version", "junk"})));

  const auto code = std::get<CodeRequest>(parse_request(
      {"--seed=0x1f", "8", "3", "--format", "c", "--name", "state"}));
  EXPECT_EQ(code.query.size, 8);
  EXPECT_EQ(code.query.distance, 3);
  EXPECT_EQ(code.query.seed, 31);
  EXPECT_FALSE(code.query.limits.alphabet);
  EXPECT_EQ(code.format, CodeFormat::c);
  EXPECT_EQ(code.name, "state");

  const auto limited = std::get<CodeRequest>(
      parse_request({"8", "3", "--exclude", "255,0-3,2", "--weight", "4",
                     "--include", "15"}));
  const SpaceLimits& params = limited.query.limits;
  EXPECT_EQ(params.excluded, (std::vector<int32_t>{0, 1, 2, 3, 255}));
  EXPECT_EQ(params.weight, 4);
  EXPECT_EQ(params.start_words, std::vector<int32_t>{15});
  EXPECT_EQ(limited.format, CodeFormat::text);
  EXPECT_EQ(limited.name, "code");

  const auto words = std::get<WordsRequest>(
      parse_request({"--words", "6", "3", "--format=verilog"}));
  EXPECT_EQ(words.query.count, 6);
  EXPECT_EQ(words.query.distance, 3);
  EXPECT_EQ(words.format, CodeFormat::verilog);

  const auto table = std::get<TableRequest>(
      parse_request({"--table", "8-10", "-1-3", "--format", "markdown"}));
  EXPECT_EQ(table.query.first_size, 8);
  EXPECT_EQ(table.query.last_size, 10);
  EXPECT_EQ(table.query.first_distance, -1);
  EXPECT_EQ(table.query.last_distance, 3);
  EXPECT_EQ(table.format, TableFormat::markdown);

  const auto check = std::get<CheckRequest>(parse_request(
      {"--check", "-", "--size", "8", "--distance", "3", "--format", "json"}));
  EXPECT_EQ(check.file, "-");
  EXPECT_EQ(std::get<BitListWords>(check.query.words).word_size, 8);
  EXPECT_EQ(check.query.required_distance, 3);
  EXPECT_EQ(check.format, CheckFormat::json);
}

TEST(ParseRequest, RefusesEachBrokenRuleWithItsMessage) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"8"}, "expected SIZE and DISTANCE (see --help)"},
      {{"8", "3", "4"}, "unexpected argument: '4'"},
      {{"--words", "6"}, "--words needs K and DISTANCE (see --help)"},
      {{"--table", "8"}, "--table needs SIZES and DISTANCES (see --help)"},
      {{"--bogus"}, "unknown option: '--bogus'"},
      {{"--table", "--words", "3", "8", "3"},
       "--table, --check and --words do not go together"},
      {{"--seed", "3", "--table", "8", "3"},
       "--seed goes with a single code (not --table, --check or --words)"},
      {{"--size", "8", "8", "3"}, "--size goes with --check and --words"},
      {{"--check", "-", "--weight", "2"},
       "--weight goes with codes, --words and --table"},
      {{"25", "3"}, "size must be 0 to 24: '25'"},
      {{"8-10", "3"},
       "size is not a whole number: '8-10' (a range needs --table)"},
      {{"--table", "0-25", "3"}, "size must be 0 to 24: '0-25'"},
      {{"--table", "8", "1-200"},
       "distance range wider than 100 values: '1-200'"},
      {{"--table", "10-8", "3"}, "size range runs backwards: '10-8'"},
      {{"--format", "markdown", "8", "3"},
       "unknown format: 'markdown' (text, csv, json, c, verilog, "
       "systemverilog, vhdl, fasta)"},
      {{"--table", "8", "3", "--format", "c"},
       "unknown format: 'c' (text, csv, json, markdown)"},
      {{"--table", "8", "3", "--codes"},
       "--codes goes with --table --format json"},
      {{"8", "3", "--codes", "--format", "json"},
       "--codes goes with --table --format json"},
      {{"--name", "int", "8", "3"},
       "--name is a keyword of C, Verilog or VHDL: 'int'"},
      {{"--format", "verilog", "0", "3"},
       "--format verilog needs a size of 1 or more"},
      {{"--words", "0", "3"}, "--words must be 1 or more: '0'"},
      {{"--check", "-", "--size", "65"}, "--size must be 1 to 64: '65'"},
      {{"8", "3", "--weight", "-1"}, "--weight must not be negative: '-1'"},
      {{"8", "3", "--include", "50000000"},
       "start word 50000000 does not fit in 24 bits"},
      {{"--check", "-", "--checkpoint", "c.txt"},
       "--checkpoint goes with codes, --words and --table (not --seed)"},
      {{"8", "3", "--seed", "1", "--checkpoint", "c.txt"},
       "--checkpoint goes with codes, --words and --table (not --seed)"},
      {{"8", "3", "--checkpoint="}, "--checkpoint needs a file name"},
  };
  for (const auto& [args, message] : cases) {
    EXPECT_EQ(error_of(args), message) << ::testing::PrintToString(args);
  }
}

// A harness may keep searches small: the largest size is the caller's.
TEST(ParseRequest, RefusesSizesPastTheLargestAsked) {
  EXPECT_EQ(error_of({"11", "3"}, 10), "size must be 0 to 10: '11'");
  EXPECT_EQ(error_of({"10", "3"}, 10), "");
  EXPECT_EQ(std::get<WordsRequest>(parse_request({"--words", "9", "3"}, 10))
                .query.largest_size,
            10);
}

// Over an alphabet, values are letters: read as numbers, the alphabets 012
// and 12 (or the words 0011 and 11) would ask the same question.
TEST(ParseRequest, ACheckpointOverAnAlphabetKeepsItsLettersAsTyped) {
  const auto question = [](const Args& args) {
    const Request request = parse_request(args);
    return std::get<CodeRequest>(request).checkpoint.value().question;
  };
  EXPECT_EQ(question({"4", "2", "--alphabet", "012", "--exclude", "0011",
                      "--checkpoint", "c.txt", "--format", "fasta"}),
            "--alphabet=012 --exclude=0011 4 2");
  EXPECT_NE(question({"4", "2", "--alphabet", "012", "--checkpoint", "c.txt"}),
            question({"4", "2", "--alphabet", "12", "--checkpoint", "c.txt"}));
}

// A checkpoint serves a question whatever the answer's format, name or
// file; anything that changes the answer changes the question.
TEST(ParseRequest, ACheckpointNamesTheQuestionNotItsFormat) {
  const auto question = [](const Args& args) {
    const Request request = parse_request(args);
    return std::get<TableRequest>(request).checkpoint.value().question;
  };
  EXPECT_EQ(question({"--table", "8", "3", "--format", "csv", "--checkpoint",
                      "c.txt"}),
            "--table 8 3");
  EXPECT_EQ(question({"--format=markdown", "--checkpoint=d.txt", "--table", "8",
                      "3"}),
            "--table 8 3");
  EXPECT_EQ(
      question({"--table", "8", "3", "--weight", "2", "--checkpoint", "c.txt"}),
      "--table --weight=2 8 3");
  // Numbers by value, however spelled.
  EXPECT_EQ(question({"--table", "0x8-010", "0x3", "--exclude", "0x10-0x20,7",
                      "--checkpoint", "c.txt"}),
            "--exclude=16-32,7 --table 8-10 3");
  EXPECT_EQ(question({"--table", "8", "3", "--best", "--effort", "0.5",
                      "--checkpoint", "c.txt"}),
            "--best --effort=0.5 --table 8 3");
  // The same options in another order ask the same question.
  EXPECT_EQ(question({"--effort", "0.5", "--checkpoint", "c.txt", "--best",
                      "--weight", "2", "--table", "8", "3"}),
            question({"--table", "8", "3", "--weight", "2", "--best",
                      "--effort", "0.5", "--checkpoint", "c.txt"}));
  const Request plain = parse_request({"--table", "8", "3"});
  EXPECT_FALSE(std::get<TableRequest>(plain).checkpoint.has_value());
}

}  // namespace
