/*
 * Turns one command line into one answer: a code, a table of code sizes or a report on a word
 * list. run_codes_command has the arguments parsed into a Request, whose mode picks one print
 * function; that function reads the operands, runs the sweep or the check on setup.engine and
 * writes into a text buffer. Helpers report trouble by throwing, and the type of the exception
 * decides the exit status. The buffer is copied to the output stream only after the print function
 * has returned normally.
 */
#include "codes_command.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "code_check.h"
#include "code_output.h"
#include "command_line.h"
#include "fast_sweep.h"
#include "known_codes.h"
#include "printable.h"
#include "progress_line.h"
#include "search.h"

#ifndef HAMMING_VERSION
// Lets the file build when no version is defined from outside; --version then prints
// "hamming-codes unknown".
#define HAMMING_VERSION "unknown"
#endif

namespace {

constexpr std::string_view program = "hamming-codes";
// Distances past the size all give the same table column; this keeps a
// mistyped range from asking for billions of rows.
constexpr int64_t widest_distance_range = 100;

// The limits quoted in this text are typed by hand, while the code takes them from
// setup.largest_size, most_word_bits and widest_distance_range. A change to one of those needs an
// edit here too.
constexpr std::string_view usage_text =
    R"(Usage:
  hamming-codes SIZE DISTANCE [--seed S] [SPACE] [CODE FORMAT]
  hamming-codes --words K DISTANCE [SPACE] [CODE FORMAT]
  hamming-codes --table SIZES DISTANCES [SPACE] [--format text|csv|markdown]
  hamming-codes --check FILE [--size N] [--distance D] [--format text|json]
  hamming-codes -h | --help | --version

Grows a code from every codeword of SIZE bits taken as a seed, by one greedy
pass in ascending order keeping codewords at DISTANCE or more from every member
so far, and prints the largest code found: its size, the smallest seed reaching
it, every member in binary and decimal, and its actual minimum distance.
Beside it stands the best known size of any code of that length and distance,
A(n,d), from the literature; "optimal" when the greedy code reaches it.

  --seed S        print the code grown from seed S instead
  --words K       find the smallest SIZE at which some seed's code has K
                  members, and print K of them (from the smallest such seed)
  --table         print max members / smallest seed for every pair of
                  SIZES and DISTANCES, each a number or a range such as 3-16;
                  a * marks a count that reaches the best known size
  --check FILE    check a list of codewords (- for standard input): one per
                  line, as 0s and 1s or as numbers; blank lines and # comments
                  are skipped. Prints the minimum distance and a closest
                  pair, the errors detected and corrected, duplicates, the
                  distance and weight distributions, and whether it is linear
  --size N        bits per numeric word for --check, 1 to 64 (default: the
                  fewest that hold the largest)
  --distance D    with --check: the distance the list must keep; the pairs
                  too close are listed and the exit status is 1
  -h, --help      show this help
  --version       show the version

SPACE, for codes, --words and tables:
  --exclude LIST  words never in a code: numbers and ranges, comma-separated
                  (0,255 or 0x00-0x0f)
  --weight W      only words with exactly W ones
  --include LIST  start words: every code begins with them, in the order
                  given, then the seed, then the ascending pass. A seed nearer
                  than DISTANCE to a start word is skipped.

CODE FORMAT, for codes and --words:
  --format F      text (the default), csv, json, c, verilog or vhdl
  --name NAME     the identifier for c, verilog and vhdl (default: code)

Tables take --format text, csv or markdown; --check takes text or json.

SIZE is 0 to 20; DISTANCE is any whole number (a range at most 100 wide).
Searches above size 16 take from seconds to minutes and at most 2 GB of
memory; on a terminal a progress line tells the share done and the time
left, and Ctrl-C stops at once.
Numbers are decimal, 0x hexadecimal or 0b binary, with an optional sign; a
leading 0 is decimal. An option's value may follow it or join it with '='
(--seed=3); -- ends the options.

Environment:
  HAMMING_ISA       force a vector path: baseline, avx2 or avx512 (default:
                    the fastest this CPU runs; the answers are the same)
  HAMMING_THREADS   number of worker threads (default: every core this
                    process may use)

Exit status: 0 on success; 1 when the search or the output failed, a file
could not be read, no size holds --words K, or a checked list does not keep
--distance; 2 for a bad command line or setting, or a line of a checked list
that is not a word.
)";

