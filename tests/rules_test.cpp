// The library's rule book: each rule raises RuleError naming the value it
// is about, with the library's own wording, and lets every value it allows
// through. The command's and Python's wordings of the same rules are
// checked end to end with the programs.
#include "library/queries/rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/queries/queries.h"

namespace {

// One row of the table below: a call that must throw, and what the RuleError it throws must carry.
struct BrokenRule {
  // Wrapped in a lambda so that the call runs inside the loop's try block and not while the table
  // is being built.
  std::function<void()> check;
  Field field;
  std::string message;
  // Tells whether the error's optional value is set, which is separate from the wording: "start
  // word 16777216 does not fit in 24 bits" shows a number, yet its row expects no value.
  bool names_a_value;
};

TEST(Rules, EachBrokenRuleNamesItsValue) {
  // The limit in a message follows the call: check_size(25) reports 0 to 24, while a second
  // argument of 16 makes it 0 to 16. The shifts start from int64_t because 1 << 31 is 2147483648,
  // one more than a 32-bit int holds.
  const std::vector<BrokenRule> cases = {
      {[] { check_size(25); }, Field::size, "size must be 0 to 24: 25", true},
      {[] { check_size(-1, 16); }, Field::size, "size must be 0 to 16: -1",
       true},
      {[] { check_distance_count(101); }, Field::distances,
       "distances must be at most 100 values", false},
      {[] { check_word_count(0); }, Field::word_count,
       "the number of words must be 1 or more: 0", true},
      {[] { check_weight(-3); }, Field::weight,
       "weight must not be negative: -3", true},
      {[] { check_word(-1, Field::excluded_word); }, Field::excluded_word,
       "excluded word must not be negative: -1", true},
      {[] { check_word(-2, Field::start_word); }, Field::start_word,
       "start word must not be negative: -2", true},
      {[] { check_start_word_fits(int64_t{1} << 24); }, Field::start_word,
       "start word 16777216 does not fit in 24 bits", false},
      {[] { check_start_word_count((int64_t{1} << 24) + 1); },
       Field::start_word, "more than 16777216 start words", false},
      {[] { check_word_size(65); }, Field::word_size,
       "size must be 1 to 64: 65", true},
      {[] { check_method(true, true); }, Field::method,
       "best and seed do not go together", false},
      {[] { reading_named("octal"); }, Field::reading,
       "reading must be one of binary, number: 'octal'", true},
      {[] { best_effort(-1, 1); }, Field::effort,
       "effort must be 0 to 86400 seconds: -1", true},
      {[] { best_effort(0.5, -1); }, Field::search_seed,
       "search seed must not be negative: -1", true},
      {[] { best_effort(0.5, int64_t{1} << 31); }, Field::search_seed,
       "search seed must be at most 2147483647: 2147483648", true},
  };
  for (const BrokenRule& rule : cases) {
    try {
      rule.check();
      // Reached only when the check returned without throwing. The failure is not fatal, so the
      // remaining rows still run.
      ADD_FAILURE() << "no error: " << rule.message;
    } catch (const RuleError& e) {
      EXPECT_EQ(e.what(), rule.message);
      EXPECT_EQ(e.field, rule.field) << rule.message;
      // Compares only whether a value is present; the number itself is checked through the message
      // text.
      EXPECT_EQ(e.value.has_value(), rule.names_a_value) << rule.message;
    }
  }
}

TEST(Rules, TheEdgesOfEachRuleAreAllowed) {
  EXPECT_NO_THROW(check_size(0));
  EXPECT_NO_THROW(check_size(24));
  EXPECT_NO_THROW(check_distance_count(100));
  EXPECT_NO_THROW(check_word_count(1));
  EXPECT_NO_THROW(check_weight(0));
  EXPECT_NO_THROW(check_word(0, Field::excluded_word));
  // 16777215 is the largest number of 24 bits. The count on the next line may be one higher,
  // 16777216, because the words 0 to 16777215 are that many.
  EXPECT_NO_THROW(check_start_word_fits((int64_t{1} << 24) - 1));
  EXPECT_NO_THROW(check_start_word_count(int64_t{1} << 24));
  // A word size starts at 1, whereas check_size above also takes 0.
  EXPECT_NO_THROW(check_word_size(1));
  EXPECT_NO_THROW(check_word_size(64));
  EXPECT_NO_THROW(check_method(true, false));
  EXPECT_NO_THROW(check_method(false, true));
  EXPECT_EQ(reading_named("binary"), WordReading::binary);
  EXPECT_EQ(reading_named("number"), WordReading::number);
  EXPECT_NO_THROW(best_effort(0, 0));
  // INT32_MAX is 2147483647, the last search seed allowed; the table above refuses the next one.
  EXPECT_NO_THROW(best_effort(86400, INT32_MAX));
}

// The queries keep the rules whoever calls them: a seed with the best
// method is refused, not ignored.
TEST(Rules, QueriesRefuseWhatTheRulesRefuse) {
  // These three expectations look at the exception's type alone, not at which field or message it
  // carries.
  EXPECT_THROW(find_code({8, 3, {}, 1, BestEffort{}}, Engine{Isa::baseline, 1}),
               RuleError);
  EXPECT_THROW(find_words({0, 3, {}}, Engine{Isa::baseline, 1}), RuleError);
  EXPECT_THROW(space_limits({{-1, 3}}, std::nullopt, {}), RuleError);
}

}  // namespace
