#include "command/request.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "arguments/command_line.h"
#include "library/queries/rules.h"
#include "output/formats.h"
#include "support/printable.h"

namespace {

const std::vector<OptionRule> option_rules = {
    {"--help", false},
    {"--version", false},
    {"--table", false},
    {"--seed", true},
    {"--format", true},
    {"--check", true},
    {"--size", true},
    {"--distance", true},
    {"--words", true},
    {"--exclude", true},
    {"--weight", true},
    {"--include", true},
    {"--name", true},
    {"--read", true},
    {"--best", false},
    {"--effort", true},
    {"--search-seed", true},
    {"--checkpoint", true},
    {"--balanced", false},
    {"--alphabet", true},
    {"--gc", true},
    {"--max-run", true},
    {"--reverse-complement", false},
    {"--metric", true},
};

// The options of DNA's rules, which need --alphabet ACGT.
constexpr std::string_view dna_options[] = {"--gc", "--max-run",
                                            "--reverse-complement"};

// Options that change how an answer is written or recorded, not what it
// is: a checkpoint serves a question whatever they are.
bool shapes_only_the_output(std::string_view option) {
  return option == "--format" || option == "--name" || option == "--checkpoint";
}

enum class Mode { code, words, table, check };

// A size or distance operand; a range where a number belongs probably
// meant a table.
int32_t operand_number(std::string_view text, std::string_view what) {
  try {
    return whole_number(text, what);
  } catch (const UsageError& e) {
    if (!is_range(text)) throw;
    throw UsageError(std::string(e.what()) + " (a range needs --table)");
  }
}

// Runs a check of the library's rules on a value the command line gave as
// `text`; a rule it breaks is said with the command's name for the value
// and the text as typed.
template <typename Check>
void obeyed(std::string_view name, std::string_view text, Check check) {
  try {
    check();
  } catch (const RuleError& e) {
    if (!e.value) throw;
    throw UsageError(std::string(name) + " " + e.rule + ": " + quoted(text));
  }
}

void check_size_operand(int64_t size, std::string_view text,
                        int32_t largest_size) {
  obeyed("size", text, [&] { check_size(size, largest_size); });
}

// A name among the names of a kind of thing (a format, a reading).
template <typename Value>
Value named_or_fail(
    std::string_view name,
    const std::vector<std::pair<std::string_view, Value>>& choices,
    std::string_view what) {
  std::string names;
  for (const auto& [known, value] : choices) {
    if (name == known) return value;
    names += (names.empty() ? "" : ", ") + std::string(known);
  }
  throw UsageError("unknown " + std::string(what) + ": " + quoted(name) + " (" +
                   names + ")");
}

// The format named, among the formats that write a kind of answer.
const OutputFormat& format_or_fail(std::string_view name, AnswerKind kind) {
  std::vector<std::pair<std::string_view, const OutputFormat*>> choices;
  for (const OutputFormat& format : output_formats()) {
    if (format.writes(kind)) choices.emplace_back(format.name, &format);
  }
  return *named_or_fail(name, choices, "format");
}

CodeFormat code_format_or_fail(std::string_view name) {
  return *format_or_fail(name, AnswerKind::code).code;
}

TableFormat table_format_or_fail(std::string_view name) {
  return *format_or_fail(name, AnswerKind::table).table;
}

CheckFormat check_format_or_fail(std::string_view name) {
  return *format_or_fail(name, AnswerKind::check).check;
}

// Options that only go with some kinds of request.
void check_belongs(const ParsedArgs& parsed, std::string_view option,
                   bool allowed, std::string_view with) {
  if (parsed.has(option) && !allowed) {
    throw UsageError(std::string(option) + " goes with " + std::string(with));
  }
}

// Words and ranges of words, comma-separated ("0,255", "0x00-0x0f"); each
// item quoted as given when it is negative.
std::vector<WordRange> word_ranges_or_fail(std::string_view text,
                                           std::string_view what, Field field) {
  std::vector<WordRange> ranges;
  for (const std::string_view item : comma_items(text)) {
    const Range range = number_range(item, what);
    obeyed(what, item, [&] { check_word(range.first, field); });
    ranges.push_back({range.first, range.last});
  }
  return ranges;
}

Mode mode_of(const ParsedArgs& parsed) {
  const int kinds = (parsed.has("--table") ? 1 : 0) +
                    (parsed.has("--check") ? 1 : 0) +
                    (parsed.has("--words") ? 1 : 0);
  if (kinds > 1) {
    throw UsageError("--table, --check and --words do not go together");
  }
  if (parsed.has("--check")) return Mode::check;
  if (parsed.has("--words")) return Mode::words;
  if (parsed.has("--table")) return Mode::table;
  return Mode::code;
}

void check_options_belong(const ParsedArgs& parsed, Mode mode) {
  const bool one_code = mode == Mode::code || mode == Mode::words;
  check_belongs(parsed, "--seed", mode == Mode::code,
                "a single code (not --table, --check or --words)");
  check_belongs(parsed, "--size", mode == Mode::check || mode == Mode::words,
                "--check and --words");
  check_belongs(parsed, "--distance", mode == Mode::check, "--check");
  check_belongs(parsed, "--read", mode == Mode::check, "--check");
  check_belongs(parsed, "--name", one_code, "a code or --words");
  for (const char* option : {"--exclude", "--weight", "--include"}) {
    check_belongs(parsed, option, mode != Mode::check,
                  "codes, --words and --table");
  }
  bool best_fits = mode != Mode::check;
  try {
    check_method(parsed.has("--best"), parsed.has("--seed"));
  } catch (const RuleError&) {
    best_fits = false;
  }
  check_belongs(parsed, "--best", best_fits,
                "codes, --words and --table (not --seed)");
  for (const char* option : {"--effort", "--search-seed"}) {
    check_belongs(parsed, option, parsed.has("--best"), "--best");
  }
  check_belongs(parsed, "--balanced", mode == Mode::words, "--words");
  try {
    check_balanced(parsed.has("--balanced"), parsed.has("--weight"));
  } catch (const RuleError&) {
    throw UsageError("--balanced goes with --weight");
  }
  check_belongs(parsed, "--checkpoint",
                mode != Mode::check && !parsed.has("--seed"),
                "codes, --words and --table (not --seed)");
}

// A value by the numbers it holds, however they are spelled: "0x5" as "5",
// "0x10-0x20,7" as "16-32,7"; text that holds no number as it is.
std::string by_value(std::string_view text) {
  std::string value;
  bool first = true;
  for (const std::string_view piece : comma_items(text)) {
    if (!first) value += ',';
    first = false;
    try {
      const Range range = number_range(piece, "");
      value.append(std::to_string(range.first));
      if (range.last != range.first || is_range(piece)) {
        value.push_back('-');
        value.append(std::to_string(range.last));
      }
    } catch (const UsageError&) {
      value += piece;
    }
  }
  return value;
}

std::optional<CheckpointFile> checkpoint_of(const ParsedArgs& parsed) {
  const auto path = parsed.value("--checkpoint");
  if (!path) return std::nullopt;
  if (path->empty()) throw UsageError("--checkpoint needs a file name");
  // Compared by value: "12 0x5" asks what "12 5" asks. Over an alphabet
  // the options' values are letters, as typed (alphabets 012 and 12 differ).
  const bool letters = parsed.has("--alphabet");
  // The options by name, whatever order they were typed in (a repeated
  // option keeps its values' order: start words are a list).
  auto options = parsed.options;
  std::stable_sort(
      options.begin(), options.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string question;
  for (const auto& [option, value] : options) {
    if (shapes_only_the_output(option)) continue;
    question.append(option);
    if (!value.empty()) {
      question.append("=").append(letters ? value : by_value(value));
    }
    question.push_back(' ');
  }
  for (const std::string& operand : parsed.operands) {
    question.append(by_value(operand)).push_back(' ');
  }
  question.pop_back();
  return CheckpointFile{*path, question};
}

std::optional<BestEffort> best_effort_of(const ParsedArgs& parsed) {
  if (!parsed.has("--best")) return std::nullopt;
  const BestEffort defaults;
  const auto effort = parsed.value("--effort");
  const auto seed = parsed.value("--search-seed");
  return best_effort(
      effort ? seconds_number(*effort, "--effort") : defaults.seconds,
      seed ? whole_number(*seed, "--search-seed")
           : static_cast<int64_t>(defaults.seed));
}

void check_operand_count(const std::vector<std::string>& operands, Mode mode) {
  const std::size_t wanted =
      mode == Mode::check ? 0 : (mode == Mode::words ? 1 : 2);
  if (operands.size() > wanted) {
    throw UsageError("unexpected argument: " + quoted(operands[wanted]));
  }
  if (operands.size() < wanted) {
    throw UsageError(
        mode == Mode::table   ? "--table needs SIZES and DISTANCES (see --help)"
        : mode == Mode::words ? "--words needs K and DISTANCE (see --help)"
                              : "expected SIZE and DISTANCE (see --help)");
  }
}

// Every option's value, read before the operands of any mode.
struct OptionValues {
  std::optional<int32_t> seed;
  std::optional<int32_t> words;
  std::optional<int32_t> word_size;
  std::optional<std::string> size_text;  // as typed
  std::optional<int32_t> required_distance;
  std::optional<std::string> format;
  WordReading reading = WordReading::by_look;
  std::string name = "code";
  SpaceLimits limits;
  std::optional<BestEffort> best;
  bool balanced = false;
};

OptionValues option_values(const ParsedArgs& parsed, Mode mode) {
  OptionValues values;
  if (const auto seed = parsed.value("--seed")) {
    values.seed = whole_number(*seed, "seed");
  }
  if (const auto words = parsed.value("--words")) {
    values.words = whole_number(*words, "--words");
    obeyed("--words", *words, [&] { check_word_count(*values.words); });
  }
  if (const auto size = parsed.value("--size")) {
    values.word_size = whole_number(*size, "size");
    values.size_text = *size;
    if (mode == Mode::check) {
      obeyed("--size", *size, [&] { check_word_size(*values.word_size); });
    }
  }
  if (const auto distance = parsed.value("--distance")) {
    values.required_distance = whole_number(*distance, "distance");
  }
  if (const auto reading = parsed.value("--read")) {
    values.reading = named_or_fail(*reading, word_readings(), "reading");
  }
  // A format's name is checked among its mode's formats.
  values.format = parsed.value("--format");
  if (values.format) {
    if (mode == Mode::table) table_format_or_fail(*values.format);
    if (mode == Mode::check) check_format_or_fail(*values.format);
    if (mode == Mode::code || mode == Mode::words) {
      code_format_or_fail(*values.format);
    }
  }
  if (const auto name = parsed.value("--name")) {
    if (const auto problem = identifier_problem(*name)) {
      throw UsageError("--name " + *problem + ": " + quoted(*name));
    }
    values.name = *name;
  }
  std::vector<WordRange> excluded;
  if (const auto text = parsed.value("--exclude")) {
    excluded =
        word_ranges_or_fail(*text, "excluded word", Field::excluded_word);
  }
  std::optional<int32_t> weight;
  if (const auto text = parsed.value("--weight")) {
    weight = whole_number(*text, "weight");
    obeyed("--weight", *text, [&] { check_weight(*weight); });
  }
  std::vector<WordRange> start_words;
  if (const auto text = parsed.value("--include")) {
    start_words = word_ranges_or_fail(*text, "start word", Field::start_word);
  }
  values.limits = space_limits(excluded, weight, start_words);
  values.best = best_effort_of(parsed);
  values.balanced = parsed.has("--balanced");
  return values;
}

CodeFormat code_format_of(const OptionValues& values) {
  return values.format ? code_format_or_fail(*values.format) : CodeFormat::text;
}

CodeRequest code_request(OptionValues values,
                         const std::vector<std::string>& operands,
                         int32_t largest_size) {
  const int32_t size = operand_number(operands[0], "size");
  const int32_t distance = operand_number(operands[1], "distance");
  check_size_operand(size, operands[0], largest_size);
  SearchSpace space(params_for(values.limits, size, distance));
  const CodeFormat format = code_format_of(values);
  if (!format_holds_size(format, size)) {
    throw UsageError("--format " + *values.format +
                     " needs a size of 1 or more");
  }
  if (values.seed) space.check_seed(*values.seed);
  return {{std::move(space), values.seed, values.best},
          format,
          std::move(values.name)};
}

WordsRequest words_request(OptionValues values,
                           const std::vector<std::string>& operands,
                           int32_t largest_size) {
  const int32_t distance = operand_number(operands[0], "distance");
  const CodeFormat format = code_format_of(values);
  // A format without words of 0 bits looks from 1 bit on; --size asks for
  // that size alone.
  int32_t smallest_size = format_holds_size(format, 0) ? 0 : 1;
  if (values.word_size) {
    obeyed("--size", *values.size_text,
           [&] { check_size(*values.word_size, largest_size); });
    smallest_size = largest_size = *values.word_size;
  }
  return {{*values.words, distance, std::move(values.limits), largest_size,
           smallest_size, values.best, values.balanced},
          format,
          std::move(values.name)};
}

TableRequest table_request(OptionValues values,
                           const std::vector<std::string>& operands,
                           int32_t largest_size) {
  const Range sizes = number_range(operands[0], "size");
  check_size_operand(sizes.first, operands[0], largest_size);
  check_size_operand(sizes.last, operands[0], largest_size);
  const Range distances = number_range(operands[1], "distance");
  try {
    check_distance_count(distances.last - distances.first + 1);
  } catch (const RuleError&) {
    throw UsageError("distance range wider than " +
                     std::to_string(table_distances) +
                     " values: " + quoted(operands[1]));
  }
  return {
      {static_cast<int32_t>(sizes.first), static_cast<int32_t>(sizes.last),
       static_cast<int32_t>(distances.first),
       static_cast<int32_t>(distances.last), std::move(values.limits),
       values.best},
      values.format ? table_format_or_fail(*values.format) : TableFormat::text};
}

CheckRequest check_request(const OptionValues& values, std::string file) {
  return {
      std::move(file), values.word_size, values.required_distance,
      values.reading,
      values.format ? check_format_or_fail(*values.format) : CheckFormat::text};
}

// A code format for words over an alphabet: text, csv, json or fasta.
CodeFormat alphabet_format_or_fail(const ParsedArgs& parsed) {
  const auto name = parsed.value("--format");
  if (!name) return CodeFormat::text;
  const CodeFormat format = code_format_or_fail(*name);
  if (!format_holds_alphabet(format)) {
    throw UsageError("--format " + *name +
                     " does not go with --alphabet (text, csv, json or fasta)");
  }
  return format;
}

// DNA's rules as given: --gc MIN-MAX (counts, or percentages with a %),
// --max-run R and --reverse-complement, checked against the longest size
// searched; where that is the one size, a GC window must hold a count.
DnaRules dna_rules_of(const ParsedArgs& parsed, const std::string& alphabet,
                      int32_t longest, bool one_length = false) {
  DnaRules rules;
  for (const std::string_view option : dna_options) {
    if (parsed.has(option) && !is_dna_alphabet(alphabet)) {
      throw UsageError(std::string(option) +
                       " goes with --alphabet ACGT (A, C, G and T in any "
                       "order)");
    }
  }
  if (const auto text = parsed.value("--gc")) {
    const ShareRange share = share_range(*text, "--gc");
    rules.gc = GcWindow{static_cast<int32_t>(share.range.first),
                        static_cast<int32_t>(share.range.last), share.percent};
  }
  if (const auto text = parsed.value("--max-run")) {
    rules.max_run = whole_number(*text, "--max-run");
  }
  rules.reverse_complement = parsed.has("--reverse-complement");
  try {
    check_dna_rules(alphabet, rules, longest);
    if (one_length) check_gc_window_holds(rules, longest);
  } catch (const RuleError& e) {
    const bool gc = e.field == Field::gc;
    throw UsageError(std::string(gc ? "--gc " : "--max-run ") + e.rule + ": " +
                     quoted(*parsed.value(gc ? "--gc" : "--max-run")));
  }
  return rules;
}

// Words of `length` letters and ranges of them, comma-separated
// ("AAAA,ACGT-AGGG"), as ranges of their numbers.
std::vector<WordRange> alphabet_ranges_or_fail(std::string_view option,
                                               std::string_view text,
                                               const std::string& alphabet,
                                               int32_t length) {
  const auto word_of = [&](std::string_view item) {
    const auto word = alphabet_word_number(item, alphabet, length);
    if (!word) {
      throw UsageError(std::string(option) + " needs words of " +
                       std::to_string(length) + " symbols of " + alphabet +
                       ": " + quoted(item));
    }
    return *word;
  };
  std::vector<WordRange> ranges;
  for (const std::string_view item : comma_items(text)) {
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      const int32_t word = word_of(item);
      ranges.push_back({word, word});
      continue;
    }
    const int32_t first = word_of(item.substr(0, dash));
    const int32_t last = word_of(item.substr(dash + 1));
    if (last < first) {
      throw UsageError(std::string(option) +
                       " range runs backwards: " + quoted(item));
    }
    ranges.push_back({first, last});
  }
  return ranges;
}

// The words of --exclude, as a set.
std::vector<int32_t> excluded_words_of(const ParsedArgs& parsed,
                                       const std::string& alphabet,
                                       int32_t length) {
  const auto text = parsed.value("--exclude");
  if (!text) return {};
  return words_of_ranges(
      alphabet_ranges_or_fail("--exclude", *text, alphabet, length));
}

// The words of --include, in the order given.
std::vector<int32_t> start_words_of(const ParsedArgs& parsed,
                                    const std::string& alphabet,
                                    int32_t length) {
  std::vector<int32_t> words;
  const auto text = parsed.value("--include");
  if (!text) return words;
  for (const WordRange& range :
       alphabet_ranges_or_fail("--include", *text, alphabet, length)) {
    for (int64_t word = range.first; word <= range.last; ++word) {
      words.push_back(static_cast<int32_t>(word));
    }
  }
  return words;
}

// A check of a list of words over an alphabet, by Hamming's or
// Levenshtein's distance.
AlphabetCheckRequest alphabet_check_request(const ParsedArgs& parsed,
                                            const std::string& alphabet) {
  for (const auto& [option, value] : parsed.options) {
    const bool belongs = option == "--check" || option == "--alphabet" ||
                         option == "--metric" || option == "--distance" ||
                         option == "--format";
    if (!belongs) {
      throw UsageError(option + " does not go with --check --alphabet");
    }
  }
  check_operand_count(parsed.operands, Mode::check);
  AlphabetCheckRequest request{*parsed.value("--check"), alphabet,
                               WordMetric::hamming, std::nullopt,
                               CheckFormat::text};
  if (const auto metric = parsed.value("--metric")) {
    request.metric = named_or_fail(*metric, word_metrics(), "metric");
  }
  if (const auto distance = parsed.value("--distance")) {
    request.required_distance = whole_number(*distance, "distance");
  }
  if (const auto format = parsed.value("--format")) {
    request.format = check_format_or_fail(*format);
  }
  return request;
}

// Words over an alphabet: the largest code or the code of one seed, K words
// or a table; the other options are for bits.
Request alphabet_request(const ParsedArgs& parsed, Mode mode,
                         int32_t largest_size) {
  // Spaces of letters hold at most as many words as the largest of bits.
  const auto fits = [&](int32_t symbols, int32_t length,
                        std::string_view text) {
    const int32_t words = alphabet_word_count(symbols, length);
    if (words > (int64_t{1} << largest_size)) {
      throw UsageError(
          "size must be 0 to " +
          std::to_string(longest_alphabet_size(symbols, largest_size)) +
          " with " + std::to_string(symbols) +
          " symbols: " + std::string(text));
    }
  };
  const std::string alphabet = *parsed.value("--alphabet");
  // (Symbols must be ASCII: others are shown as their bytes.)
  obeyed("--alphabet", printable(alphabet, true),
         [&] { check_alphabet(alphabet); });
  if (mode == Mode::check) return alphabet_check_request(parsed, alphabet);
  if (parsed.has("--metric")) {
    throw UsageError("--metric goes with --check");
  }
  if (parsed.has("--weight")) {
    throw UsageError(
        "--weight does not go with --alphabet (a weight counts the 1 bits of "
        "words of bits)");
  }
  if (parsed.has("--balanced") && mode != Mode::words) {
    throw UsageError("--balanced goes with --words");
  }
  if (parsed.has("--size") && mode != Mode::words) {
    throw UsageError(
        "--size with --alphabet goes with --words (a code's size is its "
        "first operand)");
  }
  if (parsed.has("--best") && parsed.has("--seed")) {
    throw UsageError(
        "--best goes with codes, --words and --table (not --seed)");
  }
  if (parsed.has("--checkpoint") && parsed.has("--seed")) {
    throw UsageError(
        "--checkpoint goes with codes, --words and --table (not --seed)");
  }
  for (const char* option : {"--effort", "--search-seed"}) {
    if (parsed.has(option) && !parsed.has("--best")) {
      throw UsageError(std::string(option) + " goes with --best");
    }
  }
  for (const char* option : {"--exclude", "--include"}) {
    if (parsed.has(option) && mode == Mode::table) {
      throw UsageError(std::string(option) +
                       " with --alphabet goes with a single code or --words "
                       "--size (its words have SIZE letters)");
    }
    if (parsed.has(option) && mode == Mode::words && !parsed.has("--size")) {
      throw UsageError(std::string(option) +
                       " with --alphabet and --words goes with --size (its "
                       "words have SIZE letters)");
    }
  }
  const CodeFormat format =
      mode == Mode::table ? CodeFormat::text : alphabet_format_or_fail(parsed);
  std::string name = "code";
  if (const auto given = parsed.value("--name")) {
    if (mode == Mode::table || format != CodeFormat::fasta) {
      throw UsageError("--name with --alphabet goes with --format fasta");
    }
    if (const auto problem = identifier_problem(*given)) {
      throw UsageError("--name " + *problem + ": " + quoted(*given));
    }
    name = *given;
  }
  if (parsed.has("--seed") && mode != Mode::code) {
    throw UsageError(
        "--seed goes with a single code (not --table, --check "
        "or --words)");
  }
  const std::vector<std::string>& operands = parsed.operands;
  check_operand_count(operands, mode);
  if (mode == Mode::words) {
    const int32_t count = whole_number(*parsed.value("--words"), "--words");
    obeyed("--words", *parsed.value("--words"),
           [&] { check_word_count(count); });
    AlphabetWordsQuery query{alphabet, count,
                             operand_number(operands[0], "distance")};
    query.longest = longest_alphabet_size(static_cast<int32_t>(alphabet.size()),
                                          largest_size);
    if (const auto size = parsed.value("--size")) {
      const int32_t length = whole_number(*size, "size");
      obeyed("--size", *size, [&] { check_size(length, largest_size); });
      fits(static_cast<int32_t>(alphabet.size()), length, *size);
      query.shortest = length;
      query.longest = length;
      query.dna = dna_rules_of(parsed, alphabet, length, true);
      query.excluded = excluded_words_of(parsed, alphabet, length);
      query.start_words = start_words_of(parsed, alphabet, length);
    } else {
      query.dna = dna_rules_of(parsed, alphabet, *query.longest);
    }
    query.best = best_effort_of(parsed);
    query.balanced = parsed.has("--balanced");
    return AlphabetWordsRequest{std::move(query), format, std::move(name),
                                checkpoint_of(parsed)};
  }
  if (mode == Mode::table) {
    const Range sizes = number_range(operands[0], "size");
    const Range distances = number_range(operands[1], "distance");
    if (distances.last - distances.first + 1 > table_distances) {
      throw UsageError("distance range wider than " +
                       std::to_string(table_distances) +
                       " values: " + quoted(operands[1]));
    }
    TableFormat format = TableFormat::text;
    if (const auto name = parsed.value("--format")) {
      format = table_format_or_fail(*name);
    }
    AlphabetTableQuery query{alphabet, static_cast<int32_t>(sizes.first),
                             static_cast<int32_t>(sizes.last),
                             static_cast<int32_t>(distances.first),
                             static_cast<int32_t>(distances.last)};
    if (sizes.first < 0) {
      alphabet_word_count(static_cast<int32_t>(alphabet.size()),
                          query.first_size);
    }
    alphabet_word_count(static_cast<int32_t>(alphabet.size()), query.last_size);
    query.dna = dna_rules_of(parsed, alphabet, query.last_size);
    query.best = best_effort_of(parsed);
    return AlphabetTableRequest{std::move(query), format,
                                checkpoint_of(parsed)};
  }
  const int32_t size = operand_number(operands[0], "size");
  const int32_t distance = operand_number(operands[1], "distance");
  AlphabetCodeQuery query{alphabet, size, distance};
  // (SearchError for too many words, before any word is read)
  fits(static_cast<int32_t>(alphabet.size()), size, std::to_string(size));
  query.dna = dna_rules_of(parsed, alphabet, size, true);
  if (const auto seed = parsed.value("--seed")) {
    query.seed = alphabet_word_number(*seed, alphabet, size);
    if (!query.seed) {
      throw UsageError("--seed is not a word of " + std::to_string(size) +
                       " symbols of " + alphabet + ": " + quoted(*seed));
    }
  }
  query.excluded = excluded_words_of(parsed, alphabet, size);
  query.start_words = start_words_of(parsed, alphabet, size);
  // (SearchError for start words the space cannot hold, or a seed outside
  // it)
  const AlphabetSpace space = alphabet_space(query);
  if (query.seed && !space.is_seed(*query.seed)) {
    throw SearchError(SearchError::Kind::seed,
                      "seed " + *parsed.value("--seed") +
                          " is no seed of this space (outside it, or nearer "
                          "than the distance to a start word)");
  }
  query.best = best_effort_of(parsed);
  return AlphabetCodeRequest{std::move(query), format, std::move(name),
                             checkpoint_of(parsed)};
}

}  // namespace