// True marks the options whose value parse_request reads; the three marked false are only tested
// for presence.
const std::vector<OptionRule> option_rules = {
    {"--help", false},   {"--version", false}, {"--table", false},
    {"--seed", true},    {"--format", true},   {"--check", true},
    {"--size", true},    {"--distance", true}, {"--words", true},
    {"--exclude", true}, {"--weight", true},   {"--include", true},
    {"--name", true},
};

// Holds the formats of all kinds of answer together. format_or_fail admits just those that suit
// the mode, and code_format_of later maps the ones for codes to CodeFormat, which has no markdown.
enum class Format { text, csv, markdown, json, c, verilog, vhdl };

// A file that cannot be read: a failure, not a usage error.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A question with no answer, such as K words no size holds.
struct NoAnswer : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Mode { help, version, code, words, table, check };

// Filled by parse_request and only read afterwards. An empty optional means the option was not
// given, so the print functions apply defaults such as text themselves. The number of operands
// already suits the mode, which is why those functions index operands without a test, but their
// text is still unparsed.
struct Request {
  Mode mode = Mode::code;
  std::optional<std::string> check;  // the file to check
  std::optional<int32_t> seed;
  std::optional<int32_t> words;  // K of --words
  std::optional<int32_t> word_size;
  std::optional<int32_t> required_distance;
  std::optional<Format> format;
  std::string name = "code";
  // The space's limits, for codes, --words and tables.
  std::vector<int32_t> excluded;  // ascending
  std::optional<int32_t> weight;
  std::vector<int32_t> start_words;
  std::vector<std::string> operands;
};

// A size or distance operand; a range where a number belongs probably
// meant a table.
int32_t operand_number(std::string_view text, std::string_view what) {
  try {
    return whole_number(text, what);
  } catch (const UsageError& e) {
    // A range such as 3-16 is no whole number, so it lands here and gets the hint about --table.
    // Text that is_range refuses is rethrown with its message unchanged.
    if (!is_range(text)) throw;
    throw UsageError(std::string(e.what()) + " (a range needs --table)");
  }
}

// Takes 64 bits so that print_table can pass the ends of a range before they are narrowed to
// int32_t.
void check_size(int64_t size, const CommandSetup& setup) {
  if (size < 0 || size > setup.largest_size) {
    throw UsageError("size must be 0 to " + std::to_string(setup.largest_size) +
                     ": " + std::to_string(size));
  }
}

// The formats each kind of answer comes in, the default first.
Format format_or_fail(std::string_view name, Mode mode) {
  using Named = std::pair<std::string_view, Format>;
  // The choice depends on the mode, so parse_request has to settle the mode before it calls this.
  std::vector<Named> formats;
  if (mode == Mode::table) {
    formats = {{"text", Format::text},
               {"csv", Format::csv},
               {"markdown", Format::markdown}};
  } else if (mode == Mode::check) {
    formats = {{"text", Format::text}, {"json", Format::json}};
  } else {
    formats = {{"text", Format::text},       {"csv", Format::csv},
               {"json", Format::json},       {"c", Format::c},
               {"verilog", Format::verilog}, {"vhdl", Format::vhdl}};
  }
  // Gathered for the error message alone: for --check, the name "yaml" ends in "unknown format:
  // 'yaml' (text, json)".
  std::string names;
  for (const auto& [known, format] : formats) {
    if (name == known) return format;
    names += (names.empty() ? "" : ", ") + std::string(known);
  }
  throw UsageError("unknown format: '" + std::string(name) + "' (" + names +
                   ")");
}

// Options that only go with some kinds of request.
void check_belongs(const ParsedArgs& parsed, std::string_view option,
                   bool allowed, std::string_view with) {
  // An option that was not given passes whatever `allowed` says, so parse_request can run these
  // checks without testing for the option first.
  if (parsed.has(option) && !allowed) {
    throw UsageError(std::string(option) + " goes with " + std::string(with));
  }
}

