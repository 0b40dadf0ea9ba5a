// hamming-codes, run as a user runs it: arguments in, standard output,
// standard error and exit status compared.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codes_program.h"
#include "engine_settings.h"
#include "run_program.h"

namespace {

// Compares the whole of standard output, so member order, padding and wording are all part of the
// contract. The four words differ pairwise in exactly two bits, and at distance 2 the best size is
// 2^(3-1) = 4, which is why the bound line ends in "optimal".
TEST(HammingCodes, PrintsTheLargestCodeWithItsMembers) {
  const ProgramRun run = codes({"3", "2"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "codeword size 3, minimum distance 2\n"
            "largest code: 4 members, first reached from seed 0\n"
            "best known code: A(3,2) = 4, optimal\n"
            "000 0\n011 3\n101 5\n110 6\n"
            "actual minimum distance: 2\n");
}

// With seed 7 the code holds 000 and 111 and can take nothing more: 001, 010 and 100 lie one bit
// from 000, and 011, 101 and 110 one bit from 111. The closing line therefore reports 3, the
// distance measured, not the 2 asked for. No best known line is expected when a seed is chosen.
TEST(HammingCodes, PrintsTheCodeOfAChosenSeed) {
  const ProgramRun run = codes({"3", "2", "--seed", "7"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out,
            "codeword size 3, minimum distance 2\n"
            "code grown from seed 7: 2 members\n"
            "000 0\n111 7\n"
            "actual minimum distance: 3\n");
}

// The printed members really form a code of the asked distance, and the
// stated minimum distance is the one computed from them.
TEST(HammingCodes, MembersKeepTheDistanceTheyClaim) {
  // Where greedy stops below the best known size (A(8,3) = 20, A(12,5) =
  // 32), a line under the bound names --best.
  struct Case {
    // The expected member count and first seed are fixed values, so a change in the greedy order
    // or in how ties between seeds are settled shows up here.
    int size, distance, members, seed;
    // True where the program prints the extra line that points to --best, which moves the members
    // down by one line.
    bool below_known;
  };
  // The cases mix codes below the best known size with codes that reach it. At distance 1 no word
  // excludes another, so size 10 must give the full 2^10 = 1024 words from seed 0.
  for (const Case& c :
       {Case{8, 3, 17, 31, true}, Case{9, 5, 6, 256, false},
        Case{12, 5, 26, 415, true}, Case{10, 1, 1024, 0, false}}) {
    const ProgramRun run =
        codes({std::to_string(c.size), std::to_string(c.distance)});
    ASSERT_EQ(run.exit_status, 0);
    const std::vector<std::string> lines = lines_of(run.out);
    const std::size_t first_member = c.below_known ? 4 : 3;
    ASSERT_EQ(lines.size(),
              static_cast<std::size_t>(c.members) + first_member + 1);
    EXPECT_EQ(lines[1], "largest code: " + std::to_string(c.members) +
                            " members, first reached from seed " +
                            std::to_string(c.seed));
    if (c.below_known) {
      EXPECT_EQ(lines[3],
                "greedy stops below the best known size: --best builds "
                "larger codes");
    }
    std::vector<uint32_t> members;
    // The last line is the minimum distance, not a member, so the loop stops one short of it.
    for (std::size_t i = first_member; i < lines.size() - 1; ++i) {
      const std::string binary = lines[i].substr(0, lines[i].find(' '));
      // The decimal value follows the single space after the binary digits. Both forms are parsed
      // separately and must name the same number, so neither column can drift from the other.
      const uint32_t value = std::stoul(lines[i].substr(binary.size() + 1));
      ASSERT_EQ(binary.size(), static_cast<std::size_t>(c.size));
      ASSERT_EQ(std::stoul(binary, nullptr, 2), value);
      // Strictly ascending order also rules out a repeated member, which would otherwise show up
      // as distance 0 below.
      if (!members.empty()) {
        ASSERT_LT(members.back(), value);
      }
      members.push_back(value);
    }
    // One more than the largest possible distance, so the first pair compared replaces it. If no
    // pair were compared it would stay at size + 1.
    int smallest = c.size + 1;
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        smallest = std::min(smallest, std::popcount(members[i] ^ members[j]));
      }
    }
    // The measured distance may exceed the one asked for, so this is a lower limit, while the
    // printed value must match the measurement exactly.
    EXPECT_GE(smallest, c.distance);
    EXPECT_EQ(lines.back(),
              "actual minimum distance: " + std::to_string(smallest));
  }
}

// Fixes the column widths as well as the values. A cell without a star carries the best known size
// in parentheses: 17 / 31 (20) means 17 members from seed 31 where 20 is known. The legend
// explains ranges too, although no cell here shows one.
TEST(HammingCodes, TableAsAlignedText) {
  const ProgramRun run = codes({"--table", "8-9", "3-5"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out,
            "size           d=3           d=4       d=5\n"
            "   8  17 / 31 (20)       16 / 0*    4 / 0*\n"
            "   9   32 / 0 (40)  17 / 63 (20)  6 / 256*\n"
            "cells: members / smallest seed reaching them\n"
            "* reaches the best known size of any code, A(n,d): optimal\n"
            "(L..U): fewer than the best known code: L <= A(n,d) <= U ((L): "
            "A(n,d) = L)\n");
}

// The CSV form has no stars or legend: a reader compares max_member_size with the two bound
// columns, as in 11,5 where 24 stands beside 24 and 24. The Markdown run also puts --format before
// --table and gives a single size next to a distance range, so neither order nor a lone value may
// matter.
TEST(HammingCodes, TableAsCsvAndMarkdown) {
  const ProgramRun csv = codes({"--table", "11-12", "5-6", "--format", "csv"});
  EXPECT_EQ(csv.exit_status, 0);
  EXPECT_EQ(csv.out,
            "size,distance,max_member_size,min_codeword,best_known_lower,"
            "best_known_upper\n"
            "11,5,24,256,24,24\n11,6,12,512,12,12\n12,5,26,415,32,32\n"
            "12,6,24,512,24,24\n");
  const ProgramRun markdown =
      codes({"--format", "markdown", "--table", "10", "4-5"});
  EXPECT_EQ(markdown.exit_status, 0);
  EXPECT_EQ(markdown.out,
            "| Size | Distance 4 | Distance 5 |\n"
            "|---|---|---|\n"
            "| 10 | 32 / 0 (40) | 12 / 256* |\n"
            "\ncells: members / smallest seed reaching them\n"
            // (escaped: a line that starts with a star is a list item)
            "\n\\* reaches the best known size of any code, A(n,d): "
            "optimal\n"
            "\n(L..U): fewer than the best known code: L <= A(n,d) <= U ((L): "
            "A(n,d) = L)\n");
  // No progress line: standard error is not a terminal here.
  EXPECT_EQ(markdown.err, "");
}

TEST(HammingCodes, HelpAndVersion) {
  const ProgramRun help = codes({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  // Examples first, the usage, the manual named for the rest; every line
  // within 80 columns.
  EXPECT_EQ(help.out.rfind("Examples:\n  hamming-codes 8 3 --best\n", 0), 0u);
  EXPECT_NE(help.out.find("\nUsage:\n  hamming-codes SIZE DISTANCE"),
            std::string::npos);
  EXPECT_NE(help.out.find("man hamming-codes"), std::string::npos);
  // The width is counted in bytes, so a character outside ASCII in the help text would count more
  // than once.
  for (const std::string& line : lines_of(help.out)) {
    EXPECT_LE(line.size(), 80U) << line;
  }
  EXPECT_NE(help.out.find("-h, --help"), std::string::npos);
  EXPECT_NE(help.out.find("HAMMING_ISA"), std::string::npos);
  EXPECT_NE(help.out.find("HAMMING_THREADS"), std::string::npos);
  const ProgramRun version = codes({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  // Compares just the leading program name, so a new version number does not break the test.
  EXPECT_EQ(version.out.rfind("hamming-codes ", 0), 0u);
}

struct BadCommandLine {
  // Arguments after the program name; an empty list stands for a run with none at all.
  std::vector<std::string> args;
  // The text without the "hamming-codes: " prefix and the final newline, which the loops over
  // these cases add.
  std::string message;
};

TEST(HammingCodes, BadCommandLinesFailWithOneLineAndStatusTwo) {
  // The limits in the messages follow from the arguments. Size 3 has words 0 to 2^3 - 1 = 7, so
  // seed 8 is just outside. Start words 1 and 2 differ in both low bits, hence distance 2. Seed 0
  // is one bit from start word 1, nearer than the 3 required. The range 0-1000 holds 1001 values,
  // far past the 100 allowed.
  const std::vector<BadCommandLine> cases = {
      {{}, "expected SIZE and DISTANCE (see --help)"},
      {{"25", "2"}, "size must be 0 to 24: '25'"},
      {{"-1", "2"}, "size must be 0 to 24: '-1'"},
      {{"abc", "2"}, "size is not a whole number: 'abc'"},
      {{"3", "2x"}, "distance is not a whole number: '2x'"},
      {{"3", "99999999999"},
       "distance is outside the 32-bit range: '99999999999'"},
      {{"3", "2", "--bogus"}, "unknown option: '--bogus'"},
      // A mistyped option names the one it most likely meant: within two
      // edits (of equals, the one with its first letter), or a prefix.
      {{"3", "2", "--sead", "1"},
       "unknown option: '--sead' (did you mean --seed?)"},
      {{"--tabel", "3", "2"},
       "unknown option: '--tabel' (did you mean --table?)"},
      {{"3", "2", "--form=csv"},
       "unknown option: '--form' (did you mean --format?)"},
      {{"3", "2", "--b"}, "unknown option: '--b'"},
      {{"3", "2", "4"}, "unexpected argument: '4'"},
      {{"3", "2", "--seed"}, "missing value for --seed"},
      {{"3", "2", "--seed", "8"},
       "seed must be a codeword of the space, 0 to 7: 8"},
      {{"4", "3", "--include", "1", "--seed", "0"},
       "seed 0 is no seed of this space (outside it, or nearer than the "
       "distance to a start word)"},
      {{"4", "3", "--include", "1,2"},
       "start words 1 and 2 lie at distance 2, nearer than 3"},
      {{"3", "2", "--format", "markdown"},
       "unknown format: 'markdown' (text, csv, json, c, verilog, "
       "systemverilog, vhdl, fasta)"},
      {{"--table", "3", "2", "--seed", "1"},
       "--seed goes with a single code (not --table, --check or --words)"},
      {{"--table", "3", "2", "--format", "xml"},
       "unknown format: 'xml' (text, csv, json, markdown)"},
      {{"--table", "3-25", "2"}, "size must be 0 to 24: '3-25'"},
      {{"--table", "5-3", "2"}, "size range runs backwards: '5-3'"},
      {{"--table", "3", "0-1000"},
       "distance range wider than 100 values: '0-1000'"},
      {{"--table", "3"}, "--table needs SIZES and DISTANCES (see --help)"},
      {{"5", "+-3"}, "distance is not a whole number: '+-3'"},
      {{"5", "0x"}, "distance is not a whole number: '0x'"},
      {{"5", "3.0"}, "distance is not a whole number: '3.0'"},
      {{"3", "-2147483649"},
       "distance is outside the 32-bit range: '-2147483649'"},
      {{"3", "0x80000000"},
       "distance is outside the 32-bit range: '0x80000000'"},
      {{"--table", "3-", "3"}, "size is not a whole number: '3-'"},
      {{"--table", "3-5-7", "3"}, "size is not a whole number: '3-5-7'"},
      {{"8-10", "3"},
       "size is not a whole number: '8-10' (a range needs --table)"},
      {{"--table=1", "3", "2"}, "option --table takes no value: '--table=1'"},
      {{"3", "2", "--seed="}, "seed is not a whole number: ''"},
      {{"-x", "3", "2"}, "unknown option: '-x'"},
      {{"--", "--table", "3"}, "size is not a whole number: '--table'"},
      // Whatever an argument holds, the message stays one line.
      {{"-\n0-1 ", "2-7"}, "unknown option: '-\\n0-1 '"},
      {{"3", "2\t\x01"}, "distance is not a whole number: '2\\x09\\x01'"},
  };
  // Comparing standard error for equality, newline included, proves that exactly one line was
  // written. Empty standard output shows that the command line was refused before any answer was
  // printed.
  for (const BadCommandLine& c : cases) {
    const ProgramRun run = codes(c.args);
    EXPECT_EQ(run.exit_status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_EQ(run.err, "hamming-codes: " + c.message + "\n");
  }
}

// Each command line on the left means what the one on the right means.
TEST(HammingCodes, NumberFormsAndOptionSpellingsMeanTheSame) {
  // In a range such as -1-0x2 the first dash is a sign and the second separates the ends, so it
  // means -1 to 2. Both ends accept the same number forms as a single value, as 0x3-0b101 shows
  // for 3 to 5.
  const std::vector<
      std::pair<std::vector<std::string>, std::vector<std::string>>>
      cases = {
          {{"010", "3"}, {"10", "3"}},  // a leading 0 is decimal here
          {{"0b101", "3"}, {"5", "3"}},
          {{"0x5", "+3"}, {"5", "3"}},
          {{"0X0C", "0B11"}, {"12", "3"}},
          {{"--", "5", "3"}, {"5", "3"}},
          {{"--seed=3", "3", "2"}, {"3", "2", "--seed", "3"}},
          {{"--table", "--format=csv", "3", "2"},
           {"--table", "3", "2", "--format", "csv"}},
          {{"--table", "0x3-0b101", "-1-0x2"}, {"--table", "3-5", "-1-2"}},
          {{"-h"}, {"--help"}},
      };
  // The status is checked on the left-hand run, so two spellings that both failed with empty
  // output could not pass as equal. The left-hand lists must not be empty, since their first
  // argument labels a failure.
  for (const auto& [given, meant] : cases) {
    const ProgramRun run = codes(given);
    EXPECT_EQ(run.exit_status, 0) << given[0] << " " << run.err;
    EXPECT_EQ(run.out, codes(meant).out) << given[0];
  }
}

// Ranges reaching the 32-bit limit end there: no wrap-around, no endless
// table.
TEST(HammingCodes, RangesAtTheLimitsEndThere) {
  // 2147483647 is the largest 32-bit signed value, where a loop that steps past the end before
  // testing would overflow.
  const ProgramRun one = codes({"--table", "0", "2147483647"});
  EXPECT_EQ(one.exit_status, 0);
  EXPECT_EQ(lines_of(one.out).at(1), "   0        1 / 0*");
  const ProgramRun eight =
      codes({"--table", "3", "2147483640-2147483647", "--format", "csv"});
  EXPECT_EQ(eight.exit_status, 0);
  // The range holds 8 distances, and the header makes 9 lines.
  EXPECT_EQ(lines_of(eight.out).size(), 9u);
  // A distance greater than the size leaves room for a single word, so the count and both bounds
  // are 1.
  EXPECT_EQ(lines_of(eight.out).back(), "3,2147483647,1,0,1,1");
  // The lowest 32-bit value, a dash as separator, then a negative upper end: two distances, which
  // with the header give 3 lines.
  const ProgramRun low =
      codes({"--table", "3", "-2147483648--2147483647", "--format", "csv"});
  EXPECT_EQ(low.exit_status, 0);
  EXPECT_EQ(lines_of(low.out).size(), 3u);
}

// On Linux, writes to /dev/full fail with "No space left on device". The failure has to be noticed
// even if it surfaces only when buffered output is flushed, and it ends with status 1, unlike the
// status 2 of a refused command line.
TEST(HammingCodes, WriteFailureEndsWithNonZeroStatus) {
  ProgramOptions options;
  options.args = {"--table", "3-5", "2-4"};
  options.stdout_path = "/dev/full";
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "hamming-codes: write error: No space left on device\n");
}

TEST(HammingCodes, SameAnswersOnEveryPath) {
  const std::vector<std::vector<std::string>> commands = {
      {"--table", "8-13", "2-7", "--format", "csv"}, {"12", "5"}, {"13", "6"}};
  for (const std::vector<std::string>& args : commands) {
    // The reference run sets no path or worker count of its own. Its success is checked first,
    // because otherwise the engines could agree with it on an empty answer.
    const ProgramRun first = codes(args);
    ASSERT_EQ(first.exit_status, 0);
    for (const Engine& engine : every_engine()) {
      // The engine's settings come first and the arguments are added to them, so that the run
      // keeps both.
      ProgramOptions options = options_for(engine);
      options.args = args;
      const ProgramRun run = run_program(HAMMING_CODES, options);
      EXPECT_EQ(run.exit_status, 0) << name_of(engine);
      EXPECT_EQ(run.out, first.out) << name_of(engine) << " " << args[0];
    }
  }
}

// Every size to 11 at every distance, on every path, against a plain
// bitset search that shares no code with the engine
// (src/reference/bitset_search.cpp).
TEST(HammingCodes, TableAgreesWithAPlainBitsetSearch) {
  for (int size = 1; size <= 11; ++size) {
    ProgramOptions plain;
    plain.args = {std::to_string(size)};
    const ProgramRun expected = run_program(BITSET_SEARCH, plain);
    ASSERT_EQ(expected.exit_status, 0) << expected.err;
    // Built up as the text the CSV table should hold, so one string comparison covers the
    // distances of a size, including their order and number.
    std::string expected_csv;
    // "distance members seed" lines, as the table's first columns.
    for (std::string line : lines_of(expected.out)) {
      // A line such as "3 17 31" for size 8 becomes "8,3,17,31", the first four columns of the
      // table.
      std::replace(line.begin(), line.end(), ' ', ',');
      expected_csv += std::to_string(size);
      expected_csv += ',';
      expected_csv += line;
      expected_csv += '\n';
    }
    for (const Engine& engine : every_engine()) {
      ProgramOptions options = options_for(engine);
      // The distances run from 0 to one past the size, and this range must stay in step with what
      // the reference program prints, since the two texts are compared whole.
      options.args = {"--table", std::to_string(size),
                      "0-" + std::to_string(size + 1), "--format", "csv"};
      const ProgramRun run = run_program(HAMMING_CODES, options);
      ASSERT_EQ(run.exit_status, 0) << name_of(engine);
      std::string answers;
      // The bound columns have no counterpart in the reference output and are cut off. The inner
      // rfind finds the last comma, the outer one the comma before it, and the line ends there:
      // "8,3,17,31,20,20" becomes "8,3,17,31".
      for (const std::string& line : lines_of(run.out)) {
        if (line.rfind("size", 0) == 0) continue;  // the header
        // size,distance,members,seed,best_known_lower,best_known_upper
        answers += line.substr(0, line.rfind(',', line.rfind(',') - 1)) + "\n";
      }
      EXPECT_EQ(answers, expected_csv) << name_of(engine) << " size " << size;
    }
  }
}

struct BadSetting {
  std::string variable;
  std::string value;
  // Without the program name, since the same text is expected from both programs behind their own
  // names.
  std::string message;
};

// Both programs refuse unusable engine settings before doing anything.
TEST(EngineSettings, BadSettingsFailWithOneLineAndStatusTwo) {
  // Covers an unknown path name, a number just below the allowed 1 to 1024, and text that is no
  // number.
  const std::vector<BadSetting> cases = {
      {"HAMMING_ISA", "avx1024",
       "HAMMING_ISA='avx1024' is not a path: baseline, avx2 or avx512"},
      {"HAMMING_THREADS", "0",
       "HAMMING_THREADS='0' is not a number of workers from 1 to 1024"},
      {"HAMMING_THREADS", "many",
       "HAMMING_THREADS='many' is not a number of workers from 1 to 1024"},
  };
  for (const auto& [program, path] :
       {std::pair{"hamming-codes", HAMMING_CODES},
        std::pair{"hamming-assistant", HAMMING_ASSISTANT}}) {
    for (const BadSetting& c : cases) {
      ProgramOptions options;
      // The question 3 2 is supplied both as arguments and on standard input, so one set of
      // options serves both programs. The exact message below shows that the setting is what
      // stopped them.
      options.args = {"3", "2"};
      options.input = "3 2\n";
      options.environment = {{c.variable, c.value}};
      const ProgramRun run = run_program(path, options);
      EXPECT_EQ(run.exit_status, 2) << program << " " << c.value;
      EXPECT_EQ(run.out, "") << program << " " << c.value;
      EXPECT_EQ(run.err, std::string(program) + ": " + c.message + "\n");
    }
  }
}

}  // namespace

namespace {

// A list of codewords written to a file the test owns.
class CheckedList {
 public:
  // Named by process and test: tests run side by side, and two may check
  // the same text.
  explicit CheckedList(const std::string& text)
      : path_(testing::TempDir() + "codes-" + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name() +
              ".txt") {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a program is started on it.
    std::ofstream(path_) << text;
  }
  // Runs even when a failed ASSERT leaves the test early. The result is ignored because the file
  // may already be gone, as when an earlier destructor in the same test removed the same path.
  ~CheckedList() { (void)std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  // Depends on the process and the test name, not on the text. A second list in the same test
  // therefore overwrites the first, so a list has to be checked before the next one is made.
  std::string path_;
};

// State encodings of a small machine: single errors are corrected.
const std::string clean_list =
    "# four states, distance 3\n"
    "00000\n"
    "00111  # busy\n"
    "11001\n"
    "11110\n";

TEST(CheckCommand, ReportsWhatACleanListKeeps) {
  const CheckedList list(clean_list);
  const ProgramRun run = codes({"--check", list.path()});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "4 words of 5 bits\n"
            "minimum distance: 3, between line 2 (00000) and line 3 (00111)\n"
            "detects: 2 bit errors\n"
            "corrects: 1 bit error\n"
            "best known for this length and distance: A(5,3) = 4\n"
            "duplicates: none\n"
            "distance distribution (distance: pairs): 3: 4, 4: 2\n"
            "weight distribution (ones: words): 0: 1, 3: 2, 4: 1\n"
            "linear: yes, dimension 2\n");
}

// 0x19 and 25 are the same word spelled two ways, so the list contains a duplicate and its minimum
// distance is 0. Unlike a list that cannot be read, which gives status 2, one that misses the
// required distance gives the full report and status 1.
TEST(CheckCommand, ListsThePairsTooCloseAndFails) {
  ProgramOptions options;
  options.args = {"--check", "-", "--distance", "4", "--size", "6"};
  options.input = "0\n7\n25\n30\n0x19\n";
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_EQ(lines.at(1),
            "minimum distance: 0, between line 3 (011001) and line 5 "
            "(011001)");
  // The best known size for the distance asked, not the list's own 0.
  EXPECT_EQ(lines.at(4), "best known for this length and distance: A(6,4) = 4");
  EXPECT_EQ(lines.at(5), "duplicates: 011001 on lines 3 5");
  EXPECT_EQ(lines.at(8), "linear: no, words repeat");
  EXPECT_EQ(lines.at(9), "required distance 4: 7 pairs too close");
  // Pairs are listed in the order of their lines, not by distance: this one comes first although
  // the duplicate pair is closer. Ten lines of report and 7 pairs give the 17 lines below.
  EXPECT_EQ(lines.at(10), "  line 1 (000000) and line 2 (000111): distance 3");
  EXPECT_EQ(lines.size(), 17u);
}

TEST(CheckCommand, ShortensALongListOfClosePairs) {
  std::string many;
  for (int word = 0; word < 64; ++word) many += std::to_string(word) + "\n";
  ProgramOptions options;
  // The reading must be given: the list holds 10 and 11, which look like binary, next to numbers
  // such as 2, and such a mixture is refused otherwise.
  options.args = {"--check", "-", "--distance=2", "--read=number"};
  options.input = many;
  const ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.exit_status, 1);
  // 64 words of 6 bits, 6 neighbours each: 192 pairs at distance 1.
  EXPECT_NE(run.out.find("required distance 2: 192 pairs too close\n"),
            std::string::npos);
  // The report lists 20 pairs and sums up the rest: 192 - 20 = 172.
  EXPECT_NE(run.out.find("\n  and 172 more\n"), std::string::npos);
  // The list is the whole space of 6-bit words, so it is linear with dimension 6, however close
  // its words are.
  EXPECT_NE(run.out.find("linear: yes, dimension 6\n"), std::string::npos);
}

TEST(CheckCommand, GivesTheSameFactsAsJson) {
  const CheckedList list(clean_list);
  const ProgramRun run =
      codes({"--check", list.path(), "--format", "json", "--distance", "3"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out,
            "{\"words\": 4, \"size\": 5, \"minimum_distance\": 3, "
            "\"closest_pair\": {\"lines\": [2, 3], \"words\": [0, 7], "
            "\"distance\": 3}, \"detects\": 2, \"corrects\": 1, "
            "\"best_known_lower\": 4, \"best_known_upper\": 4, "
            "\"duplicate_groups\": 0, \"duplicates\": [], "
            "\"distance_distribution\": {\"3\": 4, "
            "\"4\": 2}, \"distances_counted_below\": 6, "
            "\"weight_distribution\": {\"0\": 1, \"3\": 2, \"4\": "
            "1}, \"weight_fewest\": 0, \"weight_most\": 4, "
            "\"best_known_of_weight_lower\": null, "
            "\"best_known_of_weight_upper\": null, \"linear\": true, "
            "\"dimension\": 2, \"required_distance\": "
            "3, \"too_close_count\": 0, \"too_close\": []}\n");
}

// Past 100,000 words of more than 22 bits only the near pairs are counted
// by distance. Each word is its number three times over, so pairs lie at
// three times their numbers' distance: 3 for numbers one bit apart.
TEST(CheckCommand, CountsTheNearPairsOfALongListOfLongWords) {
  // One word more than the 100,000 up to which long words are counted at full range. The numbers
  // stay below 2^17 = 131072, so the copies shifted by 17 and 34 do not overlap and a word fits in
  // 3 * 17 = 51 bits.
  constexpr uint64_t count = 100001;
  std::string words;
  uint64_t near = 0;
  for (uint64_t i = 0; i < count; ++i) {
    words += std::to_string(i | i << 17 | i << 34) + "\n";
    // Clearing one set bit of i gives a smaller number that is already in the list, so i has as
    // many such partners as it has set bits. For example 5 (101) pairs with 4 and 1. Counting from
    // the larger number takes a pair once.
    near += static_cast<uint64_t>(std::popcount(i));
  }
  // The remaining pairs differ in two or more bits of their numbers, so they lie at distance 6 or
  // more and fall under "4 or more".
  const std::string farther = std::to_string(count * (count - 1) / 2 - near);
  ProgramOptions options;
  options.args = {"--check", "-", "--distance", "4", "--size", "51"};
  options.input = words;
  ProgramRun run = run_program(HAMMING_CODES, options);
  EXPECT_EQ(run.exit_status, 1);
  const std::vector<std::string> lines = lines_of(run.out);
  EXPECT_EQ(lines.at(5), "distance distribution (distance: pairs): 3: " +
                             std::to_string(near) + ", 4 or more: " + farther);
  EXPECT_EQ(lines.at(8), "required distance 4: " + std::to_string(near) +
                             " pairs too close");
  // Numbers 0 and 1 make the first pair. The word for 1 has bits 34, 17 and 0 set, which gives
  // three groups of 16 zeros and a one.
  EXPECT_EQ(lines.at(9), "  line 1 (" + std::string(51, '0') +
                             ") and line 2 (" + std::string(16, '0') + "1" +
                             std::string(16, '0') + "1" + std::string(16, '0') +
                             "1): distance 3");
  // The same list and options with JSON added. The distribution stops at the near pairs, and
  // distances_counted_below tells a reader that counts from 4 upwards are left out.
  options.args.insert(options.args.end(), {"--format", "json"});
  run = run_program(HAMMING_CODES, options);
  EXPECT_NE(
      run.out.find("\"distance_distribution\": {\"3\": " +
                   std::to_string(near) + "}, \"distances_counted_below\": 4,"),
      std::string::npos);
}

TEST(CheckCommand, BadListsAndFilesFailWithOneLine) {
  const CheckedList bad("00000\n00111\n0x1z\n");
  const ProgramRun line = codes({"--check", bad.path()});
  EXPECT_EQ(line.exit_status, 2);
  EXPECT_EQ(line.out, "");
  EXPECT_EQ(line.err, "hamming-codes: " + bad.path() +
                          ":3: not a word: '0x1z' (0s and 1s, a decimal "
                          "number, 0x or 0b)\n");
  // A list the check cannot read alone names the flag that settles it.
  const CheckedList mixed("101\n7\n");
  // The program words this in terms of its own --read flag, where the library's message speaks of
  // how to read the list in general.
  EXPECT_EQ(codes({"--check", mixed.path()}).err,
            "hamming-codes: " + mixed.path() +
                ": line 1 ('101') is 0s and 1s, line 2 ('7') a number: "
                "--read binary or --read number says how to read it\n");
  // Writes to the same path as the lists before it, whose checks have already run.
  const CheckedList uneven("101\n0111\n");
  EXPECT_EQ(codes({"--check", uneven.path()}).err,
            "hamming-codes: " + uneven.path() +
                ":2: '0111' has 4 binary digits, the words before it 3 "
                "(--size N pads them with leading zeros)\n");
  // Endless bytes are no list: reading stops at the first overlong line.
  const ProgramRun endless = codes({"--check", "/dev/zero"});
  // An overlong line is a fault of the list's content, hence status 2, whereas a read error or a
  // file that cannot be opened gives status 1.
  EXPECT_EQ(endless.exit_status, 2);
  EXPECT_EQ(endless.err,
            "hamming-codes: /dev/zero:1: line longer than 4096 characters\n");
  // A list that cannot be read is a failure, not a short list.
  ProgramOptions directory_input;
  directory_input.args = {"--check", "-"};
  // Opens a directory as standard input. It can be opened but not read, so the failure comes from
  // the first read and must not be taken for the end of an empty list.
  directory_input.stdin_path = "/";
  for (const auto& [run, name] :
       {std::pair{codes({"--check", "/"}), "/"},
        std::pair{run_program(HAMMING_CODES, directory_input),
                  "standard input"}}) {
    EXPECT_EQ(run.exit_status, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, std::string("hamming-codes: ") + name +
                           ": read error: Is a directory\n");
  }
  const ProgramRun missing = codes({"--check", "/no/such/list"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "hamming-codes: cannot open /no/such/list: No such file or "
            "directory\n");
  // The checks on option combinations run in both directions: what --check refuses, and what is
  // refused without it.
  const std::vector<BadCommandLine> usage = {
      {{"--check", "-", "--size", "65"}, "--size must be 1 to 64: '65'"},
      {{"--check", "-", "--format", "csv"},
       "unknown format: 'csv' (text, json)"},
      {{"--check", "-", "5"}, "unexpected argument: '5'"},
      {{"--check", "-", "--table"},
       "--table, --check and --words do not go together"},
      {{"8", "3", "--distance", "3"}, "--distance goes with --check"},
  };
  for (const BadCommandLine& c : usage) {
    const ProgramRun run = codes(c.args);
    EXPECT_EQ(run.exit_status, 2) << c.message;
    EXPECT_EQ(run.err, "hamming-codes: " + c.message + "\n");
  }
}

// The printed best code carries the best known size beside it.
TEST(HammingCodes, ShowsTheBestKnownSizeBesideTheGreedyCount) {
  // The greedy code has 17 members here, fewer than 20, so "optimal" must be absent; the
  // comparison covers the whole line.
  EXPECT_EQ(lines_of(codes({"8", "3"}).out).at(2),
            "best known code: A(8,3) = 20");
  EXPECT_EQ(lines_of(codes({"16", "9"}).out).at(2),
            "best known code: A(16,9) = 6, optimal");
}

// Where the code shown is larger than the table's lower value (66 for
// A(12,4,5), 4 for A(10,6,4): data/known-constant-weight-codes.tsv), the
// range starts at the code and says so, in every format; the code's size,
// weight and distance are measured here, apart from the program. Where it
// is not, or the space is limited, the published range stands as it was.
TEST(HammingCodes, BestKnownRangeNeverBelowTheCodeShown) {
  const ProgramRun text = codes({"12", "4", "--weight", "5"});
  ASSERT_EQ(text.exit_status, 0) << text.err;
  const std::vector<std::string> lines = lines_of(text.out);
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[1], "largest code: 70 members, first reached from seed 453");
  EXPECT_EQ(lines[2],
            "best known code of weight 5: 70 (this code) <= A(12,4,5) <= 84");
  std::vector<uint32_t> members;
  // Picks out the member lines by shape: twelve binary digits, a space in column 12 and a number
  // from column 13. The length test comes first, so the index and the substring stay within the
  // line.
  for (const std::string& line : lines) {
    if (line.size() > 13 && line[12] == ' ' &&
        line.find_first_not_of("01") == 12) {
      members.push_back(static_cast<uint32_t>(std::stoul(line.substr(13))));
    }
  }
  ASSERT_EQ(members.size(), 70U);
  // Checks the claim that allows 70 to replace the table's lower value: the words have weight 5
  // and lie at least 4 apart. Starting j below i compares a pair once and skips a word with
  // itself.
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(std::popcount(members[i]), 5);
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_GE(std::popcount(members[i] ^ members[j]), 4);
    }
  }
  // The code's 5 members also equal the upper value, so the range closes to a single number and
  // the code counts as optimal.
  EXPECT_EQ(lines_of(codes({"10", "6", "--weight", "4"}).out).at(2),
            "best known code of weight 4: A(10,6,4) = 5 (this code), optimal");
  EXPECT_NE(codes({"12", "4", "--weight", "5", "--format", "json"})
                .out.find("\"best_known_lower\": 70, \"best_known_upper\": "
                          "84, \"best_known_lower_from_code\": true}"),
            std::string::npos);
  // The last column names the source of the lower bound. At 11,4 the greedy 47 is below 66, so it
  // is the table; at 12,4 the code's 70 replaces 66; at 12,5 the code merely equals 12, so the
  // table keeps the credit. Words of equal weight differ in an even number of bits, so the rows
  // for distances 5 and 6 agree.
  EXPECT_EQ(
      codes({"--table", "11-12", "4-6", "--weight", "5", "--format", "csv"})
          .out,
      "size,distance,max_member_size,min_codeword,best_known_lower,"
      "best_known_upper,best_known_lower_from\n"
      "11,4,47,229,66,66,table\n"
      "11,5,11,31,11,11,this code\n"
      "11,6,11,31,11,11,this code\n"
      "12,4,70,453,70,84,this code\n"
      "12,5,12,2280,12,12,table\n"
      "12,6,12,2280,12,12,table\n");
  // Below the table, and in limited spaces, the published values.
  const ProgramRun greedy = codes({"8", "3", "--format", "json"});
  // The brace straight after the upper value shows that the best_known_lower_from_code field is
  // left out when the code does not raise the bound.
  EXPECT_NE(greedy.out.find("\"best_known_lower\": 20, "
                            "\"best_known_upper\": 20}"),
            std::string::npos);
  EXPECT_EQ(lines_of(codes({"6", "3", "--alphabet", "012"}).out).at(2),
            "best known code: A_3(6,3) = 38");
  EXPECT_EQ(lines_of(codes({"6", "3", "--alphabet", "ACGT", "--gc", "1-5"}).out)
                .at(3),
            "best known code of any words of this length (these limits "
            "aside): 164 <= A_4(6,3) <= 176");
}

// A checkpoint resumes the question however its options are ordered, and
// refuses another one.
TEST(HammingCodes, ACheckpointServesItsQuestionInAnyOrder) {
  // Starts the checkpoint as an existing empty file, which the first run has to accept. The three
  // runs share it and must stay in this order.
  const CheckedList file("");
  const std::string& path = file.path();
  const ProgramRun first = codes(
      {"10", "4", "--weight", "4", "--exclude", "3", "--checkpoint", path});
  ASSERT_EQ(first.exit_status, 0) << first.err;
  // The same question with its options in reverse order, so the stored checkpoint has to match by
  // meaning and not by the text of the command line.
  const ProgramRun again = codes(
      {"--checkpoint", path, "--exclude", "3", "--weight", "4", "10", "4"});
  EXPECT_EQ(again.exit_status, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  // Differs just in the excluded value, 5 instead of 3, which is enough to make it another
  // question. The status is 1, not the 2 of a malformed command line.
  const ProgramRun other = codes(
      {"10", "4", "--weight", "4", "--exclude", "5", "--checkpoint", path});
  EXPECT_EQ(other.exit_status, 1);
  EXPECT_NE(other.err.find("answers another question"), std::string::npos)
      << other.err;
}

}  // namespace