bool asks_help_or_version(const std::vector<std::string>& args) {
  try {
    const ParsedArgs parsed = parse_args(args, option_rules);
    return parsed.has("--help") || parsed.has("--version");
  } catch (const UsageError&) {
    return false;
  }
}

Request parse_request(const std::vector<std::string>& args,
                      int32_t largest_size) {
  const ParsedArgs parsed = parse_args(args, option_rules);
  if (parsed.has("--version")) return VersionRequest{};
  if (parsed.has("--help")) return HelpRequest{};
  const Mode mode = mode_of(parsed);
  if (parsed.has("--alphabet")) {
    return alphabet_request(parsed, mode, largest_size);
  }
  for (const std::string_view option : dna_options) {
    if (parsed.has(option)) {
      throw UsageError(std::string(option) + " goes with --alphabet ACGT");
    }
  }
  if (parsed.has("--metric")) {
    throw UsageError("--metric goes with --check and --alphabet");
  }
  check_options_belong(parsed, mode);
  OptionValues values = option_values(parsed, mode);
  check_operand_count(parsed.operands, mode);
  std::optional<CheckpointFile> checkpoint = checkpoint_of(parsed);
  switch (mode) {
    case Mode::code: {
      CodeRequest request =
          code_request(std::move(values), parsed.operands, largest_size);
      request.checkpoint = std::move(checkpoint);
      return request;
    }
    case Mode::words: {
      WordsRequest request =
          words_request(std::move(values), parsed.operands, largest_size);
      request.checkpoint = std::move(checkpoint);
      return request;
    }
    case Mode::table: {
      TableRequest request =
          table_request(std::move(values), parsed.operands, largest_size);
      request.checkpoint = std::move(checkpoint);
      return request;
    }
    case Mode::check:
      return check_request(values, *parsed.value("--check"));
  }
  throw UsageError("no such request");
}