// Words and ranges of words, comma-separated ("0,255", "0x00-0x0f").
std::vector<Range> word_ranges_or_fail(std::string_view text,
                                       std::string_view what) {
  std::vector<Range> ranges;
  std::size_t start = 0;
  for (;;) {
    // After the last comma find returns npos, which min turns into the end of the text, so the
    // last item takes the same path as the others. "0,255" gives the ends 1 and 5, hence the items
    // "0" and "255". A trailing comma leaves start at the end of the text, and an empty item goes
    // to number_range.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const Range range = number_range(item, what);
    if (range.first < 0) {
      throw UsageError(std::string(what) + " must not be negative: '" +
                       std::string(item) + "'");
    }
    ranges.push_back(range);
    if (comma == text.size()) return ranges;
    start = comma + 1;
  }
}

// One past the largest word of the largest space, in 64 bits to match the range ends it is
// compared with. For 20 bits it is 1048576.
constexpr int64_t largest_space_end = int64_t{1} << largest_search_size;

// The excluded words: a set, ascending, each word once however often it is
// named (so repeated ranges cost nothing). Words past the largest space
// are in no space and left out.
std::vector<int32_t> excluded_words_or_fail(std::string_view text) {
  std::vector<Range> ranges = word_ranges_or_fail(text, "excluded word");
  // Ascending starts let a single pass drop overlaps with nothing but `next`. "5-9,3-6" is taken
  // as 3-6, then 5-9: the first adds 3 to 6 and sets next to 7, so the second adds only 7 to 9.
  // Ranges with the same start may come in either order.
  std::sort(ranges.begin(), ranges.end(),
            [](const Range& a, const Range& b) { return a.first < b.first; });
  std::vector<int32_t> words;
  int64_t next = 0;  // the smallest word not yet taken
  for (const Range& range : ranges) {
    // Cutting the range before the loop bounds the list and keeps the cast to int32_t exact. A
    // range wholly past the largest space ends up with last below its first word and adds nothing.
    const int64_t last = std::min(range.last, largest_space_end - 1);
    for (int64_t word = std::max(range.first, next); word <= last; ++word) {
      words.push_back(static_cast<int32_t>(word));
    }
    // A range can lie inside an earlier one: after 0-9, the range 2-4 must leave next at 10 and
    // not pull it back to 5.
    next = std::max(next, last + 1);
  }
  return words;
}

// The start words in the order given, repeats and all: a repeat is nearer
// than any positive distance, which the search reports. A word past the
// largest space fits no size; a list longer than the largest space repeats
// itself beyond use.
std::vector<int32_t> start_words_or_fail(std::string_view text) {
  std::vector<int32_t> words;
  for (const Range& range : word_ranges_or_fail(text, "start word")) {
    // The message names the first word that does not fit. For a range that starts inside the
    // largest space and runs past it, that is largest_space_end, not the start of the range.
    if (range.last >= largest_space_end) {
      throw UsageError(
          "start word " +
          std::to_string(std::max(range.first, largest_space_end)) +
          " does not fit in " + std::to_string(largest_search_size) + " bits");
    }
    // Compared before anything is appended, so an oversized list is refused without being built.
    // The list never grows past largest_space_end, which keeps the right side from going negative.
    if (range.last - range.first + 1 >
        largest_space_end - static_cast<int64_t>(words.size())) {
      throw UsageError("more than " + std::to_string(largest_space_end) +
                       " start words");
    }
    for (int64_t word = range.first; word <= range.last; ++word) {
      words.push_back(static_cast<int32_t>(word));
    }
  }
  return words;
}

// Works in a fixed order: settle the mode, refuse options foreign to it, read the option values,
// then count the operands. When several things are wrong, the first in this order is the one
// reported.
Request parse_request(const std::vector<std::string>& args) {
  const ParsedArgs parsed = parse_args(args, option_rules);
  Request request;
  request.operands = parsed.operands;
  // With both options given, --version wins because it is tested last. Either one returns before
  // the checks below, so other options and operands that parse_args accepted are ignored beside
  // it.
  if (parsed.has("--help")) request.mode = Mode::help;
  if (parsed.has("--version")) request.mode = Mode::version;
  if (request.mode == Mode::help || request.mode == Mode::version) {
    return request;
  }
  // Counted before the mode is set, because each assignment below would otherwise silently replace
  // the one before it.
  const int kinds = (parsed.has("--table") ? 1 : 0) +
                    (parsed.has("--check") ? 1 : 0) +
                    (parsed.has("--words") ? 1 : 0);
  if (kinds > 1) {
    throw UsageError("--table, --check and --words do not go together");
  }
  if (parsed.has("--table")) request.mode = Mode::table;
  if (parsed.has("--words")) request.mode = Mode::words;
  request.check = parsed.value("--check");
  if (request.check) request.mode = Mode::check;
  const Mode mode = request.mode;
  const bool one_code = mode == Mode::code || mode == Mode::words;
  check_belongs(parsed, "--seed", mode == Mode::code,
                "a single code (not --table, --check or --words)");
  check_belongs(parsed, "--size", mode == Mode::check, "--check");
  check_belongs(parsed, "--distance", mode == Mode::check, "--check");
  check_belongs(parsed, "--name", one_code, "a code or --words");
  for (const char* option : {"--exclude", "--weight", "--include"}) {
    check_belongs(parsed, option, mode != Mode::check,
                  "codes, --words and --table");
  }
  if (const auto seed = parsed.value("--seed")) {
    // Only the number is read here. Which seeds are valid depends on the size, the distance and
    // the space's limits, so print_code decides that with is_seed_of.
    request.seed = whole_number(*seed, "seed");
  }
  if (const auto words = parsed.value("--words")) {
    request.words = whole_number(*words, "--words");
    if (*request.words < 1) {
      throw UsageError("--words must be 1 or more: " + *words);
    }
  }
  if (const auto size = parsed.value("--size")) {
    request.word_size = whole_number(*size, "size");
    if (*request.word_size < 1 || *request.word_size > most_word_bits) {
      throw UsageError("--size must be 1 to 64: " + *size);
    }
  }
  if (const auto distance = parsed.value("--distance")) {
    request.required_distance = whole_number(*distance, "distance");
  }
  if (const auto format = parsed.value("--format")) {
    request.format = format_or_fail(*format, mode);
  }
  if (const auto name = parsed.value("--name")) {
    // Runs whatever the format is, so a bad --name is refused even beside --format text.
    if (const auto problem = identifier_problem(*name)) {
      throw UsageError(*problem);
    }
    request.name = *name;
  }
  if (const auto excluded = parsed.value("--exclude")) {
    request.excluded = excluded_words_or_fail(*excluded);
  }
  if (const auto weight = parsed.value("--weight")) {
    request.weight = whole_number(*weight, "weight");
    if (*request.weight < 0) {
      throw UsageError("--weight must not be negative: " + *weight);
    }
  }
  if (const auto include = parsed.value("--include")) {
    request.start_words = start_words_or_fail(*include);
  }
  // The file of --check and the K of --words are option values and do not count as operands, hence
  // 0 and 1. A code and a table take two each.
  const std::size_t operands_wanted =
      mode == Mode::check ? 0 : (mode == Mode::words ? 1 : 2);
  // With too many operands, operands_wanted is also the index of the first surplus one, which the
  // message quotes.
  if (request.operands.size() > operands_wanted) {
    throw UsageError("unexpected argument: '" +
                     request.operands[operands_wanted] + "'");
  }
  if (request.operands.size() < operands_wanted) {
    throw UsageError(
        mode == Mode::table   ? "--table needs SIZES and DISTANCES (see --help)"
        : mode == Mode::words ? "--words needs K and DISTANCE (see --help)"
                              : "expected SIZE and DISTANCE (see --help)");
  }
  return request;
}

std::string sweep_label(const SearchParams& params) {
  return "size " + std::to_string(params.size) + ", distance " +
         std::to_string(params.distance);
}

// The excluded words are cut to the space: a table reads them once a cell.
SearchParams params_of(const Request& request, int32_t size, int32_t distance) {
  // (A size past the engine's is refused later, by the search.)
  const int32_t bits = std::clamp(size, 0, largest_search_size);
  // The binary search needs request.excluded ascending, as excluded_words_or_fail leaves it. At
  // size 4 the limit is 16, so 3, 15, 16, 200 is cut to 3, 15. The clamp above keeps the shift
  // defined for a negative or huge size, while the result still carries the size as given.
  const auto past_space = std::lower_bound(
      request.excluded.begin(), request.excluded.end(), int32_t{1} << bits);
  return {size,
          distance,
          {request.excluded.begin(), past_space},
          request.weight,
          request.start_words};
}

// Refuses start words that do not fit this size and distance.
void check_start_words(const SearchParams& params) {
  // Used where one size and distance were asked for, so a misfit is a usage error. print_words and
  // print_table call start_word_problem directly, since there a misfit only skips one size or
  // leaves one cell blank.
  if (const auto problem = start_word_problem(params)) {
    throw UsageError(*problem);
  }
}

CodeFormat code_format_of(const Request& request, int32_t size) {
  const Format format = request.format.value_or(Format::text);
  if ((format == Format::verilog || format == Format::vhdl) && size < 1) {
    throw UsageError("--format verilog and vhdl need a size of 1 or more");
  }
  switch (format) {
    case Format::csv:
      return CodeFormat::csv;
    case Format::json:
      return CodeFormat::json;
    case Format::c:
      return CodeFormat::c;
    case Format::verilog:
      return CodeFormat::verilog;
    case Format::vhdl:
      return CodeFormat::vhdl;
    // Text ends up here. Markdown would too, but format_or_fail does not accept it for a code or
    // --words.
    default:
      return CodeFormat::text;
  }
}

// A best known size shows beside codes of the plain space only.
std::optional<KnownSize> known_size(const SearchParams& params) {
  if (params.constrained()) return std::nullopt;
  return KnownCodes::built_in().size_of(params.size, params.distance);
}

void print_code(const Request& request, const CommandSetup& setup,
                std::ostream& out) {
  const SearchParams params =
      params_of(request, operand_number(request.operands[0], "size"),
                operand_number(request.operands[1], "distance"));
  // The size, the start words, the format and a chosen seed are all checked before any sweep
  // begins, so a bad argument does not cost minutes of searching.
  check_size(params.size, setup);
  check_start_words(params);
  const CodeFormat format = code_format_of(request, params.size);
  // Filled by position. The seed, the size 0 and the empty member list are placeholders set
  // further down; words_asked stays empty because this is no --words answer.
  FoundCode code{params, CodeOrigin::largest, std::nullopt,      0,
                 {},     std::nullopt,        known_size(params)};
  if (request.seed) {
    const int32_t seed = *request.seed;
    // In an unconstrained space of size 4 the refusal names the range 0 to 15. In a constrained
    // space the valid seeds need not form one range, so the message gives the possible reasons
    // instead.
    if (!is_seed_of(params, seed)) {
      throw UsageError(
          params.constrained()
              ? "seed " + std::to_string(seed) +
                    " is no seed of this space (outside it, or nearer than "
                    "the distance to a start word)"
              : "seed must be a codeword of the space, 0 to " +
                    std::to_string(space_size(params) - 1) + ": " +
                    std::to_string(seed));
    }
    code.origin = CodeOrigin::chosen_seed;
    code.seed = seed;
  } else {
    ProgressLine progress(setup.terminal, setup.progress_columns);
    code.seed = sweep_all_seeds(params, setup.engine,
                                quickest_method(params, setup.engine),
                                progress.sweep_progress(sweep_label(params)))
                    .best.seed;
  }
  // Both branches meet here: the sweep yields only a seed, so the code is grown once more to list
  // its members. The seed may be empty, which stands for the start words grown alone.
  code.members = members_from(params, code.seed, setup.engine);
  code.code_size = static_cast<int32_t>(code.members.size());
  write_code(code, format, request.name, out);
}

// The shortest length at which a code of k words at the distance is known
// to exist; nothing past the lengths the table knows.
std::optional<int32_t> shortest_known_length(int32_t k, int32_t distance) {
  const KnownCodes known = KnownCodes::built_in();
  for (int32_t n = 0; n <= longest_known_length; ++n) {
    // The lower bound is the size of a code known to exist, while the upper one only rules out
    // larger codes, so lower is what shows that k words fit. For 16 words at distance 3 the answer
    // is 7, as A(6,3) is 8 and A(7,3) is 16. The dereference relies on size_of having an entry for
    // every length in this loop.
    if (known.size_of(n, distance)->lower >= k) return n;
  }
  return std::nullopt;
}

// The K words of --words: the start words first, then the smallest of the
// other members; shown in ascending order.
std::vector<int32_t> first_words(const std::vector<int32_t>& members,
                                 const std::vector<int32_t>& start_words,
                                 std::size_t k) {
  // With k = 3, start words 9, 2 and members 0, 2, 5, 9, chosen begins as 9, 2, then takes 0 and
  // is returned as 0, 2, 9. The min covers a k smaller than the number of start words.
  std::vector<int32_t> chosen(
      start_words.begin(),
      start_words.begin() +
          static_cast<std::ptrdiff_t>(std::min(k, start_words.size())));
  // A sorted copy for the binary search. The original order has to survive, because it decides
  // which start words are kept when k is smaller than their number.
  std::vector<int32_t> starts = start_words;
  std::sort(starts.begin(), starts.end());
  for (int32_t member : members) {
    // Tested before a member is added, so nothing joins when the start words alone already make up
    // k.
    if (chosen.size() == k) break;
    if (!std::binary_search(starts.begin(), starts.end(), member)) {
      chosen.push_back(member);
    }
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

void print_words(const Request& request, const CommandSetup& setup,
                 std::ostream& out) {
  const int32_t k = *request.words;
  const int32_t distance = operand_number(request.operands[0], "distance");
  const CodeFormat format = code_format_of(request, 1);
  // Sizes must rise from 0, because the first one whose best code reaches k is the answer. For k =
  // 2 at distance 3, sizes 0 to 2 hold one word each and size 3 holds 0 and 7, so the search stops
  // at 3. Each size tried before that costs a sweep of its own.
  for (int32_t size = 0; size <= setup.largest_size; ++size) {
    const SearchParams params = params_of(request, size, distance);
    // Start words that do not fit a small size may fit a larger one.
    if (start_word_problem(params)) continue;
    ProgressLine progress(setup.terminal, setup.progress_columns);
    const SeedSweep sweep = sweep_all_seeds(
        params, setup.engine, quickest_method(params, setup.engine),
        progress.sweep_progress(sweep_label(params)));
    if (sweep.best.member_count < k) continue;
    std::optional<int32_t> seed = sweep.best.seed;
    // The best seed belongs to the largest code, but any code of k or more will do, so this looks
    // for the smallest such seed; counts is indexed by seed. With counts 2, 3, 4 and k = 3 the
    // best seed is 2 and the loop picks 1. If no entry reaches k, the best seed stays.
    for (std::size_t s = 0; s < sweep.counts.size(); ++s) {
      if (sweep.counts[s] >= k) {
        seed = static_cast<int32_t>(s);
        break;
      }
    }
    const std::vector<int32_t> members =
        members_from(params, seed, setup.engine);
    // The two sizes differ on purpose: code_size tells how many members the whole code has, while
    // the member list holds just the k words chosen from it.
    FoundCode code{
        params,
        CodeOrigin::words,
        seed,
        static_cast<int32_t>(members.size()),
        first_words(members, params.start_words, static_cast<std::size_t>(k)),
        k,
        known_size(params),
        params.constrained() ? std::nullopt
                             : shortest_known_length(k, distance)};
    write_code(code, format, request.name, out);
    return;
  }
  // Reached when every size was passed over, be it for codes smaller than k or for start words
  // that fit no size. NoAnswer makes this exit status 1, not a usage error.
  throw NoAnswer("no size up to " + std::to_string(setup.largest_size) +
                 " bits holds " + std::to_string(k) + " words at distance " +
                 std::to_string(distance) + " by this search");
}

// print_table stores these size by size, with all distances of one size together; write_grid
// depends on that layout to cut them into rows.
struct TableCell {
  int32_t size;
  int32_t distance;
  std::optional<BestCode> best;  // none where the start words do not fit
  std::optional<KnownSize> known;
};

constexpr std::string_view optimal_mark = "*";
constexpr std::string_view optimal_legend =
    "* reaches the best known size of any code, A(n,d): optimal";

bool is_optimal(const TableCell& cell) {
  // Compared with the upper bound, since only reaching that proves no larger code exists. With
  // bounds 72 and 79, a count of 72 gets no mark.
  return cell.best && cell.known &&
         cell.best->member_count >= cell.known->upper;
}

std::string seed_or_dash(const BestCode& best) {
  return best.seed ? std::to_string(*best.seed) : "-";
}

std::string cell_text(const TableCell& cell) {
  // Size 7 at distance 3 gives "16 / 0*": 16 members, reached first from seed 0, and equal to
  // A(7,3). A lone dash means the start words do not fit, while a dash after the slash means a
  // code without a seed.
  if (!cell.best) return "-";
  return std::to_string(cell.best->member_count) + " / " +
         seed_or_dash(*cell.best) +
         std::string(is_optimal(cell) ? optimal_mark : "");
}

void write_csv(const std::vector<TableCell>& cells, std::ostream& out) {
  out << "size,distance,max_member_size,min_codeword,best_known_lower,"
         "best_known_upper\n";
  for (const TableCell& c : cells) {
    out << c.size << ',' << c.distance << ',';
    // Each row keeps its five commas, so a missing pair leaves empty fields and does not shift the
    // columns. With neither a best code nor a known size, size 4 and distance 3 give "4,3,,,,".
    if (c.best) out << c.best->member_count << ',' << seed_or_dash(*c.best);
    if (!c.best) out << ',';
    out << ',';
    if (c.known) out << c.known->lower << ',' << c.known->upper;
    if (!c.known) out << ',';
    out << '\n';
  }
}

// One row per size, one column per distance; text pads the columns,
// markdown adds the pipes and the rule under the header.
void write_grid(const std::vector<TableCell>& cells, Range distances,
                Format format, std::ostream& out) {
  // Both ends count, so 3-5 makes three columns. The number of cells must be a multiple of this,
  // because the row loop reads cells[i + j] without a bounds check; the nested loops of
  // print_table see to that.
  const std::size_t columns =
      static_cast<std::size_t>(distances.last - distances.first) + 1;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{format == Format::markdown ? "Size" : "size"};
  for (int64_t d = distances.first; d <= distances.last; ++d) {
    header.push_back(format == Format::markdown
                         ? "Distance " + std::to_string(d)
                         : "d=" + std::to_string(d));
  }
  rows.push_back(header);
  for (std::size_t i = 0; i < cells.size(); i += columns) {
    std::vector<std::string> row{std::to_string(cells[i].size)};
    for (std::size_t j = 0; j < columns; ++j) {
      row.push_back(cell_text(cells[i + j]));
    }
    rows.push_back(row);
  }
  // One more than the distances, for the size column. The widths are taken over all rows, header
  // included, before any line is written, so the padding width[j] - text.size() cannot wrap below
  // zero.
  std::vector<std::size_t> width(columns + 1, 0);
  for (const auto& row : rows) {
    for (std::size_t j = 0; j < row.size(); ++j) {
      width[j] = std::max(width[j], row[j].size());
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t j = 0; j < rows[r].size(); ++j) {
      const std::string& text = rows[r][j];
      if (format == Format::markdown) {
        line += "| " + text + " ";
      } else {
        if (j > 0) line += "  ";
        line += std::string(width[j] - text.size(), ' ') + text;
      }
    }
    out << line << (format == Format::markdown ? "|\n" : "\n");
    if (r == 0 && format == Format::markdown) {
      for (std::size_t j = 0; j < rows[r].size(); ++j) out << "|---";
      out << "|\n";
    }
  }
}

void print_table(const Request& request, const CommandSetup& setup,
                 std::ostream& out) {
  const std::string& size_text = request.operands[0];
  const std::string& distance_text = request.operands[1];
  const Format format = request.format.value_or(Format::text);
  const Range sizes = number_range(size_text, "size");
  // Checking both ends covers every size in between and makes the later casts of size to int32_t
  // exact.
  check_size(sizes.first, setup);
  check_size(sizes.last, setup);
  const Range distances = number_range(distance_text, "distance");
  // The difference is one less than the number of values: 1-100 differs by 99 and passes, 1-101
  // differs by 100 and is refused.
  if (distances.last - distances.first >= widest_distance_range) {
    throw UsageError("distance range wider than 100 values: '" + distance_text +
                     "'");
  }
  // Ranges are 64-bit: a range ending at the 32-bit limit must not wrap.
  const int64_t total =
      (sizes.last - sizes.first + 1) * (distances.last - distances.first + 1);
  std::vector<TableCell> cells;
  const KnownCodes known = KnownCodes::built_in();
  ProgressLine progress(setup.terminal, setup.progress_columns);
  for (int64_t size = sizes.first; size <= sizes.last; ++size) {
    for (int64_t distance = distances.first; distance <= distances.last;
         ++distance) {
      const SearchParams params = params_of(request, static_cast<int32_t>(size),
                                            static_cast<int32_t>(distance));
      // Built before the cell is added, hence the + 1. Sizes 3-4 with distances 2-4 make a total
      // of 6, and the first label ends in "(1 of 6)".
      const SweepProgress cell_progress = progress.sweep_progress(
          sweep_label(params) + " (" + std::to_string(cells.size() + 1) +
          " of " + std::to_string(total) + ")");
      // The cell is added even when its sweep is skipped, so that the grid stays rectangular. The
      // reference holds only until the next emplace_back, which may move the whole vector, so it
      // must not be kept beyond this pass.
      TableCell& cell = cells.emplace_back(TableCell{
          params.size, params.distance, std::nullopt,
          params.constrained() ? std::nullopt
                               : known.size_of(params.size, params.distance)});
      if (!start_word_problem(params)) {
        cell.best = sweep_all_seeds(params, setup.engine,
                                    quickest_method(params, setup.engine),
                                    cell_progress)
                        .best;
      }
    }
  }
  if (format == Format::csv) {
    write_csv(cells, out);
  } else {
    write_grid(cells, distances, format, out);
    // The legend appears only when some cell carries the mark. In markdown the blank line ends the
    // table; without it the legend would be read as another row.
    if (std::any_of(cells.begin(), cells.end(), is_optimal)) {
      out << (format == Format::markdown ? "\n" : "") << optimal_legend << '\n';
    }
  }
}

// Checks the word list in `file` ("-": standard input); 1 when it does not
// keep the required distance.
int print_check(const Request& request, const CommandSetup& setup,
                std::ostream& out) {
  const std::string& file = *request.check;
  // Declared outside the if because `in` may point to it, and it has to stay open until
  // read_word_list has returned.
  std::ifstream opened;
  std::istream* in = setup.standard_input;
  if (file != "-") {
    opened.open(file);
    if (!opened) {
      // errno is read right after the failed open, before another library call can change it.
      throw FileError("cannot open " + file + ": " + std::strerror(errno));
    }
    in = &opened;
  }
  const WordList list = read_word_list(
      *in, file == "-" ? "standard input" : file, request.word_size);
  const CodeCheck check =
      check_code(list, request.required_distance, setup.engine);
  // An empty format compares unequal to json, so leaving out --format gives text.
  if (request.format == Format::json) {
    write_check_json(check, KnownCodes::built_in(), out);
  } else {
    write_check_text(check, KnownCodes::built_in(), out);
  }
  // A list that misses the distance is an answer, not a failure: the status is returned, not
  // thrown, so the report that shows the pairs too close still gets printed.
  return keeps_required_distance(check) ? 0 : 1;
}

}  // namespace

int run_codes_command(const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err, const CommandSetup& setup) {
  // Everything goes to a buffer first, so a bad command line leaves
  // standard output empty.
  std::ostringstream text;
  int status = 0;
  // A failure is one line on err and a status; nothing goes to out.
  const auto fail = [&err](int failure, std::string_view message) {
    // Messages can quote raw arguments, such as an unknown format name, so they pass through
    // printable before they reach err.
    err << program << ": " << printable(message) << std::endl;
    return failure;
  };
  try {
    const Request request = parse_request(args);
    // Names every Mode and has no default, so a compiler that checks switches over enums can warn
    // when a new mode is left out.
    switch (request.mode) {
      case Mode::help:
        text << usage_text;
        break;
      case Mode::version:
        text << program << ' ' << HAMMING_VERSION << '\n';
        break;
      case Mode::table:
        print_table(request, setup, text);
        break;
      case Mode::check:
        status = print_check(request, setup, text);
        break;
      case Mode::words:
        print_words(request, setup, text);
        break;
      case Mode::code:
        print_code(request, setup, text);
        break;
    }
  } catch (const UsageError& e) {
    return fail(2, e.what());
  } catch (const WordListError& e) {
    return fail(2, e.what());
  } catch (const WordListReadError& e) {
    return fail(1, e.what());
  } catch (const FileError& e) {
    return fail(1, e.what());
  } catch (const NoAnswer& e) {
    return fail(1, e.what());
  } catch (const std::bad_alloc&) {
    // The large sweeps and tables can run out of memory, which is reported like other failures.
    // Exceptions of types not listed here pass on to the caller.
    return fail(1, "not enough memory");
  }
  // Flushing now makes a full disk or a closed pipe show up in the stream state tested next.
  // Without it the error could surface after a status of 0 had been returned.
  out << text.str() << std::flush;
  if (!out) {
    err << program << ": write error: " << std::strerror(errno) << std::endl;
    return 1;
  }
  // Still 0 unless print_check found the required distance broken.
  return status;
}
